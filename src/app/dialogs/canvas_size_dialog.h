#pragma once

// What the Canvas Size & Resolution dialog shows and what its fields and
// buttons do. Width and height are `new_doc_size` (shared with New
// Document), shown in `canvas_size_unit`; the resolution field edits the
// working document's resolution at once.

#include <optional>
#include <string>
#include <string_view>

#include "app/inspector/edit_gestures.h"
#include "app/options.h"
#include "doc/model.h"

namespace tavorline {

struct EditorApp;

inline constexpr std::size_t kSizeUnitCount = 5;
// "px", "mm", "in", "pt", "%".
std::string_view size_unit_label(SizeUnit unit);

// A pixel length as shown in the unit, and back; `resolution` is at least
// 1, `original` is the matching side of the size at opening.
double unit_value(double pixels, SizeUnit unit, double resolution, double original);
double unit_pixels(double value, SizeUnit unit, double resolution, double original);

struct UnitRange {
    float min;
    float max;
};
UnitRange unit_range(SizeUnit unit);

// "Top Left", …, "Bottom Right", or "Custom" for any other pair.
std::string_view anchor_name(Vec2f anchor);
// The nine anchors in button order, with their glyphs.
struct AnchorChoice {
    Vec2f anchor;
    const char* glyph;
};
const std::array<AnchorChoice, 9>& anchor_choices();

// The dialog opens on the current page's size.
void open_canvas_size_dialog(EditorApp& app);

struct ShownCanvasSize {
    float width;
    float height;
};
// The width and height in the dialog's unit.
ShownCanvasSize shown_canvas_size(const EditorApp& app);

// The fields reported new values (in the unit; nothing for a field left
// alone). Only a changed field is converted back, so untouched fields keep
// the stored pixels exactly; typed values are held to the unit's range and
// non-finite ones ignored. With proportions constrained the other side
// follows, the width winning when both changed.
void edit_canvas_size(EditorApp& app, std::optional<float> width, std::optional<float> height);

// A new resolution for the working document (36 .. 1200) from the gesture
// on the resolution field or its presets: a change marks the document
// modified, and the gesture's first change records the undo step
// "Document Resolution" (later ones of the same drag or typing record
// none). A gesture that comes back to the resolution it started from
// leaves no step behind, and the document's modified flag as it was.
// Cancel keeps the resolution: it is the document's, not the dialog's.
void edit_document_resolution(EditorApp& app, std::uint32_t resolution, EditGesture gesture = {});

// "Anchor: {}  ·  free proportions" (or "locked proportions").
std::string canvas_size_anchor_line(const EditorApp& app);
// "≈ {:.1} × {:.1} mm  ·  {:.2} × {:.2} in  ·  {:.0} × {:.0} px @ {} ppi".
std::string canvas_size_measure_line(const EditorApp& app);

// "Apply": the page takes the size (each side at least 1) about the anchor,
// as the undo step "Canvas Size", and the view fits the page. The page's
// own size records no step and leaves the modified flag as it was.
void apply_canvas_size(EditorApp& app);

}  // namespace tavorline
