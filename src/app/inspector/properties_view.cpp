/*
 * Decides which view the Properties tab shows and turns the values of its controls into undoable
 * edits of the live document. Numbers first pass through value_in_range or finite_value, and one
 * they refuse ends the call before any step is opened. Most edits then hand a setter to
 * set_in_gesture, which runs it under the caller's gesture, while a rename and a gradient swatch
 * write the objects directly. The view draws from the snapshot, but each edit looks up its target
 * in the document again.
 */
#include "app/inspector/properties_view.h"

#include <cmath>

#include "app/edit/targets.h"
#include "app/editor_app.h"
#include "app/inspector/edit_gestures.h"
#include "app/properties.h"
#include "doc/document.h"

namespace tavorline {

// The count is tested before the primary, so two selected entries win even when a primary exists,
// and a single entry without a primary object falls through to Canvas.
PropertiesView properties_view(const EditorApp& app) {
    if (app.selection.size() >= 2) return PropertiesView::MultiSelection;
    if (primary_object(app)) return PropertiesView::OneObject;
    return PropertiesView::Canvas;
}

std::optional<Obj> primary_snapshot(const EditorApp& app) {
    const Obj* object = primary_object(app);
    if (!object) return std::nullopt;
    return *object;
}

void rename_primary(EditorApp& app, const std::string& name) {
    const Obj* object = primary_object(app);
    // An unchanged name returns here, so committing the field without an edit leaves no undo step.
    if (!object || object->name == name) return;
    // The object is fetched again for writing inside the change; the pointer above serves only for
    // the comparison.
    edit_page_layers(app, "Rename", [&] { write_primary_object(app)->name = name; });
}

GeometryFields geometry_fields(const Bounds& bounds) {
    // Sides from 10 to 10.4 measure 0.4 and show as 1, while the position stays 10. The
    // initialiser below follows the declaration order of GeometryFields: width, x, height, y.
    auto side = [](float length) { return length >= kMinObjectSide ? length : kMinObjectSide; };  // NaN too
    return {side(bounds.max.x - bounds.min.x), bounds.min.x, side(bounds.max.y - bounds.min.y), bounds.min.y};
}

namespace {

// Runs a setter (which marks the document itself) as one change of the gesture.
template <class Setter>
void set_in_gesture(EditorApp& app, EditGesture gesture, std::string label, Setter&& setter) {
    edit_in_gesture(app, gesture, std::move(label), [&] {
        setter();
        // False because the setter has already marked the document; the gradient edit at the end
        // writes objects itself and returns its own flag.
        return false;
    });
}

}  // namespace

void fit_primary_to_fields(EditorApp& app, const GeometryFields& fields, EditGesture gesture) {
    std::optional<float> width = value_in_range(fields.width, kMinObjectSide, kMaxObjectSide);
    std::optional<float> height = value_in_range(fields.height, kMinObjectSide, kMaxObjectSide);
    std::optional<float> x = finite_value(fields.x);
    std::optional<float> y = finite_value(fields.y);
    // All four values must be usable before anything is touched, so one bad field never gives a
    // half-applied rectangle.
    if (!width || !height || !x || !y) return;
    const Obj* object = primary_object(app);
    std::optional<Bounds> bounds = object ? object_bounds(*object) : std::nullopt;
    if (!bounds) return;
    // Measured against what the grid showed: a side left as shown is not
    // part of the edit, even when the limits above would change it.
    const GeometryFields shown = geometry_fields(*bounds);
    // This compares the raw field, not the limited `width`. An object 20000 wide shows 20000; left
    // alone it counts as unchanged and keeps its size, although `width` now holds 16384.
    const bool new_width = fields.width != shown.width;
    const bool new_height = fields.height != shown.height;
    // The true size, without the minimum of 1 that the grid shows.
    const Vec2f size = bounds->max - bounds->min;
    // Bounds that cannot be moved or scaled (not numbers, or a side too thin
    // to scale that is typed anew) take the typed rectangle as it stands.
    const bool measurable = std::isfinite(bounds->min.x) && std::isfinite(bounds->min.y) &&
                            (!new_width || size.x >= kMinObjectSide) && (!new_height || size.y >= kMinObjectSide);
    set_in_gesture(app, gesture, "Edit Geometry", [&] {
        if (!measurable) {
            set_current_object_rect(app, *x, *y, *x + *width, *y + *height);
        } else if (!new_width && !new_height) {
            // The setter takes an offset: with the left edge at 10 and 25 typed, the object moves
            // by 15.
            move_current_object(app, *x - bounds->min.x, *y - bounds->min.y);
        } else {
            const Vec2f to_size{new_width ? *width : size.x, new_height ? *height : size.y};
            scale_current_object(app, *bounds, Bounds{{*x, *y}, Vec2f{*x, *y} + to_size});
        }
    });
}

void toggle_selection_fill(EditorApp& app, bool ticked) {
    // The explicit optional gives both branches of the conditional a common type, which a plain
    // Rgba and nullopt lack.
    set_in_gesture(app, {}, ticked ? "Fill Color" : "No Fill",
                   [&] { set_fill_color(app, ticked ? std::optional<Rgba>(app.fill_color) : std::nullopt); });
}

void pick_selection_fill(EditorApp& app, Rgba color, bool present, EditGesture gesture) {
    if (!present) {
        set_in_gesture(app, gesture, "No Fill", [&] { set_fill_color(app, std::nullopt); });
        return;
    }
    // Assigned only when a colour is present; toggle_selection_fill reads this value when the box
    // is ticked.
    app.fill_color = color;
    set_in_gesture(app, gesture, "Fill Color", [&] { set_fill_color(app, color); });
}

void pick_selection_stroke(EditorApp& app, Rgba color, bool present, EditGesture gesture) {
    if (!present) {
        set_in_gesture(app, gesture, "No Stroke", [&] { set_stroke_color(app, std::nullopt); });
        return;
    }
    app.stroke_color = color;
    set_in_gesture(app, gesture, "Stroke Color", [&] { set_stroke_color(app, color); });
}

void edit_selection_stroke_width(EditorApp& app, float width, EditGesture gesture) {
    // 80 is held to 64 and still recorded; a NaN gives no value, so no step is opened.
    if (std::optional<float> value = value_in_range(width, 0.0f, kMaxStrokeWidth)) {
        set_in_gesture(app, gesture, "Stroke Width", [&] { set_stroke_width(app, *value); });
    }
}

void edit_selection_opacity_percent(EditorApp& app, float percent, EditGesture gesture) {
    if (std::optional<float> value = value_in_range(percent, 0.0f, 100.0f)) {
        // The control works in percent and the setter in fractions: 45 becomes 0.45, and 130 is
        // first held to 100 and becomes 1.
        set_in_gesture(app, gesture, "Opacity", [&] { set_opacity(app, *value / 100.0f); });
    }
}

GradientFill new_gradient_for(const EditorApp& app, const Obj& snapshot) {
    return GradientFill{snapshot.fill.value_or(app.fill_color), snapshot.stroke.value_or(app.stroke_color),
                        Vec2f{0.5f, 0.0f}, Vec2f{0.5f, 1.0f}};
}

// The gradient is built once from the snapshot, so the whole selection gets the same colours, not
// one gradient per object's own fill.
void add_selection_gradient(EditorApp& app, const Obj& snapshot) { edit_gradient(app, new_gradient_for(app, snapshot)); }

void remove_selection_gradient(EditorApp& app) { edit_gradient(app, std::nullopt); }

void edit_selection_gradient_colors(EditorApp& app, const GradientFill& gradient, std::uint32_t held_control,
                                    std::uint64_t frame) {
    edit_in_gesture(app, held_control, frame, "Edit Gradient", [&] {
        bool changed = false;
        for (const auto& [layer, index] : selected_object_places(app)) {
            const Obj& object = current_page_ref(app.doc).layers[layer].objects[index];
            // Both parts must match to skip an object, since its fill has to equal the start
            // colour as well. Reading through the const page first means that only objects that
            // differ are opened for writing.
            if (object.gradient == gradient && object.fill == gradient.start) continue;
            Obj& target = current_page_mut(app.doc).layers[layer].objects.write(index);
            target.gradient = gradient;
            target.fill = gradient.start;
            changed = true;
        }
        // Stays false when every selected object already had this gradient and fill.
        return changed;
    });
}

}  // namespace tavorline
