#include <gtest/gtest.h>

#include <algorithm>

#include "app/layout/window_flags.h"
#include "regions/region_hooks.h"
#include "ui_harness.h"
#include "../support/states.h"

using namespace tavorline;

namespace {

class WindowsByFlags : public ::testing::Test {
protected:
    void SetUp() override { app = test_app_state(); }

    ImGuiWindow* window(const char* title) { return ui.drawn_window(title); }

    // Position in the toolkit's stacking order (later is drawn over earlier).
    int stack_index(const char* title) {
        ImGuiContext& g = *ImGui::GetCurrentContext();
        for (int i = 0; i < g.Windows.Size; ++i) {
            if (std::string_view(g.Windows[i]->Name) == title) return i;
        }
        return -1;
    }

    EditorApp app;
    ui_test::UiHarness ui;
};

struct Placement {
    const char* title;
    bool* flag;
    ImVec2 top_left;  // at 1360 × 860: the centre (680, 430) plus the offset
    float width;
};

}  // namespace

TEST_F(WindowsByFlags, EachWindowOpensAtTheCentrePlusItsOffset) {
    Placement placements[] = {
        {"New Document", &app.new_document_visible, {465, 240}, 430},
        {"Canvas Size & Resolution", &app.canvas_size_visible, {400, 260}, 560},
        {"HTML Setup", &app.html_setup_visible, {460, 250}, 440},
        {"Page Setup", &app.page_setup_visible, {460, 250}, 440},
        {"Find and Replace", &app.find_replace_visible, {437, 240}, 486},
        {"Manage Saved Commands", &app.saved_commands_visible, {445, 265}, 470},
        {"Unsaved Changes", &app.unsaved_changes_visible, {450, 300}, 460},
        {"Custom Theme", &app.custom_theme_visible, {465, 220}, 430},
        // The centre plus (140, −40) would end at y 950: moved just inside.
        {"AI Chat", &app.ai_chat_visible, {820, 300}, 470},
        {"AI Assistant — Endpoint & Key", &app.ai_settings_visible, {465, 280}, 430},
        {"Command Palette", &app.command_palette_visible, {380, 54}, 600},
        {"MCP & Headless CLI Console", &app.mcp_console_visible, {350, 190}, 660},
        {"About Tavorline", &app.about_visible, {375, 200}, 610},
        {"Check for Updates", &app.update_check_visible, {445, 300}, 470},
    };
    for (const Placement& placement : placements) *placement.flag = true;
    app.pending_close_tab = 0;
    ui.run_layout(app, 3);
    for (const Placement& placement : placements) {
        ImGuiWindow* drawn = window(placement.title);
        ASSERT_NE(drawn, nullptr) << placement.title;
        EXPECT_EQ(drawn->Pos, placement.top_left) << placement.title;
        EXPECT_EQ(drawn->Size.x, placement.width) << placement.title;
        EXPECT_TRUE(*placement.flag) << placement.title << " stays open";
    }
    ImGuiWindow* prompt = window("Save Changes?");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->Pos, ImVec2(464, 310));
    EXPECT_EQ(prompt->Size.x, 432);
    EXPECT_EQ(window("About Tavorline")->Size, ImVec2(610, 440));
    EXPECT_EQ(window("AI Chat")->Size, ImVec2(470, 560));

    // Drawing order is the table's: later windows lie over earlier ones.
    EXPECT_LT(stack_index("New Document"), stack_index("Find and Replace"));
    EXPECT_LT(stack_index("Find and Replace"), stack_index("About Tavorline"));
    EXPECT_LT(stack_index("About Tavorline"), stack_index("Save Changes?"));
}

TEST_F(WindowsByFlags, AFlagSetEarlierInTheFrameShowsInThatFrame) {
    ui.frame([&] {
        app.new_document_visible = true;
        app.about_visible = true;
        windows_by_flags(app);
    });
    EXPECT_NE(window("New Document"), nullptr);
    EXPECT_NE(window("About Tavorline"), nullptr);
    EXPECT_LT(stack_index("New Document"), stack_index("About Tavorline"));

    app.new_document_visible = app.about_visible = false;
    ui.run_layout(app);
    EXPECT_EQ(window("New Document"), nullptr) << "a clear flag costs nothing";
}

TEST_F(WindowsByFlags, FileBrowserSizeFollowsTheUsableArea) {
    struct Case {
        ImVec2 display;
        BrowserMode mode;
        ImVec2 size;
        float min_height;
    };
    for (Case test : {Case{{800, 500}, BrowserMode::Open, {752, 452}, 360},
                      Case{{1920, 1080}, BrowserMode::Export, {780, 640}, 360},
                      Case{{1360, 860}, BrowserMode::Save, {780, 500}, 360},
                      Case{{400, 300}, BrowserMode::Open, {420, 300}, 300}}) {
        ui_test::UiHarness sized(test.display);
        EditorApp state = test_app_state();
        state.file_browser_visible = true;
        state.browser_mode = test.mode;
        sized.run_layout(state, 2);
        ImGuiWindow* browser = sized.drawn_window("File Browser###file_browser");
        ASSERT_NE(browser, nullptr);
        EXPECT_EQ(browser->Size, test.size) << test.display.x;
        EXPECT_EQ(browser->Pos, ImVec2((test.display.x - test.size.x) / 2, (test.display.y - test.size.y) / 2));
        FileBrowserGeometry geometry = file_browser_geometry({{0, 0}, {test.display.x, test.display.y}}, test.mode);
        EXPECT_EQ(geometry.minimum.y, test.min_height);
        EXPECT_EQ(state.file_browser_area, (Vec2f{test.display.x, test.display.y}));
        EXPECT_FALSE(state.file_browser_recentre);
    }
}

TEST_F(WindowsByFlags, FileBrowserReturnsToTheCentreWhenTheAreaChanges) {
    app.file_browser_visible = true;
    ui.run_layout(app, 2);
    ImGuiWindow* browser = window("File Browser###file_browser");
    ASSERT_NE(browser, nullptr);
    ImGui::SetWindowPos(browser, ImVec2(10, 10));
    ui.run_layout(app);
    EXPECT_EQ(browser->Pos, ImVec2(10, 10)) << "the user's place is kept";

    ui.io().DisplaySize = ImVec2(1200, 800);
    ui.run_layout(app);
    EXPECT_EQ(browser->Pos, ImVec2(210, 150));
    EXPECT_EQ(app.file_browser_area, (Vec2f{1200, 800}));
}

TEST_F(WindowsByFlags, AnEscapeThatReachesTheStepClosesPaletteAndBrowserWithTheirResets) {
    app.command_palette_visible = true;
    app.file_browser_visible = true;
    app.find_replace_visible = true;
    ui.run_layout(app);
    app.save_all_pending = true;
    app.close_after_save = 2;
    app.tab_close_queue = {1, 2};
    ui.press_key(Key::Escape, {.ctrl = true});
    ui.run_layout(app);
    EXPECT_FALSE(app.command_palette_visible);
    EXPECT_FALSE(app.file_browser_visible);
    EXPECT_TRUE(app.find_replace_visible) << "Ctrl+Escape closes only these two";
    EXPECT_FALSE(app.save_all_pending);
    EXPECT_FALSE(app.close_after_save);
    EXPECT_TRUE(app.tab_close_queue.empty());
    EXPECT_TRUE(app.file_browser_recentre);
}

TEST_F(WindowsByFlags, CustomThemeEditsACopyTakenWhenItOpens) {
    app.custom_palette.accent = opaque(1, 2, 3);
    app.custom_theme_visible = true;
    ui.run_layout(app);
    ASSERT_TRUE(app.custom_theme_working);
    EXPECT_EQ(app.custom_theme_working->accent, opaque(1, 2, 3));
    app.custom_theme_working->accent = opaque(9, 9, 9);
    app.custom_palette.accent = opaque(4, 5, 6);
    ui.run_layout(app);
    EXPECT_EQ(app.custom_theme_working->accent, opaque(9, 9, 9)) << "kept while open";

    app.custom_theme_visible = false;
    ui.run_layout(app);
    EXPECT_FALSE(app.custom_theme_working) << "discarded on close";
    app.custom_theme_visible = true;
    ui.run_layout(app);
    EXPECT_EQ(app.custom_theme_working->accent, opaque(4, 5, 6)) << "reopening starts from the stored palette";
}

TEST_F(WindowsByFlags, WelcomeIsExactlyItsSizeAtTheCentre) {
    app.welcome_visible = true;
    ui.run_layout(app, 2);
    ImGuiWindow* welcome = window("Welcome to Tavorline");
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(welcome->Size, ImVec2(624, 412));
    EXPECT_EQ(welcome->Pos, ImVec2(368, 224));
    EXPECT_TRUE(welcome->Flags & ImGuiWindowFlags_NoTitleBar);
    EXPECT_TRUE(app.welcome_visible) << "nothing is written back";
}
