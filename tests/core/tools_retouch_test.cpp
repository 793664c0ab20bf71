/*
 * Covers the pixel tools: one-shot filters, red-eye correction and the eraser, which works in dabs
 * along a stroke. The filters act on the selected object and record a step only if pixels changed;
 * for vector objects some of them add an effect or adjust the colour instead. The eraser splits
 * the work, with a single dab just editing pixels while the press and drag calls record the step
 * for the whole stroke.
 */
#include <gtest/gtest.h>

#include "app/edit/history.h"
#include "app/edit/selection.h"
#include "app/tools/retouch.h"
#include "edit_fixture.h"

using namespace tavorline;
using namespace tavorline::testing;

namespace {

// A bitmap of w × h pixels, one document unit each, at the origin.
Obj bitmap_object(std::size_t w, std::size_t h, std::vector<std::uint8_t> pixels) {
    // The byte count is not checked against w × h × 4, which lets a test build a bitmap whose data
    // does not fit its grid.
    Bitmap bitmap;
    bitmap.size = {float(w), float(h)};
    bitmap.pixel_size = bitmap.size;
    bitmap.pixels = std::move(pixels);
    return new_object(std::move(bitmap), std::nullopt, std::nullopt);
}

std::vector<std::uint8_t> filled(std::size_t count, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    std::vector<std::uint8_t> pixels;
    for (std::size_t i = 0; i < count; ++i) pixels.insert(pixels.end(), {r, g, b, a});
    return pixels;
}

EditorApp app_with_bitmap(Obj bitmap) {
    EditorApp app = app_with_rects(0);
    layer_objects(app).push_back(std::move(bitmap));
    // The object was pushed straight into the layer, so the page's current state has to be brought
    // in line before a tool runs. No undo step arises, and tests can count from an empty stack.
    sync_current_state(current_page_mut(app.doc));
    select_only(app, 0);
    return app;
}

const std::vector<std::uint8_t>& pixels_of(EditorApp& app, std::size_t index = 0) {
    return *std::get<Bitmap>(layer_objects(app)[index].kind).pixels;
}

}  // namespace

TEST(Retouch, FiltersTheBitmapUnderAStepNamedAfterTheTool) {
    struct Case {
        Tool tool;
        std::size_t w, h;
        std::vector<std::uint8_t> before, after;
    };
    // Results are cut to whole bytes and kept within 0 to 255, and alpha is untouched. Blur
    // averages 0 and 255 to 127.5, stored as 127. Burn scales by 0.85, so 255 gives 216.75, stored
    // as 216, and 1 becomes 0. Dodge takes 230 × 1.15 = 264.5 down to 255.
    const Case cases[] = {
        {Tool::Blur, 2, 1, {0, 0, 0, 255, 255, 0, 0, 255}, {127, 0, 0, 255, 127, 0, 0, 255}},
        {Tool::Dodge, 1, 1, {200, 230, 0, 90}, {230, 255, 0, 90}},  // 32-bit floats: 200 × 1.15 is 230
        {Tool::Burn, 1, 1, {1, 100, 255, 255}, {0, 85, 216, 255}},
        {Tool::Sharpen, 3, 1, {0, 0, 0, 255, 50, 0, 0, 255, 0, 0, 0, 255}, {0, 0, 0, 255, 150, 0, 0, 255, 0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(tool_name(c.tool)));
        EditorApp app = app_with_bitmap(bitmap_object(c.w, c.h, c.before));
        retouch_with_tool(app, c.tool);
        EXPECT_EQ(pixels_of(app), c.after);
        EXPECT_EQ(app.status, std::string(tool_name(c.tool)) + " applied");
        EXPECT_TRUE(app.doc.dirty);
        EXPECT_TRUE(state_in_sync(app));
        ASSERT_EQ(app.undo_stack.size(), 1u);
        EXPECT_EQ(app.undo_stack.back().label, tool_name(c.tool));
        undo(app);  // the detail Blur removed comes back
        EXPECT_EQ(pixels_of(app), c.before);
    }
}

TEST(Retouch, UnchangedOrUnreadablePixelsRecordNothing) {
    {
        // Blur of one pixel and Sharpen of a uniform bitmap leave it as it was.
        EditorApp app = app_with_bitmap(bitmap_object(1, 1, {10, 20, 30, 255}));
        retouch_with_tool(app, Tool::Blur);
        EXPECT_EQ(pixels_of(app), (std::vector<std::uint8_t>{10, 20, 30, 255}));
        EXPECT_TRUE(app.undo_stack.empty());
        EditorApp uniform = app_with_bitmap(bitmap_object(2, 2, filled(4, 40, 40, 40, 255)));
        retouch_with_tool(uniform, Tool::Sharpen);
        EXPECT_EQ(pixels_of(uniform), filled(4, 40, 40, 40, 255));
        EXPECT_TRUE(uniform.undo_stack.empty());
    }
    for (Tool tool : {Tool::Blur, Tool::Sharpen, Tool::Dodge, Tool::Burn, Tool::RedEyeRemoval}) {
        // Pixel bytes that do not match the grid: no change and no message.
        EditorApp app = app_with_bitmap(bitmap_object(2, 2, filled(3, 200, 0, 0, 255)));
        app.status = "before";
        if (tool == Tool::RedEyeRemoval) remove_red_eye(app);
        else retouch_with_tool(app, tool);
        EXPECT_EQ(pixels_of(app), filled(3, 200, 0, 0, 255));
        EXPECT_EQ(app.status, "before");
        EXPECT_TRUE(app.undo_stack.empty());
    }
}

TEST(Retouch, VectorObjectsAndNoSelection) {
    EditorApp app = app_with_rects(1);
    // The rectangle exists but is not selected, so the tool stops before it looks at the object's
    // kind.
    retouch_with_tool(app, Tool::Blur);
    EXPECT_EQ(app.status, "Select an object first");

    select_only(app, 0);
    retouch_with_tool(app, Tool::Sharpen);  // nothing sharpens a vector object
    EXPECT_EQ(app.status, "Sharpen works on bitmap objects (flatten or import a photo first)");
    EXPECT_TRUE(app.undo_stack.empty());
    EXPECT_FALSE(app.doc.dirty);

    // A vector object has no pixels to filter, so Blur attaches a live blur effect of radius 4, as
    // a step named after the effect and not the tool.
    retouch_with_tool(app, Tool::Blur);
    ASSERT_EQ(layer_objects(app)[0].effects.size(), 1u);
    EXPECT_EQ(std::get<GaussianBlur>(layer_objects(app)[0].effects[0]).radius, 4.0f);
    EXPECT_EQ(app.undo_stack.back().label, "Add Live Filter");
    retouch_with_tool(app, Tool::Burn);
    EXPECT_EQ(app.undo_stack.back().label, "Adjust Color");
}

TEST(RedEye, CorrectsRedDominantPixels) {
    // The first pixel's red drops to 100, the level of its green and blue. In the second, 200 is
    // not far enough above green 134. The third stays although its green and blue are 0, so red
    // must also reach a minimum level, which 65 does not.
    EditorApp app = app_with_bitmap(bitmap_object(3, 1, {200, 100, 100, 255, 200, 134, 0, 255, 65, 0, 0, 255}));
    remove_red_eye(app);
    EXPECT_EQ(pixels_of(app), (std::vector<std::uint8_t>{100, 100, 100, 255, 200, 134, 0, 255, 65, 0, 0, 255}));
    EXPECT_EQ(app.status, "Red Eye Removal corrected 1 red-dominant pixel(s)");
    EXPECT_EQ(app.undo_stack.back().label, "Red Eye Removal");

    EditorApp vector = app_with_rects(1);
    select_only(vector, 0);
    remove_red_eye(vector);
    EXPECT_EQ(vector.status, "Red Eye Removal works on bitmap objects (flatten or import a photo first)");
}

TEST(Eraser, SoftDabFallsOffTowardsTheRim) {
    // 41 × 1 pixels; the dab centre sits on pixel 20's centre, radius 10.
    EditorApp app = app_with_bitmap(bitmap_object(41, 1, filled(41, 0, 0, 0, 200)));
    app.brush_size = 20.0f;
    // The brush size is a diameter, so the radius is 10, and softness 0.2 makes its outer fifth
    // soft: full erasing up to 8, then a ramp from 8 to 10. At 9, t = (9 - 8) / (10 - 8) = 0.5,
    // leaving 200 × 0.5 = 100.
    app.brush_softness = 0.2f;
    EXPECT_TRUE(erase_bitmap_at(app, {20.5f, 0.5f}));
    const auto& pixels = pixels_of(app);
    // Reads the fourth byte of a pixel, counted from the centre pixel 20; negative offsets go
    // left.
    auto alpha = [&](int offset) { return int(pixels[std::size_t(20 + offset) * 4 + 3]); };
    EXPECT_EQ(alpha(0), 0);
    EXPECT_EQ(alpha(8), 0);     // within the inner radius: everything goes
    EXPECT_EQ(alpha(9), 100);   // t = 0.5 halves the alpha
    EXPECT_EQ(alpha(10), 200);  // at the rim it stays
    EXPECT_EQ(alpha(-11), 200);
    EXPECT_TRUE(app.undo_stack.empty());  // the dab itself records nothing
    // Dabs are spaced a fifth of the brush size apart, 40 / 5 = 8, but at least 0.5, so a tiny
    // brush does not need an excessive number of dabs.
    EXPECT_EQ(eraser_dab_step(40.0f), 8.0f);
    EXPECT_EQ(eraser_dab_step(1.0f), 0.5f);
}

TEST(Eraser, GestureRecordsOneStepAtItsFirstChange) {
    Obj placed = bitmap_object(10, 10, filled(100, 0, 0, 0, 255));
    std::get<Bitmap>(placed.kind).at = {100, 100};
    EditorApp app = app_with_bitmap(std::move(placed));
    app.brush_size = 4.0f;
    app.brush_softness = 0.0f;
    // The caller keeps this flag for the whole gesture and passes it to each call. It must start
    // false; once a step has been recorded, it stops later calls from adding another.
    bool recorded = false;
    eraser_press(app, {10, 10}, recorded);  // off every bitmap
    EXPECT_TRUE(app.undo_stack.empty());
    eraser_drag(app, {10, 10}, {50, 50}, recorded);
    EXPECT_TRUE(app.undo_stack.empty());
    // The stroke starts off the bitmap and ends on it, so the step is recorded partway through the
    // gesture.
    eraser_drag(app, {50, 50}, {105, 105}, recorded);  // reaches the bitmap
    ASSERT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.undo_stack.back().label, "Erase Pixels");
    // Document position (105, 105) less the bitmap's origin is pixel (5, 5) of a 10-wide grid; the
    // + 3 selects its alpha.
    EXPECT_EQ(pixels_of(app)[(5 * 10 + 5) * 4 + 3], 0);
    eraser_drag(app, {105, 105}, {108, 105}, recorded);
    EXPECT_EQ(app.undo_stack.size(), 1u);
    EXPECT_TRUE(app.doc.dirty);
    // A single undo brings back the pixels of both drags, since the snapshot predates the first
    // change.
    undo(app);
    EXPECT_EQ(pixels_of(app), filled(100, 0, 0, 0, 255));
}
