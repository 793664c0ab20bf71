/*
 * Checks the rules for opening, moving, pinning, undocking, stacking and snapping panel groups.
 * Most tests start from test_app_state(), whose five groups have ids 1 to 5 at indexes 0 to 4:
 * calls name a group by id, while the checks read it by index, so group 2 is panel_groups[1].
 * Results show in the group list, the status text and next_panel_group_id, which starts at 100 in
 * that state. Tests about geometry or stacking swap in their own groups from floating_group, with
 * ids from 40 up. snap_floating_group needs no app: it takes a list and returns a position.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/editor_app.h"
#include "app/workspace/panel_groups.h"
#include "app/workspace/presets.h"

#include "../support/states.h"
#include "workspace_fixture.h"

namespace tavorline {
namespace {

using K = PanelKind;

using testing::floating_group;

// Reduces the list to ids in order, so one comparison shows both which groups are left and how
// they are sorted.
std::vector<std::uint64_t> ids_of(const std::vector<PanelGroup>& groups) {
    std::vector<std::uint64_t> ids;
    for (const PanelGroup& group : groups) ids.push_back(group.id);
    return ids;
}

TEST(PanelKinds, TitlesNamesAndDefaultHeights) {
    // The title is the text shown to the user, with spaces and capitals of its own; the variant
    // name is the identifier spelling, as in CssProperties.
    EXPECT_EQ(panel_title(K::ColorPalette), "Color Palette");
    EXPECT_EQ(panel_title(K::Url), "URL");
    EXPECT_EQ(panel_variant_name(K::CssProperties), "CssProperties");
    EXPECT_EQ(panel_default_body_height(K::Optimize), 220.0f);
    EXPECT_EQ(panel_default_body_height(K::History), 148.0f);
    EXPECT_EQ(panel_default_body_height(K::Swatches), 134.0f);
    EXPECT_EQ(panel_default_body_height(K::Behaviors), 118.0f);
}

TEST(OpenOrFocusPanel, FocusesAKindThatIsInAGroup) {
    EditorApp app = test_app_state();
    app.panel_groups[0].collapsed = true;
    // Align is the third tab of group 1, hence index 2. Focusing must also expand the group, or
    // the chosen tab would stay hidden; no group is made and no id is used up.
    open_or_focus_panel(app, K::Align);
    EXPECT_EQ(app.panel_groups[0].active_tab, 2u);
    EXPECT_FALSE(app.panel_groups[0].collapsed);
    EXPECT_EQ(app.status, "Focused Align panel");
    EXPECT_EQ(app.panel_groups.size(), 5u);
    EXPECT_EQ(app.next_panel_group_id, 100u);
}

TEST(OpenOrFocusPanel, OpensANewDockedGroupForAMissingKind) {
    struct Case {
        PanelKind kind;
        float body_height;
        const char* status;
    };
    for (const Case& c : {Case{K::Optimize, 220, "Opened Optimize panel"}, Case{K::History, 148, "Opened History panel"},
                          Case{K::Swatches, 134, "Opened Swatches panel"}}) {
        // A fresh state for each case puts the counter back at 100, so each new group gets id 100
        // and leaves 101 behind.
        EditorApp app = test_app_state();
        app.panel_groups.clear();
        open_or_focus_panel(app, c.kind);
        ASSERT_EQ(app.panel_groups.size(), 1u);
        const PanelGroup& group = app.panel_groups[0];
        EXPECT_EQ(group.id, 100u);
        EXPECT_EQ(group.tabs, std::vector<PanelKind>{c.kind});
        EXPECT_EQ(group.zone, DockZone::RightOuter);
        EXPECT_EQ(group.body_height, c.body_height);
        EXPECT_EQ(group.floating_pos, (Vec2f{420, 96}));
        EXPECT_EQ(group.floating_width, 272.0f);
        EXPECT_FALSE(group.stack_parent);
        EXPECT_EQ(app.status, c.status);
        EXPECT_EQ(app.next_panel_group_id, 101u);
    }
}

TEST(OpenOrFocusPanel, LeavesFullScreenCanvasForTheDockOnly) {
    EditorApp app = test_app_state();
    app.panels_hidden = true;
    // Everything is switched off so that the checks can tell the one part that comes back, the
    // right dock, from those that must stay hidden.
    app.show_right_dock = app.show_tools = app.show_inspector = app.show_main_toolbar = false;
    open_or_focus_panel(app, K::Info);
    EXPECT_FALSE(app.panels_hidden);
    EXPECT_TRUE(app.show_right_dock);
    EXPECT_FALSE(app.show_tools);
    EXPECT_FALSE(app.show_inspector);
    EXPECT_FALSE(app.show_main_toolbar);
}

// A panel shown from a menu asks the window to bring its group into view; a
// collapsed Panels Dock opens for it (in Iconic Mode its flyout does), and a
// request no frame carries out lapses.
TEST(OpenOrFocusPanel, AsksToRevealTheGroupAndOpensACollapsedDock) {
    struct Case {
        const char* preset;
        bool dock_collapsed_after;
        std::optional<PanelKind> flyout;
    };
    // Only plain Iconic Mode keeps the dock collapsed, because there the flyout shows the panel;
    // the other two presets have no flyout and must open the dock.
    for (const Case& c : {Case{"Expanded Mode", false, std::nullopt}, Case{"Iconic Mode", true, K::Url},
                          Case{"Iconic Mode With Panel Names", false, std::nullopt}}) {
        EditorApp app = test_app_state();
        apply_workspace_preset(app, c.preset);
        app.right_dock_collapsed = true;
        app.frame_counter = 40;
        open_or_focus_panel(app, K::Url);
        EXPECT_EQ(app.reveal_panel, K::Url) << c.preset;
        EXPECT_EQ(app.right_dock_collapsed, c.dock_collapsed_after) << c.preset;
        EXPECT_EQ(app.iconic_flyout_kind, c.flyout) << c.preset;
        // The request was made at frame 40. It still stands 5 frames later and is gone after 20;
        // the test leaves the exact limit between them open.
        app.frame_counter = 45;
        expire_panel_reveal(app);
        EXPECT_EQ(app.reveal_panel, K::Url) << c.preset;
        app.frame_counter = 60;
        expire_panel_reveal(app);
        EXPECT_FALSE(app.reveal_panel) << c.preset;
    }
    // A floating group is raised, whatever the dock's state.
    EditorApp app = test_app_state();
    // This group is not in the dock, so opening the dock would not help to show it and the
    // collapsed flag must stay.
    app.panel_groups = {floating_group(100, {K::Info}, {})};
    app.right_dock_collapsed = true;
    open_or_focus_panel(app, K::Info);
    EXPECT_EQ(app.reveal_panel, K::Info);
    EXPECT_TRUE(app.right_dock_collapsed);
}

TEST(PanelGroupIds, CounterNeverWrapsOrRepeatsAnId) {
    EditorApp app = test_app_state();
    app.next_panel_group_id = 7;  // below the counter's range
    // A counter below 100 is lifted to 100 before an id is handed out, which keeps new ids clear
    // of the low ones the sample groups use.
    EXPECT_EQ(take_panel_group_id(app), 100u);
    EXPECT_EQ(app.next_panel_group_id, 101u);

    app.panel_groups = {floating_group(100, {K::Info}, {}), floating_group(101, {K::Url}, {})};
    // At the top of its range the counter cannot advance without wrapping to 0. The id then comes
    // from a search for a free one: 100 and 101 are held, so 102 is given, and the counter stays
    // where it is.
    app.next_panel_group_id = UINT64_MAX;
    EXPECT_EQ(take_panel_group_id(app), 102u);
    EXPECT_EQ(app.next_panel_group_id, UINT64_MAX);
}

TEST(MovePanelToGroup, ActivatesAKindTheTargetAlreadyHolds) {
    EditorApp app = test_app_state();
    app.panel_groups[3].collapsed = true;
    // Info is already the first tab of group 4, so the tab count stays at 5 and only the active
    // index and the collapsed flag change.
    move_panel_to_group(app, K::Info, 4);
    EXPECT_EQ(app.panel_groups[3].tabs.size(), 5u);
    EXPECT_EQ(app.panel_groups[3].active_tab, 0u);
    EXPECT_FALSE(app.panel_groups[3].collapsed);
    EXPECT_EQ(app.status, "Grouped Info into tab group");
}

TEST(MovePanelToGroup, TheOnlyTabOfItsGroupMovesAndTheGroupGoes) {
    EditorApp app = test_app_state();
    app.panel_groups = {floating_group(40, {K::Info}, {100, 100}), floating_group(41, {K::Url}, {100, 300}),
                        floating_group(42, {K::Styles}, {400, 100})};
    app.panel_groups[1].stack_parent = 40;
    move_panel_to_group(app, K::Info, 42);
    // Group 40 lost its only tab and was removed, which moves the others up: below, index 0 is
    // group 41 and index 1 is group 42.
    EXPECT_EQ(ids_of(app.panel_groups), (std::vector<std::uint64_t>{41, 42}));
    EXPECT_FALSE(app.panel_groups[0].stack_parent) << "a window that hung below a removed group is freed";
    EXPECT_EQ(app.panel_groups[1].tabs, (std::vector<PanelKind>{K::Styles, K::Info}));
    // The moved panel is added at the end of the target's tabs and becomes the active one.
    EXPECT_EQ(app.panel_groups[1].active_tab, 1u);
}

TEST(MovePanelToGroup, ActiveIndexStaysPutOrMovesToTheLastTab) {
    EditorApp app = test_app_state();
    // Group 1: Optimize, History, Align, Path. Third active; the first leaves.
    app.panel_groups[0].active_tab = 2;
    // The index is kept, not the panel: Align was active at 2, but once Optimize leaves, index 2
    // holds Path.
    move_panel_to_group(app, K::Optimize, 2);
    EXPECT_EQ(app.panel_groups[0].tabs, (std::vector<PanelKind>{K::History, K::Align, K::Path}));
    EXPECT_EQ(app.panel_groups[0].active_tab, 2u) << "now shows the former fourth tab";

    app.panel_groups[0].active_tab = 2;
    // Path is the last of three tabs, so index 2 would point past the end of the remaining two and
    // falls back to 1.
    move_panel_to_group(app, K::Path, 2);
    EXPECT_EQ(app.panel_groups[0].active_tab, 1u) << "the new last tab";
}

TEST(MovePanelToGroup, MissingTargetChangesNothing) {
    EditorApp app = test_app_state();
    std::vector<PanelGroup> before = app.panel_groups;
    app.status = "unchanged";
    // The target has to be looked up before the panel is taken out of its group; in the other
    // order a wrong id would lose the panel.
    move_panel_to_group(app, K::Align, 999);
    EXPECT_EQ(app.panel_groups, before) << "the panel must not vanish from every group";
    EXPECT_EQ(app.status, "unchanged");
}

TEST(MovePanelToGroup, OwnOnlyTabDoesNothing) {
    EditorApp app = test_app_state();
    app.panel_groups = {floating_group(40, {K::Info}, {100, 100})};
    app.status = "unchanged";
    // Taking the tab out first would empty and remove the very group it is meant to go to.
    move_panel_to_group(app, K::Info, 40);
    EXPECT_EQ(app.panel_groups.size(), 1u);
    EXPECT_EQ(app.status, "unchanged");
}

TEST(PinPanelGroup, StatusesByZoneAndPositions) {
    struct Case {
        DockZone zone;
        const char* status;
    };
    for (const Case& c : {Case{DockZone::RightOuter, "Pinned Layers to Primary Right Dock"},
                          Case{DockZone::RightInner, "Pinned Layers to Secondary Inner-Right Dock"},
                          Case{DockZone::LeftInner, "Pinned Layers to Left Dock"},
                          Case{DockZone::Floating, "Undocked Layers to Floating Window"}}) {
        EditorApp app = test_app_state();
        // Gives the group a stack link, so that each zone can show that pinning cuts it, floating
        // included.
        app.panel_groups[1].stack_parent = 1;
        pin_panel_group(app, 2, c.zone);
        EXPECT_EQ(app.panel_groups[1].zone, c.zone);
        EXPECT_FALSE(app.panel_groups[1].stack_parent);
        EXPECT_EQ(app.panel_groups[1].floating_pos, (Vec2f{740, 270})) << "no position keeps the stored one";
        EXPECT_EQ(app.status, c.status);
    }
    EditorApp app = test_app_state();
    // Index 9 is past the group's tabs, so there is no active panel to name and the status falls
    // back to the word "Panel".
    app.panel_groups[1].active_tab = 9;
    pin_panel_group(app, 2, DockZone::Floating, Vec2f{5, 6});
    EXPECT_EQ(app.panel_groups[1].floating_pos, (Vec2f{5, 6}));
    EXPECT_EQ(app.status, "Undocked Panel to Floating Window");

    app.status = "unchanged";
    pin_panel_group(app, 77, DockZone::LeftInner);
    EXPECT_EQ(app.status, "unchanged");
}

TEST(PinPanelGroup, WindowsBelowKeepHanging) {
    EditorApp app = test_app_state();
    app.panel_groups = {floating_group(40, {K::Info}, {100, 100}), floating_group(41, {K::Url}, {100, 300})};
    app.panel_groups[1].stack_parent = 40;
    // Pinning cuts the link of the pinned group itself, as the test above shows, but not the links
    // of the groups that name it as parent.
    pin_panel_group(app, 40, DockZone::RightOuter);
    EXPECT_EQ(app.panel_groups[1].stack_parent, 40u);
}

TEST(UndockPanel, OnlyPanelFloatsItsOwnGroup) {
    EditorApp app = test_app_state();
    // Url stands in group 5 with others and, alone, in a docked group 60.
    app.panel_groups.push_back(floating_group(60, {K::Url}, {0, 0}, 90, 300));
    app.panel_groups.back().zone = DockZone::LeftInner;
    app.panel_groups.back().collapsed = true;
    app.panel_groups.back().stack_parent = 1;
    // A group that holds only this panel is reused as the window: it keeps its id and sizes, while
    // its zone, position, collapsed flag and stack link are reset. No id is taken, so the counter
    // stays at 100.
    undock_panel(app, K::Url, 30, 40);
    const PanelGroup& group = app.panel_groups.back();
    EXPECT_EQ(group.id, 60u);
    EXPECT_EQ(group.zone, DockZone::Floating);
    EXPECT_EQ(group.floating_pos, (Vec2f{30, 40}));
    EXPECT_EQ(group.body_height, 90.0f);
    EXPECT_EQ(group.floating_width, 300.0f);
    EXPECT_FALSE(group.collapsed);
    EXPECT_FALSE(group.stack_parent);
    EXPECT_EQ(app.status, "Undocked URL to Floating Window (drag edges to snap, or click 📌 to dock)");
    EXPECT_EQ(app.panel_groups[4].tabs, (std::vector<PanelKind>{K::DocumentLibrary, K::CommonLibrary, K::CssProperties}))
        << "the groups before it lose the kind";
    EXPECT_EQ(app.next_panel_group_id, 100u);
}

TEST(UndockPanel, PanelOfSeveralSplitsIntoANewGroup) {
    EditorApp app = test_app_state();
    // Layers shares group 2 with three other panels, so it cannot take the group along and gets a
    // new one with its own sizes at the end of the list.
    undock_panel(app, K::Layers, 30, 40);
    EXPECT_EQ(app.panel_groups[1].tabs, (std::vector<PanelKind>{K::Pages, K::States, K::Behaviors}));
    const PanelGroup& group = app.panel_groups.back();
    EXPECT_EQ(group.id, 100u);
    EXPECT_EQ(group.tabs, std::vector<PanelKind>{K::Layers});
    EXPECT_EQ(group.zone, DockZone::Floating);
    EXPECT_EQ(group.floating_width, 274.0f);
    EXPECT_EQ(group.body_height, 188.0f);
    EXPECT_EQ(app.status, "Split Layers into a Floating Window (drag onto any panel's tab bar to re-group)");

    app.panel_groups.clear();
    undock_panel(app, K::Info, 1, 2);
    EXPECT_EQ(app.panel_groups.size(), 1u) << "a kind in no group gets a new window";
    // The split above used id 100; clearing the list does not turn the counter back.
    EXPECT_EQ(app.panel_groups[0].id, 101u);
}

TEST(StackPanelGroup, BelowAndAboveTargets) {
    EditorApp app = test_app_state();
    app.panel_groups = {floating_group(40, {K::Info}, {600, 100}, 148, 260),
                        floating_group(41, {K::Url}, {10, 10}, 100, 300)};
    app.panel_groups[1].zone = DockZone::RightOuter;
    stack_panel_group(app, 41, 40, true);
    // The mover goes under the target's bottom edge: 100 + 148 for the body + 30 for the frame + a
    // gap of 2 = 280. It also takes the target's width, 260 in place of its own 300, so the two
    // line up.
    EXPECT_EQ(app.panel_groups[1].floating_pos, (Vec2f{600, 280}));
    EXPECT_EQ(app.panel_groups[1].floating_width, 260.0f);
    EXPECT_EQ(app.panel_groups[1].stack_parent, 40u);
    EXPECT_EQ(app.panel_groups[1].zone, DockZone::Floating);
    EXPECT_EQ(app.status, "Stacked panel below target window");

    // Above, with a collapsed mover: the target moves down by 26.
    app.panel_groups = {floating_group(40, {K::Info}, {600, 100}, 148, 260),
                        floating_group(41, {K::Url}, {10, 10}, 100, 300)};
    app.panel_groups[1].collapsed = true;
    // The mover takes the target's old place, and the target becomes the one that hangs, with 41
    // as its parent.
    stack_panel_group(app, 41, 40, false);
    EXPECT_EQ(app.panel_groups[1].floating_pos, (Vec2f{600, 100}));
    EXPECT_FALSE(app.panel_groups[1].stack_parent);
    EXPECT_EQ(app.panel_groups[0].floating_pos, (Vec2f{600, 126}));
    EXPECT_EQ(app.panel_groups[0].stack_parent, 41u);
    EXPECT_EQ(app.status, "Stacked panel above target window");
}

TEST(StackPanelGroup, AboveAHangingTargetGoesBelowIt) {
    EditorApp app = test_app_state();
    app.panel_groups = {floating_group(40, {K::Info}, {600, 100}), floating_group(41, {K::Url}, {600, 280}),
                        floating_group(42, {K::Styles}, {0, 0})};
    app.panel_groups[1].stack_parent = 40;
    // Group 41 already hangs below 40 and has room for one parent only. Putting 42 above it would
    // break that link, so the request is carried out as "below" and the status says so.
    stack_panel_group(app, 42, 41, false);
    EXPECT_EQ(app.panel_groups[2].stack_parent, 41u);
    EXPECT_EQ(app.status, "Stacked panel below target window");
}

TEST(StackPanelGroup, MissingGroups) {
    EditorApp app = test_app_state();
    app.panel_groups = {floating_group(40, {K::Info}, {600, 100})};
    app.status = "unchanged";
    // A group cannot be stacked on itself, and 99 is no group; both calls end before the status is
    // set.
    stack_panel_group(app, 40, 40, true);
    stack_panel_group(app, 41, 99, true);
    EXPECT_EQ(app.status, "unchanged");
    // Only the target is required. With the mover missing, the "above" case still pushes the
    // target down, here from 100 to 262.
    stack_panel_group(app, 99, 40, true);
    EXPECT_EQ(app.status, "Stacked panel below target window") << "reported even without the mover";
    stack_panel_group(app, 99, 40, false);
    EXPECT_EQ(app.panel_groups[0].floating_pos, (Vec2f{600, 262})) << "162 for a missing mover";
}

// Follows stack parents from each group; true when some chain returns to its start.
bool has_stack_cycle(const std::vector<PanelGroup>& groups) {
    for (const PanelGroup& start : groups) {
        const PanelGroup* at = &start;
        // The step limit ends a walk that runs into a loop not containing its start; such a loop
        // is still found when the walk begins at one of its own members. A parent id that names no
        // group gives null and ends the chain.
        for (std::size_t steps = 0; at && at->stack_parent && steps <= groups.size(); ++steps) {
            at = find_panel_group(groups, *at->stack_parent);
            if (at && at->id == start.id) return true;
        }
    }
    return false;
}

TEST(StackPanelGroup, DroppingAWindowOntoOneBelowItFormsNoLoop) {
    EditorApp app = test_app_state();
    // 41 hangs below 40, 42 below 41. Dropping 40 below 42 used to make a loop.
    app.panel_groups = {floating_group(40, {K::Info}, {600, 100}), floating_group(41, {K::Url}, {600, 280}),
                        floating_group(42, {K::Styles}, {600, 460})};
    app.panel_groups[1].stack_parent = 40;
    app.panel_groups[2].stack_parent = 41;
    // Afterwards the chain runs from 40 to 42 to 41 and stops there, because 41 no longer names 40
    // as its parent.
    stack_panel_group(app, 40, 42, true);
    EXPECT_FALSE(has_stack_cycle(app.panel_groups));
    EXPECT_FALSE(app.panel_groups[1].stack_parent) << "the link naming the mover is cut";
    EXPECT_EQ(app.panel_groups[1].floating_pos, (Vec2f{600, 280})) << "and keeps its place";
    EXPECT_EQ(app.panel_groups[2].stack_parent, 41u);
    EXPECT_EQ(app.panel_groups[0].stack_parent, 42u);

    // A docked group dropped onto a window hanging directly below it, above.
    app.panel_groups = {floating_group(40, {K::Info}, {600, 100}), floating_group(41, {K::Url}, {600, 280})};
    app.panel_groups[0].zone = DockZone::RightOuter;
    app.panel_groups[1].stack_parent = 40;
    // The target's only parent is the mover itself, so the rule that turns "above" into "below"
    // for a hanging target must not apply; it would leave 40 hanging below 41.
    stack_panel_group(app, 40, 41, false);
    EXPECT_FALSE(has_stack_cycle(app.panel_groups));
    EXPECT_EQ(app.panel_groups[1].stack_parent, 40u) << "now the target hangs below the mover";
    EXPECT_FALSE(app.panel_groups[0].stack_parent);
}

TEST(SnapFloatingGroup, WindowEdges) {
    std::vector<PanelGroup> none;
    Bounds content{{0, 0}, {1600, 900}};
    // A window snaps to 2 inside an edge when it is less than 12 away from it, each axis on its
    // own. On the far side its size counts: 1600 - 272 - 2 = 1326 and 900 - 178 - 2 = 720.
    EXPECT_EQ(snap_floating_group(none, 1, 5, 7, 272, 178, content), (Vec2f{2, 2}));
    EXPECT_EQ(snap_floating_group(none, 1, 1320, 716, 272, 178, content), (Vec2f{1326, 720}));
    // At 13 from the left edge x stays as it is, while y still snaps from 0 to 2.
    EXPECT_EQ(snap_floating_group(none, 1, 13, 0, 272, 178, content), (Vec2f{13, 2}));
    EXPECT_EQ(snap_floating_group(none, 1, 12, 500, 272, 178, content), (Vec2f{12, 500})) << "12 is not closer";
}

TEST(SnapFloatingGroup, Obstacles) {
    Bounds content{{0, 0}, {1600, 900}};
    std::vector<PanelGroup> groups = {floating_group(40, {K::Info}, {500, 100}, 148, 272)};
    // The obstacle is 178 high, so its bottom is at 278 and the place below it, with the gap of 2,
    // at 280. Snapping there also aligns the left edges, which pulls x from 520 to 500.
    EXPECT_EQ(snap_floating_group(groups, 1, 520, 285, 272, 178, content), (Vec2f{500, 280}));
    // 290 is 12 below the bottom edge and so too far. Without the snap in y, x is not aligned
    // either.
    EXPECT_EQ(snap_floating_group(groups, 1, 520, 290, 272, 178, content), (Vec2f{520, 290}));
    // Beside the obstacle the gap is 3: 500 + 272 + 3 = 775. Here y is the axis that gets aligned,
    // from 108 to the obstacle's top at 100.
    EXPECT_EQ(snap_floating_group(groups, 1, 780, 108, 272, 178, content), (Vec2f{775, 100}));
    EXPECT_EQ(snap_floating_group(groups, 40, 520, 285, 272, 178, content), (Vec2f{520, 285}))
        << "the moving group is no obstacle";

    groups[0].collapsed = true;  // 26 high
    // Collapsed, only the 26 of the header count: 100 + 26 + 2 = 128.
    EXPECT_EQ(snap_floating_group(groups, 1, 510, 130, 272, 178, content), (Vec2f{500, 128}));
    groups[0].collapsed = false;
    groups[0].body_height = 600;  // 630 high, unclamped
    // The limit of 520 on resizing plays no part here: 100 + 600 + 30 + 2 = 732.
    EXPECT_EQ(snap_floating_group(groups, 1, 510, 735, 272, 100, content), (Vec2f{500, 732}));
    // No group 7 is in the list; having a stack parent at all is enough to be passed over.
    groups[0].stack_parent = 7;  // hanging windows are no obstacles
    EXPECT_EQ(snap_floating_group(groups, 1, 510, 735, 272, 100, content), (Vec2f{510, 735}));
}

TEST(PanelTabTitles, OtherGroupsByActivePanel) {
    EditorApp app = test_app_state();
    // A group without tabs has no active panel to give it a title, so it is left out of the
    // expected list, as is group 2, the one asking.
    app.panel_groups.push_back(floating_group(50, {}, {}));
    std::vector<PanelGroupTitle> expected = {{1, "Optimize"}, {3, "Color Palette"}, {4, "Auto Shapes"},
                                             {5, "Document Library"}};
    EXPECT_EQ(panel_tab_titles(app.panel_groups, 2), expected);
}

}  // namespace
}  // namespace tavorline
