/*
 * Checks what a preset name does to an EditorApp: which layout fields it writes, which panel
 * groups it installs and which status line it leaves. The table test starts from a state whose
 * fields differ from the start values, so a field the preset skips keeps its odd value and can be
 * told from one it sets. The later tests start mostly from the plain test state and pin group
 * contents, the Full Screen toggle, unknown names and the ids given to panels opened afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/editor_app.h"
#include "app/workspace/presets.h"

#include "../support/states.h"

namespace tavorline {
namespace {

using K = PanelKind;

// Keeps the order of the groups, so comparing the result with a list checks their sequence as well
// as which ids are there.
std::vector<std::uint64_t> ids_of(const std::vector<PanelGroup>& groups) {
    std::vector<std::uint64_t> ids;
    for (const PanelGroup& group : groups) ids.push_back(group.id);
    return ids;
}

// A state whose every preset-controlled field holds the opposite of the
// start value, with a flyout open and a counter moved on.
EditorApp scrambled_state() {
    EditorApp app = test_app_state();
    app.show_main_toolbar = app.show_tools = app.show_right_dock = app.show_inspector = false;
    app.tools_collapsed = app.right_dock_collapsed = app.bottom_collapsed = app.panels_hidden = true;
    app.tools_zone = ToolsZone::Floating;
    app.panels_dock_zone = ToolsZone::Floating;
    app.iconic_flyout_kind = K::Info;
    app.welcome_visible = true;
    // With no groups to begin with, an empty list after a preset means it installed none.
    app.panel_groups.clear();
    // The value is far from every id the presets use, so a preset that drew ids from the counter,
    // or reset it, would show.
    app.next_panel_group_id = 321;
    return app;
}

TEST(WorkspacePresets, FieldsByPreset) {
    // Expected values; nothing means the scrambled value stays.
    struct Case {
        const char* name;
        std::optional<bool> tools_collapsed;
        std::optional<ToolsZone> tools_zone;
        bool dock_visible;
        std::optional<bool> dock_collapsed;
        std::optional<ToolsZone> dock_zone;
        bool inspector_visible;
        std::optional<bool> bottom_collapsed;
        bool welcome_visible;
        std::vector<std::uint64_t> groups;
        const char* status;
    };
    // These ids are fixed by the presets themselves: the expanded layout uses 1 to 5, the
    // dual-column one 11 to 17, and the floating one adds 21 to 28 to the latter.
    const std::vector<std::uint64_t> expanded = {1, 2, 3, 4, 5};
    const std::vector<std::uint64_t> dual = {11, 12, 13, 14, 15, 16, 17};
    // The two dual-column names expect identical rows, status included, and differ just in the
    // name recorded in workspace_preset. A pair of empty braces in an optional column means the
    // preset must not touch that field; in the groups column it means no groups.
    const Case cases[] = {
        {"Expanded Mode", false, {}, true, false, ToolsZone::Right, true, false, true, expanded,
         "Workspace set to Expanded Mode (Single Right Dock)"},
        {"Dual-Column", false, {}, true, false, ToolsZone::Right, true, false, true, dual,
         "Workspace set to Dual-Column Dock (Swatches/Color/Align + Optimize/Path/Layers)"},
        {"RV8 Dual-Column", false, {}, true, false, ToolsZone::Right, true, false, true, dual,
         "Workspace set to Dual-Column Dock (Swatches/Color/Align + Optimize/Path/Layers)"},
        {"Iconic Mode", false, ToolsZone::Left, true, true, ToolsZone::Right, true, false, true, expanded,
         "Workspace set to Iconic Mode (click any dock icon to open flyout, or << to expand)"},
        {"Iconic Mode With Panel Names", false, ToolsZone::Left, true, true, ToolsZone::Right, true, false, true,
         expanded, "Workspace set to Iconic Mode With Panel Names (click any row or << to expand)"},
        {"Netbook Mode", true, {}, false, {}, {}, false, {}, true, {}, "Workspace set to Netbook Mode"},
        {"All Panels Floating", {}, {}, true, false, {}, true, {}, false,
         {11, 12, 13, 14, 15, 16, 17, 21, 22, 23, 24, 25, 26, 27, 28},
         "Opened all Window Panels (drag headers to snap, drag tabs to group, or click 📌 to dock)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorApp app = scrambled_state();
        apply_workspace_preset(app, c.name);
        EXPECT_EQ(app.workspace_preset, c.name);
        EXPECT_TRUE(app.show_main_toolbar);
        EXPECT_TRUE(app.show_tools);
        // The fallback in each value_or is what scrambled_state put there. For Netbook Mode
        // dock_collapsed is empty, so right_dock_collapsed is expected to be still true.
        EXPECT_EQ(app.tools_collapsed, c.tools_collapsed.value_or(true));
        EXPECT_EQ(app.tools_zone, c.tools_zone.value_or(ToolsZone::Floating));
        EXPECT_EQ(app.show_right_dock, c.dock_visible);
        EXPECT_EQ(app.right_dock_collapsed, c.dock_collapsed.value_or(true));
        EXPECT_EQ(app.panels_dock_zone, c.dock_zone.value_or(ToolsZone::Floating));
        EXPECT_FALSE(app.iconic_flyout_kind);
        EXPECT_EQ(app.show_inspector, c.inspector_visible);
        EXPECT_EQ(app.bottom_collapsed, c.bottom_collapsed.value_or(true));
        EXPECT_FALSE(app.panels_hidden);
        EXPECT_EQ(app.welcome_visible, c.welcome_visible);
        EXPECT_EQ(ids_of(app.panel_groups), c.groups);
        EXPECT_EQ(app.next_panel_group_id, 321u);
        EXPECT_EQ(app.status, c.status);
    }
}

// The table test starts without groups and so cannot tell keeping them from clearing them. Here a
// dual-column layout is in place first, and it must survive the switch that hides the dock.
TEST(WorkspacePresets, NetbookKeepsTheGroups) {
    EditorApp app = test_app_state();
    apply_workspace_preset(app, "Dual-Column");
    apply_workspace_preset(app, "Netbook Mode");
    EXPECT_EQ(app.panel_groups, dual_column_panel_groups());
}

TEST(WorkspacePresets, ExpandedGroupsAreTheStartGroups) {
    EditorApp app = test_app_state();
    EXPECT_EQ(app.panel_groups, expanded_panel_groups());
    const PanelGroup& fourth = app.panel_groups[3];
    EXPECT_EQ(fourth.tabs, (std::vector<PanelKind>{K::Info, K::SpecialChars, K::ImageEditing, K::AutoShapes,
                                                   K::AutoShapeProps}));
    // Tabs count from zero, so 3 selects AutoShapes in the list above.
    EXPECT_EQ(fourth.active_tab, 3u);
    EXPECT_EQ(fourth.floating_pos, (Vec2f{740, 600}));
    EXPECT_EQ(fourth.body_height, 104.0f);
    EXPECT_EQ(fourth.floating_width, 286.0f);
}

TEST(WorkspacePresets, AllPanelsFloatingGroups) {
    std::vector<PanelGroup> groups = all_panels_floating_groups();
    // Stops the test on a wrong size, because the lines below index up to 14. The 15 groups are
    // seven with ids 11 to 17 followed by eight with ids 21 to 28.
    ASSERT_EQ(groups.size(), 15u);
    EXPECT_EQ(groups[1].tabs, std::vector<PanelKind>{K::ColorPalette});
    EXPECT_EQ(groups[6].tabs, (std::vector<PanelKind>{K::AutoShapes, K::DocumentLibrary, K::CssProperties}));
    EXPECT_EQ(groups[6].active_tab, 2u);
    // Index 7 is the first of the eight added groups, each a floating window with a single tab.
    for (std::size_t i = 7; i < groups.size(); ++i) {
        EXPECT_EQ(groups[i].zone, DockZone::Floating);
        EXPECT_EQ(groups[i].floating_width, 236.0f);
        EXPECT_EQ(groups[i].tabs.size(), 1u);
    }
    EXPECT_EQ(groups[7].tabs, std::vector<PanelKind>{K::ColorMixer});
    EXPECT_EQ(groups[14].tabs, std::vector<PanelKind>{K::AutoShapeProps});
    EXPECT_EQ(groups[14].floating_pos, (Vec2f{74, 540}));
    EXPECT_EQ(groups[14].body_height, 108.0f);
}

TEST(WorkspacePresets, FullScreenTogglesThePanels) {
    EditorApp app = test_app_state();
    // A copy, since the preset works on app in place and the groups must be the same afterwards.
    std::vector<PanelGroup> before = app.panel_groups;
    app.iconic_flyout_kind = K::Info;
    apply_workspace_preset(app, "Full Screen");
    EXPECT_TRUE(app.panels_hidden);
    EXPECT_FALSE(app.show_main_toolbar || app.show_tools || app.show_right_dock || app.show_inspector);
    EXPECT_EQ(app.status, "Full-Screen Canvas Preview Mode enabled (press Tab or F4 to restore panels)");
    EXPECT_EQ(app.iconic_flyout_kind, K::Info) << "Full Screen leaves the flyout alone";
    EXPECT_EQ(app.panel_groups, before);

    // The same name applied again undoes the first call: the choice depends on panels_hidden, not
    // on the name recorded earlier. The recorded name therefore stays "Full Screen" even with the
    // panels back.
    apply_workspace_preset(app, "Full Screen");
    EXPECT_FALSE(app.panels_hidden);
    EXPECT_TRUE(app.show_main_toolbar && app.show_tools && app.show_right_dock && app.show_inspector);
    EXPECT_EQ(app.status, "Restored RV8 workspace panels (Tab / F4)");
    EXPECT_EQ(app.workspace_preset, "Full Screen");
}

TEST(WorkspacePresets, UnknownNameOnlySetsTheMode) {
    EditorApp app = scrambled_state();
    app.status = "unchanged";
    // Names are matched with their case, so this is not "Expanded Mode". The name is recorded all
    // the same, while the flyout, the groups and the tools flag keep their scrambled values.
    apply_workspace_preset(app, "expanded mode");
    EXPECT_EQ(app.workspace_preset, "expanded mode");
    EXPECT_EQ(app.status, "unchanged");
    EXPECT_TRUE(app.panel_groups.empty());
    EXPECT_EQ(app.iconic_flyout_kind, K::Info);
    EXPECT_FALSE(app.show_tools);
}

TEST(WorkspacePresets, NextPanelAfterAPresetGetsACounterId) {
    EditorApp app = test_app_state();
    apply_workspace_preset(app, "All Panels Floating");
    // The preset already holds a Swatches tab, so the call focuses it and opens nothing new.
    open_or_focus_panel(app, K::Swatches);
    EXPECT_EQ(app.status, "Focused Swatches panel");
    // Without groups the next call has to create one. It takes its id from the counter, which
    // still stands at 100, well above the highest preset id of 28, so the two ranges do not
    // collide.
    app.panel_groups.clear();
    open_or_focus_panel(app, K::Swatches);
    EXPECT_EQ(app.panel_groups.back().id, 100u);
}

}  // namespace
}  // namespace tavorline
