/*
 * Draws panel bodies through dock_panel_body and checks what the calls leave in two mode fields of
 * EditorApp, each of which several panel kinds share.
 */
#include <gtest/gtest.h>

#include <cstddef>

#include "panels/panel_bodies.h"
#include "ui_harness.h"
#include "../support/states.h"

using namespace tavorline;

namespace {

struct SharedBodyCase {
    PanelKind kind;
    // A pointer to member, so one loop can set and read either field: for Pages, app.*c.field is
    // app.layers_panel_mode.
    std::size_t EditorApp::*field;
    std::size_t mode;
};

}  // namespace

// A shared body's kind stores its mode before every call, whatever another
// caller (a shortcut, an earlier body in the frame) left there.
TEST(PanelBodies, SharedKindsStoreTheirModeBeforeEveryCall) {
    const SharedBodyCase cases[] = {
        {PanelKind::Pages, &EditorApp::layers_panel_mode, 0},
        {PanelKind::States, &EditorApp::layers_panel_mode, 1},
        {PanelKind::Layers, &EditorApp::layers_panel_mode, 2},
        {PanelKind::SpecialChars, &EditorApp::quick_action_section, 0},
        {PanelKind::ImageEditing, &EditorApp::quick_action_section, 1},
        {PanelKind::AutoShapes, &EditorApp::quick_action_section, 2},
        {PanelKind::DocumentLibrary, &EditorApp::quick_action_section, 3},
        {PanelKind::CssProperties, &EditorApp::quick_action_section, 4},
    };
    EditorApp app = test_app_state();
    ui_test::UiHarness ui;
    for (const SharedBodyCase& c : cases) {
        // No case expects 7, so a body that stores nothing fails the check below; for Layers the
        // field has to go from 7 to 2.
        app.*c.field = 7;
        ui.frame([&] {
            ImGui::Begin("body");
            dock_panel_body(app, c.kind);
            ImGui::End();
        });
        EXPECT_EQ(app.*c.field, c.mode) << panel_title(c.kind);
    }
}

TEST(PanelBodies, KindsWithABodyOfTheirOwnStoreNoMode) {
    EditorApp app = test_app_state();
    ui_test::UiHarness ui;
    app.layers_panel_mode = 7;
    app.quick_action_section = 7;
    for (PanelKind kind : {PanelKind::Optimize, PanelKind::History, PanelKind::Styles, PanelKind::Url}) {
        ui.frame([&] {
            ImGui::Begin("body");
            dock_panel_body(app, kind);
            ImGui::End();
        });
    }
    // Checked once after all four bodies have drawn into the same state, so a failure tells that
    // one of them stored a mode, but not which.
    EXPECT_EQ(app.layers_panel_mode, 7u);
    EXPECT_EQ(app.quick_action_section, 7u);
}
