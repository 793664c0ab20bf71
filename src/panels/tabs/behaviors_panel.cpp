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

void behavior_row(const Behavior& behavior, Rgba text_dim, Rgba accent) {
    colored_label(behavior.event, accent);
    ImGui::SameLine();
    ImGui::TextUnformatted(behavior.action.c_str());
    ImGui::SameLine();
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
    // The list grows with every "+ Add": only the rows in view are drawn.
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(app.behaviors.size()));
    while (clipper.Step()) {
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            behavior_row(app.behaviors[static_cast<std::size_t>(i)], palette.text_dim, palette.accent);
        }
    }
}

}  // namespace tavorline
