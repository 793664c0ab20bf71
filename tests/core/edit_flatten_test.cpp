#include <gtest/gtest.h>

#include "app/edit/history.h"
#include "app/edit/object_ops.h"
#include "edit_fixture.h"

using namespace tavorline;
using namespace tavorline::testing;

namespace {

const Bitmap& bitmap_at(EditorApp& app, std::size_t index) { return std::get<Bitmap>(layer_objects(app)[index].kind); }

std::uint8_t alpha_at(const Bitmap& bitmap, std::size_t x, std::size_t y) {
    return (*bitmap.pixels)[(y * static_cast<std::size_t>(bitmap.pixel_size.x) + x) * 4 + 3];
}

}  // namespace

TEST(Flatten, SmallRectangleGetsTheMinimumHeight) {
    EditorApp app = app_with_rects(0);
    layer_objects(app).push_back(new_object(Rect{{0.5f, 0.5f}, {10.5f, 3.0f}, 0, true}, opaque(255, 0, 0), std::nullopt));
    app.primary_selection = 0;
    app.texture_cache.textures[1] = 1;
    flatten_selection(app);
    ASSERT_EQ(layer_objects(app).size(), 1u);
    const Obj& object = layer_objects(app)[0];
    const Bitmap& bitmap = std::get<Bitmap>(object.kind);
    EXPECT_EQ(bitmap.at, (Vec2f{0.5f, 0.5f}));
    EXPECT_EQ(bitmap.size, (Vec2f{10, 4}));
    EXPECT_EQ(bitmap.pixel_size, (Vec2f{10, 4}));
    EXPECT_EQ(bitmap.pixels->size(), 10u * 4u * 4u);
    EXPECT_EQ(object.name, "Flattened Bitmap (10×4)");
    EXPECT_FALSE(object.fill);
    EXPECT_EQ(app.status, "Flattened 1 object(s) to Bitmap (10×4)");
    EXPECT_EQ(app.undo_stack.back().label, "Flatten Selection");
    EXPECT_EQ(app.primary_selection, 0u);
    EXPECT_TRUE(app.texture_cache.empty());
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_TRUE(state_in_sync(app));
}

TEST(Flatten, TakesThePlaceOfTheBottomMostSource) {
    EditorApp app = app_with_rects(5);
    app.selection = {3, 1};
    flatten_selection(app);
    ASSERT_EQ(layer_objects(app).size(), 4u);
    EXPECT_EQ(layer_objects(app)[0].name, "R0");
    EXPECT_TRUE(std::holds_alternative<Bitmap>(layer_objects(app)[1].kind));
    EXPECT_EQ(layer_objects(app)[2].name, "R2");
    EXPECT_EQ(layer_objects(app)[3].name, "R4");
    EXPECT_EQ(bitmap_at(app, 1).at, (Vec2f{20, 0}));
    EXPECT_EQ(app.status, "Flattened 2 object(s) to Bitmap (50×10)");

    undo(app);
    EXPECT_EQ(layer_objects(app).size(), 5u);
}

TEST(Flatten, IndexListedTwiceRemovesOnlyTheSelectedObject) {
    EditorApp app = app_with_rects(4);
    app.selection = {1, 1};
    flatten_selection(app);
    ASSERT_EQ(layer_objects(app).size(), 4u);
    EXPECT_EQ(layer_objects(app)[2].name, "R2");
    EXPECT_EQ(app.status, "Flattened 1 object(s) to Bitmap (10×10)");
}

TEST(Flatten, InvisibleObjectLeavesTransparentBitmap) {
    EditorApp app = app_with_rects(1);
    layer_objects(app).write(0).opacity = 0.0f;
    app.primary_selection = 0;
    flatten_selection(app);
    const Bitmap& bitmap = bitmap_at(app, 0);
    EXPECT_EQ(bitmap.size, (Vec2f{10, 10}));
    EXPECT_TRUE(std::all_of(bitmap.pixels->begin(), bitmap.pixels->end(), [](std::uint8_t v) { return v == 0; }));
}

TEST(Flatten, DrawsEnabledDropShadowsOnly) {
    // The shadow of the left square falls into the gap between the two squares.
    const struct {
        const char* what;
        std::vector<LiveEffect> effects;
        bool shadow;
    } cases[] = {
        {"enabled drop shadow", {DropShadow{10, 0, 0, opaque(0, 0, 0), true}}, true},
        {"disabled drop shadow", {DropShadow{10, 0, 0, opaque(0, 0, 0), false}}, false},
        {"other effects", {Glow{10, opaque(0, 0, 0), false, true}, InnerShadow{10, 0, opaque(0, 0, 0), true}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EditorApp app = app_with_rects(0);
        layer_objects(app).push_back(rect_at(0, 0));
        layer_objects(app).push_back(rect_at(20, 0));
        layer_objects(app).write(0).effects = c.effects;
        app.selection = {0, 1};
        flatten_selection(app);
        const Bitmap& bitmap = bitmap_at(app, 0);
        ASSERT_EQ(bitmap.size, (Vec2f{30, 10}));
        EXPECT_EQ(alpha_at(bitmap, 5, 5), 255);
        EXPECT_EQ(alpha_at(bitmap, 25, 5), 255);
        EXPECT_EQ(alpha_at(bitmap, 15, 5) > 0, c.shadow);
    }
}

// The bitmap holds what the canvas showed: a translucent fill's straight
// colour at its alpha times the object's opacity.
TEST(Flatten, TranslucentFillKeepsItsColourAndAlpha) {
    for (auto [opacity, alpha] : {std::pair{1.0f, 128}, std::pair{0.5f, 64}}) {
        EditorApp app = app_with_rects(0);
        Obj pink = new_object(Rect{{0, 0}, {9, 9}, 0, true}, premultiplied(255, 102, 204, 128), std::nullopt);
        pink.opacity = opacity;
        layer_objects(app).push_back(pink);
        app.primary_selection = 0;
        flatten_selection(app);
        const Bitmap& bitmap = bitmap_at(app, 0);
        const std::size_t at = (5 * static_cast<std::size_t>(bitmap.pixel_size.x) + 5) * 4;
        EXPECT_EQ(std::vector<std::uint8_t>(bitmap.pixels->begin() + at, bitmap.pixels->begin() + at + 4),
                  (std::vector<std::uint8_t>{255, 102, 203, static_cast<std::uint8_t>(alpha)}))
            << opacity;
    }
}

TEST(Flatten, SilentOrRefusedWithoutChange) {
    struct Case {
        const char* what;
        Obj object;
        const char* status;
    };
    const Case cases[] = {
        {"nothing measurable", new_object(Path{}, std::nullopt, std::nullopt), "before"},
        {"box too large", new_object(Rect{{0, 0}, {1e6f, 1e6f}, 0, true}, opaque(1, 1, 1), std::nullopt),
         "Cannot flatten: a bitmap of 1000000×1000000 px exceeds the limit of 268435456 pixels"},
        {"infinite box", new_object(Rect{{0, 0}, {INFINITY, 5}, 0, true}, opaque(1, 1, 1), std::nullopt), "before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorApp app = app_with_rects(0);
        layer_objects(app).push_back(c.object);
        app.primary_selection = 0;
        app.status = "before";
        flatten_selection(app);
        EXPECT_EQ(app.status, c.status);
        EXPECT_EQ(layer_objects(app)[0], c.object);
        EXPECT_TRUE(app.undo_stack.empty());
    }
}
