/*
 * Checks how a column plan is worked out from the editor's panel groups and dock settings, and how
 * spare height is shared inside a column. A test edits the app state, calls the planner again and
 * compares the column ids in order, so a wrong order fails as surely as a missing column. Widths
 * are asked separately for a column of the plan, with an optional remembered width. The last test
 * feeds the sharing function plain numbers and needs no app state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/editor_app.h"
#include "app/layout/dock_columns.h"
#include "../support/states.h"

using namespace tavorline;

namespace {

std::vector<std::string> ids(const DockPlan& plan) {
    std::vector<std::string> result;
    for (const DockColumnSpec& column : plan.columns) result.emplace_back(column.id);
    return result;
}

// The id comes from the number of groups already there, so groups that are only appended get
// different ids.
void add_group(EditorApp& app, DockZone zone, std::vector<PanelKind> tabs) {
    PanelGroup group;
    group.id = 500 + app.panel_groups.size();
    group.zone = zone;
    group.tabs = std::move(tabs);
    app.panel_groups.push_back(group);
}

}  // namespace

TEST(DockColumns, WhichColumnsAndTheirWidths) {
    EditorApp app = test_app_state();
    app.panel_groups.clear();
    add_group(app, DockZone::LeftInner, {PanelKind::Layers});
    add_group(app, DockZone::RightInner, {PanelKind::Info});
    add_group(app, DockZone::RightInner, {});  // no tabs: never shown
    app.panels_dock_zone = ToolsZone::Right;

    DockPlan plan = plan_dock_columns(app, 800.0f);
    EXPECT_EQ(ids(plan), (std::vector<std::string>{"dock_left_inner", "dock_panels_right", "dock_inner_right"}));
    EXPECT_EQ(dock_column_width(plan.columns[0], std::nullopt), 240.0f);
    EXPECT_EQ(dock_column_width(plan.columns[1], std::nullopt), 260.0f);
    EXPECT_EQ(dock_column_width(plan.columns[2], std::nullopt), 245.0f);
    // The range shows from both ends here: 500 comes down to 300 for the Panels Dock, and 100 goes
    // up to 210 for the inner right column.
    EXPECT_EQ(dock_column_width(plan.columns[1], 500.0f), 300.0f) << "a remembered width is held to the range";
    EXPECT_EQ(dock_column_width(plan.columns[2], 100.0f), 210.0f);
    // A remembered width that is not a number counts as none, so the column gets its default of
    // 240.
    EXPECT_EQ(dock_column_width(plan.columns[0], std::nanf("")), 240.0f);
    EXPECT_TRUE(plan.columns[1].panels_dock);
    EXPECT_TRUE(plan.columns[2].inner_right);
    EXPECT_TRUE(plan.columns[0].left);
    EXPECT_FALSE(plan.floating_dock);

    app.right_dock_collapsed = true;
    plan = plan_dock_columns(app, 800.0f);
    EXPECT_EQ(ids(plan), (std::vector<std::string>{"dock_left_inner", "dock_panels_right"}))
        << "no inner right column beside the iconic strip";
    // 280 would fit the open dock's range, so getting 94 shows that the remembered width is not
    // used while collapsed.
    EXPECT_EQ(dock_column_width(plan.columns[1], 280.0f), 94.0f) << "the strip's width is fixed";
    app.workspace_preset = "Iconic Mode";
    EXPECT_EQ(dock_column_width(plan_dock_columns(app, 800.0f).columns[1], std::nullopt), 36.0f);

    app.right_dock_collapsed = false;
    app.panels_dock_zone = ToolsZone::Left;
    plan = plan_dock_columns(app, 800.0f);
    EXPECT_EQ(ids(plan), (std::vector<std::string>{"dock_left_inner", "dock_panels_left"}))
        << "at the left the Panels Dock lies inside the inner left column, with no inner right column";
    EXPECT_TRUE(plan.columns[1].left);

    app.show_right_dock = false;
    EXPECT_TRUE(plan_dock_columns(app, 800.0f).columns.empty()) << "hidden docks: not even the inner left column";
    EXPECT_FALSE(plan_dock_columns(app, 800.0f).floating_dock);
}

TEST(DockColumns, FloatingPanelsDockBox) {
    EditorApp app = test_app_state();
    app.panels_dock_zone = ToolsZone::Floating;
    EXPECT_EQ(app.panels_dock_pos, (Vec2f{860.0f, 96.0f}));
    DockPlan plan = plan_dock_columns(app, 800.0f);
    EXPECT_TRUE(plan.floating_dock);
    EXPECT_EQ(plan.floating_content_width, 250.0f);
    // The height is 800 - 160 = 640 here; with 300 the difference is only 140, so the floor of 260
    // takes over.
    EXPECT_EQ(plan.floating_content_height, 640.0f) << "at least the usable height less 160";
    EXPECT_EQ(plan_dock_columns(app, 300.0f).floating_content_height, 260.0f) << "never below 260";
    app.right_dock_collapsed = true;
    app.workspace_preset = "Iconic Mode";
    EXPECT_EQ(plan_dock_columns(app, 800.0f).floating_content_width, 94.0f) << "94 whatever the mode";
    // `plan` still holds the result from before the collapse, so this loop looks at the open
    // floating dock.
    for (const DockColumnSpec& column : plan.columns) EXPECT_FALSE(column.inner_right);
}

namespace {

// Spare room goes to the groups that asked, in column order and at most what
// each asked; 24 points of it stay free, and nothing is given when the
// groups already overflow the column or an ask is not a number.
TEST(ColumnRoomGrants, SharesTheSpareRoomInColumnOrder) {
    struct Case {
        float free;
        std::vector<float> wanted;
        std::vector<float> grants;
    };
    // With 60 free, 60 - 24 = 36 can be given: the first group asked 50 and takes all 36, the
    // second gets nothing. With 124 free, 100 can be given: 50 in full, then 50 of the 53 asked.
    // An ask of 12.5 is granted as 12, and a NaN or negative ask gets 0 without using up room for
    // the groups after it.
    const Case cases[] = {
        {200.0f, {0.0f, 53.0f, 0.0f}, {0.0f, 53.0f, 0.0f}},
        {60.0f, {50.0f, 53.0f}, {36.0f, 0.0f}},
        {124.0f, {50.0f, 53.0f}, {50.0f, 50.0f}},
        {24.0f, {50.0f}, {0.0f}},
        {-300.0f, {50.0f, 10.0f}, {0.0f, 0.0f}},
        {200.0f, {std::nanf(""), -5.0f, 12.5f}, {0.0f, 0.0f, 12.0f}},
        {200.0f, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(column_room_grants(c.free, c.wanted), c.grants) << c.free;
    }
}

}  // namespace
