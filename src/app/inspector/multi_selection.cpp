/*
 * Provides what the view of several selected objects shows and does. Shown values come from a
 * snapshot of the primary object, with the current colours or full opacity as the fallback, while
 * edits are passed on to the shared colour and live filter operations.
 */
#include "app/inspector/multi_selection.h"

#include <fmt/format.h>

#include "app/colors/color_picks.h"
#include "app/editor_app.h"
#include "app/inspector/edit_gestures.h"
#include "app/object/live_filters.h"
#include "app/properties.h"
#include "doc/colors.h"

namespace tavorline {

std::string selection_count_caption(const EditorApp& app) {
    return fmt::format("{} Objects Selected", app.selection.size());
}

const std::array<AlignSelectionButton, 6>& align_selection_buttons_table() {
    static const std::array<AlignSelectionButton, 6> buttons = {{
        {"Left", "left"},
        {"Center H", "center_x"},
        {"Right", "right"},
        {"Top", "top"},
        {"Center V", "center_y"},
        {"Bottom", "bottom"},
    }};
    return buttons;
}

// Falls back in two cases: there is no snapshot, or the snapshot has no fill.
Rgba shown_selection_fill(const EditorApp& app, const std::optional<Obj>& snapshot) {
    return snapshot && snapshot->fill ? *snapshot->fill : app.fill_color;
}

Rgba shown_selection_stroke(const EditorApp& app, const std::optional<Obj>& snapshot) {
    return snapshot && snapshot->stroke ? *snapshot->stroke : app.stroke_color;
}

Rgba with_picked_rgb(Rgba shown, const std::array<float, 3>& straight_rgb) {
    // The picker's channels are straight and become bytes before the alpha is multiplied in: 0.5
    // gives 127.501, cut to 127.
    return premultiplied(picker_channel(straight_rgb[0]), picker_channel(straight_rgb[1]),
                         picker_channel(straight_rgb[2]), shown.a);
}

// The gesture is handed on so that a drag in the picker can stay one undo step.
void fill_all_selected(EditorApp& app, Rgba color, EditGesture gesture) { pick_fill_color(app, color, gesture); }

void stroke_all_selected(EditorApp& app, Rgba color, EditGesture gesture) { pick_stroke_color(app, color, gesture); }

float shown_selection_opacity_percent(const std::optional<Obj>& snapshot) {
    return snapshot ? snapshot->opacity * 100.0f : 100.0f;
}

void add_shadow_to_selection(EditorApp& app) { add_live_filter(app, live_filter_presets::kDropShadow); }

}  // namespace tavorline
