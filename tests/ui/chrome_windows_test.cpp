/*
 * Drives the editor's find, theme, welcome and about windows through the application layout with
 * simulated mouse input. The window tests set fields on the fixture's app state, run the layout,
 * click widgets found by their ImGui id and read the state back. The layout must run between
 * setting a visibility flag and clicking, because a click looks its window up among those drawn.
 * The theme slot test needs no window and works on a palette alone.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/find_replace/find_replace.h"
#include "app/find_replace/find_replace_window.h"
#include "app/layout/chrome/custom_theme.h"
#include "doc/document.h"
#include "ui/painter_colors.h"
#include "ui_harness.h"
#include "../support/states.h"

using namespace tavorline;

namespace {

class ChromeWindows : public ::testing::Test {
protected:
    void SetUp() override {
        app = test_app_state();
        app.splash_dismissed = true;
    }

    // The id of a widget made at the window's top level, or inside the
    // nested ids given (strings or row numbers).
    static ImGuiID widget_id(ImGuiWindow* window, const char* label, std::optional<std::string> section = {},
                             std::optional<int> row = {}, std::optional<std::string> table = {}) {
        // Repeats ImGui's id stack, where each level is hashed with its parent's id as the seed,
        // so the order has to be window, table, section, row, label. Row 2 of "welcome-links"
        // hashes the section, then the int 2, then "##entry".
        ImGuiID seed = window->ID;
        if (table) seed = ImHashStr(table->c_str(), 0, seed);
        if (section) seed = ImHashStr(section->c_str(), 0, seed);
        if (row) seed = ImHashData(&*row, sizeof(int), seed);
        return ImHashStr(label, 0, seed);
    }

    // Moves the pointer over the window, bottom row first, until the widget
    // is hovered; false when it is nowhere.
    bool hover(const char* title, ImGuiID id) {
        ImGuiWindow* window = ui.drawn_window(title);
        if (!window) return false;
        ImRect rect = window->Rect();
        // Points lie 8 pixels apart across and 5 down, so a widget smaller than that can be
        // missed. The layout runs at each point because ImGui works out hovering during a frame.
        // On success the pointer stays put for click_here.
        for (float y = rect.Max.y - 4; y > rect.Min.y; y -= 5) {
            for (float x = rect.Min.x + 4; x < rect.Max.x; x += 8) {
                ui.move_mouse(ImVec2(x, y));
                ui.run_layout(app);
                if (ImGui::GetCurrentContext()->HoveredIdPreviousFrame == id) return true;
            }
        }
        return false;
    }

    // Press and release get a frame each, since an ImGui button by default fires on the release
    // after a press it has seen. The pointer is not moved, so calling this again presses the same
    // spot.
    void click_here() {
        ui.set_mouse_button(0, true);
        ui.run_layout(app);
        ui.set_mouse_button(0, false);
        ui.run_layout(app);
    }

    bool click(const char* title, const char* label, std::optional<std::string> section = {},
               std::optional<int> row = {}, std::optional<std::string> table = {}) {
        ImGuiWindow* window = ui.drawn_window(title);
        // The window is tested first because widget_id reads its ID. If the window or widget is
        // not found, no button is pressed.
        if (!window || !hover(title, widget_id(window, label, section, row, table))) return false;
        click_here();
        return true;
    }

    EditorApp app;
    ui_test::UiHarness ui;
};

Obj named_rect(std::string name) {
    Obj object = new_object(Rect{{0, 0}, {10, 10}, 0, true}, opaque(10, 20, 30), std::nullopt);
    object.name = std::move(name);
    return object;
}

// Three pages; "Logo" objects on pages 1 and 3.
void three_pages(EditorApp& app) {
    app.doc = new_default_document(800, 600);
    // The page is copied before the test objects are added, so "Logo top" ends up on the first
    // page only.
    app.doc.pages.push_back(app.doc.pages[0]);
    app.doc.pages.push_back(app.doc.pages[0]);
    app.doc.pages[0].layers[0].objects.push_back(named_rect("Logo top"));
    app.doc.pages[1].layers[0].objects.push_back(named_rect("Banner"));
    app.doc.pages[2].layers[0].objects.push_back(named_rect("Other"));
    // Matches "logo" whether or not case counts, while "Logo top" needs case ignored. It follows
    // "Other", which gives the index 1 expected in primary_selection.
    app.doc.pages[2].layers[0].objects.push_back(named_rect("logo bottom"));
    for (Page& page : app.doc.pages) sync_current_state(page);
    app.doc.current_page = 0;
}

}  // namespace

TEST_F(ChromeWindows, FindNextWalksTheMatchesOfAllPages) {
    three_pages(app);
    app.find_text = "logo";
    app.find_match_case = false;
    app.find_replace_visible = true;
    ui.run_layout(app, 2);
    // The page count covers the pages searched, not just those with a match: page 2 holds only
    // "Banner".
    EXPECT_EQ(find_match_summary_text(app), "2 matching object(s) across 3 page(s)");

    ASSERT_TRUE(click("Find and Replace", "Find Next"));
    EXPECT_EQ(app.status, "Match 1/2 · page 1/3 selected");
    click_here();
    EXPECT_EQ(app.status, "Match 2/2 · page 3/3 selected");
    EXPECT_EQ(app.doc.current_page, 2u);
    EXPECT_EQ(app.primary_selection, 1u);
    click_here();
    EXPECT_EQ(app.status, "Match 1/2 · page 1/3 selected") << "wraps back to page 1";
    EXPECT_EQ(app.doc.current_page, 0u);
    EXPECT_TRUE(app.find_replace_visible);

    ASSERT_TRUE(click("Find and Replace", "Close"));
    EXPECT_FALSE(app.find_replace_visible);
}

TEST_F(ChromeWindows, FindReplaceScopeDecidesWhatTheWindowShows) {
    app.find_replace_visible = true;
    ui.run_layout(app, 2);
    ImGuiWindow* window = ui.drawn_window("Find and Replace");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Size.x, 486);
    // ImGui keeps a table's record after it stops being drawn, so finding it is not enough; its
    // last active frame must be the current one.
    auto table_shown = [&](const char* name) {
        ImGuiTable* table = ImGui::TableFindByID(ImHashStr(name, 0, window->ID));
        return table && table->LastFrameActive == ImGui::GetFrameCount();
    };
    EXPECT_TRUE(table_shown("find_texts"));
    EXPECT_FALSE(table_shown("find_colors"));

    app.find_scope = kFindScopeFill;
    app.fill_color = opaque(1, 2, 3);
    ui.run_layout(app);
    EXPECT_TRUE(table_shown("find_colors"));
    EXPECT_FALSE(table_shown("find_texts"));
    // The ids select the "Use fill" nested under "find" in the colour table. It must set the
    // search colour without putting the fill into the replacement colour.
    ASSERT_TRUE(click("Find and Replace", "Use fill", std::string("find"), std::nullopt, std::string("find_colors")));
    EXPECT_EQ(app.search_color, opaque(1, 2, 3));
    EXPECT_EQ(app.replacement_color, opaque(56, 152, 255));
}

TEST_F(ChromeWindows, CustomThemeApplyInstallsTheWorkingCopy) {
    app.custom_theme_visible = true;
    ui.run_layout(app, 2);
    // The working copy exists only once the layout has run with the window open, so it must not be
    // dereferenced earlier.
    ASSERT_TRUE(app.custom_theme_working);
    app.custom_theme_working->accent = opaque(200, 10, 10);
    ASSERT_TRUE(click("Custom Theme", "Apply"));
    EXPECT_EQ(app.theme_mode, ThemeMode::Custom);
    EXPECT_EQ(app.palette.accent, opaque(200, 10, 10));
    EXPECT_EQ(app.custom_palette.accent, opaque(200, 10, 10));
    EXPECT_EQ(app.status, "Theme: Custom");
    EXPECT_FALSE(app.custom_theme_visible);
    EXPECT_FALSE(app.custom_theme_working);
}

TEST_F(ChromeWindows, ApplyWhileCustomRebuildsTheWidgetColoursAtOnce) {
    app.theme_mode = ThemeMode::Custom;
    // Custom is already the active mode, so Apply changes only colours here, and the style must be
    // rebuilt without a change of mode.
    app.palette = app.custom_palette;
    app.custom_theme_visible = true;
    ui.run_layout(app, 2);
    app.custom_theme_working->accent = opaque(0, 200, 0);
    ASSERT_TRUE(click("Custom Theme", "Apply"));
    // No further layout is run after the click, so the accent must already be in the style by now.
    // It is packed back to 32 bits for the comparison.
    ImVec4 button_active = ImGui::GetStyle().Colors[ImGuiCol_ButtonActive];
    EXPECT_EQ(ImGui::ColorConvertFloat4ToU32(button_active), to_im_color(opaque(0, 200, 0)));
}

TEST_F(ChromeWindows, CustomThemeCancelAndCloseDiscard) {
    const Palette before = app.palette;
    const Palette stored = app.custom_palette;
    app.custom_theme_visible = true;
    ui.run_layout(app, 2);
    ASSERT_TRUE(click("Custom Theme", "Reset to Light"));
    // Reset changes the working copy; after Cancel, the active and stored palettes must still
    // equal their snapshots.
    EXPECT_EQ(*app.custom_theme_working, light_palette());
    ASSERT_TRUE(click("Custom Theme", "Cancel"));
    EXPECT_FALSE(app.custom_theme_visible);
    EXPECT_EQ(app.palette, before);
    EXPECT_EQ(app.custom_palette, stored);
    EXPECT_NE(app.theme_mode, ThemeMode::Custom);

    app.custom_theme_visible = true;
    ui.run_layout(app, 2);
    EXPECT_EQ(*app.custom_theme_working, stored) << "reopening starts from the stored palette";
}

TEST_F(ChromeWindows, CustomThemeRowsEditTheirOwnFields) {
    const auto& slots = custom_theme_slots();
    EXPECT_EQ(slots[15].label, "Welcome");
    EXPECT_EQ(slots[16].label, "Slice Overlay");
    Palette palette = dark_palette();
    // field is a pointer to a Palette member, so a row's place in the list need not follow the
    // order of the struct.
    palette.*slots[16].field = opaque(7, 7, 7);
    EXPECT_EQ(palette.slice_overlay, opaque(7, 7, 7)) << "shown after Welcome, yet the overlay's own field";
}

TEST_F(ChromeWindows, WelcomeEntriesCloseTheScreenFirst) {
    app.welcome_visible = true;
    ui.run_layout(app, 2);
    // The entries share the label "##entry", so section and row tell them apart.
    ASSERT_TRUE(click("Welcome to Tavorline", "##entry", std::string("welcome-links"), 2));
    EXPECT_FALSE(app.welcome_visible);
    EXPECT_TRUE(app.about_visible) << "Resources » opens About";

    // The last entry closed the welcome screen and opened About, so both flags are reset before
    // the next click.
    app.about_visible = false;
    app.welcome_visible = true;
    ui.run_layout(app, 2);
    ASSERT_TRUE(click("Welcome to Tavorline", "##entry", std::string("welcome-recent"), 3));
    EXPECT_FALSE(app.welcome_visible);
    EXPECT_TRUE(app.file_browser_visible);
    EXPECT_EQ(app.browser_mode, BrowserMode::Open);

    app.file_browser_visible = false;
    app.welcome_visible = true;
    ui.run_layout(app, 2);
    ASSERT_TRUE(click("Welcome to Tavorline", "Don't show again"));
    EXPECT_FALSE(app.welcome_visible);
    EXPECT_TRUE(app.welcome_dont_show);
}

TEST_F(ChromeWindows, AboutClosesWithItsButton) {
    app.about_visible = true;
    ui.run_layout(app, 2);
    ImGuiWindow* about = ui.drawn_window("About Tavorline");
    // Ends the test here if the window was not drawn, before its size is read through a null
    // pointer.
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->Size, ImVec2(610, 440));
    ASSERT_TRUE(click("About Tavorline", "Close"));
    EXPECT_FALSE(app.about_visible);
}
