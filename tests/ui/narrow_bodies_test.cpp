#include <gtest/gtest.h>

#include <imgui_internal.h>

#include <string>
#include <string_view>

#include "app/inspector/behaviors.h"
#include "app/panels/quick_actions.h"
#include "app/panels/style_library.h"
#include "app/workspace/panel_groups.h"
#include "app/workspace/presets.h"
#include "panels/panel_bodies.h"
#include "ui_harness.h"
#include "../support/states.h"

using namespace tavorline;

namespace {

constexpr float kPadding = 8.0f;  // the toolkit's default window padding

struct Drawn {
    float content_width = 0.0f;  // the body's content region
    float used_width = 0.0f;     // how far its items reached
    float used_height = 0.0f;
};

// One body drawn for a few frames into a window whose content region is
// `width` wide, the way a floating window or a dock column holds it.
Drawn draw_body(ui_test::UiHarness& ui, EditorApp& app, PanelKind kind, float width) {
    Drawn drawn;
    for (int i = 0; i < 3; ++i) {
        ui.frame([&] {
            ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
            ImGui::SetNextWindowSize(ImVec2(width + 2.0f * kPadding, 500.0f));
            ImGui::Begin("body", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
            drawn.content_width = ImGui::GetContentRegionAvail().x;
            dock_panel_body(app, kind);
            ImGuiWindow* window = ImGui::GetCurrentWindow();
            drawn.used_width = window->DC.CursorMaxPos.x - window->DC.CursorStartPos.x;
            drawn.used_height = window->DC.CursorMaxPos.y - window->DC.CursorStartPos.y;
            ImGui::End();
        });
    }
    return drawn;
}

EditorApp app_with_every_behavior() {
    EditorApp app = test_app_state();
    for (const Behavior& behavior : behavior_templates()) add_behavior(app, behavior);
    return app;
}

// The Styles panel's tile list drawn in the last frame.
ImGuiWindow* style_tiles_window() {
    for (ImGuiWindow* window : GImGui->Windows) {
        if (window->Active && std::string_view(window->Name).find("##style_tiles") != std::string_view::npos) {
            return window;
        }
    }
    return nullptr;
}

}  // namespace

// A floating window's body (220 px): no body of flowing rows reaches past
// its content region, whatever it holds.
TEST(NarrowBodies, NothingRunsPastTheContentRegion) {
    struct Case {
        const char* name;
        PanelKind kind;
        float width;
    };
    const Case cases[] = {
        {"auto shape hint, floating", PanelKind::AutoShapeProps, 220.0f},
        {"behaviors, floating", PanelKind::Behaviors, 220.0f},
    };
    for (const Case& c : cases) {
        ui_test::UiHarness ui;
        EditorApp app = app_with_every_behavior();
        const Drawn drawn = draw_body(ui, app, c.kind, c.width);
        EXPECT_EQ(drawn.content_width, c.width) << c.name;
        EXPECT_LE(drawn.used_width, c.width) << c.name;
    }
}

// The characters keep their five rows of nine (28 × 20 cells, 2 px apart)
// however narrow the body: a narrow one scrolls sideways instead.
TEST(NarrowBodies, SpecialCharacterGridKeepsNineToARow) {
    for (float width : {320.0f, 250.0f, 220.0f, 30.0f}) {
        ui_test::UiHarness ui;
        EditorApp app = test_app_state();
        app.quick_action_section = 0;
        const Drawn drawn = draw_body(ui, app, PanelKind::SpecialChars, width);
        EXPECT_EQ(drawn.used_width, 9 * 30.0f - 2.0f) << width;
        EXPECT_EQ(drawn.used_height, 5 * 22.0f - 2.0f) << width;
    }
}

// Event, action and argument stand apart: each column starts a gap after
// the text of the one before.
TEST(NarrowBodies, BehaviorColumnsKeepAGap) {
    for (float width : {220.0f, 400.0f}) {
        ui_test::UiHarness ui;
        EditorApp app = app_with_every_behavior();
        draw_body(ui, app, PanelKind::Behaviors, width);
        ImGuiContext& g = *GImGui;
        ASSERT_EQ(g.Tables.GetAliveCount(), 1) << width;
        ImGuiTable* table = nullptr;
        for (int i = 0; i < g.Tables.GetMapSize() && !table; ++i) table = g.Tables.TryGetMapData(i);
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->ColumnsCount, 3);
        for (int column = 1; column < 3; ++column) {
            EXPECT_GE(table->Columns[column].WorkMinX - table->Columns[column - 1].ContentMaxXUnfrozen, 4.0f)
                << width << " column " << column;
        }
    }
}

// The Styles tab in the window's own workspaces: its body never scrolls (the
// tiles give way), so the buttons under the tiles stay in view, and a tile
// list with room for every tile does not scroll either.
TEST(NarrowBodies, StylesBodyFitsEveryWorkspace) {
    for (const char* preset : {"Expanded Mode", "Dual-Column", "All Panels Floating", "Netbook Mode"}) {
        for (std::size_t library = 0; library < STYLE_LIBRARIES.size(); ++library) {
            ui_test::UiHarness ui;
            EditorApp app = test_app_state();
            app.welcome_visible = false;
            apply_workspace_preset(app, preset);
            open_or_focus_panel(app, PanelKind::Styles);
            app.style_library = library;
            ui.run_layout(app, 4);
            ImGuiWindow* tiles = style_tiles_window();
            ASSERT_NE(tiles, nullptr) << preset;
            ImGuiWindow* body = tiles->ParentWindow;
            EXPECT_EQ(body->ScrollMax.y, 0.0f) << preset << " library " << library;
            const float room = body->InnerRect.Max.y - tiles->Pos.y;
            if (tiles->ContentSize.y + 60.0f < room) {
                EXPECT_EQ(tiles->ScrollMax.y, 0.0f) << preset << " library " << library;
            }
        }
    }
}

// However tall the body, the tile list is as tall as its tiles, never
// scrolling when they fit.
TEST(NarrowBodies, StylesTilesTakeTheRoomOfATallBody) {
    for (std::size_t library = 1; library < STYLE_LIBRARIES.size(); ++library) {
        ui_test::UiHarness ui;
        EditorApp app = test_app_state();
        app.style_library = library;
        draw_body(ui, app, PanelKind::Styles, 220.0f);
        ImGuiWindow* tiles = style_tiles_window();
        ASSERT_NE(tiles, nullptr);
        EXPECT_EQ(tiles->ScrollMax.y, 0.0f) << library;
    }
}
