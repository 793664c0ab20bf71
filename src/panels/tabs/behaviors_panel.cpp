#include <imgui.h>

#include <string>

#include "app/editor_app.h"
#include "app/inspector/behaviors.h"
#include "panels/panel_bodies.h"
#include "panels/tabs/inspector_controls.h"

namespace tavorline {

namespace {

void add_behavior_menu(EditorApp& app) {
    for (const Behavior& behavior_template : behavior_templates()) {
        if (ImGui::Button(behavior_template.action.c_str())) {
            add_behavior(app, behavior_template);
            ImGui::CloseCurrentPopup();
        }
    }
}

void behavior_list_controls(EditorApp& app) {
    if (ImGui::Button("+ Add")) ImGui::OpenPopup("behavior_add_menu");
    if (ImGui::BeginPopup("behavior_add_menu")) {
        add_behavior_menu(app);
        ImGui::EndPopup();
    }
    ImGui::SameLine();
    if (ImGui::Button("- Remove")) remove_last_behavior(app);
}

// The event, the action and its argument in their own columns, a cell's
// padding apart; the action takes what is left of the body's width and
// wraps there, so a row never runs past the body's edge.
void behavior_row(const Behavior& behavior, Rgba text_dim, Rgba accent) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    colored_label(behavior.event, accent);
    ImGui::TableNextColumn();
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(behavior.action.c_str());
    ImGui::PopTextWrapPos();
    ImGui::TableNextColumn();
    colored_label(behavior.argument, text_dim);
}

}  // namespace

void behaviors_panel(EditorApp& app) {
    const Palette palette = app.palette;
    behavior_list_controls(app);
    ImGui::Separator();
    if (app.behaviors.empty()) {
        colored_label("No web behaviors attached.", palette.text_dim);
        return;
    }
    constexpr ImGuiTableFlags kFlags = ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_NoPadOuterX;
    if (!ImGui::BeginTable("##behavior_rows", 3, kFlags)) return;
    ImGui::TableSetupColumn("event", ImGuiTableColumnFlags_WidthFixed);
    ImGui::TableSetupColumn("action", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableSetupColumn("argument", ImGuiTableColumnFlags_WidthFixed);
    // The list grows with every "+ Add": only the rows in view are drawn.
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(app.behaviors.size()));
    while (clipper.Step()) {
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            behavior_row(app.behaviors[static_cast<std::size_t>(i)], palette.text_dim, palette.accent);
        }
    }
    ImGui::EndTable();
}

}  // namespace tavorline
