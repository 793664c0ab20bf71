#include "app/colors/color_picks.h"

#include <optional>
#include <utility>

#include "app/edit/targets.h"
#include "app/editor_app.h"
#include "app/properties.h"

namespace tavorline {

void pick_fill_color(EditorApp& app, Rgba color, EditGesture gesture) {
    app.fill_color = color;
    // The setter marks the document itself when an object changed.
    edit_in_gesture(app, gesture, "Fill Color", [&] {
        set_fill_color(app, color);
        return false;
    });
}

void pick_stroke_color(EditorApp& app, Rgba color, EditGesture gesture) {
    app.stroke_color = color;
    edit_in_gesture(app, gesture, "Stroke Color", [&] {
        set_stroke_color(app, color);
        return false;
    });
}

void swap_fill_and_stroke_colors(EditorApp& app) { std::swap(app.fill_color, app.stroke_color); }

void no_fill_on_selection(EditorApp& app) {
    // Fills and gradients are lost here, so the change is undoable, as the
    // tool palette's No Fill is.
    edit_page_layers(app, "No Fill", [&] { set_fill_color(app, std::nullopt); });
}

void apply_fill_well(EditorApp& app) { pick_fill_color(app, app.fill_color); }

void apply_stroke_well(EditorApp& app) { pick_stroke_color(app, app.stroke_color); }

void pick_model_values(EditorApp& app, const ChannelValues& values, EditGesture gesture) {
    pick_fill_color(app, model_color(current_color_model(app), values), gesture);
}

ColorModel current_color_model(const EditorApp& app) { return color_model_at(app.color_model); }

}  // namespace tavorline
