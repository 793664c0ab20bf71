/*
 * Checks how panels are dragged, dropped and stacked, from the tab layout in a group's header to
 * the window a drop leaves behind. A drop runs in two steps: a decide function turns the pointer
 * and the frame's targets into a PanelDrop, and a run function applies it to the EditorApp,
 * returning a place when a floating window results. release_panel_drags covers the whole end of a
 * drag and clears its state as well. Groups are named by id in drops and stack parents but by
 * index in panel_groups, so both numbers appear side by side.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "app/editor_app.h"
#include "app/workspace/drop_rules.h"
#include "app/workspace/presets.h"

#include "../support/states.h"
#include "workspace_fixture.h"

namespace tavorline {
namespace {

using K = PanelKind;

using testing::floating_group;

// Stands for the area that floating windows snap against when a window drag ends.
const Bounds kContent{{0, 0}, {1600, 900}};

// `inner` lies wholly inside `outer`.
bool inside(const Bounds& outer, const Bounds& inner) {
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
           inner.max.y <= outer.max.y;
}

// `right` starts where `left` ends or further right: in order, no overlap.
bool left_of(const Bounds& left, const Bounds& right) { return left.max.x <= right.min.x; }

// The second argument is the number of tabs in the group: one tab has room for the full title, two
// or more switch to the short form. Names with no shorter form, such as Layers, stay as they are.
TEST(PanelTabLabels, ShortNamesOnlyWithSeveralTabs) {
    EXPECT_EQ(panel_tab_label(K::ColorPalette, 1), "Color Palette");
    EXPECT_EQ(panel_tab_label(K::ColorPalette, 2), "Palette");
    EXPECT_EQ(panel_tab_label(K::ColorMixer, 4), "Mixer");
    EXPECT_EQ(panel_tab_label(K::DocumentLibrary, 4), "Doc Lib");
    EXPECT_EQ(panel_tab_label(K::CssProperties, 3), "CSS");
    EXPECT_EQ(panel_tab_label(K::Layers, 3), "Layers");
    EXPECT_EQ(panel_tab_label(K::Url, 3), "URL");
}

TEST(PanelTabLayout, WidthsFitAndOverflow) {
    struct Case {
        float header;
        std::size_t tabs;
        std::size_t active;
        float usable;
        std::size_t fit;
        bool overflows;
        float width;
        std::vector<std::size_t> shown;
    };
    // The usable width is the header less 74, but at least 40: 400 gives 326, and 100 gives 40
    // rather than 26. The fit matches one tab per 42 points, 326 / 42 rounded down being 7, and is
    // at least 1. On overflow 20 points and one slot are given up: (326 − 20) / 6 = 51. Widths
    // stay between 24 and 130, as the last two rows show.
    const Case cases[] = {
        {400, 3, 0, 326, 7, false, 326.0f / 3, {0, 1, 2}},
        {400, 7, 0, 326, 7, false, 326.0f / 7, {0, 1, 2, 3, 4, 5, 6}},
        {400, 9, 0, 326, 7, true, 51, {0, 1, 2, 3, 4, 5}},
        {400, 9, 8, 326, 7, true, 51, {0, 1, 2, 3, 4, 8}},
        {100, 3, 2, 40, 1, true, 24, {2}},
        {2000, 2, 1, 1926, 45, false, 130, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.header << " wide, " << c.tabs << " tabs");
        PanelTabLayout layout = panel_tab_layout(c.header, c.tabs, c.active);
        EXPECT_FLOAT_EQ(layout.usable, c.usable);
        EXPECT_EQ(layout.fit, c.fit);
        EXPECT_EQ(layout.overflows, c.overflows);
        EXPECT_EQ(layout.reserve, c.overflows ? 20.0f : 0.0f);
        EXPECT_FLOAT_EQ(layout.tab_width, c.width);
        // When the active tab lies past the visible ones it takes the last slot: with 9 tabs and
        // tab 8 active, 8 stands where 5 would be.
        EXPECT_EQ(layout.shown, c.shown);
    }
}

// Over header widths and tab counts, with and without overflow: the tabs sit
// between the chevron and the three right-hand cells, left to right without
// overlapping, the overflow button after them; the cells keep to the edges.
TEST(PanelTabLayout, TabsAndCellsStayInOrderInsideTheHeader) {
    for (float width : {140.0f, 230.0f, 400.0f, 1000.0f}) {
        for (std::size_t tabs : {1u, 3u, 9u}) {
            SCOPED_TRACE(::testing::Message() << width << " wide, " << tabs << " tabs");
            const Bounds header{{100, 50}, {100 + width, 50 + kPanelHeaderHeight}};
            // Making the last tab active is the hard case on overflow, as it would otherwise be
            // the first to be hidden.
            const PanelTabLayout layout = panel_tab_layout(width, tabs, tabs - 1);
            const Bounds chevron = panel_header_cell(header, PanelHeaderCell::Chevron);
            const Bounds pin = panel_header_cell(header, PanelHeaderCell::Pin);
            const Bounds options = panel_header_cell(header, PanelHeaderCell::Options);
            const Bounds close = panel_header_cell(header, PanelHeaderCell::Close);
            EXPECT_EQ(chevron.min, header.min);
            EXPECT_EQ(close.max, header.max);
            EXPECT_EQ(pin.max.x, options.min.x);
            EXPECT_EQ(options.max.x, close.min.x);
            for (const Bounds& cell : {chevron, pin, options, close}) EXPECT_TRUE(inside(header, cell));

            // Must stop the test here, since back() on an empty vector is undefined.
            ASSERT_FALSE(layout.shown.empty());
            EXPECT_EQ(layout.shown.back(), tabs - 1) << "the active tab is always shown";
            // Walks the header from left to right: each cell is compared with the one before it,
            // starting at the chevron and ending at the pin, so a single overlap anywhere shows
            // up.
            Bounds previous = chevron;
            for (std::size_t slot = 0; slot < layout.shown.size(); ++slot) {
                const Bounds tab = panel_tab_rect(header, layout, slot);
                EXPECT_TRUE(inside(header, tab)) << slot;
                EXPECT_TRUE(left_of(previous, tab)) << slot;
                previous = tab;
            }
            // The overflow flag and the hidden tabs must agree, or tabs would vanish without a
            // button to reach them.
            EXPECT_EQ(layout.overflows, layout.shown.size() < tabs);
            if (layout.overflows) {
                const Bounds overflow = panel_overflow_rect(header, layout);
                EXPECT_TRUE(left_of(previous, overflow));
                previous = overflow;
            }
            EXPECT_TRUE(left_of(previous, pin));
        }
    }
    // A release within 8 points of the press is a click, not a drag.
    EXPECT_TRUE(tab_release_is_click({0, 0}, {3, 4}));
    EXPECT_TRUE(tab_release_is_click({0, 0}, {8, 0}));
    // The distance is measured in a straight line: 6 and 8 are each within 8 points, yet together
    // they make 10 and count as a drag.
    EXPECT_FALSE(tab_release_is_click({0, 0}, {6, 8}));
}

TEST(PanelDragState, HighlightAndGhosting) {
    EditorApp app = test_app_state();
    // The value is a group id: group 2 sits at index 1 in this state, which is why panel_groups[1]
    // is the one ghosted.
    app.dragging_group = 2;
    EXPECT_FALSE(header_accepts_drop(app, 2)) << "a group's own header";
    EXPECT_TRUE(header_accepts_drop(app, 3));
    EXPECT_TRUE(panel_group_ghosted(app, app.panel_groups[1]));
    EXPECT_FALSE(panel_group_ghosted(app, app.panel_groups[2]));
    app.dragging_group.reset();
    app.dragging_tab = K::Info;
    EXPECT_TRUE(header_accepts_drop(app, 4)) << "a tab drag highlights its own group too";
    // A tab drag ghosts the group that holds the tab; Info lives in the group at index 3.
    EXPECT_TRUE(panel_group_ghosted(app, app.panel_groups[3]));
    EXPECT_FALSE(panel_group_ghosted(app, app.panel_groups[0]));
}

TEST(PanelWindowSizes, FourHeightRulesAndGhostWidth) {
    PanelGroup group = floating_group(1, {K::Info}, {}, 148, 120);
    // The same body of 148 gives 178 while floating (+ 30) and 176 at the end of a window drag (+
    // 28). The first is held between 60 and 480, the second lets 700 + 28 = 728 through.
    EXPECT_EQ(floating_window_height(group), 178.0f);
    EXPECT_EQ(window_drag_end_height(group), 176.0f);
    // The ghost's width is held between 180 and 360, so a 120-wide window gets 180 here and a
    // 500-wide one 360 below.
    EXPECT_EQ(panel_ghost_width(group), 180.0f);
    group.body_height = 10;
    EXPECT_EQ(floating_window_height(group), 60.0f);
    group.body_height = 700;
    EXPECT_EQ(floating_window_height(group), 480.0f);
    EXPECT_EQ(window_drag_end_height(group), 728.0f);
    group.collapsed = true;
    // A collapsed group is only its header, so both rules give 24 whatever the body height.
    EXPECT_EQ(floating_window_height(group), 24.0f);
    EXPECT_EQ(window_drag_end_height(group), 24.0f);
    group.floating_width = 500;
    EXPECT_EQ(panel_ghost_width(group), 360.0f);

    std::vector<PanelGroup> groups = {floating_group(1, {K::Info}, {}, 148, 120)};
    // The ghost is centred on the pointer and starts 10 above it: 800 − 90 = 710 and 400 − 10 =
    // 390, then 180 wide and 178 high.
    EXPECT_EQ(group_ghost_rect(groups, 1, {800, 400}), (Bounds{{710, 390}, {890, 568}}));
    // An unknown group id still gets a ghost, of a fixed 260 by 160, and below the single title
    // "Panel".
    EXPECT_EQ(group_ghost_rect(groups, 9, {800, 400}), (Bounds{{670, 390}, {930, 550}}));
    EXPECT_EQ(tab_ghost_rect(K::History, {800, 400}), (Bounds{{663, 390}, {937, 568}}));
    EXPECT_EQ(group_ghost_titles(groups, 9), std::vector<std::string_view>{"Panel"});
}

// The preview of a dragged group keeps its titles in its header, left to
// right, at most four; its placeholder bars and hint inside it, bars one under
// the other; and casts its shadow down and to the right at its own size.
TEST(PanelDragPreview, TitlesBarsAndHintStayInsideThePreview) {
    using Titles = std::vector<std::string_view>;
    struct Case {
        Bounds ghost;
        Titles titles;
    };
    // Six titles test the limit of four, long ones on a 180-wide ghost test the room in the
    // header, and heights 60 and 48 lie on either side of the point where the hint disappears.
    const Case cases[] = {
        {{{100, 100}, {374, 278}}, {"Pages", "States", "Layers", "Behaviors", "Info", "Styles"}},
        {{{0, 0}, {180, 178}}, {"Auto Shape Properties", "Special Characters", "Document Library", "Common Library"}},
        {{{0, 0}, {274, 60}}, {"Auto Shape Properties"}},
        {{{0, 0}, {274, 48}}, {"Info"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::Message() << test.titles.size() << " titles, " << test.ghost.max.y - test.ghost.min.y
                                          << " high");
        const DragPreviewLayout layout = panel_drag_preview_layout(test.ghost, test.titles);
        const Vec2f size = test.ghost.max - test.ghost.min;
        EXPECT_EQ(layout.shadow.max - layout.shadow.min, size);
        EXPECT_GT(layout.shadow.min.x, test.ghost.min.x);
        EXPECT_GT(layout.shadow.min.y, test.ghost.min.y);

        EXPECT_TRUE(inside(test.ghost, layout.header));
        EXPECT_EQ(layout.header.min, test.ghost.min);
        ASSERT_FALSE(layout.title_slots.empty());
        // Only an upper limit: fewer titles than four may get a slot when the header is too narrow
        // for them.
        EXPECT_LE(layout.title_slots.size(), std::min<std::size_t>(4, test.titles.size()));
        for (std::size_t i = 0; i < layout.title_slots.size(); ++i) {
            const Bounds& slot = layout.title_slots[i];
            EXPECT_TRUE(inside(layout.header, slot)) << test.titles[i];
            EXPECT_GT(slot.max.x - slot.min.x, 0.0f) << test.titles[i];
            if (i > 0) {
                EXPECT_TRUE(left_of(layout.title_slots[i - 1], slot)) << test.titles[i];
            }
        }
        for (std::size_t i = 0; i < layout.bars.size(); ++i) {
            EXPECT_TRUE(inside(test.ghost, layout.bars[i])) << "bar " << i;
            EXPECT_GE(layout.bars[i].min.y, layout.header.max.y) << "bar " << i;
            if (i > 0) {
                EXPECT_GE(layout.bars[i].min.y, layout.bars[i - 1].max.y) << "bar " << i;
            }
        }
        // Only a preview taller than its header and a row of bars shows the hint.
        EXPECT_EQ(layout.show_hint, size.y > 48.0f);
        if (layout.show_hint) {
            EXPECT_FLOAT_EQ(layout.hint_center.x, (test.ghost.min.x + test.ghost.max.x) / 2);
            // The hint's line: its 9.5-point text, centred, stays under the bars and inside.
            if (!layout.bars.empty()) {
                // Half a 9.5-point line is 4.75, so 5 points either way cover the text.
                EXPECT_GE(layout.hint_center.y - 5.0f, layout.bars.back().max.y);
            }
            EXPECT_LE(layout.hint_center.y + 5.0f, test.ghost.max.y);
        } else {
            // At 48 high or less the body stays empty: no bars are laid out when there is no hint.
            EXPECT_TRUE(layout.bars.empty());
        }
    }
}

TEST(FloatingStacks, ChainsSettleUnderTheirParents) {
    std::vector<PanelGroup> groups = {floating_group(3, {K::Url}, {0, 0}), floating_group(2, {K::Info}, {0, 0}),
                                      floating_group(1, {K::Styles}, {600, 100}, 148, 300),
                                      floating_group(4, {K::Swatches}, {5, 5})};
    // Listing children first proves that the result does not depend on vector order. Settling 3
    // before 2 has found its place would leave 3 under an old position.
    groups[0].stack_parent = 2;  // 3 below 2 below 1, listed before their parents
    groups[1].stack_parent = 1;
    groups[1].collapsed = true;
    groups[3].stack_parent = 77;  // a missing parent keeps its place
    layout_floating_stacks(groups);
    // A child sits 2 below its parent and takes over its x and width: 100 + 178 + 2 = 280. The
    // collapsed group 2 is 24 high, so the next lands at 280 + 24 + 2 = 306.
    EXPECT_EQ(groups[1].floating_pos, (Vec2f{600, 280}));
    EXPECT_EQ(groups[1].floating_width, 300.0f);
    EXPECT_EQ(groups[0].floating_pos, (Vec2f{600, 306}));
    EXPECT_EQ(groups[0].floating_width, 300.0f);
    EXPECT_EQ(groups[3].floating_pos, (Vec2f{5, 5}));

    // Index 4 is left out because the group has no tabs, index 2 because it is no longer in the
    // floating zone.
    groups.push_back(floating_group(5, {}, {}));
    groups[2].zone = DockZone::RightOuter;
    EXPECT_EQ(floating_group_indices(groups), (std::vector<std::size_t>{0, 1, 3}));
}

TEST(FloatingStacks, AWindowDragEndSnaps) {
    EditorApp app = test_app_state();
    app.panel_groups = {floating_group(40, {K::Info}, {500, 100}, 148, 272),
                        floating_group(41, {K::Url}, {0, 0}, 150, 272)};
    // The second argument is an index, while the returned place carries the id, 41. Released 20
    // right of the other window's left edge and 5 under its resting line, it snaps to x = 500 and
    // y = 100 + 178 + 2 = 280.
    auto place = end_floating_window_drag(app, 1, {520, 285}, kContent);
    ASSERT_TRUE(place);
    EXPECT_EQ(app.panel_groups[1].floating_pos, (Vec2f{500, 280}));
    // The height follows the drag-end rule: 150 + 28 = 178.
    EXPECT_EQ(*place, (FloatingWindowPlace{41, {500, 280}, {272, 178}}));
    // Index 2 is past the two windows, so there is nothing to place.
    EXPECT_FALSE(end_floating_window_drag(app, 2, {0, 0}, kContent));
}

// The state of a frame: the Expanded groups docked, a floating window, and
// the headers registered by the group frames.
struct DropScene {
    EditorApp app = test_app_state();
    PanelDropTargets targets;

    DropScene() {
        app.panel_groups.push_back(floating_group(40, {K::Swatches}, {600, 100}, 148, 260));
        for (std::uint64_t id = 1; id <= 5; ++id) {
            // Headers are 22 high and 100 apart: group 1 at y 140 to 162, group 2 at 240 to 262,
            // and so on to 540. Points around y = 800 are therefore in the dock but on no header.
            float top = 40.0f + 100.0f * static_cast<float>(id);
            app.tab_bar_rects.push_back({id, {1340, top}, {1600, top + 22}});
        }
        app.tab_bar_rects.push_back({40, {600, 100}, {860, 122}});
        targets.panels_dock = Bounds{{1336, 30}, {1600, 860}};
        targets.content = {{0, 0}, {1600, 900}};
    }
};

TEST(GroupDrop, Decisions) {
    DropScene scene;
    const EditorApp& app = scene.app;
    // Over another group's header: merge.
    PanelDrop drop = decide_group_drop(app, 2, {1400, 150}, scene.targets);
    EXPECT_EQ(drop.action, PanelDropAction::MergeGroups);
    EXPECT_EQ(drop.target_id, 1u);
    // Over its own header: skipped, then the Panels Dock.
    drop = decide_group_drop(app, 2, {1400, 250}, scene.targets);
    EXPECT_EQ(drop.action, PanelDropAction::PinGroup);
    EXPECT_EQ(drop.zone, DockZone::RightOuter);
    // The inner dock wins over the Panels Dock.
    scene.targets.inner_dock = Bounds{{1100, 30}, {1400, 860}};
    // x = 1380 lies in both docks, 1100 to 1400 and 1336 to 1600, so the answer shows which is
    // tried first.
    drop = decide_group_drop(app, 2, {1380, 800}, scene.targets);
    EXPECT_EQ(drop.zone, DockZone::RightInner);
    // A hidden Panels Dock is no target.
    scene.targets.inner_dock.reset();
    // The targets still hold the Panels Dock's rectangle; the flag alone must rule it out.
    scene.app.show_right_dock = false;
    drop = decide_group_drop(app, 2, {1380, 800}, scene.targets);
    EXPECT_EQ(drop.action, PanelDropAction::FloatGroup);
    scene.app.show_right_dock = true;
    // A floating window (600,100)-(860,278), middle 189.
    drop = decide_group_drop(app, 2, {700, 188}, scene.targets);
    EXPECT_EQ(drop.action, PanelDropAction::StackGroup);
    EXPECT_EQ(drop.target_id, 40u);
    EXPECT_FALSE(drop.below);
    drop = decide_group_drop(app, 2, {700, 189}, scene.targets);
    EXPECT_TRUE(drop.below);
    drop = decide_group_drop(app, 40, {700, 200}, scene.targets);
    EXPECT_EQ(drop.action, PanelDropAction::FloatGroup) << "not onto its own window";
}

TEST(GroupDrop, ElsewhereFloatsSnappedWhereTheGhostWas) {
    DropScene scene;
    // Narrower than a ghost may be, so the ghost is 180 wide and the window takes that size: 800 −
    // 90 = 710.
    scene.app.panel_groups[1].floating_width = 120;
    scene.app.panel_groups[1].body_height = 148;
    scene.app.panel_groups[1].stack_parent = 1;
    PanelDrop drop = decide_group_drop(scene.app, 2, {800, 400}, scene.targets);
    EXPECT_EQ(drop.action, PanelDropAction::FloatGroup);
    EXPECT_EQ(drop.position, (Vec2f{710, 390}));
    EXPECT_EQ(drop.size, (Vec2f{180, 178}));
    auto place = run_group_drop(scene.app, 2, drop);
    EXPECT_EQ(scene.app.panel_groups[1].zone, DockZone::Floating);
    EXPECT_EQ(scene.app.panel_groups[1].floating_pos, (Vec2f{710, 390}));
    // The link must go, or the next stack layout would pull the window back under group 1.
    EXPECT_FALSE(scene.app.panel_groups[1].stack_parent);
    ASSERT_TRUE(place);
    EXPECT_EQ(*place, (FloatingWindowPlace{2, {710, 390}, {180, 178}}));

    // Near the window's edge the snap applies.
    drop = decide_group_drop(scene.app, 2, {95, 15}, scene.targets);
    EXPECT_EQ(drop.position, (Vec2f{2, 2}));
}

TEST(GroupDrop, MergeKeepsTargetPlaceAndFreesHangingWindows) {
    EditorApp app = test_app_state();
    app.panel_groups = {floating_group(50, {K::Path, K::Info}, {10, 10}), floating_group(51, {K::Path, K::Styles}, {400, 10}),
                        floating_group(52, {K::Url}, {10, 200})};
    app.panel_groups[1].collapsed = true;
    app.panel_groups[2].stack_parent = 50;
    merge_panel_groups(app, 50, 51);
    ASSERT_EQ(app.panel_groups.size(), 2u);
    // The target's tabs come first and the shared Path is kept once, so Info, the only new tab,
    // lands at index 2 and becomes active.
    EXPECT_EQ(app.panel_groups[0].tabs, (std::vector<PanelKind>{K::Path, K::Styles, K::Info}));
    EXPECT_EQ(app.panel_groups[0].active_tab, 2u);
    EXPECT_FALSE(app.panel_groups[0].collapsed);
    EXPECT_EQ(app.panel_groups[0].floating_pos, (Vec2f{400, 10}));
    // Removing group 50 moved the others down by one, so index 1 is now group 52, which hung under
    // 50. Keeping the link would leave it pointing at a group that no longer exists.
    EXPECT_FALSE(app.panel_groups[1].stack_parent);
    EXPECT_EQ(app.status, "Merged panel groups");

    app.status = "unchanged";
    // An unknown id on either side changes nothing, not even the status text.
    merge_panel_groups(app, 99, 51);
    merge_panel_groups(app, 51, 99);
    EXPECT_EQ(app.status, "unchanged");
    EXPECT_EQ(app.panel_groups.size(), 2u);
}

TEST(TabDrop, DecisionsAndOutcomes) {
    DropScene scene;
    EditorApp& app = scene.app;
    // Onto its own group's header: activates it there.
    PanelDrop drop = decide_tab_drop(app, K::Layers, {1400, 250}, scene.targets);
    EXPECT_EQ(drop.action, PanelDropAction::MoveTab);
    EXPECT_EQ(drop.target_id, 2u);
    // Set to another tab first, so that the check after the drop can only pass if the drop
    // activates Layers.
    app.panel_groups[1].active_tab = 0;
    run_tab_drop(app, K::Layers, drop);
    EXPECT_EQ(app.panel_groups[1].active_tab, 2u);

    // Onto the Panels Dock with the inner column hidden.
    drop = decide_tab_drop(app, K::Layers, {1400, 800}, scene.targets);
    EXPECT_EQ(drop.action, PanelDropAction::UndockAndPinTab);
    EXPECT_EQ(drop.zone, DockZone::RightOuter);
    // A pinned panel is no floating window, so no place comes back.
    EXPECT_FALSE(run_tab_drop(app, K::Layers, drop));
    // This reference into the vector may dangle once another group is added, so everything read
    // through it comes before the next drop.
    const PanelGroup& made = app.panel_groups.back();
    EXPECT_EQ(made.tabs, std::vector<PanelKind>{K::Layers});
    EXPECT_EQ(made.zone, DockZone::RightOuter);
    EXPECT_EQ(made.floating_pos, (Vec2f{1400, 800})) << "the drop point stays its floating place";
    EXPECT_EQ(app.status, "Pinned Layers to Primary Right Dock");

    // Elsewhere: a new window from the ghost's corner, not snapped.
    drop = decide_tab_drop(app, K::Align, {800, 400}, scene.targets);
    EXPECT_EQ(drop.action, PanelDropAction::FloatTab);
    auto place = run_tab_drop(app, K::Align, drop);
    ASSERT_TRUE(place);
    EXPECT_EQ(app.panel_groups.back().floating_pos, (Vec2f{663, 390}));
    EXPECT_EQ(app.panel_groups.back().floating_width, 274.0f);
    EXPECT_EQ(place->pos, (Vec2f{663, 390}));
    EXPECT_EQ(place->size, (Vec2f{274, 182}));
    drop = decide_tab_drop(app, K::Align, {5, 400}, scene.targets);
    // 5 − 137 = −132 stays outside the content on the left, where a group dropped near the edge is
    // snapped.
    EXPECT_EQ(drop.position, (Vec2f{-132, 390}));
}

TEST(PanelDragRelease, ClearsBothDragsAlsoWithoutAPointer) {
    DropScene scene;
    scene.app.dragging_group = 2;
    scene.app.dragging_tab = K::Info;
    std::vector<PanelGroup> before = scene.app.panel_groups;
    // With no pointer there is no drop point: both drags end, no place is returned and the groups
    // equal the copy taken before.
    EXPECT_TRUE(release_panel_drags(scene.app, std::nullopt, scene.targets).empty());
    EXPECT_FALSE(scene.app.dragging_group);
    EXPECT_FALSE(scene.app.dragging_tab);
    EXPECT_EQ(scene.app.panel_groups, before);

    scene.app.dragging_group = 2;
    // (800, 500) is under the floating window, which ends at y = 278, and left of the dock, so
    // group 2 floats and yields the single place.
    std::vector<FloatingWindowPlace> places = release_panel_drags(scene.app, Vec2f{800, 500}, scene.targets);
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].group_id, 2u);
    EXPECT_EQ(scene.app.panel_groups[1].zone, DockZone::Floating);
}

}  // namespace
}  // namespace tavorline
