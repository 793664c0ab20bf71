#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flag_windows.h"
#include "ui_harness.h"
#include "../support/states.h"

using namespace tavorline;

namespace {

// Every dialog the windows step opens from a flag (its prompts about unsaved
// work have their own tests).
std::vector<ui_test::FlagWindow> dialogs() {
    std::vector<ui_test::FlagWindow> found;
    for (const ui_test::FlagWindow& window : ui_test::kFlagWindows) {
        if (!window.asks_of_the_document) found.push_back(window);
    }
    return found;
}

const std::vector<ui_test::FlagWindow> kDialogs = dialogs();

// The part of the window outside the room below the menu bar (26 points), as
// text for the failure message; empty when it lies wholly inside.
std::string outside(const ImGuiWindow* window, ImVec2 display) {
    const ImVec2 min = window->Pos;
    const ImVec2 max(min.x + window->Size.x, min.y + window->Size.y);
    if (min.x >= 0 && min.y >= 26 && max.x <= display.x && max.y <= display.y) return "";
    return "(" + std::to_string(min.x) + ", " + std::to_string(min.y) + ")-(" + std::to_string(max.x) + ", " +
           std::to_string(max.y) + ")";
}

}  // namespace

TEST(DialogReach, EveryDialogOpenedOnALargeScreenComesWhollyInsideWhenTheWindowShrinks) {
    ui_test::UiHarness ui(ImVec2(1920, 1080));
    EditorApp app = test_app_state();
    for (const ui_test::FlagWindow& dialog : kDialogs) {
        app.*dialog.flag = true;
        ui.run_layout(app, 3);
        ImGuiWindow* window = ui.drawn_window(dialog.title);
        ASSERT_NE(window, nullptr) << dialog.title;
        EXPECT_EQ(outside(window, ImVec2(1920, 1080)), "") << dialog.title << " as it opens";
        // Moved by the user to the far corner, its bottom hanging out.
        ImGui::SetWindowPos(window, ImVec2(1900 - window->Size.x, 1000));
        ui.run_layout(app);
        EXPECT_EQ(window->Pos.y, 1000) << dialog.title << " keeps the place the user gave it";

        ui.io().DisplaySize = ImVec2(960, 640);
        ui.run_layout(app, 2);
        EXPECT_EQ(outside(window, ImVec2(960, 640)), "") << dialog.title << " after the shrink";
        app.*dialog.flag = false;
        ui.run_layout(app);
        ui.io().DisplaySize = ImVec2(1920, 1080);
    }
}

TEST(DialogReach, PlacesRememberedFromALargerScreenOpenInside) {
    ui_test::UiHarness ui(ImVec2(960, 640));
    EditorApp app = test_app_state();
    ui.run_layout(app);  // the toolkit reads its memory in the first frame
    for (const ui_test::FlagWindow& dialog : kDialogs) {
        ImGuiWindowSettings* settings = ImGui::CreateNewWindowSettings(dialog.title);
        settings->Pos = ImVec2ih(1300, 820);
        settings->Size = ImVec2ih(660, 480);
    }
    for (const ui_test::FlagWindow& dialog : kDialogs) app.*dialog.flag = true;
    ui.run_layout(app, 3);
    for (const ui_test::FlagWindow& dialog : kDialogs) {
        ImGuiWindow* window = ui.drawn_window(dialog.title);
        ASSERT_NE(window, nullptr) << dialog.title;
        EXPECT_EQ(outside(window, ImVec2(960, 640)), "") << dialog.title;
    }
}

TEST(DialogReach, ADialogTallerThanTheWindowIsShortenedAndScrolls) {
    // 240 high: the room below the menu bar is 214.
    ui_test::UiHarness ui(ImVec2(1000, 240));
    EditorApp app = test_app_state();
    for (bool EditorApp::*flag : {&EditorApp::about_visible, &EditorApp::html_setup_visible}) {
        app.*flag = true;
        ui.run_layout(app, 3);
        ImGuiWindow* window = ui.drawn_window(flag == &EditorApp::about_visible ? "About Tavorline" : "HTML Setup");
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(outside(window, ImVec2(1000, 240)), "") << window->Name;
        EXPECT_GT(window->ScrollMax.y, 0.0f) << window->Name << " scrolls to its buttons";
        app.*flag = false;
    }
}

// One Escape closes the dialog and does only that: the tool stays.
TEST(DialogReach, EscapeClosesEachDialogAndOnlyThat) {
    ui_test::UiHarness ui;
    EditorApp app = test_app_state();
    app.welcome_visible = false;
    app.doc.dirty = true;  // for the Unsaved Changes prompt
    for (bool EditorApp::*flag :
         {&EditorApp::html_setup_visible, &EditorApp::page_setup_visible, &EditorApp::custom_theme_visible,
          &EditorApp::unsaved_changes_visible, &EditorApp::ai_chat_visible, &EditorApp::ai_settings_visible}) {
        app.tool = Tool::Brush;
        app.*flag = true;
        ui.run_layout(app, 2);
        ui.press_key(Key::Escape);
        ui.run_layout(app, 2);
        EXPECT_FALSE(app.*flag);
        EXPECT_EQ(app.tool, Tool::Brush);
    }
    EXPECT_FALSE(app.custom_theme_working) << "Escape discards the theme's edits as Cancel does";
    EXPECT_FALSE(app.quit_confirmed);
    EXPECT_TRUE(app.doc.dirty);
}

// The file browser dragged far toward any side keeps its top row, with the
// close box at its right end, inside the main window.
TEST(DialogReach, TheFileBrowserDraggedFarKeepsItsTopRowInside) {
    for (ImVec2 display : {ImVec2(1360, 860), ImVec2(960, 640)}) {
        ui_test::UiHarness ui(display);
        EditorApp app = test_app_state();
        app.file_browser_visible = true;
        ui.run_layout(app, 2);
        ImGuiWindow* browser = ui.drawn_window("File Browser###file_browser");
        ASSERT_NE(browser, nullptr);
        const ImVec2 size = browser->Size;
        const float row = ImGui::GetFrameHeight();
        for (ImVec2 dragged_to : {ImVec2(display.x - 40, display.y - 35), ImVec2(-size.x + 45, 300),
                                  ImVec2(200, display.y - 10), ImVec2(display.x - 100, -200)}) {
            SCOPED_TRACE(::testing::Message() << display.x << " × " << display.y << ", dragged to " << dragged_to.x
                                              << ", " << dragged_to.y);
            ImGui::SetWindowPos(browser, dragged_to);
            ui.run_layout(app);
            EXPECT_GE(browser->Pos.x, 0.0f);
            EXPECT_LE(browser->Pos.x + browser->Size.x, display.x) << "the close box is inside";
            EXPECT_GE(browser->Pos.y, 0.0f);
            EXPECT_LE(browser->Pos.y + row, display.y);
            EXPECT_EQ(browser->Size, size);
        }
        // Within reach, the user's place stays.
        ImGui::SetWindowPos(browser, ImVec2(10, display.y - size.y - 10));
        ui.run_layout(app);
        EXPECT_EQ(browser->Pos, ImVec2(10, display.y - size.y - 10));
    }
}
