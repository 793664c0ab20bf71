/*
 * Exercises the canvas context menu through simulated input and checks both application state and
 * ImGui's windows. Setting the menu's point in the application state opens it; drawn frames then
 * place it, handle input and clear the point when it closes. Tests find rows by recomputing the
 * menu's layout and submenu items by probing with the pointer. The menu is an ordinary window
 * found by name, while its submenus are ImGui popups, so the two are looked up in different places
 * and must both be gone after closing.
 */
#include <gtest/gtest.h>

#include <imgui_internal.h>

#include <cmath>
#include <functional>
#include <optional>
#include <variant>

#include "app/edit/history.h"
#include "app/editor_app.h"
#include "app/menus/context_menu.h"
#include "app/menus/menu_rows.h"
#include "doc/document.h"
#include "menus/context_menu.h"
#include "menus/menu_rows.h"
#include "platform/theme_probe.h"
#include "ui/painter_colors.h"
#include "ui_harness.h"
#include "../support/states.h"

using namespace tavorline;

namespace {

// The menu opened as the canvas opens it, drawn by the whole layout (the
// canvas calls the menu's window every frame), or by the window function
// alone where the canvas's own duties would hide what is tested.
class ContextMenu : public ::testing::Test {
protected:
    // The pointer is parked outside the display before the first frame, so no test starts with
    // something hovered.
    void SetUp() override {
        app = test_app_state();
        app.splash_dismissed = true;
        app.welcome_visible = false;
        app.fit_view_requested = false;
        ui.move_mouse(ImVec2(-100, -100));
        frame();
    }
    // The probe's answer is set through a free function and is not part of the fixture, so it is
    // cleared here to keep it from reaching the next test.
    void TearDown() override { set_theme_probe_answer_for_testing(std::nullopt); }

    // The choice is made again on each call, so a test can flip menu_only halfway and go on with
    // the same application and ImGui state.
    void frame() {
        if (menu_only) ui.frame([this] { canvas_context_menu_window(app); });
        else ui.run_layout(app);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    ObjectList& objects() { return current_page_mut(app.doc).layers[0].objects; }
    void add_rect(float x, float y) {
        objects().push_back(new_object(Rect{{x, y}, {x + 40, y + 30}, 0, true}, opaque(200, 0, 0), std::nullopt));
        sync_current_state(current_page_mut(app.doc));
    }
    // The path has three points and is left open, which gives the Join row ends to close.
    void add_path() {
        objects().push_back(new_object(Path{{{0, 0}, {30, 0}, {30, 30}}, false, {}}, opaque(0, 0, 200), std::nullopt));
        sync_current_state(current_page_mut(app.doc));
    }

    // `context_menu_at` set as the canvas sets it; the first frame lays the
    // window out unseen, as the toolkit does for a window that fits itself.
    void open_at(ImVec2 at) {
        app.context_menu_at = Vec2f{at.x, at.y};
        frames(2);
    }

    ImGuiWindow* menu() { return ui.drawn_window(kContextMenuWindowName); }

    // Gives the topmost popup, or null when none is open. The context menu itself does not appear
    // in this stack, so an empty stack means no submenu even while the menu is showing.
    ImGuiWindow* open_submenu_window() {
        ImVector<ImGuiPopupData>& stack = GImGui->OpenPopupStack;
        return stack.Size > 0 ? stack.back().Window : nullptr;
    }

    // The middle of the shown row with this label (a separator: "—"), from
    // the layout the menu draws with.
    std::optional<ImVec2> row_center(std::string_view label) {
        // Adds up the row heights from the window's top padding. A separator has no height of its
        // own but still gets a gap on both sides: after one item and a separator, the third row
        // starts at padding + item height + two gaps. Scrolling is not taken into account, so this
        // suits a menu that is shown whole. The first match wins, so "—" gives the topmost
        // separator.
        ImGuiWindow* window = menu();
        if (!window) return std::nullopt;
        float y = window->Pos.y + kContextMenuPadding;
        bool first = true;
        // The rows are built from the application's present state. After changing the selection,
        // draw frames before asking for a row, or the answer may not match the window on screen.
        for (const ShownContextRow& row : context_menu_rows(context_menu_target(app), app)) {
            if (!first) y += kContextRowGap;
            first = false;
            float height = row.row->kind == ContextRowKind::Item      ? kContextRowHeight
                           : row.row->kind == ContextRowKind::Submenu ? kContextSubmenuRowHeight
                                                                      : 0.0f;
            std::string_view name = row.row->kind == ContextRowKind::Separator ? "—" : row.label;
            if (name == label) return ImVec2(window->Pos.x + 60.0f, y + height * 0.5f);
            y += height;
        }
        return std::nullopt;
    }

    // Moves the pointer down the window until the item is under it.
    std::optional<ImVec2> find_item(ImGuiWindow* window, ImGuiID id) {
        // Each step draws a frame, because HoveredId is only brought up to date by drawing. On
        // success the pointer is left resting on the item.
        for (float y = window->Pos.y + 1.0f; y < window->Pos.y + window->Size.y; y += 2.0f) {
            hover(ImVec2(window->Pos.x + 30.0f, y));
            if (GImGui->HoveredId == id) return ImVec2(window->Pos.x + 30.0f, y);
        }
        return std::nullopt;
    }
    static ImGuiID submenu_item_id(ImGuiWindow* window, int index) {
        // Rebuilds the id ImGui gives a label under a pushed integer: the index is hashed with the
        // window's id as seed, then the label with that result as seed.
        return ImHashStr("##submenu_item", 0, ImHashData(&index, sizeof(int), window->ID));
    }

    void hover(ImVec2 at) {
        ui.move_mouse(at);
        frame();
    }
    // A press and a release at the point, one frame each.
    void click(ImVec2 at, int button = ImGuiMouseButton_Left) {
        // The hover frame comes first so that ImGui knows the item under the pointer before the
        // press. Both the press and the release have been handled on return, so tests about the
        // frame of the press set the button themselves.
        hover(at);
        ui.set_mouse_button(button, true);
        frame();
        ui.set_mouse_button(button, false);
        frame();
    }

    std::size_t layer_count() { return current_page_ref(app.doc).layers.size(); }

    bool menu_only = false;
    EditorApp app;
    ui_test::UiHarness ui;
};

}  // namespace

TEST_F(ContextMenu, TheWindowHasTheSizeItWasPlacedWithAndOpensAtThePointer) {
    open_at(ImVec2(300, 200));
    ImGuiWindow* window = menu();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Pos, ImVec2(300, 200));
    // The expected size comes from the function that computes it for placement, so this fails if
    // the drawn rows and the computed size drift apart.
    Vec2f size = context_menu_size(context_menu_rows(context_menu_target(app), app));
    EXPECT_EQ(window->Size, ImVec2(size.x, size.y)) << "canvas rows";
    EXPECT_EQ(window->WindowRounding, 3.0f);

    // Two paths: the object rows with both submenus.
    add_path();
    add_path();
    app.primary_selection = 1;
    app.selection = {0, 1};
    // The menu stays open while its rows change. ImGui keeps the same window object, so the
    // pointer taken earlier is still good, and two frames let the new size take effect.
    frames(2);
    size = context_menu_size(context_menu_rows(context_menu_target(app), app));
    EXPECT_EQ(window->Size, ImVec2(size.x, size.y)) << "object rows";
}

TEST_F(ContextMenu, ARightClickLowInTheWindowShowsTheWholeMenuAndItsLastRowActs) {
    for (ImVec2 display : {ImVec2(1360, 860), ImVec2(960, 640)}) {
        SCOPED_TRACE(display.x);
        // Each display size gets its own harness, while the application is shared by both passes.
        ui_test::UiHarness sized(display);
        // On the 1360 × 860 display this is (1330, 850), too near the corner for the menu to open
        // down and to the right, so it has to be shifted to keep its 4 px margin.
        app.context_menu_at = Vec2f{display.x - 30, display.y - 10};
        sized.run_layout(app, 2);
        ImGuiWindow* window = sized.drawn_window(kContextMenuWindowName);
        ASSERT_NE(window, nullptr);
        EXPECT_GE(window->Pos.y, 4.0f);
        EXPECT_LE(window->Pos.y + window->Size.y, display.y - 4.0f);
        EXPECT_LE(window->Pos.x + window->Size.x, display.x - 4.0f);
        EXPECT_EQ(window->ScrollMax.y, 0.0f) << "nothing to scroll";
        EXPECT_EQ(*app.context_menu_at, (Vec2f{display.x - 30, display.y - 10})) << "the stored point is not clamped";

        // The last row, Load Tavorline Demo, 4 px of padding above the bottom.
        ImVec2 last(window->Pos.x + 60, window->Pos.y + window->Size.y - kContextMenuPadding - 11);
        sized.move_mouse(last);
        sized.run_layout(app);
        sized.set_mouse_button(0, true);
        sized.run_layout(app);
        sized.set_mouse_button(0, false);
        sized.run_layout(app);
        EXPECT_EQ(app.status, "Loaded Tavorline 1920×1080 Brand & Feature Showcase");
        EXPECT_FALSE(app.context_menu_at);
        // Takes back the demo load and then the selection, so the second pass starts with the
        // canvas rows again.
        undo(app);
        app.primary_selection.reset();
        app.selection.clear();
    }
}

TEST_F(ContextMenu, AMenuTallerThanTheWindowStartsAtTheTopAndScrolls) {
    ui_test::UiHarness small(ImVec2(960, 400));
    // A selected object brings up the object rows, which need more than the 392 px left between
    // the margins of a 400 px display.
    add_rect(10, 10);
    app.primary_selection = 0;
    app.context_menu_at = Vec2f{500, 300};
    small.run_layout(app, 3);
    ImGuiWindow* window = small.drawn_window(kContextMenuWindowName);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Pos.y, 4.0f);
    EXPECT_EQ(window->Pos.y + window->Size.y, 396.0f);
    EXPECT_GT(window->ScrollMax.y, 0.0f);
}

TEST_F(ContextMenu, AClickOnARowRunsItOnceAndTheMenuIsGoneOnTheNextFrame) {
    open_at(ImVec2(300, 200));
    std::size_t layers = layer_count();
    std::optional<ImVec2> row = row_center("New Layer");
    ASSERT_TRUE(row);
    click(*row);
    EXPECT_EQ(layer_count(), layers + 1);
    // One undo step shows that the press and the release did not both run the row.
    EXPECT_EQ(app.undo_stack.size(), 1u);
    EXPECT_FALSE(app.context_menu_at);
    frame();
    EXPECT_EQ(menu(), nullptr);
    // Counted again after another frame, which would reveal a row that ran a second time while the
    // menu was closing.
    EXPECT_EQ(layer_count(), layers + 1);
}

TEST_F(ContextMenu, EscapeClosesWithoutRunningAnything) {
    // The first pass shows that the menu's window function handles Escape without help from the
    // canvas; the second that it still works inside the full layout.
    for (bool alone : {true, false}) {
        SCOPED_TRACE(alone ? "the window function alone" : "the whole layout");
        menu_only = alone;
        open_at(ImVec2(300, 200));
        std::optional<ImVec2> row = row_center("New Layer");
        ASSERT_TRUE(row);
        // With an enabled row under the pointer, the checks below also show that Escape does not
        // run it.
        hover(*row);
        std::string status = app.status;
        ui.press_key(Key::Escape);
        frame();
        EXPECT_FALSE(app.context_menu_at);
        EXPECT_EQ(menu(), nullptr) << "not drawn in the frame of the press";
        EXPECT_EQ(app.status, status);
        EXPECT_TRUE(app.undo_stack.empty());
    }
}

TEST_F(ContextMenu, APressOutsideClosesItInTheFrameOfThePress) {
    menu_only = true;
    open_at(ImVec2(300, 200));
    ASSERT_NE(menu(), nullptr);
    ImRect rect = menu()->Rect();
    // On the window's own edge it is inside.
    click(rect.Max);
    EXPECT_TRUE(app.context_menu_at);
    hover(ImVec2(100, 600));
    // The button is set by hand rather than through click(), so that the state can be checked
    // between press and release.
    ui.set_mouse_button(ImGuiMouseButton_Middle, true);
    frame();
    EXPECT_FALSE(app.context_menu_at) << "any button";
    ui.set_mouse_button(ImGuiMouseButton_Middle, false);
    frame();

    // In the window: a press on the status line, away from the canvas.
    menu_only = false;
    // The middle press closed the menu, so it is opened again for the full layout.
    open_at(ImVec2(300, 200));
    hover(ImVec2(700, 852));
    ui.set_mouse_button(0, true);
    frame();
    EXPECT_FALSE(app.context_menu_at);
    ui.set_mouse_button(0, false);
    frame();
}

TEST_F(ContextMenu, ASecondaryPressElsewhereMovesTheMenu) {
    // On the canvas the right-click opens the menu again at the new point.
    open_at(ImVec2(300, 200));
    click(ImVec2(800, 300), ImGuiMouseButton_Right);
    ASSERT_TRUE(app.context_menu_at);
    EXPECT_EQ(*app.context_menu_at, (Vec2f{800, 300}));
    // The stored point moves at once, but the window is drawn there only in a following frame.
    frame();
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(menu()->Pos, ImVec2(800, 300));

    // Elsewhere a secondary press does not close it either.
    menu_only = true;
    // The canvas is not drawn in this mode, so nothing reopens the menu at the new point and the
    // old one must survive.
    click(ImVec2(100, 700), ImGuiMouseButton_Right);
    EXPECT_EQ(*app.context_menu_at, (Vec2f{800, 300}));
}

TEST_F(ContextMenu, DisabledRowsSeparatorsAndTheMarginKeepItOpen) {
    open_at(ImVec2(300, 200));
    // Both rows are disabled here: the undo history is empty and nothing is selected.
    std::optional<ImVec2> undo_row = row_center("Undo");
    std::optional<ImVec2> cut_row = row_center("Cut");
    std::optional<ImVec2> separator = row_center("—");
    ASSERT_TRUE(undo_row && cut_row && separator);
    ImGuiWindow* window = menu();
    // The last point is 1 px inside the window's corner, in the padding around the rows.
    for (ImVec2 at : {*undo_row, *cut_row, *separator, ImVec2(window->Pos.x + 1, window->Pos.y + 1)}) {
        click(at);
        EXPECT_TRUE(app.context_menu_at) << at.x << ", " << at.y;
    }
    EXPECT_TRUE(app.undo_stack.empty());
    EXPECT_TRUE(app.redo_stack.empty());

    // A secondary click on an enabled row does nothing.
    std::size_t layers = layer_count();
    click(*row_center("New Layer"), ImGuiMouseButton_Right);
    EXPECT_EQ(layer_count(), layers);
}

TEST_F(ContextMenu, AHoveredRowIsFilledWithTheSelectionAtThirtyTwoPercent) {
    open_at(ImVec2(300, 200));
    ImU32 fill = to_im_color(color_at_percent(app.palette.selection, 32.0f));
    auto count_fill = [&] {
        std::size_t n = 0;
        // Adds 1 for a vertex of exactly the fill colour and 0 for another.
        for (const ImDrawVert& v : menu()->DrawList->VtxBuffer) n += v.col == fill;
        return n;
    };
    hover(*row_center("Undo"));
    EXPECT_EQ(count_fill(), 0u) << "a disabled row is not highlighted";
    hover(*row_center("Paste"));
    // Four vertices make one plain rectangle, so a single row is filled, and filled once.
    EXPECT_EQ(count_fill(), 4u);
}

TEST_F(ContextMenu, ARowOfEachSubmenuOutsideTheMenuRunsOnceAndClosesBoth) {
    // The row is the item's index within its submenu, from 0. The setup prepares the selection
    // that the row needs.
    struct Case {
        const char* button;
        int row;
        std::function<void()> setup;
        std::string status;
    };
    const std::vector<Case> cases = {
        {"  Insert Shape / Element  ▸", 1, [] {}, "Inserted Auto Shape: Star"},
        {"  Align Selection  ▸", 0,
         [this] {
             add_rect(50, 50);
             // Objects from earlier cases stay in the document, so indices are taken from the end.
             // With one object already there, adding two gives last = 2 and the selection {1, 2}.
             add_rect(120, 80);
             std::size_t last = objects().size() - 1;
             app.primary_selection = last;
             app.selection = {last - 1, last};
         },
         "Aligned 2 object(s) (left, Relative to Object)"},
        {"  Combine Paths  ▸", 4,
         [this] {
             add_path();
             app.primary_selection = objects().size() - 1;
             app.selection = {objects().size() - 1};
         },
         "Closed path endpoints (Join)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Clears what the previous case selected before the setup runs, since the selection
        // decides which rows the menu offers.
        app.primary_selection.reset();
        app.selection.clear();
        c.setup();
        open_at(ImVec2(300, 150));
        std::optional<ImVec2> button = row_center(c.button);
        ASSERT_TRUE(button);
        hover(*button);
        EXPECT_EQ(open_submenu_window(), nullptr) << "hovering never opens it";
        click(*button);
        ImGuiWindow* submenu = open_submenu_window();
        ASSERT_NE(submenu, nullptr);
        std::optional<ImVec2> row = find_item(submenu, submenu_item_id(submenu, c.row));
        ASSERT_TRUE(row);
        // This is the point of the test: a press here is outside the menu's own rectangle, yet it
        // must not be treated as a press outside that closes the menu before the row runs.
        ASSERT_FALSE(menu()->Rect().Contains(*row)) << "the row lies outside the menu's rectangle";
        // Read after the setup and just before the click, so that only the row's own step is
        // counted.
        std::size_t steps = app.undo_stack.size();
        click(*row);
        EXPECT_EQ(app.status, c.status);
        EXPECT_EQ(app.undo_stack.size(), steps + 1) << "once";
        EXPECT_FALSE(app.context_menu_at);
        frame();
        EXPECT_EQ(menu(), nullptr);
        EXPECT_EQ(GImGui->OpenPopupStack.Size, 0) << "the submenu went with the menu";
        EXPECT_EQ(app.undo_stack.size(), steps + 1);
    }
}

TEST_F(ContextMenu, ADisabledCombineRowAndASecondClickKeepOrCloseOnlyTheSubmenu) {
    // A single selected path is enough for the Combine Paths button to appear, but too few for
    // Union.
    add_path();
    app.primary_selection = 0;
    app.selection = {0};
    open_at(ImVec2(300, 150));
    std::optional<ImVec2> button = row_center("  Combine Paths  ▸");
    ASSERT_TRUE(button);
    click(*button);
    ImGuiWindow* submenu = open_submenu_window();
    ASSERT_NE(submenu, nullptr);
    // "Union" needs two objects: a click on it does nothing.
    ImVec2 union_row(submenu->Pos.x + 30, submenu->Pos.y + submenu->WindowPadding.y + 8);
    // The point is 8 px below the submenu's top padding, within its first row.
    click(union_row);
    EXPECT_TRUE(app.undo_stack.empty());
    EXPECT_TRUE(app.context_menu_at);
    ASSERT_NE(open_submenu_window(), nullptr);

    // The button's second click closes the submenu and leaves the menu open.
    click(*button);
    // The press on the button must not close the submenu only for the release to open it again.
    EXPECT_EQ(open_submenu_window(), nullptr);
    EXPECT_TRUE(app.context_menu_at);
}

TEST_F(ContextMenu, EscapeElsewhereLeavesNoSubmenuOpenForTheNextMenu) {
    open_at(ImVec2(300, 150));
    click(*row_center("  Insert Shape / Element  ▸"));
    ASSERT_NE(open_submenu_window(), nullptr);
    ui.press_key(Key::Escape);
    frame();
    EXPECT_FALSE(app.context_menu_at);
    // An open popup is kept by ImGui, apart from context_menu_at, so clearing the point would not
    // by itself close the submenu.
    EXPECT_EQ(GImGui->OpenPopupStack.Size, 0);
    open_at(ImVec2(300, 150));
    EXPECT_EQ(GImGui->OpenPopupStack.Size, 0) << "the submenu does not come back by itself";
}
