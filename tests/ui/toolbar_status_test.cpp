/*
 * Runs the whole main layout without a real window and inspects the toolbar and status line
 * through their ImGui windows: content extent, a click's effect on app.status, and the vertices
 * drawn. Only the pointer position text is checked as a plain function.
 */
#include <gtest/gtest.h>

#include "layout/chrome/status_bar.h"
#include "layout/chrome/toolbar.h"
#include "ui_harness.h"
#include "../support/states.h"

using namespace tavorline;

TEST(Toolbar, ButtonsAndSeparatorsInOneRow) {
    EditorApp app = test_app_state();
    app.splash_dismissed = true;
    ui_test::UiHarness ui;
    ui.run_layout(app, 2);
    // Buttons 22 wide, 3 apart; a group separator takes 7 more (plus its gaps).
    ImGuiWindow* strip = ui.drawn_window("region_main_toolbar");
    ASSERT_NE(strip, nullptr);
    // CursorMaxPos holds the furthest extent of the contents, so a button wrapped onto a second
    // row would push it past 24.
    EXPECT_EQ(strip->DC.CursorMaxPos.y - strip->Pos.y, 2 + 22) << "one row of 22 px squares below the margin";
    float left = strip->Pos.x + 6;
    // Copy is the seventh button: five buttons and a separator before the sixth.
    float copy_x = left + 6 * (22 + 3) + (7 + 3);
    // The centre of the button: half of 22 across, and the margin of 2 plus 11 down.
    ui.move_mouse(ImVec2(copy_x + 11, strip->Pos.y + 13));
    ui.run_layout(app);
    ui.set_mouse_button(0, true);
    ui.run_layout(app);
    ui.set_mouse_button(0, false);
    ui.run_layout(app);
    // Nothing is selected, so the click only leaves Copy's refusal, which also proves that the
    // computed place hit Copy.
    EXPECT_EQ(app.status, "Select one or more objects first to Copy (Ctrl+C)");
}

TEST(StatusLine, PositionText) {
    EXPECT_EQ(pointer_position_text({120.4f, 80.6f}), "X: 120, Y: 81");
    // -0.4 rounds to zero and must print without a minus sign.
    EXPECT_EQ(pointer_position_text({-2.6f, -0.4f}), "X: -3, Y: 0");
}

TEST(StatusLine, ItemsFollowTheState) {
    EditorApp app = test_app_state();
    app.splash_dismissed = true;
    ui_test::UiHarness ui;
    // Each call runs a new frame, so it measures the state as just edited; a strip that was not
    // drawn counts as 0 and fails the first check.
    auto width = [&] {
        ui.run_layout(app);
        ImGuiWindow* strip = ui.drawn_window("region_status_line");
        return strip ? strip->DC.CursorMaxPos.x - strip->Pos.x : 0.0f;
    };
    app.status.clear();
    float bare = width();
    EXPECT_GT(bare, 60) << "an empty message still leaves the tool item";
    app.selection = {0, 1};
    float selected = width();
    EXPECT_GT(selected, bare);
    app.pointer_doc_pos = Vec2f{12, 34};
    EXPECT_GT(width(), selected);
    app.pointer_doc_pos.reset();
    EXPECT_EQ(width(), selected) << "moving off the canvas removes the position and its separator";
}

TEST(StatusLine, EmojiInAMessageAreDrawnAsTheirIcons) {
    EditorApp app = test_app_state();
    app.splash_dismissed = true;
    app.status = "Opened all Window Panels (or click 📌 to dock)";
    ui_test::UiHarness ui;
    ui.run_layout(app, 2);
    ImGuiWindow* strip = ui.drawn_window("region_status_line");
    ASSERT_NE(strip, nullptr);
    // The lookup without fallback gives null for a missing icon, so a substitute glyph cannot pass
    // for the pin.
    const ImFontGlyph* pin = ImGui::GetIO().FontDefault ? ImGui::GetIO().FontDefault->FindGlyphNoFallback(0xE3E2)
                                                        : ImGui::GetIO().Fonts->Fonts[0]->FindGlyphNoFallback(0xE3E2);
    ASSERT_NE(pin, nullptr);
    bool drawn = false;
    for (const ImDrawVert& vertex : strip->DrawList->VtxBuffer) {
        // Text drawing copies the glyph's corner coordinates into its vertices, so exact equality
        // finds it.
        if (vertex.uv.x == pin->U0 && vertex.uv.y == pin->V0) drawn = true;
    }
    EXPECT_TRUE(drawn) << "the push pin's icon is not in the status line";
}
