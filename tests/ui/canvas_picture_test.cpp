#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "app/canvas/view_math.h"
#include "app/edit/history.h"
#include "app/edit/selection.h"
#include "app/object/pages.h"
#include "doc/document.h"
#include "geometry/geometry.h"
#include "ui/fonts.h"
#include "ui/painter_colors.h"
#include "ui_harness.h"
#include "../support/states.h"

using namespace tavorline;

namespace {

constexpr Rgba kRed = opaque(220, 30, 30);
constexpr Rgba kGreen = opaque(30, 200, 60);
constexpr Rgba kBlue = opaque(40, 80, 230);
constexpr Rgba kYellow = opaque(240, 220, 20);
constexpr Rgba kMagenta = opaque(200, 40, 200);

void no_blend(const ImDrawList*, const ImDrawCmd*) {}

// A 400 × 300 page at zoom 1 in a window with (pretend) offscreen pictures:
// each picture made is remembered with the colours its draw data paints.
// From the bottom: red and green under the blue rectangle, yellow over it
// where it overlaps, magenta on top far from it.
class CanvasPictureCache : public ::testing::Test {
protected:
    struct Painted {
        std::uint64_t handle = 0;
        std::set<ImU32> colours;
    };

    void SetUp() override {
        app = ui_test::grey_page_state();
        Page& page = current_page_mut(app.doc);
        ObjectList& objects = page.layers[0].objects;
        objects.push_back(new_object(Rect{{10, 10}, {120, 90}, 0, true}, kRed, std::nullopt));
        objects.push_back(new_object(Rect{{60, 60}, {180, 150}, 0, true}, kGreen, std::nullopt));
        objects.push_back(new_object(Rect{{100, 100}, {200, 200}, 0, true}, kBlue, std::nullopt));
        objects.push_back(new_object(Rect{{150, 150}, {260, 240}, 0, true}, kYellow, std::nullopt));
        objects.push_back(new_object(Rect{{330, 20}, {390, 60}, 0, true}, kMagenta, std::nullopt));
        sync_current_state(page);

        ui.window.render_picture = [this](std::uint64_t handle, ImDrawData& data) -> std::optional<RenderedPicture> {
            if (fail_pictures) return std::nullopt;
            if (handle == 0) handle = next_handle++;
            Painted entry{handle, {}};
            for (int i = 0; i < data.CmdListsCount; ++i) {
                for (const ImDrawVert& v : data.CmdLists[i]->VtxBuffer) entry.colours.insert(v.col);
            }
            painted.push_back(entry);
            return RenderedPicture{handle, texture_of(handle), ImVec2(0, 0), ImVec2(1, 1)};
        };
        ui.window.release_picture = [this](std::uint64_t handle) { released.push_back(handle); };
        ui.window.picture_blend = no_blend;
        ui.move_mouse(ImVec2(-100, -100));
    }

    static ImTextureID texture_of(std::uint64_t handle) { return texture_id(7000 + handle); }

    ImGuiWindow* canvas_window() {
        for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
            if (window->Active && std::strstr(window->Name, "/canvas_view_")) return window;
        }
        return nullptr;
    }
    ImVec2 screen_of(Vec2f d) {
        ImRect r = canvas_window()->Rect();
        Vec2f o = page_origin(Bounds{{r.Min.x, r.Min.y}, {r.Max.x, r.Max.y}}, app.doc.pan, view_page_size(app.doc), app.doc.zoom);
        return ImVec2(o.x + d.x * app.doc.zoom, o.y + d.y * app.doc.zoom);
    }
    // Vertices of this colour the canvas painted itself in the last frame.
    std::size_t live(Rgba colour) {
        std::size_t n = 0;
        for (const ImDrawVert& v : canvas_window()->DrawList->VtxBuffer) n += v.col == to_im_color(colour);
        return n;
    }
    // The picture's quads drawn on the canvas in the last frame.
    std::vector<ImRect> drawn(std::uint64_t handle) {
        std::vector<ImRect> quads;
        const ImDrawList* list = canvas_window()->DrawList;
        for (const ImDrawCmd& command : list->CmdBuffer) {
            if (command.TextureId != texture_of(handle)) continue;
            for (unsigned i = 0; i < command.ElemCount; i += 6) {
                ImRect quad(list->VtxBuffer[command.VtxOffset + list->IdxBuffer[command.IdxOffset + i]].pos,
                            list->VtxBuffer[command.VtxOffset + list->IdxBuffer[command.IdxOffset + i]].pos);
                for (unsigned k = 0; k < 6; ++k) {
                    quad.Add(list->VtxBuffer[command.VtxOffset + list->IdxBuffer[command.IdxOffset + i + k]].pos);
                }
                quads.push_back(quad);
            }
        }
        return quads;
    }
    bool shows(const Painted& picture, Rgba colour) const { return picture.colours.contains(to_im_color(colour)); }
    // Pictures made by the next n frames.
    std::size_t painted_by(int n = 1) {
        std::size_t before = painted.size();
        ui.run_layout(app, n);
        return painted.size() - before;
    }
    ObjectList& objects() { return current_page_mut(app.doc).layers[0].objects; }

    EditorApp app;
    ui_test::UiHarness ui;
    std::vector<Painted> painted;
    std::vector<std::uint64_t> released;
    std::uint64_t next_handle = 1;
    bool fail_pictures = false;
};

}  // namespace

TEST_F(CanvasPictureCache, PageAtRestIsPaintedOnceThenDrawnFromItsPicture) {
    ui.run_layout(app, 3);
    ASSERT_EQ(painted.size(), 1u);
    for (Rgba colour : {kRed, kGreen, kBlue, kYellow, kMagenta}) {
        EXPECT_TRUE(shows(painted[0], colour));
        EXPECT_EQ(live(colour), 0u);
    }
    ASSERT_EQ(drawn(painted[0].handle).size(), 1u);
    // The picture covers the canvas, one texel a pixel.
    EXPECT_TRUE(drawn(painted[0].handle)[0].Contains(ImRect(screen_of({0, 0}), screen_of({400, 300}))));
    EXPECT_TRUE(released.empty());
}

// A page of many objects goes into its picture in batches: no batch holds
// many more vertices than the bound, they come in painting order, and
// together they paint every object. When a batch cannot be added the
// canvas paints the page itself.
TEST_F(CanvasPictureCache, ABigPageIsPaintedIntoItsPictureInBoundedBatches) {
    std::vector<int> batches;  // vertices of each hand-off, the first one making the picture
    std::set<ImU32> colours;
    auto record = [&](ImDrawData& data) {
        int vertices = 0;
        for (int i = 0; i < data.CmdListsCount; ++i) {
            vertices += data.CmdLists[i]->VtxBuffer.Size;
            for (const ImDrawVert& v : data.CmdLists[i]->VtxBuffer) colours.insert(v.col);
        }
        batches.push_back(vertices);
    };
    auto render = ui.window.render_picture;
    ui.window.render_picture = [&](std::uint64_t handle, ImDrawData& data) {
        batches.clear();
        colours.clear();
        record(data);
        return render(handle, data);
    };
    bool refuse = false;
    ui.window.add_to_picture = [&](std::uint64_t handle, ImDrawData& data) {
        if (refuse || handle != painted.back().handle) return false;
        record(data);
        return true;
    };
    // 20,000 ellipses, each in a colour of its own, over the first five objects.
    std::set<ImU32> expected;
    for (int i = 0; i < 20000; ++i) {
        const Rgba colour = opaque(static_cast<std::uint8_t>(i % 250), static_cast<std::uint8_t>(i / 250), 7);
        expected.insert(to_im_color(colour));
        const Vec2f at{static_cast<float>(i % 200) * 2.0f, static_cast<float>(i / 200) * 3.0f};
        objects().push_back(new_object(Ellipse{at, {6, 4}, true}, colour, std::nullopt));
    }
    ui.run_layout(app, 2);
    ASSERT_GE(batches.size(), 3u);
    for (int vertices : batches) EXPECT_LT(vertices, 140000);
    for (ImU32 colour : expected) ASSERT_TRUE(colours.contains(colour));
    EXPECT_EQ(live(opaque(7, 0, 7)), 0u);

    refuse = true;
    app.doc.zoom = 1.5f;
    ui.run_layout(app, 1);
    EXPECT_GT(live(opaque(0, 0, 7)), 0u);  // painted on the canvas itself
}

TEST_F(CanvasPictureCache, ChangingWhatThePictureShowsPaintsItAgain) {
    struct Case {
        const char* change;
        std::function<void(EditorApp&)> apply;
        std::function<void(EditorApp&)> before = [](EditorApp&) {};
    };
    const Case cases[] = {
        {"an object's fill", [](EditorApp& a) { current_page_mut(a.doc).layers[0].objects.write(0).fill = kYellow; }},
        {"a new object", [](EditorApp& a) {
             current_page_mut(a.doc).layers[0].objects.push_back(new_object(Rect{{0, 0}, {5, 5}, 0, true}, kRed, std::nullopt));
         }},
        {"a hidden layer", [](EditorApp& a) { current_page_mut(a.doc).layers[0].visible = false; }},
        {"the zoom", [](EditorApp& a) { a.doc.zoom = 2.0f; }},
        {"a pan by part of a pixel", [](EditorApp& a) { a.doc.pan.x += 0.5f; }},
        {"the page's background", [](EditorApp& a) { current_page_mut(a.doc).bg_color = opaque(10, 10, 10); }},
        {"the page", [](EditorApp& a) { add_page(a); }},
        {"the selection", [](EditorApp& a) { select_only(a, 4); }},
        {"the tool", [](EditorApp& a) { a.tool = Tool::Hand; }, [](EditorApp& a) { select_only(a, 4); }},
        {"the palette", [](EditorApp& a) { a.palette.selection = opaque(1, 2, 3); }},
        {"the view mode", [](EditorApp& a) { a.view_mode = ViewMode::FourUp; }},
        {"the infinite canvas", [](EditorApp& a) { a.infinite_canvas = true; }},
        {"the text edited in place", [](EditorApp& a) { a.inline_edit_object = 5; },
         [](EditorApp& a) {
             current_page_mut(a.doc).layers[0].objects.push_back(
                 new_object(Text{{20, 200}, "Label", 24.0f, false, false, ""}, kRed, std::nullopt));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        SetUp();
        c.before(app);
        ui.run_layout(app, 2);
        painted.clear();
        c.apply(app);
        EXPECT_GE(painted_by(1), 1u);
        EXPECT_EQ(painted_by(2), 0u);
    }
    // An undo puts the old objects back: the page is painted again.
    SetUp();
    push_history(app, "Recolour");
    objects().write(1).fill = kMagenta;
    ui.run_layout(app, 2);
    undo(app);
    EXPECT_EQ(painted_by(1), 1u);
    EXPECT_TRUE(shows(painted.back(), kGreen));
}

TEST_F(CanvasPictureCache, WindowSizeChangePaintsThePictureAgain) {
    ui.run_layout(app, 2);
    ui.io().DisplaySize = ImVec2(960.0f, 640.0f);
    EXPECT_GE(painted_by(1), 1u);
    EXPECT_EQ(painted_by(2), 0u);
}

TEST_F(CanvasPictureCache, PanByWholePixelsMovesThePictureWithoutPaintingIt) {
    ui.run_layout(app, 2);
    const std::uint64_t handle = painted.back().handle;
    const ImRect before = drawn(handle)[0];
    app.doc.pan = app.doc.pan + Vec2f{7.0f, -3.0f};
    EXPECT_EQ(painted_by(1), 0u);
    // The same rectangle of the screen shows the picture's texels 7 px to the left and 3 px down.
    ASSERT_EQ(drawn(handle).size(), 1u);
    EXPECT_EQ(drawn(handle)[0].Min, before.Min);
    const ImDrawList* list = canvas_window()->DrawList;
    bool moved = false;
    for (const ImDrawCmd& command : list->CmdBuffer) {
        if (command.TextureId != texture_of(handle)) continue;
        const ImDrawVert& corner = list->VtxBuffer[command.VtxOffset + list->IdxBuffer[command.IdxOffset]];
        const ImVec2 display = ui.io().DisplaySize;
        moved = std::abs(corner.uv.x - (corner.pos.x - 7.0f) / display.x) < 1e-6f &&
                std::abs(corner.uv.y - (corner.pos.y + 3.0f) / display.y) < 1e-6f;
    }
    EXPECT_TRUE(moved);
}

TEST_F(CanvasPictureCache, DragPaintsOnlyTheMovingObjectAndWhatReachesOverIt) {
    ui.run_layout(app, 2);
    const ImVec2 grip = screen_of({150, 120});  // on the blue rectangle, not under the yellow one
    ui.move_mouse(grip);
    ui.run_layout(app);
    ui.set_mouse_button(0, true);
    ui.run_layout(app);  // the press selects the blue rectangle
    painted.clear();
    ui.move_mouse(ImVec2(grip.x + 20, grip.y + 10));
    ui.run_layout(app, 2);

    // The still page without the blue one, and the page under it.
    ASSERT_EQ(painted.size(), 2u);
    const Painted& still = painted[0];
    const Painted& under = painted[1];
    EXPECT_FALSE(shows(still, kBlue));
    for (Rgba colour : {kRed, kGreen, kYellow, kMagenta}) EXPECT_TRUE(shows(still, colour));
    EXPECT_TRUE(shows(under, kRed) && shows(under, kGreen));
    EXPECT_FALSE(shows(under, kBlue) || shows(under, kYellow) || shows(under, kMagenta));

    for (int step = 1; step <= 5; ++step) {
        ui.move_mouse(ImVec2(grip.x + 20 + step * 3, grip.y + 10 + step));
        EXPECT_EQ(painted_by(1), 0u) << "frame " << step << " of the drag";
        EXPECT_GT(live(kBlue), 0u);
        EXPECT_GT(live(kYellow), 0u);  // it lies over the blue one where they overlap
        EXPECT_EQ(live(kMagenta), 0u);  // far away: the still picture shows it
        EXPECT_EQ(live(kRed), 0u);
    }
    const Vec2f moved = std::get<Rect>(objects()[2].kind).min;
    EXPECT_GT(moved.x, 100.0f);

    // The release: the whole page in one picture again, the one under freed.
    ui.set_mouse_button(0, false);
    ui.run_layout(app);
    painted.clear();
    ui.run_layout(app, 2);
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_TRUE(shows(painted[0], kBlue));
    EXPECT_EQ(live(kBlue), 0u);
    EXPECT_NE(std::find(released.begin(), released.end(), under.handle), released.end());
    EXPECT_EQ(app.undo_stack.size(), 1u);
}

TEST_F(CanvasPictureCache, WithoutPicturesEveryObjectIsPainted) {
    fail_pictures = true;
    ui.run_layout(app, 2);
    for (Rgba colour : {kRed, kGreen, kBlue, kYellow, kMagenta}) EXPECT_GT(live(colour), 0u);
    fail_pictures = false;
    ui.window.render_picture = nullptr;
    ui.run_layout(app);
    for (Rgba colour : {kRed, kGreen, kBlue, kYellow, kMagenta}) EXPECT_GT(live(colour), 0u);
}

TEST_F(CanvasPictureCache, HandPanWithASelectionMovesTheWholePagePicture) {
    select_only(app, 2);
    app.tool = Tool::Hand;
    ui.run_layout(app, 2);
    const ImVec2 start = screen_of({300, 250});
    ui.move_mouse(start);
    ui.run_layout(app);
    ui.set_mouse_button(0, true);
    ui.run_layout(app);
    ui.move_mouse(ImVec2(start.x + 10, start.y + 4));
    ui.run_layout(app, 2);
    painted.clear();
    const Vec2f pan_before = app.doc.pan;
    for (int step = 1; step <= 4; ++step) {
        ui.move_mouse(ImVec2(start.x + 10 + step * 5, start.y + 4 + step * 2));
        ui.run_layout(app);
        EXPECT_EQ(live(kBlue), 0u) << "frame " << step << " of the pan";
    }
    EXPECT_NE(app.doc.pan, pan_before);
    EXPECT_TRUE(painted.empty());
    ui.set_mouse_button(0, false);
    ui.run_layout(app, 2);
}

TEST_F(CanvasPictureCache, GlyphsBakedForAPaintedTextPaintTheTextAgain) {
    // Armenian letters are not baked at first: painting the text notes them
    // and, between frames, the shell bakes them into the atlas.
    objects().push_back(new_object(Text{{20, 250}, "\u0531\u0532\u0533", 24.0f, false, false, ""}, kRed, std::nullopt));
    ui.run_layout(app, 2);
    ASSERT_TRUE(glyphs_noted(ui.window.fonts));
    painted.clear();
    ASSERT_TRUE(add_noted_glyphs(*ui.io().Fonts, ui.window.fonts));
    EXPECT_EQ(painted_by(1), 1u);
    EXPECT_EQ(painted_by(2), 0u);
}

// Every object of a page of 400 selected squares dragged at once: they and
// their marks are painted once into a picture of their own, which is then
// drawn at the drag's offset; once the pointer rests they are painted as
// they are, and the release brings back one picture of the whole page.
class MovingPictureDrag : public CanvasPictureCache {
protected:
    void SetUp() override {
        CanvasPictureCache::SetUp();
        ui.set_mouse_button(0, false);  // a case run again starts from no gesture
        ui.run_layout(app, 2);
        objects().clear();
        for (int i = 0; i < 400; ++i) {
            const float x = 10.0f + 19.0f * static_cast<float>(i % 20), y = 10.0f + 14.0f * static_cast<float>(i / 20);
            objects().push_back(new_object(Rect{{x, y}, {x + 6, y + 6}, 0, true}, kRed, std::nullopt));
        }
        Obj still = new_object(Rect{{100, 100}, {104, 104}, 0, true}, kBlue, std::nullopt);
        still.locked = true;  // left out of Select All: it stays
        objects().push_back(std::move(still));
        sync_current_state(current_page_mut(app.doc));
        select_all(app);
        ui.run_layout(app, 2);
        grip = screen_of({13, 13});  // the first square
        original = first_square();
        ui.move_mouse(grip);
        ui.run_layout(app);
        ui.set_mouse_button(0, true);
        ui.run_layout(app, 2);  // the press, then a frame of the gesture painted live
        ASSERT_TRUE(app.drag);
    }
    // Moves the pointer by (dx, dy) from the grip in a frame, which draws the
    // objects where the frame before left them, then moves them.
    void drag_to(float dx, float dy) {
        ui.move_mouse(ImVec2(grip.x + dx, grip.y + dy));
        ui.run_layout(app);
    }
    // Where the picture was drawn from: its quad's corner less the texel it shows.
    std::optional<ImVec2> drawn_offset(std::uint64_t handle) {
        const ImDrawList* list = canvas_window()->DrawList;
        for (const ImDrawCmd& command : list->CmdBuffer) {
            if (command.TextureId != texture_of(handle)) continue;
            const ImDrawVert& corner = list->VtxBuffer[command.VtxOffset + list->IdxBuffer[command.IdxOffset]];
            const ImVec2 display = ui.io().DisplaySize;
            return ImVec2(corner.pos.x - corner.uv.x * display.x, corner.pos.y - corner.uv.y * display.y);
        }
        return std::nullopt;
    }
    Vec2f first_square() { return std::get<Rect>(objects()[0].kind).min; }

    ImVec2 grip;
    Vec2f original;
};

TEST_F(MovingPictureDrag, PaintedOnceThenPlacedAtTheOffsetUntilThePointerRests) {
    painted.clear();
    drag_to(20, 10);
    ASSERT_EQ(painted.size(), 1u);
    const Painted moving = painted.back();
    EXPECT_TRUE(shows(moving, kRed));
    EXPECT_TRUE(shows(moving, app.palette.selection));  // the marks
    EXPECT_FALSE(shows(moving, kBlue));
    for (int step = 1; step <= 5; ++step) {
        SCOPED_TRACE(step);
        painted.clear();
        const Vec2f moved = first_square() - original;
        drag_to(20.0f + 7.3f * static_cast<float>(step), 10.0f + 3.0f * static_cast<float>(step));
        EXPECT_TRUE(painted.empty());
        EXPECT_EQ(live(kRed), 0u);
        EXPECT_GT(live(kBlue), 0u) << "the object over the moving ones is painted live where it reaches them";
        // Drawn where the squares are, to the nearest pixel, from the picture
        // painted where they were.
        std::optional<ImVec2> offset = drawn_offset(moving.handle);
        ASSERT_TRUE(offset);
        EXPECT_NEAR(offset->x, std::round(moved.x), 1e-3f);
        EXPECT_NEAR(offset->y, std::round(moved.y), 1e-3f);
        ASSERT_TRUE(ui.window.repaint_after);
        EXPECT_NEAR(*ui.window.repaint_after, 0.25, 0.02);
    }

    // At rest the page is painted as it is, once, into a picture of its
    // own, and nothing more is asked for.
    ui.run_layout(app);  // the drag's last step
    ui.advance(0.3f);
    painted.clear();
    ui.run_layout(app);
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_TRUE(shows(painted[0], kRed));
    EXPECT_TRUE(shows(painted[0], kBlue));
    EXPECT_FALSE(drawn(painted[0].handle).empty());
    EXPECT_FALSE(drawn_offset(moving.handle));
    EXPECT_FALSE(ui.window.repaint_after);
    painted.clear();
    ui.run_layout(app, 2);  // the frames of a long rest
    EXPECT_TRUE(painted.empty());
    EXPECT_EQ(live(kRed), 0u);
    painted.clear();
    drag_to(60, 30);
    ui.run_layout(app);  // moving again: the same picture
    EXPECT_TRUE(painted.empty());
    EXPECT_TRUE(drawn_offset(moving.handle));

    ui.set_mouse_button(0, false);
    ui.run_layout(app);
    painted.clear();
    ui.run_layout(app, 3);
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_TRUE(shows(painted[0], kRed));
    EXPECT_NE(std::find(released.begin(), released.end(), moving.handle), released.end());
    EXPECT_EQ(app.undo_stack.size(), 1u);
}

TEST_F(MovingPictureDrag, AnythingButTheOffsetPaintsThePictureAgain) {
    struct Case {
        const char* change;
        std::function<void(EditorApp&)> apply;
        Rgba shown;
    };
    const Case cases[] = {
        {"a moving object's fill", [](EditorApp& a) { current_page_mut(a.doc).layers[0].objects.write(5).fill = kGreen; }, kGreen},
        {"one moving object moved apart",
         [](EditorApp& a) { translate_object(current_page_mut(a.doc).layers[0].objects.write(7), 3.0f, 0.0f); }, kRed},
        {"the palette", [](EditorApp& a) { a.palette.selection = kYellow; }, kYellow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        SetUp();
        drag_to(20, 10);
        drag_to(24, 12);
        painted.clear();
        c.apply(app);
        drag_to(30, 14);
        ASSERT_FALSE(painted.empty());
        EXPECT_TRUE(shows(painted.back(), c.shown));
        EXPECT_EQ(live(kRed), 0u);
        painted.clear();
        drag_to(36, 16);
        EXPECT_TRUE(painted.empty());
    }
}

// A selection scattered through the stacking order: red squares on the left
// selected, each under a green one far to the right that stays; and in the
// middle of the stack a yellow square that stays among the red ones. The
// moving squares come from their picture; only where they reach the yellow
// square, which lies over some of them, are they painted, in stacking order,
// where their picture shows them.
TEST_F(MovingPictureDrag, ScatteredSelectionPaintsOnlyWhereItInterleavesWithWhatStays) {
    ui.set_mouse_button(0, false);
    ui.run_layout(app, 2);
    objects().clear();
    std::vector<std::size_t> reds;
    for (int i = 0; i < 400; ++i) {
        const float x = 10.0f + 19.0f * static_cast<float>(i % 10), y = 10.0f + 7.0f * static_cast<float>(i / 10);
        if (i == 120) objects().push_back(new_object(Rect{{80, 80}, {110, 110}, 0, true}, kYellow, std::nullopt));
        reds.push_back(objects().size());
        objects().push_back(new_object(Rect{{x, y}, {x + 6, y + 5}, 0, true}, kRed, std::nullopt));
        const float gx = 260.0f + 12.0f * static_cast<float>(i % 10);
        objects().push_back(new_object(Rect{{gx, y}, {gx + 6, y + 5}, 0, true}, kGreen, std::nullopt));
    }
    sync_current_state(current_page_mut(app.doc));
    app.doc.zoom = 1.3f;  // moves of whole points are no whole pixels on the page
    clear_selection(app);
    for (std::size_t index : reds) toggle_in_selection(app, index);
    ui.run_layout(app, 2);
    grip = screen_of({13, 13});
    original = first_square();
    ui.move_mouse(grip);
    ui.run_layout(app);
    ui.set_mouse_button(0, true);
    ui.run_layout(app, 2);
    ASSERT_TRUE(app.drag);
    const std::size_t steps = app.undo_stack.size();
    const std::size_t all_reds = live(kRed);
    ASSERT_GT(all_reds, 0u);

    painted.clear();
    drag_to(20, 10);
    ASSERT_EQ(painted.size(), 1u);
    const Painted moving = painted.back();
    EXPECT_TRUE(shows(moving, kRed));
    EXPECT_FALSE(shows(moving, kGreen));
    EXPECT_FALSE(shows(moving, kYellow));
    for (float dx : {3.4f, 7.6f, 11.2f}) {
        SCOPED_TRACE(dx);
        painted.clear();
        const Vec2f moved = first_square() - original;  // where the frame draws them
        drag_to(20.0f + dx, 10.0f);
        EXPECT_TRUE(painted.empty());
        EXPECT_TRUE(drawn_offset(moving.handle));
        EXPECT_EQ(live(kGreen), 0u) << "the squares that stay far from the moving ones come from their picture";
        EXPECT_GT(live(kYellow), 0u);
        EXPECT_GT(live(kRed), 0u) << "the moving squares the yellow one lies over are painted under it";
        EXPECT_LT(live(kRed) * 4, all_reds);
        // Where their picture shows them: whole pixels from where they were
        // painted (their corners on whole page units).
        const float zoom = app.doc.zoom;
        const ImVec2 page = screen_of({0, 0});
        for (const ImDrawVert& v : canvas_window()->DrawList->VtxBuffer) {
            if (v.col != to_im_color(kRed)) continue;
            const float x = (v.pos.x - page.x - std::round(moved.x * zoom)) / zoom;
            const float y = (v.pos.y - page.y - std::round(moved.y * zoom)) / zoom;
            EXPECT_NEAR(x, std::round(x), 1e-3f);
            EXPECT_NEAR(y, std::round(y), 1e-3f);
        }
    }
    ui.set_mouse_button(0, false);
    ui.run_layout(app);
    EXPECT_EQ(app.undo_stack.size(), steps);  // the press made the drag's one step
}
