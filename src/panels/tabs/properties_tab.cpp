/*
 * Draws the inspector's Properties tab anew each frame. The tab body first lets go of an edit
 * gesture that has ended, then asks which view applies and draws that view inside a horizontally
 * scrolling child. In the one-object view, the snapshot taken for the frame supplies the values,
 * the controls edit local copies of them, and a changed copy goes to an edit function together
 * with the app. Drags and swatches also pass on the gesture or control being held, which is why
 * the release has to run before the controls are drawn.
 */
#include <imgui.h>

#include <fmt/format.h>

#include "app/editor_app.h"
#include "app/inspector/edit_gestures.h"
#include "app/inspector/properties_view.h"
#include "doc/document.h"
#include "geometry/geometry.h"
#include "panels/panel_bodies.h"
#include "panels/tabs/inspector_tabs.h"
#include "panels/tabs/inspector_controls.h"
#include "panels/tabs/properties_views.h"
#include "ui/committed_text_field.h"
#include "ui/icons.h"
#include "ui/painter_colors.h"
#include "colors/color_controls.h"

namespace tavorline {

namespace {

const ImVec2 kKindTileSize{30.0f, 38.0f};
constexpr float kNameFieldWidth = 108.0f;
constexpr float kGeometryFieldWidth = 58.0f;

// The dummy item reserves the space in the layout, then the painter draws over its rectangle:
// well, border, icon. A dummy takes no input, so the tile can't be clicked.
void kind_tile(const Palette& palette, const Obj& snapshot) {
    ImGui::Dummy(kKindTileSize);
    ImVec2 min = ImGui::GetItemRectMin();
    ImVec2 max = ImGui::GetItemRectMax();
    ImDrawList* painter = ImGui::GetWindowDrawList();
    painter->AddRectFilled(min, max, to_im_color(palette.well));
    painter->AddRect(min, max, to_im_color(palette.stroke));
    // An object without a fill shows its icon in the accent color.
    Rgba icon_color = snapshot.fill ? *snapshot.fill : palette.accent;
    draw_icon(painter, min, max, shape_icon(snapshot.kind), to_im_color(icon_color));
}

// The group turns label and field into one layout item, so the caller's SameLine puts the geometry
// block beside both lines and not just beside the field.
void name_column(EditorApp& app, const Palette& palette, const Obj& snapshot) {
    ImGui::BeginGroup();
    strong_label(object_kind_name(snapshot.kind), palette.accent);
    // The field edits this copy in place; the object is renamed only when the field returns true.
    std::string name = snapshot.name;
    ImGui::SetNextItemWidth(kNameFieldWidth);
    if (committed_text_field("##prop_obj_name", name)) rename_primary(app, name);
    ImGui::EndGroup();
}

// Draws the W/X/H/Y grid on the four values; true when any changed.
bool object_geometry_fields(Rgba label_color, GeometryFields& fields) {
    bool changed = false;
    // ImGui reads the cell padding when the table begins, so the push comes first. The pop stands
    // outside the `if`, which keeps the style stack balanced when the table is not drawn.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(2.0f, 1.0f));
    if (ImGui::BeginTable("prop_geometry", 4, ImGuiTableFlags_SizingFixedFit)) {
        // Each call fills two columns, label and field, so two calls make one row of the
        // four-column table.
        auto cell = [&](const char* label, const char* id, float& value, float lo, float hi) {
            ImGui::TableNextColumn();
            ImGui::AlignTextToFramePadding();
            colored_label(label, label_color);
            ImGui::TableNextColumn();
            ImGui::SetNextItemWidth(kGeometryFieldWidth);
            // The drag field stands left of `||` so that it is drawn every time. With the operands
            // swapped, a change in W would short-circuit the X, H and Y fields away for that
            // frame.
            changed = checked_drag_float(id, value, 1.0f, lo, hi, "%.1f") || changed;
        };
        ImGui::TableNextRow();
        cell("W:", "##prop_w", fields.width, kMinObjectSide, kMaxObjectSide);
        // Limits of 0 and 0 are ImGui's way of writing a drag field without limits; the sides have
        // a real range.
        cell("X:", "##prop_x", fields.x, 0.0f, 0.0f);
        ImGui::TableNextRow();
        cell("H:", "##prop_h", fields.height, kMinObjectSide, kMaxObjectSide);
        cell("Y:", "##prop_y", fields.y, 0.0f, 0.0f);
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
    return changed;
}

void object_fill_stroke_controls(EditorApp& app, const Palette& palette, const Obj& snapshot) {
    colored_label("Fill:", palette.text_dim);
    ImGui::SameLine();
    bool has_fill = snapshot.fill.has_value();
    // Checkbox flips `has_fill` before it returns true, so the value passed on is the new state.
    if (ImGui::Checkbox("##prop_obj_has_fill", &has_fill)) toggle_selection_fill(app, has_fill);
    ImGui::SameLine();
    // Without a fill the swatch falls back to the app's current fill color, and `fill_present`
    // tells it that the object has none.
    Rgba fill = snapshot.fill.value_or(app.fill_color);
    // Taken from the snapshot and not from `has_fill`, which the checkbox may have flipped a
    // moment ago.
    bool fill_present = snapshot.fill.has_value();
    if (inspector_swatch(app, "prop_obj_fill_swatch", palette, fill, &fill_present)) {
        pick_selection_fill(app, fill, fill_present, held_gesture());
    }
    ImGui::SameLine();
    colored_label("Stroke:", palette.text_dim);
    ImGui::SameLine();
    Rgba stroke = snapshot.stroke.value_or(app.stroke_color);
    bool stroke_present = snapshot.stroke.has_value();
    if (inspector_swatch(app, "prop_obj_stroke_swatch", palette, stroke, &stroke_present)) {
        pick_selection_stroke(app, stroke, stroke_present, held_gesture());
    }
    ImGui::SameLine();
    float width = snapshot.width;
    ImGui::SetNextItemWidth(62.0f);
    bool width_changed = checked_drag_float("##prop_stroke_width", width, 0.5f, 0.0f, kMaxStrokeWidth, "%.1f px");
    // IsItemHovered asks about the last item submitted, so this must directly follow the drag
    // field.
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Stroke Width");
    if (width_changed) edit_selection_stroke_width(app, width, held_gesture());
    ImGui::SameLine();
    colored_label("Opacity:", palette.text_dim);
    ImGui::SameLine();
    // The snapshot holds a fraction and the field shows percent: 0.35 appears as 35%. The edit
    // function is given the percent value.
    float opacity = snapshot.opacity * 100.0f;
    ImGui::SetNextItemWidth(52.0f);
    if (checked_drag_float("##prop_opacity", opacity, 1.0f, 0.0f, 100.0f, "%.0f%%")) {
        edit_selection_opacity_percent(app, opacity, held_gesture());
    }
}

void gradient_controls(EditorApp& app, const Palette& palette, const Obj& snapshot) {
    if (!snapshot.gradient) {
        if (ImGui::Button("+ Gradient")) add_selection_gradient(app, snapshot);
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("Use a linear start→end gradient as this object's fill");
        return;
    }
    // Both swatches edit this one copy, so a single edit carries both end colors.
    GradientFill gradient = *snapshot.gradient;
    colored_label("Gradient:", palette.text_dim);
    ImGui::SameLine();
    bool changed = inspector_swatch(app, "prop_grad_start", palette, gradient.start);
    // Read right after the start swatch, while that is the latest control. It stays 0 without a
    // change, and a change of the end color in the same frame replaces it.
    std::uint32_t held = changed ? held_control() : 0;
    ImGui::SameLine();
    colored_label("→", palette.text_dim);
    ImGui::SameLine();
    if (inspector_swatch(app, "prop_grad_end", palette, gradient.end)) {
        changed = true;
        held = held_control();
    }
    if (changed) edit_selection_gradient_colors(app, gradient, held, frame_number());
    ImGui::SameLine();
    if (ImGui::Button("Remove")) remove_selection_gradient(app);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Switch back to a flat fill");
}

void object_menu_shim(EditorApp& app, const Shape& kind, BlendMode blend_mode, Rgba label_color) {
    object_row_menu(app, kind, blend_mode, label_color);
}

}  // namespace

// All blocks read the same snapshot, so an edit made by one control doesn't alter the snapshot
// values that later controls show in this frame.
void object_properties(EditorApp& app, const Palette& palette, const Obj& snapshot) {
    kind_tile(palette, snapshot);
    ImGui::SameLine();
    name_column(app, palette, snapshot);
    // An object for which no bounds are returned gets no geometry block.
    if (std::optional<Bounds> bounds = object_bounds(snapshot)) {
        ImGui::SameLine();
        GeometryFields fields = geometry_fields(*bounds);
        ImGui::BeginGroup();
        bool changed = object_geometry_fields(palette.text_dim, fields);
        ImGui::EndGroup();
        // The four values travel together, even when only one field changed.
        if (changed) fit_primary_to_fields(app, fields, held_gesture());
    }
    block_separator(palette);

    ImGui::BeginGroup();
    object_fill_stroke_controls(app, palette, snapshot);
    ImGui::BeginGroup();
    object_menu_shim(app, snapshot.kind, snapshot.blend_mode, palette.text_dim);
    ImGui::EndGroup();
    gradient_controls(app, palette, snapshot);
    ImGui::EndGroup();
    block_separator(palette);

    ImGui::BeginGroup();
    live_filters_header(app, snapshot.effects);
    live_filter_list(app, snapshot.effects, palette.text_dim);
    ImGui::EndGroup();
}

void properties_tab_body(EditorApp& app) {
    const Palette palette = app.palette;
    // A drag or typing that ended leaves its undo step behind it.
    release_edit_gesture(app, held_control(), frame_number());
    ImGui::BeginChild("properties_row", ImVec2(0.0f, 0.0f), false, ImGuiWindowFlags_HorizontalScrollbar);
    switch (properties_view(app)) {
        case PropertiesView::MultiSelection:
            multi_selection_properties(app, palette.text_dim, palette.selection, primary_snapshot(app));
            break;
        case PropertiesView::OneObject:
            // The snapshot can be empty even in this view; the row then stays blank for the frame.
            if (std::optional<Obj> snapshot = primary_snapshot(app)) object_properties(app, palette, *snapshot);
            break;
        case PropertiesView::Canvas:
            canvas_properties(app, palette);
            break;
    }
    // ImGui needs EndChild whatever BeginChild returned, so no view may leave this function early.
    ImGui::EndChild();
}

}  // namespace tavorline
