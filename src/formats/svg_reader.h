#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "doc/model.h"

namespace tavorline {

// Most shapes and points one file may bring in; a file beyond them is refused.
// The page background (a first `rect` of 100% × 100%, as the writer puts it)
// is the page's colour and no shape.
inline constexpr std::size_t kMaxSvgShapes = 100'000;
// Largest SVG file opened: far more text than the shape and point limits
// allow, and checked before the file is read.
inline constexpr std::uint64_t kMaxSvgFileBytes = 256ull << 20;
inline constexpr std::size_t kMaxSvgPoints = 1'000'000;
// Deepest nesting of groups whose opacity is applied; the opacity of a group
// deeper still is told as not applied, so that what a file opens keeps
// bounded memory.
inline constexpr std::size_t kMaxSvgOpacityDepth = 256;
// Largest page side and area an SVG root may ask for.
inline constexpr float kMaxSvgPageSide = 1048576.0f;
inline constexpr double kMaxSvgPagePixels = 16384.0 * 16384.0;

// What the reader passed over: the elements outside its subset (groups,
// definitions, titles, descriptions, metadata and elements of other
// namespaces draw nothing themselves and are not counted), and the
// attributes it does not apply on the elements it reads (a group's styling
// other than its `opacity`, `style`, `class`, `transform`, a colour or
// opacity it cannot read, the opacity of a group nested deeper than the limit,
// a `viewBox` other than the page). Names are kept in the order first met, the
// first few of them.
struct SvgSkips {
    std::size_t elements = 0;
    std::vector<std::string> element_names;
    std::vector<std::string> attribute_names;
    // Names beyond those kept.
    bool more_element_names = false;
    bool more_attribute_names = false;
};

// "41 elements skipped (path, style)", then "; attributes not applied:
// style, transform" when there are such; empty when nothing was passed over.
std::string describe_svg_skips(const SvgSkips& skips);

// A document of 800 × 600 px (or the root's size) holding the rect, circle,
// ellipse, line, polygon and polyline elements of the text on its first
// layer, with the page background's colour when it has one and a transparent
// page when it has none. A shape's `fill-opacity` and `stroke-opacity` go
// into its colours, its `opacity` times those of the groups (and roots)
// around it into its opacity. Everything else is skipped, and told in `skips`
// when given. Refused only when the file asks
// for an absurd page size or brings more shapes or points than the limits
// above.
Result<Document> parse_svg_document(std::string_view text, SvgSkips* skips = nullptr);

// The numbers of an SVG number list, split at blanks and commas; pieces that
// are not numbers are skipped.
std::vector<float> svg_number_tokens(std::string_view text);

}  // namespace tavorline
