/*
 * Checks the commands behind a panel group's frame and menu: closing, collapsing, tab clicks, body
 * resizing, ungrouping and detaching from a stack. Each test changes a fresh app state through one
 * or more of these calls and then reads panel_groups and the status text. Frame calls such as
 * toggle_panel_group_collapsed name a group by its index, while detach_from_window_stack takes an
 * id, so id 2 is the group at index 1. Calls that find nothing to do must leave the status alone,
 * which the tests prove by planting "unchanged" first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/editor_app.h"
#include "app/workspace/group_menu.h"
#include "app/workspace/presets.h"

#include "../support/states.h"

namespace tavorline {
namespace {

using K = PanelKind;

TEST(PanelGroupFrame, CloseActivePanelRemovesItEverywhere) {
    EditorApp app = test_app_state();
    PanelGroup lone;
    lone.id = 60;
    lone.tabs = {K::Swatches};
    PanelGroup hanging;
    hanging.id = 61;
    hanging.tabs = {K::Info, K::Url};
    hanging.stack_parent = 60;
    app.panel_groups = {lone, hanging};
    // Swatches is the only tab of group 60, so the group goes with it. Group 61 hung below 60 and
    // must lose that link, or it would name a group that no longer exists.
    close_active_panel(app, K::Swatches);
    ASSERT_EQ(app.panel_groups.size(), 1u);
    EXPECT_EQ(app.panel_groups[0].id, 61u);
    EXPECT_FALSE(app.panel_groups[0].stack_parent);
    EXPECT_EQ(app.status, "Closed Swatches panel (reopen anytime via Window menu)");
}

TEST(PanelGroupFrame, ChevronTabsAndGripByIndex) {
    EditorApp app = test_app_state();
    toggle_panel_group_collapsed(app, 2);
    EXPECT_TRUE(app.panel_groups[2].collapsed);
    activate_panel_tab(app, 2, 3);
    EXPECT_EQ(app.panel_groups[2].active_tab, 3u);
    EXPECT_FALSE(app.panel_groups[2].collapsed) << "a tab click expands a collapsed group";

    // The change is added to the stored height and the sum is held between 72 and 520: -1000 gives
    // 72, then 10 gives 82, then 1000 gives 520.
    resize_panel_group_body(app, 0, -1000);
    EXPECT_EQ(app.panel_groups[0].body_height, 72.0f);
    resize_panel_group_body(app, 0, 10);
    EXPECT_EQ(app.panel_groups[0].body_height, 82.0f);
    resize_panel_group_body(app, 0, 1000);
    EXPECT_EQ(app.panel_groups[0].body_height, 520.0f);

    std::vector<PanelGroup> before = app.panel_groups;
    // The sample state has five groups, so 5 is the first index past the end.
    toggle_panel_group_collapsed(app, 5);
    activate_panel_tab(app, 9, 0);
    resize_panel_group_body(app, 5, 3);
    EXPECT_EQ(app.panel_groups, before) << "an index past the end does nothing";
}

TEST(PanelGroupMenu, UngroupActiveTabBelow) {
    EditorApp app = test_app_state();
    apply_workspace_preset(app, "Dual-Column");
    // Group 15: Pages, States, Layers with Layers active.
    ungroup_active_tab_below(app, K::Layers);
    // The new group goes in directly after the one it left, at index 5, and not at the end of the
    // list.
    ASSERT_EQ(app.panel_groups.size(), 8u);
    EXPECT_EQ(app.panel_groups[4].tabs, (std::vector<PanelKind>{K::Pages, K::States}));
    // Layers was active at index 2; with two tabs left the index drops to the last one, 1.
    EXPECT_EQ(app.panel_groups[4].active_tab, 1u);
    const PanelGroup& made = app.panel_groups[5];
    EXPECT_EQ(made.id, 100u);
    EXPECT_EQ(made.tabs, std::vector<PanelKind>{K::Layers});
    EXPECT_EQ(made.zone, DockZone::RightOuter);
    EXPECT_EQ(made.floating_pos, (Vec2f{440, 120}));
    EXPECT_EQ(made.floating_width, 274.0f);
    EXPECT_EQ(made.body_height, 188.0f);
    EXPECT_EQ(app.status, "Ungrouped Layers into its own panel section");

    // The first tab leaves; the active index stays at 0.
    app.panel_groups[4].tabs = {K::Pages, K::States, K::Layers};
    app.panel_groups[4].active_tab = 0;
    // The group made above goes, since Layers is back in group 15 and would otherwise stand in two
    // groups.
    app.panel_groups.erase(app.panel_groups.begin() + 5);
    ungroup_active_tab_below(app, K::Pages);
    EXPECT_EQ(app.panel_groups[4].tabs, (std::vector<PanelKind>{K::States, K::Layers}));
    EXPECT_EQ(app.panel_groups[4].active_tab, 0u);

    // A one-tab group: nothing, no status.
    std::vector<PanelGroup> before = app.panel_groups;
    app.status = "unchanged";
    ungroup_active_tab_below(app, K::Styles);
    EXPECT_EQ(app.panel_groups, before);
    EXPECT_EQ(app.status, "unchanged");
}

TEST(PanelGroupMenu, DetachFromWindowStack) {
    EditorApp app = test_app_state();
    app.panel_groups[1].stack_parent = 1;
    app.panel_groups[1].zone = DockZone::RightOuter;
    detach_from_window_stack(app, 2);
    EXPECT_FALSE(app.panel_groups[1].stack_parent);
    // Detaching shifts the window by 18 both ways from its stored (740, 270), so it visibly leaves
    // the stack.
    EXPECT_EQ(app.panel_groups[1].floating_pos, (Vec2f{758, 288}));
    EXPECT_EQ(app.panel_groups[1].zone, DockZone::Floating);
    EXPECT_EQ(app.status, "Detached panel from its window stack");

    app.status = "unchanged";
    // Group 2 no longer has a stack parent, and 99 names no group; neither call may move anything
    // or report.
    detach_from_window_stack(app, 2);
    detach_from_window_stack(app, 99);
    EXPECT_EQ(app.status, "unchanged");
    EXPECT_EQ(app.panel_groups[1].floating_pos, (Vec2f{758, 288}));
}

TEST(PanelGroupMenu, CollapseAndExpandAll) {
    EditorApp app = test_app_state();
    apply_workspace_preset(app, "All Panels Floating");
    EXPECT_TRUE(any_panel_group_expanded(app));
    collapse_all_panel_groups(app);
    EXPECT_FALSE(any_panel_group_expanded(app)) << "floating groups collapse too";
    EXPECT_EQ(app.status, "Collapsed all panel groups (click any header arrow ▸ to expand)");
    expand_all_panel_groups(app);
    for (const PanelGroup& group : app.panel_groups) EXPECT_FALSE(group.collapsed);
    EXPECT_EQ(app.status, "Expanded all panel groups");
}

}  // namespace
}  // namespace tavorline
