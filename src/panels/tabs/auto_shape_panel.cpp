/*
 * Edits the live geometry of the primary selected object. Each frame takes a snapshot of it, shows
 * fields that fit its kind, and sends a changed value back through a setter together with the held
 * gesture. The fields work on copies, so the object changes only through those setters. Without a
 * selected object only a hint is shown.
 */
#include <imgui.h>

#include <string>

#include "app/edit/targets.h"
#include "app/editor_app.h"
#include "app/inspector/auto_shape.h"
#include "app/inspector/properties_view.h"
#include "colors/color_controls.h"
#include "panels/panel_bodies.h"
#include "panels/tabs/inspector_controls.h"
#include "ui/capped_text.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

constexpr float kFieldWidth = 90.0f;

// The field must be the very next item after this call, because the width set here applies to one
// item only.
void field_label(const char* text) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(text);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(kFieldWidth);
}

void corner_radius_field(EditorApp& app, float radius) {
    field_label("Corner Radius:");
    if (checked_drag_float("##auto_corner_radius", radius, 1.0f, 0.0f, kMaxAutoShapeCornerRadius, "%.1f px")) {
        set_auto_shape_corner_radius(app, radius, held_gesture());
    }
}

// The flag is only raised here, never cleared, so this field and the inner ratio can share it.
void polygon_sides_field(float& sides, bool& changed) {
    field_label("Sides:");
    // A float field shown whole, so a typed huge number saturates instead of wrapping.
    if (checked_drag_float("##auto_sides", sides, 0.25f, static_cast<float>(kMinAutoShapeSides),
                           static_cast<float>(kMaxAutoShapeSides), "%.0f")) {
        changed = true;
    }
}

void inner_ratio_field(float& inner, bool& changed) {
    field_label("Inner Ratio:");
    if (checked_slider_float("##auto_inner_ratio", inner, kMinAutoShapeInnerRatio, kMaxAutoShapeInnerRatio, "%.2f")) {
        changed = true;
    }
}

void shape_stroke_width_field(EditorApp& app, float width) {
    field_label("Stroke Width:");
    if (checked_drag_float("##auto_stroke_width", width, 1.0f, 0.0f, kMaxStrokeWidth, "%.1f px")) {
        set_auto_shape_stroke_width(app, width, held_gesture());
    }
}

}  // namespace

void auto_shape_panel(EditorApp& app) {
    // The snapshot is held here by value, so the pointers taken into its kind below stay valid
    // while the setters run.
    std::optional<Obj> snapshot = primary_snapshot(app);
    if (!snapshot) {
        // Wrapped at the body's edge: a floating window is narrower than the hint.
        ImGui::PushTextWrapPos(0.0f);
        colored_label("Select an Auto Shape (Rect, Polygon, Star) to edit live geometry.", app.palette.text_dim);
        ImGui::PopTextWrapPos();
        return;
    }
    ImFont* bold = window_context().fonts.bold;
    // The push and the pop test the same pointer, so the font stack stays balanced when no bold
    // font is loaded.
    if (bold) ImGui::PushFont(bold);
    CappedTextStyle title;
    title.wrap = false;
    capped_text(auto_shape_title(snapshot->name), title);
    if (bold) ImGui::PopFont();
    ImGui::Dummy(ImVec2(0.0f, 4.0f));

    if (const Rect* rect = std::get_if<Rect>(&snapshot->kind)) {
        corner_radius_field(app, rect->corner_radius);
    } else if (const Polygon* polygon = std::get_if<Polygon>(&snapshot->kind)) {
        float sides = static_cast<float>(polygon->sides);
        float inner = polygon->star_inner;
        bool changed = false;
        polygon_sides_field(sides, changed);
        inner_ratio_field(inner, changed);
        // Both values go out in one call: a change to the sides alone carries the inner ratio as
        // it stood in the snapshot.
        if (changed) set_auto_shape_polygon(app, sides, inner, held_gesture());
    } else {
        // Reached by every kind that is neither a Rect nor a Polygon, so the field works on the
        // object's own stroke width.
        shape_stroke_width_field(app, snapshot->width);
    }
}

}  // namespace tavorline
