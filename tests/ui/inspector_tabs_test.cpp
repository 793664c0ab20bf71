#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <variant>

#include "app/object/live_filters.h"
#include "doc/document.h"
#include "layout/chrome/inspector_body.h"
#include "panels/panel_bodies.h"
#include "ui_harness.h"
#include "../support/states.h"
#include "panels/tabs/inspector_tabs.h"

using namespace tavorline;
using ui_test::UiHarness;

namespace {

// A 800 × 600 document whose first layer holds a rectangle with a drop
// shadow, a star, a path, a slice and a text object.
EditorApp app_with_kinds() {
    EditorApp app = test_app_state();
    app.doc = new_default_document(800.0f, 600.0f);
    Page& page = current_page_mut(app.doc);
    Obj rect = new_object(Rect{{10, 20}, {110, 70}, 4.0f, true}, opaque(200, 0, 0), opaque(0, 0, 0));
    rect.effects.push_back(live_filter_presets::kDropShadow);
    // A stored value above the slider's range is shown, not written back.
    rect.effects.push_back(Glow{100.0f, Rgba{10, 10, 10, 128}, false, true});
    page.layers[0].objects.push_back(rect);
    page.layers[0].objects.push_back(new_object(Polygon{{300, 300}, 40, 50, 0.45f}, opaque(1, 2, 3), std::nullopt));
    Path path;
    path.points = {{0, 0}, {50, 10}, {90, 60}};
    page.layers[0].objects.push_back(new_object(path, std::nullopt, opaque(9, 9, 9)));
    Slice slice;
    slice.max = {40, 40};
    page.layers[0].objects.push_back(new_object(slice, std::nullopt, std::nullopt));
    Text text;
    text.text = "Hello";
    page.layers[0].objects.push_back(new_object(text, opaque(0, 0, 0), std::nullopt));
    sync_current_state(page);
    app.active_layer = 0;
    app.doc.dirty = false;
    return app;
}

void draw_tab(EditorApp& app) {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(1360, 300));
    ImGui::Begin("inspector_test", nullptr, ImGuiWindowFlags_NoDecoration);
    properties_tab_body(app);
    ImGui::End();
}

ImGuiWindow* properties_row_window() {
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
        if (window->Active && std::strstr(window->Name, "/properties_row")) return window;
    }
    return nullptr;
}

// The id of a control drawn in the row under the ids pushed before it.
ImGuiID id_in(ImGuiID seed, std::initializer_list<std::variant<int, const char*>> path) {
    ImGuiID id = seed;
    for (const auto& part : path) {
        if (const int* n = std::get_if<int>(&part)) {
            id = ImHashData(n, sizeof(int), id);
        } else {
            id = ImHashStr(std::get<const char*>(part), 0, id);
        }
    }
    return id;
}

// Moves the pointer over the row until the control is hovered.
std::optional<ImVec2> find_control(UiHarness& ui, EditorApp& app, ImGuiID id) {
    for (float y = 2; y < 300; y += 4) {
        for (float x = 2; x < 1360; x += 8) {
            ui.move_mouse(ImVec2(x, y));
            ui.frame([&] { draw_tab(app); });
            if (ImGui::GetCurrentContext()->HoveredId == id) return ImVec2(x, y);
        }
    }
    return std::nullopt;
}

}  // namespace

// Drawing any view, any kind, for a few frames without input changes nothing.
TEST(PropertiesTab, DrawingEveryViewLeavesTheDocumentAlone) {
    UiHarness ui;
    EditorApp app = app_with_kinds();
    const Document before = app.doc;
    const std::vector<std::vector<std::size_t>> selections = {{}, {0}, {1}, {2}, {3}, {4}, {0, 1, 2}};
    for (const auto& selection : selections) {
        app.selection = selection;
        app.primary_selection =
            selection.empty() ? std::nullopt : std::optional<std::size_t>(selection.back());
        for (Tool tool : {Tool::Pointer, Tool::Eraser}) {
            app.tool = tool;
            for (int i = 0; i < 3; ++i) ui.frame([&] { draw_tab(app); });
        }
        for (PanelKind kind : {PanelKind::Path, PanelKind::Align, PanelKind::AutoShapeProps, PanelKind::Url,
                               PanelKind::Behaviors, PanelKind::Optimize}) {
            ui.frame([&] {
                ImGui::Begin("panel_test");
                dock_panel_body(app, kind);
                ImGui::End();
            });
        }
    }
    EXPECT_EQ(app.doc, before);
    EXPECT_FALSE(app.doc.dirty);
    EXPECT_TRUE(app.undo_stack.empty());
}

// A slider held and moved over sixty frames: one "Edit Live Filter" step,
// and the state before the drag comes back with one undo.
TEST(PropertiesTab, ASixtyFrameFilterSliderDragIsOneUndoStep) {
    UiHarness ui;
    EditorApp app = app_with_kinds();
    app.selection = {0};
    app.primary_selection = 0;
    ui.frame([&] { draw_tab(app); });
    ImGuiWindow* row = properties_row_window();
    ASSERT_NE(row, nullptr);
    // Open the first filter's "Filter Settings" and find its "Blur" slider.
    const ImGuiID filter = id_in(row->ID, {"live-filter", 0});
    row->StateStorage.SetInt(id_in(filter, {"Filter Settings"}), 1);
    std::optional<ImVec2> blur = find_control(ui, app, id_in(filter, {2, "Blur"}));
    ASSERT_TRUE(blur) << "no Blur slider";

    ui.move_mouse(*blur);
    ui.set_mouse_button(0, true);
    for (int i = 0; i < 60; ++i) {
        ui.move_mouse(ImVec2(blur->x + static_cast<float>(i), blur->y));
        ui.frame([&] { draw_tab(app); });
    }
    ui.set_mouse_button(0, false);
    ui.frame([&] { draw_tab(app); });
    ui.frame([&] { draw_tab(app); });

    const auto& shadow = std::get<DropShadow>(current_page_ref(app.doc).layers[0].objects[0].effects[0]);
    EXPECT_NE(shadow.blur, live_filter_presets::kDropShadow.blur);
    ASSERT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.undo_stack[0].label, "Edit Live Filter");
    EXPECT_TRUE(app.doc.dirty);

    // A second drag is a gesture of its own.
    ui.move_mouse(*blur);
    ui.set_mouse_button(0, true);
    for (int i = 0; i < 10; ++i) {
        ui.move_mouse(ImVec2(blur->x - static_cast<float>(i) * 2.0f, blur->y));
        ui.frame([&] { draw_tab(app); });
    }
    ui.set_mouse_button(0, false);
    ui.frame([&] { draw_tab(app); });
    EXPECT_EQ(app.undo_stack.size(), 2u);
}
