/*
 * Checks how the canvas view places, zooms and pans the page and which pointer input it accepts.
 * Tests typically build an EditorApp with a known page size, zoom 1 and no pan, call a function
 * such as zoom_canvas_at or scroll_canvas, and read back the zoom, pan and status it left in the
 * app. Much depends on whether the page fits the canvas: a fitting page is drawn back to the
 * centre, a larger one is moved, and infinite_canvas lifts that distinction.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/canvas/view_math.h"
#include "app/view.h"
#include "test_support.h"

using namespace tavorline;

namespace {

EditorApp app_with_page(float width, float height) {
    EditorApp app = test_app_state();
    Page& page = current_page_mut(app.doc);
    page.width = width;
    page.height = height;
    app.doc.zoom = 1.0f;
    app.doc.pan = {0, 0};
    return app;
}

const Bounds kCanvas{{0, 0}, {1000, 800}};
const Vec2f kCentre{500, 400};

}  // namespace

TEST(CanvasViewMath, OriginPutsThePageCentreAtTheCanvasCentrePlusPan) {
    // The canvas centre is (600, 450). A 400 by 300 page at zoom 2 covers 800 by 600, so half of
    // that comes off and the origin is (210, 130). The size is passed unscaled.
    Vec2f o = page_origin(Bounds{{100, 50}, {1100, 850}}, {10, -20}, {400, 300}, 2.0f);
    EXPECT_EQ(o, (Vec2f{600 + 10 - 400, 450 - 20 - 300}));
}

TEST(CanvasViewMath, ZoomStepsClampAndReportThePercentage) {
    struct Case {
        float zoom;
        float factor;
        float expected;
        const char* status;
    };
    // 60 × 1.12 would be 67.2 and is held at 64; a step down from 0.065 is held at 0.06. The
    // status reports the zoom after clamping, hence 6400%.
    const Case cases[] = {
        {60.0f, kZoomInStep, 64.0f, "Zoom: 6400% (Ctrl+Scroll)"},
        {0.065f, kZoomOutStep, 0.06f, "Zoom: 6% (Ctrl+Scroll)"},
        {1.0f, kZoomInStep, 1.12f, "Zoom: 112% (Ctrl+Scroll)"},
    };
    for (const Case& c : cases) {
        EditorApp app = app_with_page(100, 100);
        app.doc.zoom = c.zoom;
        zoom_canvas_at(app, c.factor, kCentre, kCanvas);
        EXPECT_FLOAT_EQ(app.doc.zoom, c.expected);
        EXPECT_EQ(app.status, c.status);
    }
}

TEST(CanvasViewMath, AFittingPageRecentresStepByStep) {
    EditorApp app = app_with_page(100, 100);
    app.doc.pan = {10, 0};
    // Each step keeps 45% of the offset: 10 becomes 4.5, then 2.025. The third would leave about
    // 0.91, which drops to exactly zero. The off-centre pointer has no pull, because the page
    // still fits after three steps.
    const float expected[] = {4.5f, 2.025f, 0.0f};
    for (float x : expected) {
        zoom_canvas_at(app, kZoomInStep, {900, 700}, kCanvas);
        EXPECT_FLOAT_EQ(app.doc.pan.x, x);
        EXPECT_FLOAT_EQ(app.doc.pan.y, 0.0f);
    }
}

TEST(CanvasViewMath, ZoomKeepsThePointUnderThePointerWhenThePageDoesNotFitOrIsInfinite) {
    for (bool infinite : {false, true}) {
        // The finite page is larger than the canvas on both axes. The infinite one is only 100
        // wide, so without the flag its x would be recentred and the pointer would lose its point.
        EditorApp app = app_with_page(infinite ? 100.0f : 2000.0f, 1500);
        app.infinite_canvas = infinite;
        app.doc.pan = {37, -12};
        Vec2f size = view_page_size(app.doc);
        Vec2f pointer{730, 210};
        // Turns a canvas position back into a page point. For the finite page x is (730 − (500 +
        // 37 − 1000)) / 1 = 1193. The origin is computed anew after zooming because pan and zoom
        // have both changed by then.
        Vec2f before = (pointer - page_origin(kCanvas, app.doc.pan, size, app.doc.zoom)) / app.doc.zoom;
        zoom_canvas_at(app, kZoomInStep, pointer, kCanvas);
        Vec2f after = (pointer - page_origin(kCanvas, app.doc.pan, size, app.doc.zoom)) / app.doc.zoom;
        EXPECT_NEAR(after.x, before.x, 1e-3f) << infinite;
        EXPECT_NEAR(after.y, before.y, 1e-3f) << infinite;
    }
}

TEST(CanvasViewMath, PanLimits) {
    // A page that fits may still be panned by 60 px, and a size that is no number falls back to
    // the same 60 instead of passing NaN on to the pan.
    EXPECT_FLOAT_EQ(pan_limit(1920, 1000, false), 825.0f);
    EXPECT_FLOAT_EQ(pan_limit(100, 1000, false), 60.0f);
    EXPECT_FLOAT_EQ(pan_limit(100, 1000, true), 100000.0f);
    EXPECT_FLOAT_EQ(pan_limit(std::nanf(""), 1000, false), 60.0f);
}

TEST(CanvasViewMath, WheelModifiers) {
    // Ctrl zooms by the dominant delta's sign.
    EditorApp app = app_with_page(1920, 1080);
    EXPECT_TRUE(scroll_canvas(app, {0, 50}, {.ctrl = true}, kCentre, kCanvas));
    EXPECT_FLOAT_EQ(app.doc.zoom, 1.12f);
    scroll_canvas(app, {-50, 10}, {.ctrl = true}, kCentre, kCanvas);
    EXPECT_FLOAT_EQ(app.doc.zoom, 1.12f * kZoomOutStep);

    // Alt pans by 1.25 and latches the hand pan.
    app = app_with_page(100, 100);
    EXPECT_FALSE(scroll_canvas(app, {4, -8}, {.alt = true}, kCentre, kCanvas));
    EXPECT_TRUE(app.alt_pan_latched);
    EXPECT_EQ(app.doc.pan, (Vec2f{5, -10}));
    EXPECT_EQ(app.status, "Hand Pan active (move mouse while holding Alt, or middle-drag to pan)");

    // A tiny delta does nothing.
    app = app_with_page(100, 100);
    app.status = "before";
    // A plain scroll on a fitting page normally writes the "Canvas fits in window" status, so an
    // untouched status shows that the call returned early.
    scroll_canvas(app, {0.1f, 0.1f}, {}, kCentre, kCanvas);
    EXPECT_EQ(app.status, "before");
}

TEST(CanvasViewMath, ShiftScrollsHorizontallyOnlyWhereThePageDoesNotFit) {
    EditorApp app = app_with_page(200, 100);
    app.doc.pan = {0.5f, 0};
    scroll_canvas(app, {0, 50}, {.shift = true}, kCentre, kCanvas);
    EXPECT_FLOAT_EQ(app.doc.pan.x, 0.0f);
    EXPECT_EQ(app.status, "Canvas fits horizontally — Ctrl+Scroll to zoom in before horizontal scrolling");

    // After a hand pan moved the page, Shift+Scroll scrolls again, within the limit.
    app.doc.pan = {20, 0};
    scroll_canvas(app, {0, -50}, {.shift = true}, kCentre, kCanvas);
    // A scroll moves 1.4 px per unit: 20 − 50 × 1.4 = −50. The status shows the pan negated, so it
    // reads +50. The next call asks for 700 px more and stops at the limit of −60.
    EXPECT_FLOAT_EQ(app.doc.pan.x, -50.0f);
    EXPECT_EQ(app.status, "Horizontal scroll: X +50 px (Shift+Scroll)");
    scroll_canvas(app, {0, -500}, {.shift = true}, kCentre, kCanvas);
    EXPECT_FLOAT_EQ(app.doc.pan.x, -60.0f);

    app = app_with_page(1920, 1080);
    scroll_canvas(app, {0, 50}, {.shift = true}, kCentre, kCanvas);
    EXPECT_FLOAT_EQ(app.doc.pan.x, 70.0f);
    EXPECT_EQ(app.status, "Horizontal scroll: X -70 px (Shift+Scroll)");
}

TEST(CanvasViewMath, PlainScrollMovesTheAxesThatDoNotFit) {
    EditorApp app = app_with_page(100, 100);
    app.doc.pan = {0, 0.5f};
    scroll_canvas(app, {30, 50}, {}, kCentre, kCanvas);
    EXPECT_EQ(app.doc.pan, (Vec2f{0, 0}));
    EXPECT_EQ(app.status, "Canvas fits in window — use Ctrl+Scroll to zoom in/out, or Alt+Scroll for Hand pan");

    app = app_with_page(100, 2000);  // tall: only the vertical axis scrolls
    app.status.clear();
    scroll_canvas(app, {30, -50}, {}, kCentre, kCanvas);
    // −50 × 1.4 = −70. The horizontal 30 is dropped because the width fits, and since one axis did
    // move, no "fits in window" hint is written.
    EXPECT_FLOAT_EQ(app.doc.pan.y, -70.0f);
    EXPECT_FLOAT_EQ(app.doc.pan.x, 0.0f);
    EXPECT_TRUE(app.status.empty());

    app = app_with_page(100, 100);
    app.infinite_canvas = true;
    scroll_canvas(app, {30, -50}, {}, kCentre, kCanvas);
    EXPECT_EQ(app.doc.pan, (Vec2f{42, -70}));
}

TEST(CanvasViewMath, ViewReadFromAFileIsMadeUsable) {
    struct Case {
        float zoom;
        Vec2f pan;
        float expected_zoom;
        Vec2f expected_pan;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // One component that is not finite resets the whole pan, so the 3 beside NaN is lost too. A
    // NaN zoom becomes 1, while 0 and 1e30 are clamped to 0.06 and 64. A huge but finite pan is
    // kept.
    const Case cases[] = {
        {nan, {nan, 3}, 1.0f, {0, 0}},
        {0.0f, {inf, 0}, 0.06f, {0, 0}},
        {1e30f, {1e38f, -1e38f}, 64.0f, {1e38f, -1e38f}},
        {2.0f, {5, 6}, 2.0f, {5, 6}},
    };
    for (const Case& c : cases) {
        Document doc;
        doc.zoom = c.zoom;
        doc.pan = c.pan;
        sanitize_view(doc);
        EXPECT_FLOAT_EQ(doc.zoom, c.expected_zoom);
        EXPECT_EQ(doc.pan, c.expected_pan);
    }
}

TEST(CanvasViewMath, PageSidesFromAFileAreShownWithinReach) {
    EditorApp app = app_with_page(1e38f, std::numeric_limits<float>::quiet_NaN());
    Vec2f size = view_page_size(app.doc);
    EXPECT_FLOAT_EQ(size.x, 1e7f);
    EXPECT_FLOAT_EQ(size.y, 0.0f);
    current_page_mut(app.doc).width = -5;
    EXPECT_FLOAT_EQ(view_page_size(app.doc).x, 0.0f);
}

TEST(CanvasViewMath, InputGate) {
    EditorApp app = test_app_state();
    app.panel_groups.clear();
    Vec2f p{300, 300};
    EXPECT_TRUE(canvas_takes_input(app, p, true));
    EXPECT_FALSE(canvas_takes_input(app, p, false));
    // Index 0 is a set value, so a drag is running. The canvas then takes the input even with the
    // last argument false, which was refused just above.
    app.pen_handle_drag = 0;  // a pen handle drag keeps input off the canvas
    EXPECT_TRUE(canvas_takes_input(app, p, false));
    app.pen_handle_drag.reset();

    app.floating_panel_rects.push_back(Bounds{{250, 250}, {350, 350}});
    EXPECT_FALSE(canvas_takes_input(app, p, true));
    app.floating_panel_rects.clear();

    PanelGroup group;
    group.zone = DockZone::Floating;
    group.tabs = {PanelKind::Layers};
    group.floating_pos = {200, 200};
    group.floating_width = 50;  // counts as 160 wide
    group.body_height = 10;     // and 60 high
    app.panel_groups.push_back(group);
    // With those minimum sizes the group ends at x = 200 + 160 = 360 and y = 200 + 60 = 260, so
    // the probes lie one pixel to either side of its edges.
    EXPECT_FALSE(canvas_takes_input(app, {359, 259}, true));
    EXPECT_TRUE(canvas_takes_input(app, {361, 259}, true));
    EXPECT_TRUE(canvas_takes_input(app, {300, 261}, true));
    app.panel_groups.back().tabs.clear();  // an empty group covers nothing
    EXPECT_TRUE(canvas_takes_input(app, {300, 230}, true));

    // Each state is set on a fresh app without panels, so a refusal can come from that state
    // alone. The result is inverted: true means the canvas refuses the input.
    auto closed = [&](auto change) {
        EditorApp other = test_app_state();
        other.panel_groups.clear();
        change(other);
        return !canvas_takes_input(other, p, true);
    };
    EXPECT_TRUE(closed([](EditorApp& a) { a.welcome_visible = true; }));
    EXPECT_TRUE(closed([](EditorApp& a) { a.dragging_tab = PanelKind::Info; }));
    EXPECT_TRUE(closed([](EditorApp& a) { a.dragging_group = 3; }));
    EXPECT_TRUE(closed([](EditorApp& a) { a.open_top_menu = 0; }));
}

TEST(CanvasViewMath, PanModes) {
    EditorApp app = test_app_state();
    EXPECT_FALSE(pointer_pans(app, true, false, false));
    EXPECT_TRUE(pointer_pans(app, true, false, true));   // primary with Space
    EXPECT_FALSE(pointer_pans(app, false, false, true)); // Space alone shows the hand but does not pan
    EXPECT_TRUE(pan_mode_active(app, false, true));
    EXPECT_TRUE(pointer_pans(app, false, true, false));  // middle
    app.tool = Tool::Hand;
    EXPECT_TRUE(pointer_pans(app, true, false, false));
    EXPECT_FALSE(pointer_pans(app, false, false, false));
    EXPECT_TRUE(pan_mode_active(app, false, false));
    app.tool = Tool::Pointer;
    app.alt_pan_latched = true;
    // The latch pans with no button held, whereas the Hand tool above still needs the primary
    // button.
    EXPECT_TRUE(pointer_pans(app, false, false, false));
}
