/*
 * Checks the geometry of the Panels Dock and what belongs to it: the header cells, the zone it
 * docks in, the icons strip with its flyout, and the spot where an undocked window opens. The
 * layout and placement functions are judged by the rectangles and points they return, while
 * dragging, toggling and expanding change an EditorApp that the test then reads back. In the drag
 * and flyout tests the calls build on the state left by earlier ones, so their order matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "app/editor_app.h"
#include "app/workspace/dock_rules.h"
#include "app/workspace/presets.h"

#include "../support/states.h"

namespace tavorline {
namespace {

using K = PanelKind;

const Bounds kWindow{{0, 0}, {1600, 1000}};

// The band starts at x = 1000 and is 16 high, so the x values expected below are 1000 plus an
// offset into the header.
Bounds band_of_width(float width) { return {{1000, 60}, {1000 + width, 76}}; }

float width_of(const Bounds& b) { return b.max.x - b.min.x; }

// The header of each form of the Panels Dock: expanded (260 − 6), floating
// expanded (250), names strip (94 − 6), floating collapsed (94) and the
// icons strip (36 − 6).
TEST(PanelsDockHeader, EveryFormGivesPositiveCellsOrNone) {
    struct Case {
        float band;
        bool grip;
        bool collapse_all;
        // Compared only where a grip exists; the 0 in the rows without one takes no part in a
        // check.
        int dots;
    };
    // The grip gives up 76 + 22 = 98 points to its neighbours, so bands of 94 and less have no
    // room for it. At 30 the toggle, which ends at 20, leaves no collapse-all cell either.
    const Case cases[] = {
        {254, true, true, 12}, {250, true, true, 12}, {88, false, true, 0},
        {94, false, true, 0},  {30, false, false, 0},
    };
    for (const Case& c : cases) {
        PanelsDockHeaderLayout layout = panels_dock_header_layout(band_of_width(c.band));
        EXPECT_EQ(layout.toggle, (Bounds{{1001, 61}, {1020, 75}})) << c.band;
        EXPECT_EQ(layout.grip.has_value(), c.grip) << c.band;
        EXPECT_EQ(layout.collapse_all.has_value(), c.collapse_all) << c.band;
        if (layout.grip) {
            EXPECT_GE(width_of(*layout.grip), kMinPanelsDockGripWidth);
            EXPECT_EQ(panels_dock_grip_dots(width_of(*layout.grip)), c.dots);
        }
        if (layout.collapse_all) {
            EXPECT_EQ(layout.collapse_all->max.x, 1000 + c.band - 2) << c.band;
            EXPECT_GT(width_of(*layout.collapse_all), 0.0f);
        }
    }
    // The grip's ends: 76 in from the left, 22 from the right.
    PanelsDockHeaderLayout expanded = panels_dock_header_layout(band_of_width(254));
    EXPECT_EQ(*expanded.grip, (Bounds{{1076, 60}, {1232, 76}}));
}

TEST(PanelsDockHeader, GripDotsAndToggleGlyph) {
    EXPECT_EQ(panels_dock_grip_dots(8), 4);
    EXPECT_EQ(panels_dock_grip_dots(33), 5);
    EXPECT_EQ(panels_dock_grip_dots(156), 12);
    // A width that is not a number must still give a usable count, here the same 4 as the
    // narrowest grip tried.
    EXPECT_EQ(panels_dock_grip_dots(NAN), 4);
    EXPECT_EQ(panels_dock_toggle_glyph(ToolsZone::Right, false), ">>");
    EXPECT_EQ(panels_dock_toggle_glyph(ToolsZone::Right, true), "<<");
    EXPECT_EQ(panels_dock_toggle_glyph(ToolsZone::Floating, true), "<<");
    EXPECT_EQ(panels_dock_toggle_glyph(ToolsZone::Left, false), "<<");
    EXPECT_EQ(panels_dock_toggle_glyph(ToolsZone::Left, true), ">>");
}

TEST(PanelsDockGrip, TearsOffBeyond60AndDocksWithin28) {
    EditorApp app = test_app_state();
    app.panels_dock_zone = ToolsZone::Right;
    // Distance to the window's edge decides: 1540 is 60 from the right edge of 1600 and stays
    // docked, 1539 is 61 away and tears off.
    drag_panels_dock(app, {1540, 70}, {-5, 0}, kWindow);
    EXPECT_EQ(app.panels_dock_zone, ToolsZone::Right);
    drag_panels_dock(app, {1539, 70}, {-1, 0}, kWindow);
    EXPECT_EQ(app.panels_dock_zone, ToolsZone::Floating);
    // The torn-off dock lands 120 left of the pointer and 6 above it: 1539 − 120 = 1419 and 70 − 6
    // = 64. The movement of −1 is not added on top.
    EXPECT_EQ(app.panels_dock_pos, (Vec2f{1419, 64}));

    // Floating: moved by the pointer's movement, kept within reach.
    drag_panels_dock(app, {1000, 500}, {-419, 436}, kWindow);
    EXPECT_EQ(app.panels_dock_pos, (Vec2f{1000, 500}));
    // 500 + 900 is held at 880, which is 120 short of the bottom edge. Upwards the limit is 50,
    // and to the right 1480, again 120 short of the edge.
    drag_panels_dock(app, {1000, 990}, {0, 900}, kWindow);
    EXPECT_EQ(app.panels_dock_pos, (Vec2f{1000, 880}));
    drag_panels_dock(app, {1000, 5}, {0, -2000}, kWindow);
    EXPECT_EQ(app.panels_dock_pos, (Vec2f{1000, 50}));
    // 1571 is 29 from the right edge, one point too far to dock; 1572 is 28 and docks. Since
    // tearing off needs more than 60, a dock does not flip between states around a single spot.
    drag_panels_dock(app, {1571, 300}, {2000, 0}, kWindow);
    EXPECT_EQ(app.panels_dock_zone, ToolsZone::Floating);
    EXPECT_EQ(app.panels_dock_pos.x, 1480);
    drag_panels_dock(app, {1572, 300}, {0, 0}, kWindow);
    EXPECT_EQ(app.panels_dock_zone, ToolsZone::Right);
    EXPECT_EQ(app.panels_dock_pos, (Vec2f{1480, 50}));  // docking keeps the place

    app.panels_dock_zone = ToolsZone::Floating;
    // The pointer alone decides docking, so a NaN movement does not prevent it. It must not reach
    // the stored position either, where it would spoil every later sum.
    drag_panels_dock(app, {28, 300}, {NAN, 0}, kWindow);
    EXPECT_EQ(app.panels_dock_zone, ToolsZone::Left);
    EXPECT_EQ(app.panels_dock_pos, (Vec2f{1480, 50}));
    drag_panels_dock(app, {60, 300}, {0, 0}, kWindow);
    EXPECT_EQ(app.panels_dock_zone, ToolsZone::Left);
    drag_panels_dock(app, {61, 300}, {0, 0}, kWindow);
    EXPECT_EQ(app.panels_dock_zone, ToolsZone::Floating);
    // 61 − 120 = −59: the place taken at tear-off may lie partly outside the window.
    EXPECT_EQ(app.panels_dock_pos, (Vec2f{-59, 294}));
}

// A cut label keeps nine characters, a trailing space included, and then the ellipsis; the nine
// letters of Behaviors pass whole.
TEST(IconicStrip, LabelsCutAtElevenCharacters) {
    EXPECT_EQ(iconic_strip_label(K::DocumentLibrary), "Document \u2026");
    EXPECT_EQ(iconic_strip_label(K::ColorMixer), "Color Mix\u2026");
    EXPECT_EQ(iconic_strip_label(K::AutoShapeProps), "Auto Shap\u2026");
    EXPECT_EQ(iconic_strip_label(K::Behaviors), "Behaviors");
    EXPECT_EQ(iconic_strip_label(K::Swatches), "Swatches");
    EXPECT_EQ(iconic_strip_label(K::Url), "URL");
}

TEST(IconicStrip, IconTogglesTheFlyoutAndANameExpandsTheDock) {
    EditorApp app = test_app_state();
    toggle_iconic_flyout(app, K::Layers);
    EXPECT_EQ(app.iconic_flyout_kind, K::Layers);
    toggle_iconic_flyout(app, K::History);
    EXPECT_EQ(app.iconic_flyout_kind, K::History);
    // Asking for the kind already open closes the flyout, whereas another kind simply replaced it
    // above.
    toggle_iconic_flyout(app, K::History);
    EXPECT_FALSE(app.iconic_flyout_kind);

    app.right_dock_collapsed = true;
    app.panel_groups[1].collapsed = true;
    expand_from_iconic_strip(app, 1, 2);
    EXPECT_EQ(app.panel_groups[1].active_tab, 2u);
    EXPECT_FALSE(app.panel_groups[1].collapsed);
    EXPECT_FALSE(app.right_dock_collapsed);
    app.right_dock_collapsed = true;
    // A group index out of range must leave the dock as it was, still collapsed.
    expand_from_iconic_strip(app, 99, 0);
    EXPECT_TRUE(app.right_dock_collapsed);
}

TEST(IconicFlyout, BesideTheColumnWithinTheWindow) {
    const Bounds right{{1564, 56}, {1600, 978}};
    const Bounds left{{0, 56}, {36, 978}};
    // 1564 − 272 = 1292 fits a flyout 268 wide set 4 off the column, the same gap as 36 + 4 = 40
    // on the left. Floating is placed like Right.
    EXPECT_EQ(iconic_flyout_pos(ToolsZone::Right, right, kWindow, 300.0f), (Vec2f{1292, 300}));
    EXPECT_EQ(iconic_flyout_pos(ToolsZone::Floating, right, kWindow, std::nullopt), (Vec2f{1292, 76}));
    EXPECT_EQ(iconic_flyout_pos(ToolsZone::Left, left, kWindow, 300.0f), (Vec2f{40, 300}));
    // Near the bottom it is pushed up to 280 above it, never above W.top + 56.
    EXPECT_EQ(iconic_flyout_pos(ToolsZone::Right, right, kWindow, 900.0f).y, 720);
    EXPECT_EQ(iconic_flyout_pos(ToolsZone::Right, right, kWindow, 10.0f).y, 56);
    const Bounds short_window{{0, 0}, {1600, 200}};
    // 200 − 280 is negative, so the two limits conflict and the upper one, 56, wins.
    EXPECT_EQ(iconic_flyout_pos(ToolsZone::Right, right, short_window, 900.0f).y, 56);
    // A column near the other edge keeps the flyout 8 points inside.
    const Bounds narrow_right{{100, 56}, {136, 978}};
    EXPECT_EQ(iconic_flyout_pos(ToolsZone::Right, narrow_right, kWindow, 100.0f).x, 8);
    const Bounds wide_left{{0, 56}, {1400, 978}};
    // 1400 + 4 would run past the window, so x is held at 1600 − 268 − 8 = 1324.
    EXPECT_EQ(iconic_flyout_pos(ToolsZone::Left, wide_left, kWindow, 100.0f).x, 1324);
}

// The pin button and "Undock to Floating Window" put the window 260 points
// left of the header; a header near the left edge would put it out of the
// window.
TEST(UndockWindowPlace, KeptInsideTheWindow) {
    EditorApp app = test_app_state();
    app.panel_groups = expanded_panel_groups();
    // A panel of a several-tab group: a new 274-wide window, Layers 188 high + 30.
    EXPECT_EQ(undock_window_place(app, K::Layers, {1343, 200}, kWindow), (Vec2f{1083, 200}));
    // 40 − 260 = −220 is raised to 0. In the next check the height limits y: 1000 − 218 = 782.
    EXPECT_EQ(undock_window_place(app, K::Layers, {40, 200}, kWindow), (Vec2f{0, 200}));
    EXPECT_EQ(undock_window_place(app, K::Layers, {1343, 900}, kWindow), (Vec2f{1083, 782}));
    // A one-tab group floats as it is, with its own width.
    PanelGroup single;
    single.id = 300;
    single.tabs = {K::Url};
    single.floating_width = 1500;
    single.body_height = 100;
    app.panel_groups.push_back(single);
    EXPECT_EQ(undock_window_place(app, K::Url, {40, 200}, kWindow), (Vec2f{0, 200}));
    // 1343 − 260 = 1083 would leave a 1500-wide window hanging out, so x drops to 1600 − 1500 =
    // 100.
    EXPECT_EQ(undock_window_place(app, K::Url, {1343, 200}, kWindow), (Vec2f{100, 200}));
}

}  // namespace
}  // namespace tavorline
