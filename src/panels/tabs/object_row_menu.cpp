// The kind-specific row of the one-object Properties view.

#include <imgui.h>

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>
#include <variant>

#include "app/edit/object_ops.h"
#include "app/editor_app.h"
#include "app/panels/layers_panel.h"
#include "app/panels/object_kind_row.h"
#include "app/properties.h"
#include "colors/color_controls.h"
#include "panels/panel_bodies.h"
#include "panels/tabs/document_panel_widgets.h"
#include "ui/capped_text.h"
#include "ui/painter_colors.h"
#include "ui/accent_selection.h"
#include "ui/number_fields.h"

namespace tavorline {

namespace {

// Leaves the cursor on the label's line, so the next widget submitted lands beside it.
void row_label(const char* text, ImU32 colour) {
    coloured_text(text, colour);
    ImGui::SameLine();
}

void rect_row(EditorApp& app, const Rect& rect, ImU32 label) {
    row_label("Roundness:", label);
    // The slider works on a copy; the shape itself is const here and changes only through
    // set_primary_corner_radius().
    float radius = rect.corner_radius;
    ImGui::SetNextItemWidth(140.0f);
    if (slider_number("##kind_roundness", radius, 0.0f, kMaxCornerRadius, "%.1f px",
                           ImGuiSliderFlags_AlwaysClamp)) {
        set_primary_corner_radius(app, radius, held_gesture());
    }
}

void polygon_row(EditorApp& app, const Polygon& polygon, ImU32 label) {
    row_label("Sides:", label);
    // Clamped while still unsigned, so that a very large stored count cannot turn negative in the
    // cast to int. A count outside the row's range is shown as the nearest limit.
    int sides = static_cast<int>(std::clamp<std::uint32_t>(polygon.sides, kMinKindRowSides, kMaxKindRowSides));
    float ratio = polygon.star_inner;
    ImGui::SetNextItemWidth(64.0f);
    bool changed = drag_whole_number("##kind_sides", sides, 0.25f, static_cast<int>(kMinKindRowSides),
                                  static_cast<int>(kMaxKindRowSides), "%d", ImGuiSliderFlags_AlwaysClamp);
    ImGui::SameLine();
    row_label("Star Ratio:", label);
    ImGui::SetNextItemWidth(120.0f);
    // The slider call sits on the right of |=, which always evaluates it. With || the slider would
    // vanish in each frame in which the sides changed.
    changed |= slider_number("##kind_star_ratio", ratio, kMinStarRatioSlider, kMaxStarRatio, "%.2f",
                                  ImGuiSliderFlags_AlwaysClamp);
    // Sides and ratio go out in one call, so a change to either also writes the other as shown,
    // including a side count that was clamped above.
    if (changed) set_primary_polygon_shape(app, sides, ratio, held_gesture());
}

void text_row(EditorApp& app, const Text& text, ImU32 label) {
    // Copies: the writes below may replace the object the shape belongs to.
    std::string content = text.text;
    float size = text.size;
    const std::string family = text.font_family;
    const bool bold = text.bold;
    const bool italic = text.italic;

    row_label("Text:", label);
    ImGui::SetNextItemWidth(140.0f);
    // The widgets only record what happened; all writes wait until the whole row has been
    // submitted.
    const bool text_changed = capped_input_text("##kind_text", content).edited;
    ImGui::SameLine();
    ImGui::SetNextItemWidth(72.0f);
    const bool size_changed = drag_number("##kind_text_size", size, 1.0f, kMinTextSize, kMaxTextSize,
                                               "%.0f pt", ImGuiSliderFlags_AlwaysClamp);
    ImGui::SameLine();
    // Views the text in the family table and not the loop's local `name`, so it is still valid
    // when it is used after the combo has closed.
    std::optional<std::string_view> chosen_family;
    ImGui::SetNextItemWidth(92.0f);
    const std::string face = combo_face(family);
    if (ImGui::BeginCombo("##font_family_menu", face.c_str())) {
        for (std::size_t i = 0; i < KIND_ROW_FONT_FAMILIES.size(); ++i) {
            // The index keeps the ids of the entries apart even if two of them had the same name.
            ImGui::PushID(static_cast<int>(i));
            const std::string name(KIND_ROW_FONT_FAMILIES[i]);
            if (accent_selectable(name.c_str(), name == family, app.palette)) chosen_family = KIND_ROW_FONT_FAMILIES[i];
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    // The letter toggles take their width from the frame height less 6, so they follow the font
    // size: a frame height of 20 gives a width of 14.
    const float letter = ImGui::GetFrameHeight();
    const bool bold_clicked = accent_selectable("B##kind_bold", bold, app.palette, 0, ImVec2(letter - 6.0f, 0.0f));
    ImGui::SameLine();
    const bool italic_clicked = accent_selectable("I##kind_italic", italic, app.palette, 0, ImVec2(letter - 6.0f, 0.0f));

    // From here on only the local copies are used, not `text`. The content and the size can change
    // over many frames of one typing or dragging action, so they pass held_gesture(); the font
    // family and the two toggles are single clicks and pass none.
    if (text_changed) set_primary_text_content(app, content, held_gesture());
    if (size_changed) set_primary_text_size(app, size, held_gesture());
    if (chosen_family) set_primary_font_family(app, std::string(*chosen_family));
    if (bold_clicked) toggle_primary_text_bold(app);
    if (italic_clicked) toggle_primary_text_italic(app);
}

void slice_row(EditorApp& app, const Slice& slice, ImU32 label) {
    // Both strings are copied because the input fields edit them in place, and because one call
    // writes the two together: editing the URL sends the alt text back unchanged.
    std::string url = slice.url;
    std::string alt = slice.alt;
    row_label("Link URL:", label);
    ImGui::SetNextItemWidth(140.0f);
    bool changed = capped_input_text("##kind_slice_url", url).edited;
    ImGui::SameLine();
    row_label("Alt:", label);
    ImGui::SetNextItemWidth(100.0f);
    changed |= capped_input_text("##kind_slice_alt", alt).edited;
    if (changed) set_primary_slice_link(app, url, alt, held_gesture());
}

void group_row(EditorApp& app, const Group& group, ImU32 label) {
    // Counts the entries of `children` only, so a group holding two shapes and a nested group of
    // five shows 3 members.
    coloured_text(fmt::format("Group ({} members)", group.children.size()), label);
    ImGui::SameLine();
    if (ImGui::Button("Ungroup (Ctrl+Shift+G)")) ungroup_selection(app);
}

void layer_blend_row(EditorApp& app, BlendMode blend_mode, ImU32 label) {
    // The stored layer index starts at zero and the label at one: index 0 reads "Layer: 1".
    coloured_text(fmt::format("Layer: {}", app.active_layer + 1), label);
    ImGui::SameLine();
    row_label("Blend:", label);
    // Stays empty unless an entry is picked in this frame, so an open list alone writes nothing.
    std::optional<BlendMode> chosen;
    ImGui::SetNextItemWidth(96.0f);
    const std::string face(blend_mode_name(blend_mode));
    if (ImGui::BeginCombo("##object_blend_mode_choices", face.c_str())) {
        for (std::size_t i = 0; i < BLEND_MODES.size(); ++i) {
            ImGui::PushID(static_cast<int>(i));
            const std::string name(blend_mode_name(BLEND_MODES[i]));
            if (accent_selectable(name.c_str(), BLEND_MODES[i] == blend_mode, app.palette)) chosen = BLEND_MODES[i];
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    if (chosen) set_selection_blend_mode(app, *chosen);
}

}  // namespace

// Picks the row by the kind held in the variant and draws it inside one id scope. Kinds without a
// row of their own reach the last branch, which shows the active layer and the blend mode;
// `blend_mode` is used nowhere else.
void object_row_menu(EditorApp& app, const Shape& kind, BlendMode blend_mode, Rgba label_colour) {
    const ImU32 label = to_im_color(label_colour);
    ImGui::PushID("object_row_menu");
    // Each row reads what it shows before it writes: a write may replace the
    // object `kind` belongs to.
    std::visit(
        [&](const auto& shape) {
            using Kind = std::decay_t<decltype(shape)>;
            // The tests are made at compile time because the lambda is instantiated once for each
            // kind. With a plain if, every instantiation would have to compile every call, such as
            // rect_row() with a Polygon.
            if constexpr (std::is_same_v<Kind, Rect>) rect_row(app, shape, label);
            else if constexpr (std::is_same_v<Kind, Polygon>) polygon_row(app, shape, label);
            else if constexpr (std::is_same_v<Kind, Text>) text_row(app, shape, label);
            else if constexpr (std::is_same_v<Kind, Gradient>) {
                // Checkbox() flips the bool it is given, so it gets a copy.
                bool radial = shape.radial;
                if (ImGui::Checkbox("Radial Gradient", &radial)) set_primary_gradient_radial(app, radial);
            } else if constexpr (std::is_same_v<Kind, Slice>) slice_row(app, shape, label);
            else if constexpr (std::is_same_v<Kind, Group>) group_row(app, shape, label);
            else layer_blend_row(app, blend_mode, label);
        },
        kind);
    ImGui::PopID();
}

}  // namespace tavorline
