/*
 * Draws the colour wells and the fill and stroke actions in one of three forms, which actions_form
 * picks from the available width: a single button whose pop-up holds everything, wells beside a
 * menu button, or wells beside a row of icons. Icons and menu entries run over the same action
 * indices and end in run_fill_stroke_action, so a choice does the same in each form.
 */
#include "panels/tools/actions.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "app/editor_app.h"
#include "app/tools/palette.h"
#include "panels/tabs/color_wells.h"
#include "ui/icons.h"
#include "ui/painter_colors.h"

namespace tavorline {

namespace {

constexpr const char* kMenuTooltip = "Fill, stroke, and canvas actions";
constexpr float kWellSize = 16.0f;

// The cast is unchecked: the enum's values have to run from 0 to kFillStrokeActionCount - 1
// without gaps.
FillStrokeAction action_at(std::size_t index) { return static_cast<FillStrokeAction>(index); }

// OpenPopup hashes the name with the current ID stack, so call this at the same ID level as the
// matching BeginPopup, or the pop-up won't appear.
bool menu_button(const char* popup_id) {
    bool clicked = ImGui::Button("⋯");
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", kMenuTooltip);
    if (clicked) ImGui::OpenPopup(popup_id);
    return clicked;
}

void action_icon_button(EditorApp& app, FillStrokeAction action) {
    const Palette& palette = app.palette;
    const std::string label(fill_stroke_action_label(action));
    ImGui::PushID(static_cast<int>(action));
    bool clicked = ImGui::InvisibleButton("fill_stroke_action", ImVec2(20.0f, 20.0f));
    bool hovered = ImGui::IsItemHovered();
    ImGui::PopID();
    // Popping the ID does not change the last item, so this is still the button's rectangle.
    ImVec2 min = ImGui::GetItemRectMin();
    ImVec2 max = ImGui::GetItemRectMax();
    ImDrawList* painter = ImGui::GetWindowDrawList();
    if (hovered) painter->AddRectFilled(min, max, to_im_color(palette.panel_alt), 2.0f);
    draw_icon(painter, ImVec2(min.x + 1.0f, min.y + 1.0f), ImVec2(max.x - 1.0f, max.y - 1.0f),
              fill_stroke_action_icon(action), to_im_color(palette.text));
    if (hovered) ImGui::SetTooltip("%s", label.c_str());
    if (clicked) run_fill_stroke_action(app, action);
}

}  // namespace

void fill_stroke_buttons(EditorApp& app) {
    for (std::size_t i = 0; i < kFillStrokeActionCount; ++i) {
        const std::string label(fill_stroke_action_label(action_at(i)));
        if (ImGui::Button(label.c_str())) {
            run_fill_stroke_action(app, action_at(i));
            // A plain button leaves its pop-up open, unlike a menu item, so it is closed by hand.
            ImGui::CloseCurrentPopup();
        }
    }
}

void fill_stroke_block_body(EditorApp& app, bool full) {
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2.0f, 0.0f));
    fill_stroke_wells(app, kWellSize, app.palette);
    ImGui::SameLine();
    if (full) {
        for (std::size_t i = 0; i < kFillStrokeActionCount; ++i) {
            if (i > 0) ImGui::SameLine();
            action_icon_button(app, action_at(i));
        }
    } else {
        menu_button("fill_stroke_menu");
    }
    // The tight spacing ends before the pop-up begins; otherwise the menu's buttons would stack
    // without a gap.
    ImGui::PopStyleVar();
    if (!full && ImGui::BeginPopup("fill_stroke_menu")) {
        fill_stroke_buttons(app);
        ImGui::EndPopup();
    }
}

void fill_stroke_actions(EditorApp& app, float height) {
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    // The line lies inside the given height: with the origin at y = 100 and a height of 20 it is
    // centred on 119.5, which fills the last pixel row.
    const float bottom = origin.y + std::max(height, 1.0f);
    ImGui::GetWindowDrawList()->AddLine(ImVec2(origin.x, bottom - 0.5f), ImVec2(origin.x + width, bottom - 0.5f),
                                        to_im_color(app.palette.stroke));
    ImGui::PushID("fill_stroke_actions");
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(3.0f, 1.0f));
    switch (actions_form(width)) {
        case ActionsForm::Compact:
            menu_button("fill_stroke_compact_menu");
            if (ImGui::BeginPopup("fill_stroke_compact_menu")) {
                fill_stroke_wells(app, kWellSize, app.palette);
                ImGui::Separator();
                fill_stroke_buttons(app);
                ImGui::EndPopup();
            }
            break;
        case ActionsForm::Medium: fill_stroke_block_body(app, false); break;
        case ActionsForm::Full: fill_stroke_block_body(app, true); break;
    }
    ImGui::PopStyleVar();
    ImGui::PopID();
}

}  // namespace tavorline
