/*
 * Runs whole editor frames through the UI harness and checks how the canvas paints a page and
 * answers pointer, wheel and key input. A test changes the document or view state in the shared
 * app, feeds input to the harness, runs frames, then reads back either the app's fields or the
 * triangles left in the canvas window's draw list. Input and state changes show up in the next
 * frame run, so presses, moves and releases each get a frame of their own. The helpers that look
 * up the canvas depend on a frame having been laid out first, since before that there is no canvas
 * window to find.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <vector>

#include "app/canvas/paint_rules.h"
#include "app/canvas/view_math.h"
#include "app/edit/selection.h"
#include "canvas/painter_primitives.h"
#include "doc/document.h"
#include "platform/theme_probe.h"
#include "ui/fonts.h"
#include "ui/painter_colors.h"
#include "ui/frame_pacing.h"
#include "ui_harness.h"
#include "../support/states.h"

using namespace tavorline;

namespace {

// A 400 × 300 grey page at zoom 1, centred, with nothing fitted on start.
class CanvasView : public ::testing::Test {
protected:
    // The pointer is parked outside the window so that nothing is hovered until a test moves it.
    void SetUp() override {
        app = ui_test::grey_page_state();
        ui.move_mouse(ImVec2(-100, -100));
    }
    void TearDown() override { set_theme_probe_answer_for_testing(std::nullopt); }

    ObjectList& objects(std::size_t layer = 0) { return current_page_mut(app.doc).layers[layer].objects; }

    // The toolkit keeps windows from earlier frames in its list, so the Active check leaves out
    // one that was not laid out in the latest frame. The match is on part of the name because a
    // child window's full name also carries its parent's name and an ID. Null means no frame has
    // shown the canvas yet.
    ImGuiWindow* canvas_window() {
        for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
            if (window->Active && std::strstr(window->Name, "/canvas_view_")) return window;
        }
        return nullptr;
    }
    ImRect canvas_rect() {
        ImGuiWindow* window = canvas_window();
        return window ? window->Rect() : ImRect();
    }
    // Where a document point is on screen this frame.
    ImVec2 screen_of(Vec2f d) {
        // Goes through page_origin with the current pan and zoom. The canvas rectangle comes from
        // the last frame, so a frame must have run, or the rectangle is empty and the result means
        // nothing.
        ImRect r = canvas_rect();
        Vec2f o = page_origin(Bounds{{r.Min.x, r.Min.y}, {r.Max.x, r.Max.y}}, app.doc.pan,
                              Vec2f{current_page_ref(app.doc).width, current_page_ref(app.doc).height}, app.doc.zoom);
        return ImVec2(o.x + d.x * app.doc.zoom, o.y + d.y * app.doc.zoom);
    }
    // Needs a canvas window, so run a frame first. The reference points into the live draw list,
    // whose contents the next frame replaces.
    const ImVector<ImDrawVert>& canvas_vertices() { return canvas_window()->DrawList->VtxBuffer; }
    // Compares the packed colour exactly, alpha included, so a faded anti-aliasing vertex of the
    // same hue is not counted.
    std::size_t count_color(ImU32 color) {
        std::size_t n = 0;
        for (const ImDrawVert& v : canvas_vertices()) n += v.col == color;
        return n;
    }
    void frames(int n = 1) { ui.run_layout(app, n); }

    // The colour the canvas's triangles leave at screen point p where the
    // topmost one over it is opaque and of one colour (the inside of a
    // fill, not an anti-aliased edge); nothing elsewhere.
    std::optional<ImU32> painted_colour(ImVec2 p) {
        const ImDrawList* list = canvas_window()->DrawList;
        std::optional<ImU32> colour;
        // Twice the signed area of triangle a, b, c: its sign tells on which side of the line from
        // a to b the point c lies.
        auto side = [](ImVec2 a, ImVec2 b, ImVec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            // Callback commands hold no triangles, and a command whose clip rectangle misses p
            // cannot colour it. The right and bottom clip edges are exclusive, as in scissoring.
            if (cmd.UserCallback || p.x < cmd.ClipRect.x || p.y < cmd.ClipRect.y || p.x >= cmd.ClipRect.z ||
                p.y >= cmd.ClipRect.w) {
                continue;
            }
            // Walks the triangles in drawing order without stopping at the first hit, so the last
            // one containing p decides the answer, as it would on screen.
            for (unsigned int i = cmd.IdxOffset; i + 2 < cmd.IdxOffset + cmd.ElemCount; i += 3) {
                const ImDrawVert& a = list->VtxBuffer[list->IdxBuffer[i] + cmd.VtxOffset];
                const ImDrawVert& b = list->VtxBuffer[list->IdxBuffer[i + 1] + cmd.VtxOffset];
                const ImDrawVert& c = list->VtxBuffer[list->IdxBuffer[i + 2] + cmd.VtxOffset];
                float s1 = side(a.pos, b.pos, p), s2 = side(b.pos, c.pos, p), s3 = side(c.pos, a.pos, p);
                // Both windings are accepted, and a zero counts as inside, so a point on the edge
                // shared by two triangles is not lost between them.
                bool inside = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
                if (!inside) continue;
                // The top byte of a packed colour is its alpha. A later triangle that is
                // translucent or blends several colours clears the result, because the colour
                // beneath it is then no longer what shows.
                if (a.col == b.col && b.col == c.col && (a.col >> 24) == 255) colour = a.col;
                else colour.reset();
            }
        }
        return colour;
    }

    EditorApp app;
    ui_test::UiHarness ui;
};

}  // namespace

TEST_F(CanvasView, OpacityScalesAllFourChannelsOfTheFill) {
    // (200, 100, 50, 200) at layer opacity 0.5 is (100, 50, 25, 100) premultiplied,
    // handed to the straight-alpha backend as (255, 128, 64, 100).
    current_page_mut(app.doc).layers[0].opacity = 0.5f;
    objects().push_back(new_object(Rect{{10, 10}, {110, 60}, 0, true}, Rgba{200, 100, 50, 200}, std::nullopt));
    frames(2);
    // Dividing the premultiplied channels by the alpha gives 100 × 255 / 100 = 255, 50 × 255 / 100
    // = 127.5, rounded to 128, and 25 × 255 / 100 = 63.75, rounded to 64. The plain fill accounts
    // for four vertices, one per corner.
    EXPECT_EQ(count_color(IM_COL32(255, 128, 64, 100)), 4u);
    EXPECT_EQ(count_color(to_im_color(Rgba{200, 100, 50, 200})), 0u);
}

TEST_F(CanvasView, LinearGradientBandsFollowTheScreenHeight) {
    // Counts the different opaque colours without red or green, which are the steps of the black
    // to blue gradient below; pure black counts as one of them.
    auto distinct_blues = [&] {
        std::set<ImU32> colours;
        for (const ImDrawVert& v : canvas_vertices()) {
            if ((v.col & 0x00FFFF) == 0 && (v.col >> 24) == 255) colours.insert(v.col);
        }
        return colours.size();
    };
    objects().push_back(new_object(Gradient{{10, 10}, {200, 30}, opaque(0, 0, 0), opaque(0, 0, 255), false},
                                   std::nullopt, std::nullopt));
    frames(2);
    EXPECT_EQ(distinct_blues(), 48u);  // 20 px high
    app.doc.zoom = 50.0f;              // 1000 px high
    frames();
    // The height grew fiftyfold but the colours did not even triple, so the cost of a gradient
    // stays bounded when zoomed in.
    EXPECT_EQ(distinct_blues(), 128u);
}

// Each of the 24 discs keeps its colour wherever it shows: with the whole
// shape in view, zoomed into its centre, and zoomed onto its edge so that
// most discs lie off the canvas; for a gradient of clear steps and for one
// of a level per disc; and around an opaque rectangle over its middle.
TEST_F(CanvasView, RadialGradientDiscsKeepTheirColoursAtEveryZoom) {
    struct Case {
        Rgba from, to;
        float zoom;
        Vec2f look_at;  // the page point put in the canvas's centre
        bool covered = false;  // an opaque rectangle over (120, 60)..(300, 250)
    };
    // With 24 discs there are 23 steps from first to last. Blue from 0 to 230 moves ten levels a
    // step, so a disc drawn in its neighbour's colour is caught, while 10 to 12 leaves neighbours
    // alike and checks that such runs still paint the right colour.
    const Case cases[] = {
        {opaque(0, 0, 0), opaque(0, 0, 230), 1.0f, {200, 150}},
        {opaque(0, 0, 0), opaque(0, 0, 230), 12.0f, {200, 150}},
        {opaque(0, 0, 0), opaque(0, 0, 230), 12.0f, {200, 10}},
        {opaque(22, 24, 34), opaque(14, 15, 22), 1.0f, {200, 150}},
        {opaque(22, 24, 34), opaque(14, 15, 22), 6.0f, {120, 150}},
        {opaque(22, 24, 34), opaque(14, 15, 22), 12.0f, {200, 150}},
        {opaque(10, 10, 10), opaque(12, 12, 12), 12.0f, {200, 150}},
        {opaque(10, 10, 10), opaque(12, 12, 12), 12.0f, {230, 150}},
        {opaque(0, 0, 0), opaque(0, 0, 230), 1.0f, {200, 150}, true},
        {opaque(22, 24, 34), opaque(14, 15, 22), 2.0f, {120, 150}, true},
    };
    const Bounds cover{{120, 60}, {300, 250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " at " << c.look_at.x << ", " << c.look_at.y);
        objects().clear();
        objects().push_back(new_object(Gradient{{0, 0}, {400, 300}, c.from, c.to, true}, std::nullopt, std::nullopt));
        if (c.covered) objects().push_back(new_object(Rect{cover.min, cover.max, 0, true}, opaque(250, 0, 0), std::nullopt));
        app.doc.zoom = c.zoom;
        // With no pan the page's centre, (200, 150), lies in the canvas's centre, so the pan is
        // the distance from look_at to it in screen pixels. Looking at (200, 10) at zoom 12 gives
        // (0, 1680).
        app.doc.pan = {(200 - c.look_at.x) * c.zoom, (150 - c.look_at.y) * c.zoom};
        frames(2);
        const ImRect canvas = canvas_rect();
        const float radius = 150.0f;  // half the shorter side
        int seen = 0;
        for (int k = 1; k <= kRadialGradientDiscs; ++k) {
            for (float angle : {-1.5f, 0.3f, 2.0f, 3.9f}) {
                // Halfway across the disc's ring, and the corner outside the last disc.
                const float d = radius * (static_cast<float>(k) - 0.5f) / kRadialGradientDiscs;
                // The rings are 150 / 24 = 6.25 wide, so disc 1 is sampled 3.125 from the centre
                // and disc 24 at 146.875, away from the blended edges between discs.
                const Vec2f point{200 + d * std::cos(angle), 150 + d * std::sin(angle)};
                // Points under the cover show the rectangle's red instead, and the margin of 2
                // keeps samples off its edge.
                if (c.covered && point.x > cover.min.x - 2 && point.x < cover.max.x + 2 && point.y > cover.min.y - 2 &&
                    point.y < cover.max.y + 2) {
                    continue;
                }
                ImVec2 at = screen_of(point);
                // Skips samples off the canvas or within two pixels of its border, which is
                // expected when zoomed in.
                if (!canvas.Contains(ImRect(at.x - 2, at.y - 2, at.x + 2, at.y + 2))) continue;
                // Runs from 0 for the first disc to exactly 1 for the last, so the innermost has
                // the from colour and the outermost the to colour.
                const float t = static_cast<float>(k - 1) / static_cast<float>(kRadialGradientDiscs - 1);
                EXPECT_EQ(painted_colour(at), to_im_color(gradient_shape_color(c.from, c.to, t, 1.0f)))
                    << "disc " << k << " at angle " << angle;
                ++seen;
            }
        }
        // (3, 3) is about 246 from the centre, well beyond the radius of 150, so the area outside
        // the discs must carry the end colour.
        ImVec2 corner = screen_of({3, 3});
        if (canvas.Contains(corner)) {
            EXPECT_EQ(painted_colour(corner), to_im_color(c.to));
        }
        // Without this a view in which each sample was skipped would pass having checked nothing.
        EXPECT_GT(seen, 0);
        // Only what shows is painted: the shape's triangles stay few at any zoom.
        EXPECT_LT(canvas_vertices().Size, 8000);
    }
}

// Objects wholly under an opaque rectangle over all the page are not
// painted; anything that lets them show through paints them.
TEST_F(CanvasView, ObjectsUnderAnOpaqueCoverOfThePageAreLeftOut) {
    struct Case {
        const char* name;
        // Edits the cover or its layer before the cover is added, so each case differs from the
        // plain opaque rectangle in one respect.
        std::function<void(Obj&, Layer&)> change;
        bool hidden;
    };
    const Case cases[] = {
        {"an opaque rectangle over the page", [](Obj&, Layer&) {}, true},
        {"a radial gradient shape over the page",
         [](Obj& cover, Layer&) { cover.kind = Gradient{{-5, -5}, {405, 305}, opaque(1, 2, 3), opaque(4, 5, 6), true}; }, true},
        {"a radial gradient shape with a translucent centre",
         [](Obj& cover, Layer&) { cover.kind = Gradient{{-5, -5}, {405, 305}, Rgba{1, 2, 3, 128}, opaque(4, 5, 6), true}; }, false},
        {"a fill with alpha", [](Obj& cover, Layer&) { cover.fill = Rgba{100, 100, 100, 200}; }, false},
        {"at half opacity", [](Obj& cover, Layer&) { cover.opacity = 0.5f; }, false},
        {"in a layer at half opacity", [](Obj&, Layer& layer) { layer.opacity = 0.5f; }, false},
        {"hidden", [](Obj& cover, Layer&) { cover.visible = false; }, false},
        {"one pixel short of the page", [](Obj& cover, Layer&) { std::get<Rect>(cover.kind).max.x = 399.0f; }, false},
        {"with round corners", [](Obj& cover, Layer&) { std::get<Rect>(cover.kind).corner_radius = 8.0f; }, false},
        {"a gradient fill with alpha",
         [](Obj& cover, Layer&) { cover.gradient = GradientFill{opaque(1, 1, 1), Rgba{0, 0, 0, 0}, {0, 0}, {1, 0}}; }, false},
        {"with a live effect",
         [](Obj& cover, Layer&) { cover.effects.push_back(DropShadow{4, 90, 2, Rgba{0, 0, 0, 150}, true}); }, false},
    };
    // Looks for pure red at any alpha above zero. The layer at half opacity fades the ellipse too,
    // and its vertices must still count as painted.
    auto red_vertices = [&] {
        std::size_t n = 0;
        for (const ImDrawVert& v : canvas_vertices()) n += (v.col & 0x00FFFFFF) == 0x0000FF && (v.col >> 24) > 0;
        return n;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Some cases change the layer itself, so each starts from a fresh state instead of
        // inheriting the last one's opacity or objects.
        app = ui_test::grey_page_state();
        objects().push_back(new_object(Ellipse{{100, 100}, {30, 20}, true}, opaque(255, 0, 0), std::nullopt));
        Obj cover = new_object(Rect{{0, 0}, {400, 300}, 0, true}, opaque(10, 200, 10), std::nullopt);
        Layer& layer = current_page_mut(app.doc).layers[0];
        c.change(cover, layer);
        // Added after the ellipse and so painted over it; under the ellipse it could hide nothing.
        objects().push_back(std::move(cover));
        frames(2);
        EXPECT_EQ(red_vertices() == 0, c.hidden);
    }
}

// Guides are drawn one per pixel row or column that holds any, and those in
// neighbouring pixels as one band: a crowd of guides in a few pixels costs
// one rectangle, and one off the canvas nothing.
TEST_F(CanvasView, GuidesAreDrawnAtMostOncePerPixelRowAndColumn) {
    app.show_guides = true;
    auto guide_vertices = [&] { return count_color(to_im_color(app.palette.guide)); };
    frames(2);
    // No other part of the canvas may use the guide colour, or the counts below would be off.
    ASSERT_EQ(guide_vertices(), 0u);
    Page& page = current_page_mut(app.doc);
    page.guides_h = {100.25f};
    frames();
    // Measures what a single line costs in vertices instead of assuming it, so the expectations
    // hold whatever way the toolkit builds a line.
    const std::size_t per_line = guide_vertices();
    ASSERT_GT(per_line, 0u);

    struct Case {
        std::vector<float> across, down;
        // The expected drawing: lines cost per_line vertices each, and bands, which are filled
        // rectangles, cost four.
        std::size_t lines, bands;
    };
    std::vector<float> crowd;  // 10,000 guides within 4 px at zoom 1
    for (int i = 0; i < 10000; ++i) crowd.push_back(50.0f + static_cast<float>(i) * 4.0f / 10000.0f);
    // In the last case 10, 10 and 10.01 share a pixel row and make one line, while 40 and 41 are
    // neighbours and make one band. The guides a million pixels away and the NaN one add nothing.
    const Case cases[] = {
        {{10, 20, 30}, {15, 25}, 5, 0},
        {crowd, {}, 0, 1},
        {crowd, crowd, 0, 2},
        {{10, 10, 10.01f, 40, 41}, {-1e6f, 1e6f, std::numeric_limits<float>::quiet_NaN()}, 1, 1},
    };
    for (const Case& c : cases) {
        page.guides_h = c.across;
        page.guides_v = c.down;
        frames();
        EXPECT_EQ(guide_vertices(), c.lines * per_line + c.bands * 4) << c.across.size() << " across, " << c.down.size() << " down";
    }
}

TEST_F(CanvasView, LongSliceUrlIsCutToTheSliceWidthWithAnEllipsis) {
    std::string url = "https://example.com/" + std::string(100000, 'x');
    Obj slice = new_object(Slice{{20, 20}, {120, 80}, url, "", "", "", false}, std::nullopt, std::nullopt);
    current_page_mut(app.doc).layers[1].objects.push_back(slice);
    frames(2);
    // The label tab, filled with the slice's outline colour, under the slice.
    ImVec2 bottom = screen_of({0, 80});
    // Finds the label's horizontal extent. Vertices less than 2 px below the slice's bottom edge
    // are left out because they belong to the outline, which has the same colour.
    float left = INFINITY, right = -INFINITY;
    for (const ImDrawVert& v : canvas_vertices()) {
        if (v.col != IM_COL32(0, 225, 110, 255) || v.pos.y < bottom.y + 2.0f) continue;
        left = std::min(left, v.pos.x);
        right = std::max(right, v.pos.x);
    }
    // Fails when no label vertex was found, as left and right then keep their infinite starting
    // values.
    ASSERT_LT(left, right);
    EXPECT_LE(right - left, 100.0f + 0.5f);  // max(100 − 8, 48) + 8
    EXPECT_GT(right - left, 60.0f);

    ImFont* font = ui.window.fonts.small;
    // 92 is the slice's width of 100 less the 8 px the tab adds around its text.
    std::string label = elide_text_to_width(font, 10.0f, url, 92.0f);
    // The ellipsis character takes three bytes in UTF-8, hence the last three bytes of the string.
    EXPECT_EQ(label.substr(label.size() - 3), "…");
    EXPECT_EQ(label.rfind("https://", 0), 0u);
    EXPECT_LE(font->CalcTextSizeA(10.0f, FLT_MAX, 0.0f, label.c_str()).x, 92.0f);
}

TEST_F(CanvasView, GroupChildrenNeverGetTheSelectionBox) {
    // The group's child would be object 0 × 1000 + 1 + 0 = 1: the index of
    // the selected rectangle beside it.
    Obj child = new_object(Rect{{10, 10}, {60, 60}, 0, true}, opaque(200, 0, 0), std::nullopt);
    objects().push_back(new_object(Group{{child}}, std::nullopt, std::nullopt));
    objects().push_back(new_object(Rect{{100, 100}, {150, 150}, 0, true}, opaque(0, 200, 0), std::nullopt));
    // Index 1 is the second rectangle, a top-level object; the group before it is index 0.
    select_only(app, 1);
    frames(2);
    EXPECT_EQ(count_color(IM_COL32_WHITE), 8u * 4u);  // one box: eight white handle squares
    select_only(app, 0);
    frames();
    EXPECT_EQ(count_color(IM_COL32_WHITE), 8u * 4u);  // the group's own box
}

TEST_F(CanvasView, TheGateKeepsPointerInputFromWindowsAndStatesAboveTheCanvas) {
    frames();
    ImVec2 inside = screen_of({200, 150});
    ui.move_mouse(inside);
    frames(2);
    ASSERT_TRUE(app.pointer_doc_pos);
    EXPECT_NEAR(app.pointer_doc_pos->x, 200.0f, 0.01f);
    EXPECT_NEAR(app.pointer_doc_pos->y, 150.0f, 0.01f);

    // A floating panel whose corner lies 10 px up and left of the pointer, so it covers the
    // pointer and must take the hover away from the canvas.
    PanelGroup group;
    group.zone = DockZone::Floating;
    group.tabs = {PanelKind::Layers};
    group.floating_pos = {inside.x - 10, inside.y - 10};
    app.panel_groups.push_back(group);
    frames();
    EXPECT_FALSE(app.pointer_doc_pos);
    app.panel_groups.pop_back();

    // The welcome state blocks the canvas even though the pointer has not moved and the panel is
    // gone.
    app.welcome_visible = true;
    frames();
    EXPECT_FALSE(app.pointer_doc_pos);
    app.welcome_visible = false;
    frames(2);  // the toolkit finds the window under the pointer from the frame before
    EXPECT_TRUE(app.pointer_doc_pos);
}

TEST_F(CanvasView, MiddleDragAndSpaceDragPan) {
    frames();
    ImVec2 at = screen_of({200, 150});
    ui.move_mouse(at);
    frames();
    ui.set_mouse_button(ImGuiMouseButton_Middle, true);
    frames();
    ui.move_mouse(ImVec2(at.x + 30, at.y + 10));
    frames();
    // Pan is kept in screen pixels, so it equals the pointer's movement; at another zoom the same
    // drag would give the same pan.
    EXPECT_EQ(app.doc.pan, (Vec2f{30, 10}));
    ui.set_mouse_button(ImGuiMouseButton_Middle, false);
    frames();
    ui.move_mouse(at);
    frames();
    EXPECT_EQ(app.doc.pan, (Vec2f{30, 10}));  // no button: no pan

    // Primary with Space held pans, and the tool sees no drag meanwhile.
    int space = glfw_key_code(Key::Space);
    // Space is set directly in the toolkit's key state and stays down across frames until cleared
    // below.
    ui.io().KeysDown[space] = true;
    ui.set_mouse_button(ImGuiMouseButton_Left, true);
    frames();
    ui.move_mouse(ImVec2(at.x - 20, at.y));
    frames();
    // Adds to the earlier pan: 30 − 20 = 10 across, with the vertical 10 unchanged.
    EXPECT_EQ(app.doc.pan, (Vec2f{10, 10}));
    ui.set_mouse_button(ImGuiMouseButton_Left, false);
    ui.io().KeysDown[space] = false;
    frames();
}

TEST_F(CanvasView, WheelWithCtrlZoomsWithAltPansByHandWithShiftScrollsSideways) {
    frames();
    ui.move_mouse(screen_of({200, 150}));
    frames();

    ui.io().KeyCtrl = true;
    // The toolkit clears the wheel at the end of a frame, so one value is one notch and has to be
    // set again for the next.
    ui.io().MouseWheel = 1.0f;
    frames();
    EXPECT_FLOAT_EQ(app.doc.zoom, 1.12f);
    EXPECT_EQ(app.status, "Zoom: 112% (Ctrl+Scroll)");
    ui.io().KeyCtrl = false;

    ui.io().KeyAlt = true;
    ui.io().MouseWheel = -1.0f;
    // The zoom step may have moved the pan, so the check below uses the difference and not a fixed
    // value.
    Vec2f before = app.doc.pan;
    frames();
    EXPECT_TRUE(app.alt_pan_latched);
    EXPECT_FLOAT_EQ(app.doc.pan.y, before.y - 62.5f);  // one notch is 50 points, × 1.25
    EXPECT_EQ(ui.window.cursor, PointerCursor::PointingHand);
    ui.io().KeyAlt = false;
    frames();
    // The latch must end with the key, or panning by hand would go on after Alt is let go.
    EXPECT_FALSE(app.alt_pan_latched);

    // Starts the sideways scroll from a known pan, so that the 70 px of one notch can be checked
    // directly.
    app.doc.pan = {0, 0};
    app.doc.zoom = 4.0f;  // 1600 px wide: wider than the canvas
    ui.io().KeyShift = true;
    ui.io().MouseWheel = 1.0f;
    frames();
    EXPECT_FLOAT_EQ(app.doc.pan.x, 70.0f);
    EXPECT_EQ(app.status, "Horizontal scroll: X -70 px (Shift+Scroll)");
    ui.io().KeyShift = false;
}

TEST_F(CanvasView, TwoUpMapsThePointerThroughTheSameOrigin) {
    frames();
    ImVec2 at = screen_of({300, 100});  // in the right (preview) pane
    ui.move_mouse(at);
    frames();
    ASSERT_TRUE(app.pointer_doc_pos);
    Vec2f original = *app.pointer_doc_pos;
    app.view_mode = ViewMode::TwoUp;
    frames();
    ASSERT_TRUE(app.pointer_doc_pos);
    // Exact equality is intended: switching the view must not shift or rescale the mapping, even
    // by rounding.
    EXPECT_EQ(*app.pointer_doc_pos, original);
    app.view_mode = ViewMode::FourUp;
    frames();
    EXPECT_EQ(*app.pointer_doc_pos, original);
}

TEST_F(CanvasView, AReleaseOffTheCanvasStillEndsTheGesture) {
    frames();
    // Plants a gesture already under way instead of drawing one, so the release is the part under
    // test.
    CanvasDrag drag;
    drag.start = {10, 10};
    drag.current = {50, 40};
    app.drag = drag;
    ui.move_mouse(ImVec2(5, 5));  // over the menu bar
    ui.set_mouse_button(ImGuiMouseButton_Left, true);
    frames();
    ui.set_mouse_button(ImGuiMouseButton_Left, false);
    frames();
    EXPECT_FALSE(app.drag);
    EXPECT_FALSE(app.pointer_doc_pos);
}

TEST_F(CanvasView, RightClickSelectsTheObjectUnderThePointerAndOpensTheMenuThere) {
    objects().push_back(new_object(Rect{{10, 10}, {100, 100}, 0, true}, opaque(200, 0, 0), std::nullopt));
    objects().push_back(new_object(Rect{{200, 10}, {300, 100}, 0, true}, opaque(0, 200, 0), std::nullopt));
    select_only(app, 0);
    frames();
    ImVec2 at = screen_of({250, 50});
    ui.move_mouse(at);
    frames();
    ui.set_mouse_button(ImGuiMouseButton_Right, true);
    frames();
    ui.set_mouse_button(ImGuiMouseButton_Right, false);
    frames();
    // Object 0 was selected before, so the change to 1 shows that the right click picks the object
    // under the pointer first.
    EXPECT_EQ(app.primary_selection, 1u);
    ASSERT_TRUE(app.context_menu_at);
    // The menu's position is in screen pixels, unlike the page coordinates used for picking the
    // object.
    EXPECT_EQ(*app.context_menu_at, (Vec2f{at.x, at.y}));

    // A primary press on the canvas, away from the menu that now hangs at the
    // pointer, closes it.
    ui.move_mouse(screen_of({50, 250}));
    frames();
    ui.set_mouse_button(ImGuiMouseButton_Left, true);
    frames();
    ui.set_mouse_button(ImGuiMouseButton_Left, false);
    frames();
    EXPECT_FALSE(app.context_menu_at);
}

TEST_F(CanvasView, AFileZoomIsReplacedByTheFitOnTheFirstFrame) {
    app.fit_view_requested = true;
    app.doc.zoom = 7.0f;
    // Values the fit must throw away: a zoom of 7 and a pan far from the centre.
    app.doc.pan = {300, 300};
    app.status = "Opened picture.lx.png";
    frames();
    EXPECT_FALSE(app.fit_view_requested);
    // The fit on opening must not replace the message about the file with one about the zoom.
    EXPECT_EQ(app.status, "Opened picture.lx.png");
    EXPECT_EQ(app.doc.pan, (Vec2f{0, 0}));
    ImRect r = canvas_rect();
    EXPECT_EQ(app.canvas_viewport_size, (Vec2f{r.GetWidth(), r.GetHeight()}));
    // The tighter side decides, leaving a tenth of it free. A canvas of 1000 × 600 would give 2.25
    // across and 1.8 down, so the zoom would be 1.8.
    EXPECT_FLOAT_EQ(app.doc.zoom, std::min(0.9f * r.GetWidth() / 400.0f, 0.9f * r.GetHeight() / 300.0f));
}

TEST_F(CanvasView, BrokenViewValuesFromAFileStillDrawAFrame) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Page& page = current_page_mut(app.doc);
    page.width = 1e38f;
    page.height = nan;
    page.guides_h = {nan, 1e38f, 10.0f};
    page.guides_v = {-1e38f};
    app.doc.zoom = nan;
    app.doc.pan = {1e38f, nan};
    app.show_rulers = app.show_grid = app.show_guides = true;
    app.grid_size = nan;
    frames(2);
    // A NaN zoom falls back to 1, and a pan with one NaN component is reset as a whole, including
    // the finite 1e38 beside it.
    EXPECT_FLOAT_EQ(app.doc.zoom, 1.0f);
    EXPECT_EQ(app.doc.pan, (Vec2f{0, 0}));
    // These values are finite, so they test the drawing's own limits and not the reset checked
    // above.
    app.doc.pan = {1e38f, -1e38f};
    app.infinite_canvas = true;
    frames(2);  // dashes, ticks and lines are counted inside the canvas only
    // 1e38 × 64 is beyond the largest float, so the page's size on screen overflows to infinity
    // unless it is bounded before it reaches the vertices.
    app.doc.zoom = 64.0f;
    page.width = 1e38f;
    page.height = 1e38f;
    page.transparent_bg = true;
    frames(2);
    for (const ImDrawVert& v : canvas_vertices()) {
        ASSERT_TRUE(std::isfinite(v.pos.x) && std::isfinite(v.pos.y)) << v.pos.x << ", " << v.pos.y;
    }
    // Ticks, grid lines and dashes are bounded whatever the view says.
    EXPECT_LT(canvas_vertices().Size, 200000);
}

// The first shape drawn since the start: the frames that follow its release,
// as the window paces them without further input, end with the inspector
// showing its W/X/H/Y fields fitted, not as the first frame's slivers.
TEST_F(CanvasView, TheFirstShapeDrawnShowsItsGeometryFieldsWithoutFurtherInput) {
    app.tool = Tool::Rectangle;
    frames(2);
    FramePacer pacer;
    // Tells the pacer that the frame had input, so it can work out how many more frames it owes
    // afterwards.
    auto input_frame = [&] {
        frames();
        note_frame(pacer, true, summarize_toolkit_frame());
    };
    ui.move_mouse(screen_of({50, 50}));
    input_frame();
    ui.set_mouse_button(ImGuiMouseButton_Left, true);
    input_frame();
    // Moves in three steps, ending at (170, 125), so that the press grows into a drag over several
    // frames as it would by hand.
    for (int step = 1; step <= 3; ++step) {
        ui.move_mouse(screen_of({50.0f + 40.0f * step, 50.0f + 25.0f * step}));
        input_frame();
    }
    ui.set_mouse_button(ImGuiMouseButton_Left, false);
    input_frame();
    ASSERT_TRUE(app.primary_selection) << "the drawn rectangle is selected";
    // Runs just the frames the window would draw by itself: those the pacer owes, or those asked
    // for at once by a repaint delay of zero. The limit of 20 ends the loop if the interface never
    // settles. Running extra frames here would hide the fault this test looks for.
    for (int frame = 0; frame < 20 && (pacer.frames_owed > 0 || ui.window.repaint_after == 0.0); ++frame) {
        frames();
        note_frame(pacer, false, summarize_toolkit_frame());
    }
    ImGuiWindow* row = nullptr;
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
        if (window->Active && std::strstr(window->Name, "/properties_row")) row = window;
    }
    ASSERT_NE(row, nullptr);
    // Rebuilds the table's ID as the toolkit does, by hashing its name with the window's ID as
    // seed, because the table was made inside that window.
    ImGuiTable* table = ImGui::TableFindByID(ImHashStr("prop_geometry", 0, row->ID));
    ASSERT_NE(table, nullptr);
    // Fixes the layout the next checks rely on: fields in columns 1 and 3, counted from zero.
    ASSERT_EQ(table->ColumnsCount, 4);
    EXPECT_GE(table->Columns[1].WidthGiven, 50.0f) << "the W field";
    EXPECT_GE(table->Columns[3].WidthGiven, 50.0f) << "the X field";
}
