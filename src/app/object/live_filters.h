#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// "Drop Shadow", "Outer Glow", … as the menus and status texts show them.
std::string live_filter_display_name(const LiveEffect& effect);

// Appends the effect to every selected object (active layer and cross-layer)
// and remembers it for Repeat and Replay.
void add_live_filter(EditorApp& app, const LiveEffect& effect);
void clear_live_filters(EditorApp& app);
// Sets (does not invert) the enabled flag of the effect at `index` of every
// selected object that has one there.
void set_live_filter_enabled(EditorApp& app, std::size_t index, bool enabled);
// Duplicates the selection and adds the last live filter to the copies.
void replay_last_step(EditorApp& app);

// Destructive colour adjustment of the primary object's fill, stroke and
// bitmap pixels: "brighten", "darken", "contrast", "invert", "grayscale",
// "sepia".
void adjust_color(EditorApp& app, std::string_view name);
// The named adjustment of one stored (premultiplied) colour; an unknown name
// returns the colour unchanged. The alpha is kept.
Rgba adjust_color_by_name(std::string_view name, Rgba color);

// Presets the callers hand to `add_live_filter`.
namespace live_filter_presets {
inline constexpr DropShadow kDropShadow{5.0f, 45.0f, 5.0f, Rgba{0, 0, 0, 150}, true};
inline constexpr InnerShadow kInnerShadow{3.0f, 4.0f, Rgba{0, 0, 0, 140}, true};
inline constexpr Glow kOuterGlow{6.0f, Rgba{164, 115, 43, 180}, false, true};
inline constexpr Glow kMenuOuterGlow{6.0f, Rgba{180, 134, 28, 180}, false, true};
inline constexpr Bevel kInnerBevel{2.0f, Rgba{190, 190, 190, 190}, Rgba{0, 0, 0, 160}, true};
inline constexpr Bevel kAddMenuInnerBevel{2.0f, Rgba{190, 190, 190, 190}, Rgba{0, 0, 0, 150}, true};
inline constexpr GaussianBlur kGaussianBlur{4.0f, true};
inline constexpr GaussianBlur kFeatherEdge{3.0f, true};
inline constexpr ColorAdjust kBrightnessContrast{10.0f, 15.0f, 0.0f, true};
}  // namespace live_filter_presets

}  // namespace tavorline
