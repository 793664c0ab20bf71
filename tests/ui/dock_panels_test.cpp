#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/layout/dock_columns.h"
#include "app/workspace/drop_rules.h"
#include "app/workspace/presets.h"
#include "layout/dock_content.h"
#include "regions/regions.h"
#include "regions/window_reach.h"
#include "panels/floating_panels.h"
#include "panels/group_frame.h"
#include "panels/panel_drag.h"
#include "panels/panel_paint.h"
#include "ui/painter_colors.h"
#include "ui_harness.h"
#include "../support/states.h"

using namespace tavorline;

namespace {

using K = PanelKind;

constexpr float kTop = 56.0f;
constexpr float kBottom = 978.0f;

PanelGroup make_group(std::uint64_t id, std::vector<PanelKind> tabs, DockZone zone, float body_height = 140.0f) {
    PanelGroup group;
    group.id = id;
    group.tabs = std::move(tabs);
    group.zone = zone;
    group.body_height = body_height;
    group.floating_width = 260.0f;
    return group;
}

// The docks as the layout places them: the Panels Dock at the right edge
// (or the left), or floating at `panels_dock_pos`; then the floating
// windows and the end of a drag, with the Panels Dock as the drop target.
class DockPanels : public ::testing::Test {
protected:
    void SetUp() override { app = test_app_state(); }

    float column_width() const {
        if (!app.right_dock_collapsed) return expanded_width;
        return app.workspace_preset == "Iconic Mode" ? 36.0f : 94.0f;
    }

    void frame() {
        ui.frame([this] {
            app.tab_bar_rects.clear();
            std::optional<Bounds> dock;
            if (app.show_right_dock && app.panels_dock_zone != ToolsZone::Floating) {
                LayoutArea remaining{ImVec2(0, kTop), ImVec2(1600, kBottom)};
                LayoutArea area = app.panels_dock_zone == ToolsZone::Right ? remaining.take_right(column_width())
                                                                           : remaining.take_left(column_width());
                Bounds rect{to_vec(area.min), to_vec(area.max)};
                begin_region("test_dock", area, app.palette.panel, {3.0f, 3.0f});
                dock_side_panel(app, DockColumn{DockZone::RightOuter, "test_dock", rect, false});
                end_region();
                dock = rect;
            } else if (app.show_right_dock) {
                float width = app.right_dock_collapsed ? 94.0f : 250.0f;
                LayoutArea area{to_im(app.panels_dock_pos),
                                ImVec2(app.panels_dock_pos.x + width + 6.0f, app.panels_dock_pos.y + 600.0f)};
                Bounds rect{to_vec(area.min), to_vec(area.max)};
                begin_region("test_floating_dock", area, app.palette.panel, {3.0f, 3.0f});
                dock_side_panel(app, DockColumn{DockZone::RightOuter, "test_floating_dock", rect, true});
                end_region();
                dock = rect;
            }
            draw_floating_panel_groups(app);
            PanelDropTargets targets;
            targets.panels_dock = dock;
            targets.content = main_window_rect();
            handle_panel_drag(app, targets);
        });
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }

    void move_to(ImVec2 at) {
        ui.move_mouse(at);
        frame();
    }
    void press() {
        ui.set_mouse_button(0, true);
        frame();
    }
    void release() {
        ui.set_mouse_button(0, false);
        frame();
    }
    void click(ImVec2 at) {
        move_to(at);
        press();
        release();
    }
    // Press at `from`, move there in steps, and let go.
    void drag(ImVec2 from, ImVec2 to, int steps = 6, bool let_go = true) {
        move_to(from);
        press();
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            move_to(ImVec2(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
        }
        if (let_go) release();
    }

    const TabBarRect& header_of(std::uint64_t id) {
        for (const TabBarRect& rect : app.tab_bar_rects) {
            if (rect.group_id == id) return rect;
        }
        ADD_FAILURE() << "no header for group " << id;
        static TabBarRect none;
        return none;
    }

    ImGuiWindow* floating_window(std::uint64_t id) { return ui.drawn_window(floating_window_name(id).c_str()); }

    // The open popup's row i (the menus' rows are one text line apart, with
    // the theme's 4-point spacing).
    ImVec2 popup_row(std::size_t i) {
        ImGuiContext& g = *ImGui::GetCurrentContext();
        EXPECT_FALSE(g.OpenPopupStack.empty());
        if (g.OpenPopupStack.empty()) return ImVec2(0, 0);
        ImGuiWindow* popup = g.OpenPopupStack.back().Window;
        float line = ImGui::GetFontSize();
        return ImVec2(popup->Pos.x + 30.0f,
                      popup->Pos.y + popup->WindowPadding.y + static_cast<float>(i) * (line + 4.0f) + line * 0.5f);
    }

    EditorApp app;
    ui_test::UiHarness ui{ImVec2(1600, 1000)};
    float expanded_width = 260.0f;
};

}  // namespace

TEST_F(DockPanels, ExpandedLayoutShowsFiveHeadersOfTwentyTwoPoints) {
    app.panel_groups = expanded_panel_groups();
    frame();
    ASSERT_EQ(app.tab_bar_rects.size(), 5u);
    float previous_bottom = kTop;
    for (std::size_t i = 0; i < 5; ++i) {
        const TabBarRect& rect = app.tab_bar_rects[i];
        EXPECT_EQ(rect.group_id, i + 1);
        EXPECT_EQ(rect.max.y - rect.min.y, 22.0f);
        EXPECT_EQ(rect.min.x, 1600.0f - 260.0f + 3.0f);
        EXPECT_EQ(rect.max.x, 1600.0f - 3.0f);
        EXPECT_GT(rect.min.y, previous_bottom);
        previous_bottom = rect.max.y;
    }
    // Header, body, grip and 3 points of space: the next header follows.
    EXPECT_EQ(app.tab_bar_rects[1].min.y, app.tab_bar_rects[0].min.y + 22 + 182 + 5 + 3);
}

// A body height of 0 from a restored workspace reaches the toolkit as 1
// point; 0 would make the body fill the whole column.
TEST_F(DockPanels, BodyHeightsReachTheToolkitAsAtLeastOnePoint) {
    app.panel_groups = {make_group(1, {K::Layers}, DockZone::RightOuter, 0.0f),
                        make_group(2, {K::History}, DockZone::RightOuter, -40.0f),
                        make_group(3, {K::Info}, DockZone::RightOuter)};
    frames(2);
    ASSERT_EQ(app.tab_bar_rects.size(), 3u);
    EXPECT_EQ(app.tab_bar_rects[1].min.y, app.tab_bar_rects[0].min.y + 22 + 1 + 5 + 3);
    EXPECT_EQ(app.tab_bar_rects[2].min.y, app.tab_bar_rects[1].min.y + 22 + 1 + 5 + 3);
}

TEST_F(DockPanels, TabsAt400PointsShowSixOfNineAndTheActiveOne) {
    expanded_width = 406.0f;  // a 400-point header
    app.panel_groups = {make_group(1,
                                   {K::Optimize, K::History, K::Align, K::Path, K::Pages, K::States, K::Layers,
                                    K::Styles, K::Info},
                                   DockZone::RightOuter)};
    app.panel_groups[0].active_tab = 8;
    frame();
    const TabBarRect header = header_of(1);
    ASSERT_EQ(header.max.x - header.min.x, 400.0f);
    auto slot = [&](int s) { return ImVec2(header.min.x + 18.0f + 51.0f * static_cast<float>(s) + 25.0f, header.min.y + 12.0f); };
    // Slots 0–4 show tabs 0–4, slot 5 the active tab 8.
    click(slot(5));
    EXPECT_EQ(app.panel_groups[0].active_tab, 8u);
    click(slot(4));
    EXPECT_EQ(app.panel_groups[0].active_tab, 4u);
    frame();
    click(slot(5));
    EXPECT_EQ(app.panel_groups[0].active_tab, 5u);
    // "»" right after the sixth tab lists all nine; the last row picks Info.
    click(ImVec2(header.min.x + 18.0f + 306.0f + 10.0f, header.min.y + 12.0f));
    frame();
    click(popup_row(8));
    EXPECT_EQ(app.panel_groups[0].active_tab, 8u);
}

TEST_F(DockPanels, TabsAt100PointsShowTheActiveTabAndTheOverflow) {
    expanded_width = 106.0f;
    app.panel_groups = {make_group(1, {K::Pages, K::States, K::Layers}, DockZone::RightOuter)};
    app.panel_groups[0].active_tab = 2;
    frame();
    const TabBarRect header = header_of(1);
    // One 24-point tab, the active one: dragging it drags Layers.
    drag(ImVec2(header.min.x + 30.0f, header.min.y + 12.0f), ImVec2(header.min.x + 30.0f, header.min.y + 80.0f), 4,
         false);
    EXPECT_EQ(app.dragging_tab, K::Layers);
    release();
    // The list opens from the cell right after it.
    app.panel_groups = {make_group(1, {K::Pages, K::States, K::Layers}, DockZone::RightOuter)};
    frame();
    click(ImVec2(header.min.x + 18.0f + 24.0f + 10.0f, header.min.y + 12.0f));
    frame();
    click(popup_row(1));
    EXPECT_EQ(app.panel_groups[0].active_tab, 1u);
}

// A press on a tab let go 5 points away is a click; 10 points away it is a
// drag, left to the drop (here: out of the header onto the dock, where the
// panel becomes a group of its own).
TEST_F(DockPanels, FivePointDragClicksTenPointDragDrops) {
    app.panel_groups = {make_group(1, {K::Pages, K::States, K::Layers}, DockZone::RightOuter)};
    frame();
    const TabBarRect header = header_of(1);
    const PanelTabLayout layout = panel_tab_layout(header.max.x - header.min.x, 3, 0);
    const ImVec2 states(header.min.x + 18.0f + layout.tab_width * 1.5f, header.min.y + 14.0f);
    drag(states, ImVec2(states.x, states.y + 5.0f));
    EXPECT_EQ(app.panel_groups.size(), 1u);
    EXPECT_EQ(app.panel_groups[0].active_tab, 1u);
    EXPECT_FALSE(app.dragging_tab);

    const ImVec2 layers(header.min.x + 18.0f + layout.tab_width * 2.5f, header.min.y + 14.0f);
    drag(layers, ImVec2(layers.x, layers.y + 10.0f), 6, false);
    EXPECT_EQ(app.dragging_tab, K::Layers);
    release();
    EXPECT_FALSE(app.dragging_tab);
    ASSERT_EQ(app.panel_groups.size(), 2u);
    EXPECT_EQ(app.panel_groups[0].tabs, (std::vector<PanelKind>{K::Pages, K::States}));
    EXPECT_EQ(app.panel_groups[0].active_tab, 1u);
    EXPECT_EQ(app.panel_groups[1].tabs, (std::vector<PanelKind>{K::Layers}));
    EXPECT_EQ(app.panel_groups[1].zone, DockZone::RightOuter);
    EXPECT_EQ(app.status, "Pinned Layers to Primary Right Dock");
}

TEST_F(DockPanels, ChevronCloseDoubleClickAndGripLimits) {
    // One tab 130 wide leaves the header free from its end to the pin cell.
    app.panel_groups = {make_group(1, {K::Pages}, DockZone::RightOuter),
                        make_group(2, {K::Layers, K::History}, DockZone::RightOuter)};
    app.panel_groups[1].active_tab = 1;
    frame();
    TabBarRect header = header_of(1);
    click(ImVec2(header.min.x + 9.0f, header.min.y + 11.0f));
    EXPECT_TRUE(app.panel_groups[0].collapsed);
    click(ImVec2(header.min.x + 9.0f, header.min.y + 11.0f));
    EXPECT_FALSE(app.panel_groups[0].collapsed);

    // A double click on the header's free part (left of the pin cell).
    const ImVec2 free_part(header.max.x - 60.0f, header.min.y + 11.0f);
    move_to(free_part);
    for (int i = 0; i < 2; ++i) {
        press();
        release();
    }
    EXPECT_TRUE(app.panel_groups[0].collapsed);
    move_to(ImVec2(800, 500));
    ui.advance(1.0f);
    frame();
    click(ImVec2(header.min.x + 9.0f, header.min.y + 11.0f));
    ASSERT_FALSE(app.panel_groups[0].collapsed);

    // The grip under the body, which is taller than its 140 points while
    // the Pages list takes the column's spare room: dragged far down and far
    // up, after which the group keeps the height it was given.
    float grip_y = 0.0f;
    for (float y = header.max.y + 140.0f; y < kBottom && grip_y == 0.0f; y += 1.0f) {
        move_to(ImVec2(header.min.x + 100.0f, y));
        if (ImGui::GetMouseCursor() == ImGuiMouseCursor_ResizeNS) grip_y = y + 1.0f;
    }
    ASSERT_GT(grip_y, header.max.y + 140.0f);
    drag(ImVec2(header.min.x + 100.0f, grip_y), ImVec2(header.min.x + 100.0f, grip_y + 700.0f), 10);
    EXPECT_EQ(app.panel_groups[0].body_height, 520.0f);
    frame();
    const float low_grip_y = header.max.y + 520.0f + 2.5f;
    drag(ImVec2(header.min.x + 100.0f, low_grip_y), ImVec2(header.min.x + 100.0f, 60.0f), 10);
    EXPECT_EQ(app.panel_groups[0].body_height, 72.0f);

    // The close button closes the active tab of the group.
    frame();
    header = header_of(2);
    click(ImVec2(header.max.x - 9.0f, header.min.y + 11.0f));
    ASSERT_EQ(app.panel_groups.size(), 2u);
    EXPECT_EQ(app.panel_groups[1].tabs, (std::vector<PanelKind>{K::Layers}));
    EXPECT_EQ(app.status, "Closed History panel (reopen anytime via Window menu)");
}

// Closing the only tab of the first group removes it in the middle of the
// column's drawing: every group after it is still drawn in that frame.
TEST_F(DockPanels, AGroupClosedMidColumnLeavesTheOthersDrawn) {
    app.panel_groups = {make_group(1, {K::Pages}, DockZone::RightOuter),
                        make_group(2, {K::Layers}, DockZone::RightOuter),
                        make_group(3, {K::Info}, DockZone::RightOuter)};
    frame();
    const TabBarRect header = header_of(1);
    click(ImVec2(header.max.x - 9.0f, header.min.y + 11.0f));
    ASSERT_EQ(app.panel_groups.size(), 2u);
    std::vector<std::uint64_t> drawn;
    for (const TabBarRect& rect : app.tab_bar_rects) drawn.push_back(rect.group_id);
    EXPECT_EQ(drawn, (std::vector<std::uint64_t>{1, 2, 3}));
}

TEST_F(DockPanels, TabDroppedInEmptySpaceFloatsThere) {
    app.panel_groups = expanded_panel_groups();
    frame();
    const TabBarRect header = header_of(2);  // Pages, States, Layers (active), Behaviors
    const PanelTabLayout layout = panel_tab_layout(header.max.x - header.min.x, 4, 2);
    drag(ImVec2(header.min.x + 18.0f + layout.tab_width * 0.5f, header.min.y + 12.0f), ImVec2(800, 400), 8, false);
    EXPECT_EQ(app.dragging_tab, K::Pages);
    // The ghost is painted above every window while the button is held.
    EXPECT_GT(ImGui::GetForegroundDrawList()->VtxBuffer.Size, 0);
    release();
    EXPECT_EQ(ImGui::GetForegroundDrawList()->VtxBuffer.Size, 0);
    const PanelGroup* floated = find_group_with_panel(app.panel_groups, K::Pages);
    ASSERT_NE(floated, nullptr);
    EXPECT_EQ(floated->zone, DockZone::Floating);
    EXPECT_EQ(floated->floating_pos, (Vec2f{663, 390}));
    EXPECT_EQ(floated->floating_width, 274.0f);
    frames(2);
    ImGuiWindow* window = floating_window(floated->id);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Pos, ImVec2(663, 390));
    EXPECT_EQ(window->Size.x, 274.0f);
    ASSERT_EQ(app.floating_panel_rects.size(), 1u);
    EXPECT_EQ(app.floating_panel_rects[0].min, (Vec2f{663, 390}));
}

TEST_F(DockPanels, TabDroppedOnAnotherHeaderJoinsThatGroup) {
    app.panel_groups = expanded_panel_groups();
    // The Layers list takes room the tall column has spare from the second frame.
    frames(2);
    const TabBarRect source = header_of(1);
    const TabBarRect target = header_of(3);
    const PanelTabLayout layout = panel_tab_layout(source.max.x - source.min.x, 4, 0);
    const ImVec2 history(source.min.x + 18.0f + layout.tab_width * 1.5f, source.min.y + 12.0f);
    drag(history, ImVec2(target.min.x + 150.0f, target.min.y + 10.0f), 8, false);
    // The target header lights up under the dragged tab, its own group is shaded.
    EXPECT_TRUE(header_accepts_drop(app, 3));
    EXPECT_TRUE(panel_group_ghosted(app, app.panel_groups[0]));
    release();
    EXPECT_EQ(app.panel_groups[0].tabs, (std::vector<PanelKind>{K::Optimize, K::Align, K::Path}));
    EXPECT_EQ(app.panel_groups[2].tabs.back(), K::History);
    EXPECT_EQ(app.panel_groups[2].active_tab, 4u);
    EXPECT_EQ(app.status, "Grouped History into tab group");
}

// A floating window snapped over the Panels Dock hides a docked header: a
// tab let go on the window's header joins the window's group, not the one
// hidden under it, and the hidden header does not light up.
TEST_F(DockPanels, TabDroppedOnAWindowOverADockedHeaderJoinsTheWindow) {
    app.panel_groups = {make_group(1, {K::Pages}, DockZone::RightOuter),
                        make_group(2, {K::Layers, K::History}, DockZone::RightOuter),
                        make_group(20, {K::Info}, DockZone::Floating)};
    app.panel_groups[2].floating_pos = {1300, 70};
    frames(3);
    const TabBarRect docked = header_of(1);
    const TabBarRect window = header_of(20);
    const ImVec2 target(1450, std::max(docked.min.y, window.min.y) + 4.0f);
    ASSERT_TRUE(rect_contains(Bounds{docked.min, docked.max}, to_vec(target)));
    ASSERT_TRUE(rect_contains(Bounds{window.min, window.max}, to_vec(target)));
    const TabBarRect source = header_of(2);
    const PanelTabLayout layout = panel_tab_layout(source.max.x - source.min.x, 2, 0);
    drag(ImVec2(source.min.x + 18.0f + layout.tab_width * 1.5f, source.min.y + 12.0f), target, 8, false);
    ASSERT_EQ(app.dragging_tab, K::History);
    // The hidden header takes no drop where the window covers it.
    for (const TabBarRect& rect : app.tab_bar_rects) {
        if (rect.group_id == 1) {
            EXPECT_FALSE(rect_contains(Bounds{rect.min, rect.max}, to_vec(target)));
        }
    }
    release();
    EXPECT_EQ(find_panel_group(app.panel_groups, 20)->tabs, (std::vector<PanelKind>{K::Info, K::History}));
    EXPECT_EQ(find_panel_group(app.panel_groups, 1)->tabs, (std::vector<PanelKind>{K::Pages}));
}

TEST_F(DockPanels, TabOfAFloatingWindowDroppedOnTheDockDocks) {
    app.panel_groups = {make_group(1, {K::Pages}, DockZone::RightOuter),
                        make_group(7, {K::Url, K::Info}, DockZone::Floating, 100.0f)};
    app.panel_groups[1].floating_pos = {400, 300};
    frames(3);
    ASSERT_NE(floating_window(7), nullptr);
    const TabBarRect header = header_of(7);
    // The floating header itself does not start group drags: it moves the window.
    drag(ImVec2(header.min.x + 18.0f + 60.0f, header.min.y + 12.0f), ImVec2(1450, 700), 8, false);
    EXPECT_EQ(app.dragging_tab, K::Url);
    EXPECT_FALSE(app.dragging_group);
    release();
    const PanelGroup* docked = find_group_with_panel(app.panel_groups, K::Url);
    ASSERT_NE(docked, nullptr);
    EXPECT_EQ(docked->zone, DockZone::RightOuter);
    EXPECT_EQ(docked->floating_pos, (Vec2f{1450, 700}));
    EXPECT_EQ(find_panel_group(app.panel_groups, 7)->tabs, (std::vector<PanelKind>{K::Info}));
    EXPECT_EQ(app.status, "Pinned URL to Primary Right Dock");
}

// A docked group's header dragged onto a floating window (600, 100) to
// (860, 278), middle 189: above the middle it goes above, else below.
TEST_F(DockPanels, GroupDroppedAboveOrBelowAWindow) {
    for (bool below : {false, true}) {
        // A window id of its own each time: the toolkit remembers windows.
        const std::uint64_t window_id = below ? 19 : 9;
        app = test_app_state();
        app.panel_groups = {make_group(1, {K::Pages}, DockZone::RightOuter),
                            make_group(window_id, {K::Info}, DockZone::Floating, 148.0f)};
        app.panel_groups[1].floating_pos = {600, 100};
        frames(3);
        const TabBarRect header = header_of(1);
        drag(ImVec2(header.max.x - 70.0f, header.min.y + 11.0f), ImVec2(700, below ? 189.0f : 188.0f), 8, false);
        EXPECT_EQ(app.dragging_group, 1u);
        EXPECT_FALSE(header_accepts_drop(app, 1));  // never its own header
        release();
        const PanelGroup* moved = find_panel_group(app.panel_groups, 1);
        const PanelGroup* target = find_panel_group(app.panel_groups, window_id);
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(moved->zone, DockZone::Floating);
        if (below) {
            EXPECT_EQ(moved->stack_parent, window_id);
            EXPECT_EQ(app.status, "Stacked panel below target window");
        } else {
            EXPECT_EQ(target->stack_parent, 1u);
            EXPECT_FALSE(moved->stack_parent);
            EXPECT_EQ(app.status, "Stacked panel above target window");
        }
        frames(2);
        const PanelGroup* top = below ? target : moved;
        const PanelGroup* hanging = below ? moved : target;
        ImGuiWindow* top_window = floating_window(top->id);
        ImGuiWindow* hanging_window = floating_window(hanging->id);
        ASSERT_NE(top_window, nullptr);
        ASSERT_NE(hanging_window, nullptr);
        EXPECT_EQ(top_window->Pos, ImVec2(600, 100));
        EXPECT_EQ(hanging_window->Pos.x, 600.0f);
        EXPECT_EQ(hanging_window->Pos.y, 100.0f + floating_window_height(*top) + 2.0f);
    }
}

// A window hanging below another follows it when that one is moved and let
// go, and cannot be moved itself.
TEST_F(DockPanels, StackedWindowsFollowTheirParent) {
    app.panel_groups = {make_group(1, {K::Pages}, DockZone::RightOuter),
                        make_group(20, {K::Info}, DockZone::Floating, 100.0f),
                        make_group(21, {K::Url}, DockZone::Floating, 100.0f)};
    app.panel_groups[1].floating_pos = {400, 200};
    app.panel_groups[2].stack_parent = 20;
    frames(3);
    ASSERT_NE(floating_window(21), nullptr);
    EXPECT_EQ(floating_window(21)->Pos, ImVec2(400, 332));
    // The hanging window's header does not move it.
    drag(ImVec2(600, 332 + 11), ImVec2(700, 600), 6);
    frame();
    EXPECT_EQ(floating_window(21)->Pos, ImVec2(400, 332));
    // The parent, moved by its header, is snapped and the child follows.
    drag(ImVec2(600, 211), ImVec2(800, 411), 6);
    frames(2);
    const PanelGroup* parent = find_panel_group(app.panel_groups, 20);
    EXPECT_EQ(parent->floating_pos, (Vec2f{600, 400}));
    EXPECT_EQ(floating_window(20)->Pos, ImVec2(600, 400));
    EXPECT_EQ(floating_window(21)->Pos, ImVec2(600, 532));
}

TEST_F(DockPanels, DetachFromWindowStackMovesTheKnownWindow) {
    app.panel_groups = {make_group(1, {K::Pages}, DockZone::RightOuter),
                        make_group(20, {K::Info}, DockZone::Floating, 100.0f),
                        make_group(21, {K::Url}, DockZone::Floating, 100.0f)};
    app.panel_groups[1].floating_pos = {400, 200};
    app.panel_groups[2].stack_parent = 20;
    frames(3);
    const TabBarRect header = header_of(21);
    click(ImVec2(header.max.x - 27.0f, header.min.y + 11.0f));  // "≡"
    frame();
    click(popup_row(6));  // "Detach from Window Stack"
    EXPECT_EQ(app.status, "Detached panel from its window stack");
    frames(2);
    EXPECT_FALSE(find_panel_group(app.panel_groups, 21)->stack_parent);
    EXPECT_EQ(floating_window(21)->Pos, ImVec2(418, 350));
}

// The real layout's floating Panels Dock, clicked where a floating window
// overlaps it: the window stays above the dock and keeps the pointer.
TEST_F(DockPanels, FloatingWindowsStayAboveAClickedFloatingDock) {
    app.splash_dismissed = true;
    app.panels_dock_zone = ToolsZone::Floating;
    app.panels_dock_pos = {860, 96};
    app.panel_groups = {make_group(1, {K::Pages}, DockZone::RightOuter),
                        make_group(20, {K::Info}, DockZone::Floating, 100.0f)};
    app.panel_groups[1].floating_pos = {1000, 300};
    auto layout_at = [&](ImVec2 at, bool down) {
        ui.move_mouse(at);
        ui.set_mouse_button(0, down);
        ui.run_layout(app);
    };
    ui.run_layout(app, 3);
    ImGuiWindow* dock = ui.drawn_window(kFloatingPanelsDockId);
    ImGuiWindow* window = floating_window(20);
    ASSERT_NE(dock, nullptr);
    ASSERT_NE(window, nullptr);
    // A press and release on the dock's body, left of the window.
    layout_at(ImVec2(880, 600), false);
    layout_at(ImVec2(880, 600), true);
    layout_at(ImVec2(880, 600), false);
    EXPECT_GT(ImGui::FindWindowDisplayIndex(window), ImGui::FindWindowDisplayIndex(dock));
    layout_at(ImVec2(1050, 360), false);
    layout_at(ImVec2(1050, 360), false);
    ImGuiWindow* hovered = ImGui::GetCurrentContext()->HoveredWindow;
    ASSERT_NE(hovered, nullptr);
    EXPECT_EQ(hovered->RootWindow, window);
}

// The pin button of a docked group at the left edge: its window would go
// 260 points left of the header, off the window; it is kept inside, and
// opens below the document tab row.
TEST_F(DockPanels, PinButtonKeepsTheWindowInside) {
    app.panels_dock_zone = ToolsZone::Left;
    app.panel_groups = {make_group(1, {K::Pages, K::Layers}, DockZone::RightOuter)};
    frame();
    const TabBarRect header = header_of(1);
    click(ImVec2(header.max.x - 45.0f, header.min.y + 11.0f));
    const PanelGroup* floated = find_group_with_panel(app.panel_groups, K::Pages);
    ASSERT_NE(floated, nullptr);
    EXPECT_EQ(floated->zone, DockZone::Floating);
    const float top = std::max(header.min.y, opening_room(app).min.y);
    EXPECT_EQ(floated->floating_pos, (Vec2f{0, top}));
    frames(2);
    EXPECT_EQ(floating_window(floated->id)->Pos, ImVec2(0, top));
}

TEST_F(DockPanels, PanelsDockGripFloatsDocksAndIgnoresClicks) {
    app.panel_groups = expanded_panel_groups();
    frame();
    const float band_y = kTop + 3.0f + 8.0f;
    const float grip_x = 1600.0f - 3.0f - 100.0f;
    // A double click flips collapsed and never floats the dock.
    move_to(ImVec2(grip_x, band_y));
    for (int i = 0; i < 2; ++i) {
        press();
        release();
    }
    EXPECT_TRUE(app.right_dock_collapsed);
    EXPECT_EQ(app.panels_dock_zone, ToolsZone::Right);
    app.right_dock_collapsed = false;
    ui.advance(1.0f);
    frame();

    // Dragged in from the edge, the dock floats past 60 points, with its
    // corner at pointer − (120, 6); the drag goes on in the floating box.
    drag(ImVec2(grip_x, band_y), ImVec2(1539, band_y), 4, false);
    EXPECT_EQ(app.panels_dock_zone, ToolsZone::Floating);
    EXPECT_EQ(app.panels_dock_pos, (Vec2f{1419, band_y - 6.0f}));
    move_to(ImVec2(1200, 400));
    EXPECT_TRUE(app.panels_dock_grip_drag);
    EXPECT_EQ(app.panels_dock_pos, (Vec2f{1080, 394}));
    move_to(ImVec2(1573, 400));
    EXPECT_EQ(app.panels_dock_zone, ToolsZone::Right);
    release();
    EXPECT_FALSE(app.panels_dock_grip_drag);
}

TEST_F(DockPanels, NamesStripExpandsTheDockOnAPanel) {
    app.panel_groups = expanded_panel_groups();
    app.workspace_preset = "Iconic Mode With Panel Names";
    app.right_dock_collapsed = true;
    app.iconic_flyout_kind = K::Layers;  // never drawn in the names strip
    frame();
    // Group 1: grip row 7, then its four rows of 20; after a 3-point gap
    // group 2's grip row and rows: its third row is Layers.
    const float strip_top = kTop + 3.0f + 16.0f + 2.0f;
    const float layers_row = strip_top + 7.0f + 4.0f * 20.0f + 3.0f + 7.0f + 2.0f * 20.0f + 10.0f;
    app.panel_groups[1].active_tab = 0;
    click(ImVec2(1600.0f - 47.0f, layers_row));
    EXPECT_FALSE(app.right_dock_collapsed);
    EXPECT_EQ(app.panel_groups[1].active_tab, 2u);
    EXPECT_EQ(app.iconic_flyout_kind, K::Layers);
}

// The icons-only strip draws each panel's glyph at the size of the window's
// other icon buttons, centred in its cell: the text colour, the open one in
// the accent.
TEST_F(DockPanels, IconicStripGlyphsAreFullSizeAndCentred) {
    apply_workspace_preset(app, "Iconic Mode");
    app.right_dock_collapsed = true;
    app.iconic_flyout_kind = app.panel_groups[0].tabs[1];
    ui.move_mouse(ImVec2(400, 500));
    frames(2);
    ImGuiWindow* dock = ui.drawn_window("test_dock");
    ASSERT_NE(dock, nullptr);
    ImGuiWindow* strip = nullptr;
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
        if (window->Active && window->ParentWindow == dock && (window->Flags & ImGuiWindowFlags_ChildWindow)) strip = window;
    }
    ASSERT_NE(strip, nullptr);
    const ImU32 text = to_im_color(app.palette.text);
    const ImU32 accent = to_im_color(app.palette.accent);
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    const ImDrawList& list = *strip->DrawList;
    std::vector<std::pair<ImRect, ImU32>> glyphs;  // each glyph is one textured quad
    for (int i = 0; i + 3 < list.VtxBuffer.Size;) {
        const ImDrawVert& v = list.VtxBuffer[i];
        if ((v.col != text && v.col != accent) || (v.uv.x == white.x && v.uv.y == white.y)) {
            ++i;
            continue;
        }
        ImRect box(v.pos, v.pos);
        for (int k = 1; k < 4; ++k) box.Add(list.VtxBuffer[i + k].pos);
        glyphs.emplace_back(box, v.col);
        i += 4;
    }
    std::vector<ImU32> expected_colors;
    for (std::size_t index : dock_zone_groups(app, DockZone::RightOuter)) {
        for (PanelKind kind : app.panel_groups[index].tabs) expected_colors.push_back(kind == *app.iconic_flyout_kind ? accent : text);
    }
    ASSERT_EQ(glyphs.size(), expected_colors.size());
    const float middle = strip->Pos.x + strip->Size.x * 0.5f;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const ImRect& box = glyphs[i].first;
        // About 16 points; the smallest pictogram spans 13 (a wide one is less tall).
        EXPECT_GE(std::max(box.GetWidth(), box.GetHeight()), 12.5f) << i;
        EXPECT_NEAR(box.GetCenter().x, middle, 2.0f) << i;
        EXPECT_EQ(glyphs[i].second, expected_colors[i]) << i;
    }
}

TEST_F(DockPanels, IconicFlyoutOpensBesideItsIconAndEscapeClosesIt) {
    apply_workspace_preset(app, "Iconic Mode");
    app.right_dock_collapsed = true;
    frame();
    const float strip_top = kTop + 3.0f + 16.0f + 2.0f;
    // Group 1's second icon: History.
    const float history_top = strip_top + 7.0f + 24.0f;
    click(ImVec2(1600.0f - 18.0f, history_top + 12.0f));
    ASSERT_EQ(app.iconic_flyout_kind, app.panel_groups[0].tabs[1]);
    frames(2);
    const std::string name =
        "##test_dock_flyout_" + std::to_string(static_cast<int>(*app.iconic_flyout_kind));
    ImGuiWindow* flyout = ui.drawn_window(name.c_str());
    ASSERT_NE(flyout, nullptr);
    EXPECT_EQ(flyout->Pos, ImVec2(1600.0f - 36.0f - 268.0f - 4.0f, history_top));
    EXPECT_EQ(flyout->Size.x, 280.0f);
    // The same icon again closes it; another opens its own.
    click(ImVec2(1600.0f - 18.0f, history_top + 12.0f));
    EXPECT_FALSE(app.iconic_flyout_kind);
    click(ImVec2(1600.0f - 18.0f, history_top + 12.0f));
    ASSERT_TRUE(app.iconic_flyout_kind);
    ui.press_key(Key::Escape);
    frame();
    EXPECT_FALSE(app.iconic_flyout_kind);
}

// Each collapsed form of the Panels Dock, hovered across its header and
// strip: the narrow forms draw no grip (it would be −68 points wide in the
// 36-point strip) and no control of a non-positive size.
TEST_F(DockPanels, EveryCollapsedFormDraws) {
    struct Form {
        const char* preset;
        ToolsZone zone;
    };
    const Form forms[] = {{"Iconic Mode", ToolsZone::Right},
                          {"Iconic Mode With Panel Names", ToolsZone::Right},
                          {"Iconic Mode", ToolsZone::Left},
                          {"Expanded Mode", ToolsZone::Floating}};
    for (const Form& form : forms) {
        app = test_app_state();
        app.panel_groups = expanded_panel_groups();
        app.workspace_preset = form.preset;
        app.panels_dock_zone = form.zone;
        app.panels_dock_pos = {900, 100};
        app.right_dock_collapsed = true;
        app.iconic_flyout_kind = K::Info;
        frame();
        for (float x = 0; x <= 1600; x += 4) {
            move_to(ImVec2(x, kTop + 11.0f));
            EXPECT_FALSE(app.panels_dock_grip_drag);
        }
        drag(ImVec2(form.zone == ToolsZone::Left ? 30.0f : 1570.0f, kTop + 11.0f), ImVec2(800, 300), 4);
        EXPECT_EQ(app.panels_dock_zone, form.zone) << form.preset;
    }
}
