#include <gtest/gtest.h>

#include <imgui_internal.h>

#include <variant>

#include "app/editor_app.h"
#include "app/menus/menu_rows.h"
#include "doc/document.h"
#include "menus/menu_bar.h"
#include "platform/theme_probe.h"
#include "ui_harness.h"
#include "../support/states.h"

using namespace tavorline;

namespace {

constexpr std::size_t kFile = 0, kEdit = 1, kFilters = 7, kHelp = 9;

class MenuBar : public ::testing::Test {
protected:
    void SetUp() override {
        app = test_app_state();
        app.welcome_visible = false;
        // The windows exist before the first press, as they do on screen.
        frame();
    }
    void TearDown() override { set_theme_probe_answer_for_testing(std::nullopt); }

    // The centre of title i: titles start at the region's inner margin and are
    // 2 px apart.
    ImVec2 title_center(std::size_t index) {
        float x = 6.0f;
        for (std::size_t i = 0; i < index; ++i) x += menu_title_width(MENU_TITLES[i].title.size()) + 2.0f;
        return ImVec2(x + menu_title_width(MENU_TITLES[index].title.size()) * 0.5f, 13.0f);
    }

    void frame() { ui.run_layout(app); }

    // A press and a release at the point, one frame each.
    void click(ImVec2 point) {
        ui.move_mouse(point);
        ui.set_mouse_button(0, true);
        frame();
        ui.set_mouse_button(0, false);
        frame();
    }

    void hover(ImVec2 point) {
        ui.move_mouse(point);
        frame();
    }

    ImGuiWindow* popup() { return ui.drawn_window(menu_popup_window_name(app.open_top_menu.value_or(0))); }

    // The toolkit's id of an item, from its window and the ids pushed before it.
    static ImGuiID item_id(ImGuiWindow* window, std::initializer_list<std::variant<int, const char*>> path) {
        ImGuiID id = window->ID;
        for (const auto& part : path) {
            if (const int* number = std::get_if<int>(&part)) id = ImHashData(number, sizeof(int), id);
            else id = ImHashStr(std::get<const char*>(part), 0, id);
        }
        return id;
    }

    // Moves the pointer down the window until the item is under it.
    std::optional<ImVec2> find_item(ImGuiWindow* window, ImGuiID id) {
        ImVec2 pos = window->Pos;
        ImVec2 size = window->Size;
        for (float y = pos.y + 1.0f; y < pos.y + size.y; y += 2.0f) {
            hover(ImVec2(pos.x + 40.0f, y));
            if (GImGui->HoveredId == id) return ImVec2(pos.x + 40.0f, y);
        }
        return std::nullopt;
    }

    ImGuiWindow* open_submenu_window() {
        ImVector<ImGuiPopupData>& stack = GImGui->OpenPopupStack;
        return stack.Size > 0 ? stack.back().Window : nullptr;
    }

    std::size_t counted_rows(std::size_t menu) {
        std::size_t count = 0;
        for (const MenuRow& row : menu_rows(menu)) {
            if (row.kind == MenuRowKind::Check || (row.kind == MenuRowKind::Item && row_enabled(row, app))) ++count;
        }
        return count;
    }

    EditorApp app;
    ui_test::UiHarness ui;
};

}  // namespace

TEST_F(MenuBar, ClickingATitleOpensItAndClickingItAgainClosesIt) {
    click(title_center(kEdit));
    EXPECT_EQ(app.open_top_menu, std::optional<std::size_t>(kEdit));
    EXPECT_EQ(app.open_top_menu_row, 0u);
    ImGuiWindow* window = popup();
    ASSERT_NE(window, nullptr);
    // The popup hangs 2 px under the title (windows sit on whole pixels),
    // never narrower than its body.
    float edit_left = 6.0f + menu_title_width(4) + 2.0f;
    EXPECT_EQ(window->Pos, ImVec2(std::floor(edit_left), 3.0f + 20.0f + 2.0f));
    EXPECT_GE(window->Size.x, 252.0f + 6.0f);
    EXPECT_LE(window->Size.x, 268.0f + 6.0f);

    click(title_center(kEdit));
    EXPECT_FALSE(app.open_top_menu);
}

TEST_F(MenuBar, HoveringSwitchesOnlyBetweenOpenMenus) {
    hover(title_center(kEdit));
    EXPECT_FALSE(app.open_top_menu) << "with no menu open hovering only shows the fill";
    click(title_center(kFile));
    app.open_top_menu_row = 3;
    hover(title_center(kHelp));
    EXPECT_EQ(app.open_top_menu, std::optional<std::size_t>(kHelp));
    EXPECT_EQ(app.open_top_menu_row, 0u);
}

TEST_F(MenuBar, APressOutsideTheTitlesAndThePopupClosesTheMenu) {
    click(title_center(kFile));
    ASSERT_NE(popup(), nullptr);
    ImRect inside = popup()->Rect();
    // A press on the popup's own border, or on a title, keeps it open.
    click(ImVec2(inside.Max.x, inside.Max.y));
    EXPECT_EQ(app.open_top_menu, std::optional<std::size_t>(kFile));
    ui.move_mouse(ImVec2(900, 400));
    ui.set_mouse_button(0, true);
    frame();
    EXPECT_FALSE(app.open_top_menu) << "closed in the frame of the press";
    ui.set_mouse_button(0, false);
    frame();
}

TEST_F(MenuBar, LeftAndRightCountFromTheMenuOpenAtTheStartOfTheFrame) {
    app.open_top_menu = kFile;
    ui.press_key(Key::ArrowRight);
    ui.press_key(Key::ArrowRight);
    frame();
    EXPECT_EQ(app.open_top_menu, std::optional<std::size_t>(kEdit)) << "two presses in one frame move one menu";

    app.open_top_menu = kFile;
    app.open_top_menu_row = 2;
    ui.press_key(Key::ArrowLeft);
    frame();
    EXPECT_EQ(app.open_top_menu, std::optional<std::size_t>(kHelp));
    EXPECT_EQ(app.open_top_menu_row, 0u);
    ui.press_key(Key::ArrowRight);
    frame();
    EXPECT_EQ(app.open_top_menu, std::optional<std::size_t>(kFile));

    ui.press_key(Key::Escape);
    frame();
    EXPECT_FALSE(app.open_top_menu);
}

TEST_F(MenuBar, UpAndDownWrapOverTheCountedRowsAndTheLastKeyWins) {
    app.open_top_menu = kFile;
    std::size_t rows = counted_rows(kFile);
    ui.press_key(Key::ArrowDown);
    ui.press_key(Key::ArrowUp);
    frame();
    EXPECT_EQ(app.open_top_menu_row, rows - 1) << "Up from the first row, the last key of the frame";
    ui.press_key(Key::ArrowDown);
    frame();
    EXPECT_EQ(app.open_top_menu_row, 0u);

    // A highlight past the rows of the body is clamped to its last row.
    app.open_top_menu_row = 500;
    frame();
    EXPECT_EQ(app.open_top_menu_row, rows - 1);
}

TEST_F(MenuBar, EnterRunsTheHighlightedRowFollowingTheEnabledStates) {
    std::size_t layers = current_page_ref(app.doc).layers.size();
    // An empty history disables Undo and Redo: the first counted row is Insert New Layer.
    app.open_top_menu = kEdit;
    ui.press_key(Key::Enter);
    frame();
    EXPECT_EQ(current_page_ref(app.doc).layers.size(), layers + 1);
    EXPECT_FALSE(app.open_top_menu) << "an activated row closes the menu";

    // After one step the first counted row is Undo.
    app.open_top_menu = kEdit;
    app.open_top_menu_row = 0;
    ui.press_key(Key::Enter);
    frame();
    EXPECT_EQ(current_page_ref(app.doc).layers.size(), layers);
    EXPECT_EQ(app.status, "Undo: New Layer");
}

TEST_F(MenuBar, TheSubmenuButtonOpensOnAClickOnlyAndClosesOnTheNext) {
    app.recent_documents = {"/nowhere/missing.lx.png"};
    click(title_center(kFile));
    ImGuiWindow* menu = popup();
    ASSERT_NE(menu, nullptr);
    ImGuiID row = item_id(menu, {"open_recent", "##submenu_row"});
    std::optional<ImVec2> at = find_item(menu, row);
    ASSERT_TRUE(at);
    frame();
    EXPECT_EQ(GImGui->OpenPopupStack.Size, 0) << "hovering never opens the submenu";

    click(*at);
    ImGuiWindow* submenu = open_submenu_window();
    ASSERT_NE(submenu, nullptr);
    EXPECT_GE(submenu->Pos.x, menu->Pos.x + menu->Size.x) << "beside the menu, outside its rectangle";
    click(*at);
    EXPECT_EQ(GImGui->OpenPopupStack.Size, 0) << "the second click closes it";
    click(*at);
    ASSERT_NE(open_submenu_window(), nullptr);

    // A row of the submenu gets its click although it lies outside the menu;
    // choosing it closes the whole menu, as any menu row does.
    submenu = open_submenu_window();
    ImGuiID entry = item_id(submenu, {0, "##submenu_item"});
    std::optional<ImVec2> entry_at = find_item(submenu, entry);
    ASSERT_TRUE(entry_at);
    click(*entry_at);
    EXPECT_EQ(app.status.rfind("Could not open: ", 0), 0u) << app.status;
    frame();
    EXPECT_FALSE(app.open_top_menu);
    EXPECT_EQ(GImGui->OpenPopupStack.Size, 0);
}

TEST_F(MenuBar, AFiltersSubmenuRowRunsOnceAndClosesTheMenu) {
    Page& page = current_page_mut(app.doc);
    page.layers[0].objects.push_back(new_object(Rect{{10, 10}, {50, 50}, 0.0f, true}, opaque(1, 2, 3), std::nullopt));
    app.primary_selection = 0;
    click(title_center(kFilters));
    ImGuiWindow* menu = popup();
    ASSERT_NE(menu, nullptr);
    std::optional<ImVec2> category = find_item(menu, item_id(menu, {3, "filter_category", "##submenu_row"}));
    ASSERT_TRUE(category) << "Shadow and Glow";
    click(*category);
    ImGuiWindow* submenu = open_submenu_window();
    ASSERT_NE(submenu, nullptr);
    EXPECT_GE(submenu->Size.x, 180.0f);
    std::optional<ImVec2> drop_shadow = find_item(submenu, item_id(submenu, {0, "##submenu_item"}));
    ASSERT_TRUE(drop_shadow);
    click(*drop_shadow);
    frame();
    EXPECT_EQ(current_page_ref(app.doc).layers[0].objects[0].effects.size(), 1u);
    EXPECT_EQ(app.status, "Added Live Filter: Drop Shadow");
    EXPECT_FALSE(app.open_top_menu);
    EXPECT_EQ(GImGui->OpenPopupStack.Size, 0) << "the submenu goes with its menu";
}

TEST_F(MenuBar, APopupTallerThanTheWindowScrollsAndStaysInside) {
    ui_test::UiHarness small(ImVec2(960, 400));
    app.open_top_menu = 8;  // Window: more than 640 px of rows
    small.run_layout(app, 2);
    ImGuiWindow* window = small.drawn_window(menu_popup_window_name(8));
    ASSERT_NE(window, nullptr);
    EXPECT_LE(window->Pos.y + window->Size.y, 400.0f);
    EXPECT_GT(window->ScrollMax.y, 0.0f);

    // Up from the first row highlights the last one and scrolls it into view.
    EXPECT_EQ(window->Scroll.y, 0.0f);
    small.press_key(Key::ArrowUp);
    small.run_layout(app, 3);
    // The last row's bottom lies within the popup's bottom padding.
    EXPECT_GE(window->Scroll.y, window->ScrollMax.y - 4.0f);
}
