/*
 * Checks the tool palette from its fixed table to its frame in the window. The table sorts every
 * tool into sections and groups, and a group's button shows one tool and opens a flyout if there
 * are several. A choice from a button or flyout goes through the normal tool switch, with its
 * effects on the pen path and status. The later tests cover the tool options, the fill and stroke
 * actions, and how the palette is torn off, moved and docked. Layout functions are tested on both
 * sides of their limits, so a changed limit needs changed numbers here.
 */
#include <gtest/gtest.h>

#include "app/edit/history.h"
#include "app/edit/selection.h"
#include "app/layout/shortcut_actions.h"
#include "app/tools/palette.h"
#include "app/tools/palette_frame.h"
#include "tools_fixture.h"

using namespace tavorline;
using namespace tavorline::testing;

TEST(ToolPaletteTable, SectionsGroupsAndEveryTool) {
    const auto sections = tool_palette();
    ASSERT_EQ(sections.size(), kToolSectionCount);
    // Groups in each section: 7 + 5 + 5 + 1 + 3 + 3 = 24, which the total below has to match.
    const std::size_t sizes[] = {7, 5, 5, 1, 3, 3};
    std::vector<int> seen(kToolCount, 0);
    std::size_t groups = 0, several = 0;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        EXPECT_EQ(sections[s].groups.size(), sizes[s]) << sections[s].name;
        for (const ToolGroup& group : sections[s].groups) {
            ++groups;
            several += group.entries.size() > 1;
            for (const ToolEntry& entry : group.entries) ++seen[static_cast<std::size_t>(entry.tool)];
        }
    }
    EXPECT_EQ(groups, kToolGroupCount);
    EXPECT_EQ(several, 6u);
    // Exactly once: 0 means that a tool cannot be reached from the palette, 2 that it is listed
    // twice.
    for (std::size_t t = 0; t < kToolCount; ++t) EXPECT_EQ(seen[t], 1) << tool_name(static_cast<Tool>(t));
    // Groups are counted through all sections: the first two hold 0 to 11, so 14 is the third
    // group of the third section. The last index is 23, and 24 gives null.
    EXPECT_EQ(tool_group_at(14)->name, "Auto Shapes");
    EXPECT_EQ(tool_group_at(14)->entries.size(), 5u);
    EXPECT_EQ(tool_group_at(23)->name, "Fit");
    EXPECT_EQ(tool_group_at(24), nullptr);
    EXPECT_EQ(section_label("COLORS").short_form, "CLR");
    // An unknown section name falls back to a general label.
    EXPECT_EQ(section_label("OTHER").full, "Tools");
}

TEST(ToolPaletteTable, WidthClasses) {
    struct Case {
        float width;
        int per_row;
        bool short_labels;
        float side;
        float header;
        bool compact;
    };
    // Two limits are tested: from 48 px two buttons fit in a row and labels are no longer short,
    // and from 76 px buttons and header grow and the options leave their compact form.
    const Case cases[] = {
        {47, 1, true, 20, 12, true}, {48, 2, false, 20, 12, true}, {75, 2, false, 20, 12, true},
        {76, 2, false, 24, 14, false}, {32, 1, true, 20, 12, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const PaletteForm form = palette_form(c.width);
        EXPECT_EQ(form.buttons_per_row, c.per_row);
        EXPECT_EQ(form.short_labels, c.short_labels);
        EXPECT_EQ(form.button_side, c.side);
        EXPECT_EQ(form.header_height, c.header);
        EXPECT_EQ(form.compact_options, c.compact);
    }
    // The corner zone is two fifths of the button's side: 20 × 0.4 = 8 and 24 × 0.4 = 9.6.
    EXPECT_EQ(corner_zone_side(20, 20), 8.0f);
    EXPECT_FLOAT_EQ(corner_zone_side(24, 24), 9.6f);
}

TEST(ToolPaletteGroups, FaceTooltipAndChoice) {
    const ToolGroup& marquee = *tool_group_at(4);
    // The button shows the active tool if it belongs to the group; for a tool from outside, such
    // as Brush below, it shows Marquee Select and is not active.
    EXPECT_EQ(group_face(marquee, Tool::OvalMarquee).tool, Tool::OvalMarquee);
    EXPECT_TRUE(group_active(marquee, Tool::OvalMarquee));
    EXPECT_EQ(group_tooltip(marquee, Tool::OvalMarquee),
              "Marquee — 2 tools. Click the corner triangle or right-click for the group.");
    EXPECT_EQ(group_face(marquee, Tool::Brush).tool, Tool::MarqueeSelect);
    EXPECT_FALSE(group_active(marquee, Tool::Brush));
    EXPECT_EQ(group_tooltip(*tool_group_at(0), Tool::Brush), "Pointer (V) — select and move · Pointer");

    EditorApp app = app_with_rects(0);
    app.canvas_viewport_size = {1000, 700};
    set_tool(app, Tool::Brush);
    // Fit zooms and keeps the tool.
    EXPECT_FALSE(click_group_button(app, *tool_group_at(23), false));
    EXPECT_EQ(app.tool, Tool::Brush);
    // Fit must not count as a tool change, or swapping back would no longer lead to the Pointer.
    EXPECT_EQ(app.previous_tool, Tool::Pointer);
    EXPECT_EQ(app.status, "Fit in window");
    // The smaller ratio decides: 700 / 600 is less than 1000 / 800, and 0.9 of it gives a zoom of
    // 1.05.
    EXPECT_FLOAT_EQ(app.doc.zoom, 0.9f * 700.0f / 600.0f);
    // The corner of a group of several asks for its flyout; of one, it chooses.
    EXPECT_TRUE(click_group_button(app, marquee, true));
    // The true result only asks the caller to open the flyout; the tool stays until one is chosen
    // there.
    EXPECT_EQ(app.tool, Tool::Brush);
    EXPECT_FALSE(click_group_button(app, *tool_group_at(0), true));
    EXPECT_EQ(app.tool, Tool::Pointer);
    EXPECT_EQ(app.status, "Pointer selected");
}

TEST(ToolPaletteGroups, PenFaceKeepsThePathFreeformFinishesIt) {
    EditorApp app = app_with_rects(0);
    set_tool(app, Tool::Pen);
    app.pen_points = {{0, 0}, {50, 0}};
    app.pen_handles.resize(2);
    click_group_button(app, *tool_group_at(13), false);
    // Pressing the Pen's own button while the Pen is active is no reason to finish the path.
    EXPECT_EQ(app.pen_points.size(), 2u);
    request_flyout(app, 13, {0, 0});
    finish_flyout_frame(app, Tool::FreeformPath, false, false, false);
    EXPECT_TRUE(app.pen_points.empty());
    // Choosing another tool of the same group does leave the Pen, so its two points become an
    // object.
    EXPECT_EQ(layer_objects(app).size(), 1u);
    EXPECT_EQ(app.tool, Tool::FreeformPath);
    EXPECT_EQ(app.status, "Freeform Path selected");
    EXPECT_FALSE(app.tool_flyout);
}

TEST(ToolPaletteFlyout, OpensAndCloses) {
    // The flyout is placed 2 px to the right of the given point and 2 px above it.
    EXPECT_EQ(flyout_anchor({100, 50}), (Vec2f{102, 48}));
    EditorApp app = app_with_rects(0);
    request_flyout(app, 14, {102, 48});
    // The frame that opened it: a click outside does not close it.
    finish_flyout_frame(app, std::nullopt, false, true, true);
    // The same click that opens the flyout also lies outside it. Without the flag for the opening
    // frame it would close at once.
    ASSERT_TRUE(app.tool_flyout);
    finish_flyout_frame(app, std::nullopt, false, false, false);  // a click inside
    ASSERT_TRUE(app.tool_flyout);
    finish_flyout_frame(app, std::nullopt, true, false, false);  // Escape
    EXPECT_FALSE(app.tool_flyout);
    EXPECT_EQ(app.tool, Tool::Pointer);
    request_flyout(app, 14, {102, 48});
    finish_flyout_frame(app, std::nullopt, false, false, true);  // a later click outside
    EXPECT_FALSE(app.tool_flyout);
}

TEST(ToolOptions, RangesAndWriteBack) {
    EditorApp app = app_with_rects(0);
    // The values shown are five sides and a ratio of 0.48 as 48 percent.
    EXPECT_EQ(tool_option_values(app).sides, 5);
    EXPECT_FLOAT_EQ(tool_option_values(app).percent, 48.0f);
    app.polygon_sides = 30;  // set through the Auto Shape panel
    app.star_inner_ratio = 0.05f;
    ToolOptionValues shown = tool_option_values(app);
    // Only the shown values are held in range, 3 to 24 sides and 10 to 100 percent: 30 becomes 24,
    // and 0.05 becomes 10. The state changes when they are stored.
    EXPECT_EQ(shown.sides, 24);
    EXPECT_FLOAT_EQ(shown.percent, 10.0f);
    store_tool_options(app, shown);
    EXPECT_EQ(app.polygon_sides, 24u);
    EXPECT_FLOAT_EQ(app.star_inner_ratio, 0.1f);
    // Storing checks the range again: 2 sides become 3, and 150 percent becomes a ratio of 1.0.
    store_tool_options(app, {2, 150.0f});
    EXPECT_EQ(app.polygon_sides, 3u);
    EXPECT_FLOAT_EQ(app.star_inner_ratio, 1.0f);
    store_tool_options(app, {5, std::numeric_limits<float>::infinity()});
    // An infinite percentage must not reach the state as a ratio.
    EXPECT_FLOAT_EQ(app.star_inner_ratio, 1.0f);
    EXPECT_TRUE(tool_options_shown(Tool::Star));
    EXPECT_FALSE(tool_options_shown(Tool::Pen));
}

TEST(FillStrokeActions, FormsColoursAndNoFill) {
    // Medium starts at 56 and Full at 110; each limit belongs to the wider form.
    EXPECT_EQ(actions_form(55), ActionsForm::Compact);
    EXPECT_EQ(actions_form(56), ActionsForm::Medium);
    EXPECT_EQ(actions_form(109), ActionsForm::Medium);
    EXPECT_EQ(actions_form(110), ActionsForm::Full);
    EXPECT_EQ(fill_stroke_action_icon(FillStrokeAction::FullScreenCanvas), 70);

    EditorApp app = app_with_rects(2);
    // One rectangle has a gradient over its fill, so No Fill has two things to remove and undo two
    // to bring back.
    layer_objects(app).write(1).gradient = GradientFill{};
    app.selection = {0, 1};
    app.primary_selection = 1;
    app.status = "before";
    run_fill_stroke_action(app, FillStrokeAction::DefaultColors);
    EXPECT_EQ(app.fill_color, opaque(255, 255, 255));
    EXPECT_EQ(app.stroke_color, opaque(0, 0, 0));
    run_fill_stroke_action(app, FillStrokeAction::SwapColors);
    EXPECT_EQ(app.fill_color, opaque(0, 0, 0));
    EXPECT_EQ(app.stroke_color, opaque(255, 255, 255));
    // Default and Swap change only the colours for new work. The selected objects, status and undo
    // stack stay as they are.
    EXPECT_EQ(layer_objects(app)[0].fill, opaque(200, 0, 0));
    EXPECT_EQ(app.status, "before");
    EXPECT_TRUE(app.undo_stack.empty());

    run_fill_stroke_action(app, FillStrokeAction::NoFill);
    EXPECT_FALSE(layer_objects(app)[0].fill);
    EXPECT_FALSE(layer_objects(app)[1].fill);
    EXPECT_FALSE(layer_objects(app)[1].gradient);
    // No Fill clears the selected objects but keeps the current fill colour.
    EXPECT_EQ(app.fill_color, opaque(0, 0, 0));
    ASSERT_EQ(app.undo_stack.size(), 1u);  // the lost fills can come back
    EXPECT_EQ(app.undo_stack.back().label, "No Fill");
    run_fill_stroke_action(app, FillStrokeAction::NoFill);  // nothing left to change
    EXPECT_EQ(app.undo_stack.size(), 1u);
    undo(app);
    EXPECT_EQ(layer_objects(app)[0].fill, opaque(200, 0, 0));
    EXPECT_TRUE(layer_objects(app)[1].gradient);

    run_fill_stroke_action(app, FillStrokeAction::FullScreenCanvas);
    EXPECT_FALSE(app.show_tools);
    EXPECT_EQ(app.status, "Full-Screen Canvas Preview Mode enabled (press Tab or F4 to restore panels)");
}

TEST(ToolPaletteFrame, GlyphsDotsAndSplit) {
    // The arrows point to the edge the palette folds towards and turn round once it is collapsed.
    // A floating palette uses those of the left side.
    EXPECT_EQ(collapse_glyph(ToolsZone::Left, false), "<<");
    EXPECT_EQ(collapse_glyph(ToolsZone::Left, true), ">>");
    EXPECT_EQ(collapse_glyph(ToolsZone::Right, false), ">>");
    EXPECT_EQ(collapse_glyph(ToolsZone::Right, true), "<<");
    EXPECT_EQ(collapse_glyph(ToolsZone::Floating, false), "<<");
    // At most 6 dots even at 52; 24 and 36 fit one dot for every 6 px.
    EXPECT_EQ(grip_dot_count(52), 6);
    EXPECT_EQ(grip_dot_count(16), 3);
    EXPECT_EQ(grip_dot_count(36), 6);
    EXPECT_EQ(grip_dot_count(24), 4);
    // The strip takes 30 px and the tools get the rest, 500 - 30 = 470. With only 25 px the strip
    // takes them all, and the tools get 0, not a negative height.
    EXPECT_EQ(docked_palette_split(500).tools, 470.0f);
    EXPECT_EQ(docked_palette_split(500).strip, 30.0f);
    EXPECT_EQ(docked_palette_split(25).tools, 0.0f);
    EXPECT_EQ(docked_palette_split(25).strip, 25.0f);
}

TEST(ToolPaletteFrame, TearOffFloatAndSnapBack) {
    const Bounds content{{0, 0}, {1360, 860}};
    EditorApp app = app_with_rects(0);
    drag_tool_palette(app, content, {48, 300}, {40, 0});
    // The pointer's distance from the edge decides, not the length of the movement: at 48 px the
    // palette stays docked even after a move of 40, and at 49 it comes off.
    EXPECT_EQ(app.tools_zone, ToolsZone::Left);
    drag_tool_palette(app, content, {49, 300}, {1, 0});
    EXPECT_EQ(app.tools_zone, ToolsZone::Floating);
    // The palette is placed so that the pointer holds it near its corner: 49 - 16 = 33 and 300 - 6
    // = 294.
    EXPECT_EQ(app.tools_floating_pos, (Vec2f{33, 294}));

    // Floating drags move by the pointer's movement, held inside the window.
    drag_tool_palette(app, content, {600, 20}, {500, -400});
    // 33 + 500 = 533, while 294 - 400 = -106 is raised to the upper limit of 50.
    EXPECT_EQ(app.tools_floating_pos, (Vec2f{533, 50}));
    drag_tool_palette(app, content, {600, 900}, {0, 2000});
    // The lower limit keeps 120 px inside the window: 860 - 120 = 740.
    EXPECT_EQ(app.tools_floating_pos.y, 740.0f);
    drag_tool_palette(app, content, {1000, 900}, {2000, 0});
    // To the right, 60 px stay inside: 1360 - 60 = 1300. Collapsed, it is 52 px, which gives 1308
    // below.
    EXPECT_EQ(app.tools_floating_pos.x, 1300.0f);
    app.tools_collapsed = true;
    drag_tool_palette(app, content, {1000, 900}, {2000, 0});
    EXPECT_EQ(app.tools_floating_pos.x, 1308.0f);

    // 29 px from the left edge stays floating; 28 docks at once.
    drag_tool_palette(app, content, {29, 400}, {0, 0});
    // Docking at 28 px but coming off only beyond 48 leaves a gap between the two limits, so a
    // pointer near one of them does not switch the palette back and forth.
    EXPECT_EQ(app.tools_zone, ToolsZone::Floating);
    drag_tool_palette(app, content, {28, 400}, {0, 0});
    EXPECT_EQ(app.tools_zone, ToolsZone::Left);
    EXPECT_EQ(app.tools_floating_pos.x, 1308.0f);  // kept for the next float

    app.tools_zone = ToolsZone::Right;
    drag_tool_palette(app, content, {1312, 400}, {0, 0});
    // The same limits count from the right edge: 1360 - 1312 = 48 stays docked, 1311 is 49 away
    // and comes off, and 1332 is 28 away and docks.
    EXPECT_EQ(app.tools_zone, ToolsZone::Right);
    drag_tool_palette(app, content, {1311, 400}, {0, 0});
    EXPECT_EQ(app.tools_zone, ToolsZone::Floating);
    drag_tool_palette(app, content, {1332, 400}, {0, 0});
    EXPECT_EQ(app.tools_zone, ToolsZone::Right);
}

TEST(ToolPaletteFrame, AStoredPositionOutsideTheWindowIsShownWithinReach) {
    EditorApp app = app_with_rects(0);
    app.tools_zone = ToolsZone::Floating;
    app.tools_floating_pos = {2500, 1400};  // stored on a larger screen
    EXPECT_EQ(floating_palette_shown_position(app, Bounds{{0, 0}, {1360, 860}}), (Vec2f{1300, 740}));
    // Only the shown position is limited. The stored one is kept, so it applies again in a larger
    // window.
    EXPECT_EQ(app.tools_floating_pos, (Vec2f{2500, 1400}));
    // A window too small for the ranges pins the palette to their lower ends.
    EXPECT_EQ(floating_palette_shown_position(app, Bounds{{0, 0}, {40, 100}}), (Vec2f{0, 50}));
    // In the 40 by 100 window above, 40 - 60 and 100 - 120 are negative, below the lower ends 0
    // and 50, so the lower ends win. NaN fails every comparison and would pass a plain range
    // check; here it has to end at 0, and 10 is raised to 50.
    app.tools_floating_pos = {std::nanf(""), 10};
    EXPECT_EQ(floating_palette_shown_position(app, Bounds{{0, 0}, {1360, 860}}), (Vec2f{0, 50}));
}

TEST(ToolPaletteFlyout, TheEscapeShortcutClosesItAndKeepsTheTool) {
    EditorApp app = app_with_rects(0);
    set_tool(app, Tool::Brush);
    request_flyout(app, 14, {102, 48});
    escape_duties(app);
    EXPECT_FALSE(app.tool_flyout);
    // With a flyout open, Escape is used up by closing it and does not go on to select the
    // Pointer.
    EXPECT_EQ(app.tool, Tool::Brush);
}
