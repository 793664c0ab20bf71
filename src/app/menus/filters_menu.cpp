/*
 * Supplies the texts and the fixed table behind the Filters menu. The label functions format
 * strings from the editor state or from one effect, while constant tables tie each category to its
 * rows and each row to an action that takes the editor. Callers get the tables as a view through
 * `filter_categories`, but get the live effects as a copy.
 */
#include "app/menus/filters_menu.h"

#include <fmt/format.h>

#include "app/editor_app.h"
#include "app/menus/menu_actions.h"
#include "app/menus/menu_rows.h"
#include "app/object/live_effect_summary.h"
#include "app/object/live_filters.h"
#include "app/tools/retouch.h"

namespace tavorline {

std::string repeat_filter_label(const EditorApp& app) {
    if (!app.last_live_filter) return "Repeat Last Filter";
    return fmt::format("Repeat {}", live_filter_display_name(*app.last_live_filter));
}

// Both are needed: a remembered filter to add and a selection to add it to.
bool repeat_filter_enabled(const EditorApp& app) { return app.last_live_filter && something_selected(app); }

// The result is a copy, so it keeps its length and order even if a row removes an effect from the
// object while the list is being walked.
std::vector<LiveEffect> primary_effects(const EditorApp& app) {
    const Obj* object = menu_primary_object(app);
    return object ? object->effects : std::vector<LiveEffect>{};
}

std::string effects_section_caption(std::size_t count) { return fmt::format("Live effects on selection ({})", count); }

std::string effect_caption(const LiveEffect& effect) {
    return fmt::format("  {} — {}", live_filter_display_name(effect), live_effect_summary(effect));
}

std::string effect_enable_label(const LiveEffect& effect) {
    return fmt::format("  Enable {}", live_filter_display_name(effect));
}

std::string effect_remove_label(const LiveEffect& effect) {
    return fmt::format("  Remove {}", live_filter_display_name(effect));
}

namespace {

namespace presets = live_filter_presets;
using namespace chord;

constexpr FilterRow kAdjustColorRows[] = {
    {"Brightness / Contrast", {}, brightness_contrast},
    {"Invert", ctrl_alt_shift(Key::I), [](EditorApp& app) { adjust_color(app, "invert"); }},
    {"Grayscale", {}, [](EditorApp& app) { adjust_color(app, "grayscale"); }},
    {"Sepia Tone", {}, [](EditorApp& app) { adjust_color(app, "sepia"); }},
};

// The two rows work differently: the first adds a live effect to the selection, the second runs
// the Blur retouch tool.
constexpr FilterRow kBlurRows[] = {
    {"Gaussian Blur…", {}, [](EditorApp& app) { add_live_filter(app, presets::kGaussianBlur); }},
    {"Box Blur (Bitmap)", {}, [](EditorApp& app) { retouch_with_tool(app, Tool::Blur); }},
};

constexpr FilterRow kSharpenRows[] = {
    {"Unsharp Mask (Bitmap)", {}, unsharp_mask},
};

constexpr FilterRow kShadowGlowRows[] = {
    {"Drop Shadow", {}, [](EditorApp& app) { add_live_filter(app, presets::kDropShadow); }},
    {"Inner Shadow", {}, [](EditorApp& app) { add_live_filter(app, presets::kInnerShadow); }},
    {"Outer Glow", {}, [](EditorApp& app) { add_live_filter(app, presets::kMenuOuterGlow); }},
};

constexpr FilterRow kBevelRows[] = {
    {"Inner Bevel", {}, [](EditorApp& app) { add_live_filter(app, presets::kInnerBevel); }},
};

// Each span points into an array above, so those arrays must keep static storage; a temporary list
// here would leave the span dangling.
constexpr FilterCategory kCategories[] = {
    {"Adjust Color  ▸", kAdjustColorRows},
    {"Blur  ▸", kBlurRows},
    {"Sharpen  ▸", kSharpenRows},
    {"Shadow and Glow  ▸", kShadowGlowRows},
    {"Bevel and Emboss  ▸", kBevelRows},
};

}  // namespace

std::span<const FilterCategory> filter_categories() { return kCategories; }

}  // namespace tavorline
