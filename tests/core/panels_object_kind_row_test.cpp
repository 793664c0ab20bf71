/*
 * Checks the setters behind the controls that depend on the selected object's kind, such as corner
 * radius, polygon sides and text size. Each setter acts on the primary object, holds typed values
 * to a range and changes nothing when the kind does not fit; the polygon setter also updates the
 * defaults for new shapes. The blend mode case differs in that it reaches the whole selection,
 * including objects on other layers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/panels/object_kind_row.h"
#include "panels_fixture.h"

using namespace tavorline;
using namespace tavorline::testing;

namespace {

// Layer 0 holding one object of the shape, selected as the primary.
EditorApp app_with_primary(Shape shape) {
    EditorApp app = three_layer_app();
    // Replaces the three rectangles of layer 0, so index 0 is sure to be the given shape.
    page_of(app).layers[0].objects = {new_object(std::move(shape), opaque(1, 2, 3), std::nullopt)};
    // The layers were edited directly, so the current state's copy would otherwise still hold the
    // old rectangles.
    sync_current_state(page_of(app));
    app.primary_selection = 0;
    app.selection = {0};
    return app;
}

const Shape& primary_shape(EditorApp& app) { return page_of(app).layers[0].objects[0].kind; }

}  // namespace

TEST(ObjectKindRow, RoundnessOfARectangle) {
    EditorApp app = app_with_primary(Rect{{0, 0}, {50, 50}, 0.0f, true});
    set_primary_corner_radius(app, 24.0f);
    EXPECT_EQ(std::get<Rect>(primary_shape(app)).corner_radius, 24.0f);
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_TRUE(panel_state_in_sync(app));
    EXPECT_EQ(app.undo_stack.size(), 1u);
    // A negative radius is held at 0, and the NaN that follows must not reach the geometry.
    set_primary_corner_radius(app, -8.0f);
    EXPECT_EQ(std::get<Rect>(primary_shape(app)).corner_radius, 0.0f);
    set_primary_corner_radius(app, std::nanf(""));
    EXPECT_EQ(std::get<Rect>(primary_shape(app)).corner_radius, 0.0f);

    // Another kind keeps its geometry.
    EditorApp ellipse = app_with_primary(Ellipse{{5, 5}, {2, 2}, true});
    // A copy, not a reference, or the comparison below would set the shape against itself.
    const Shape before = primary_shape(ellipse);
    set_primary_corner_radius(ellipse, 10.0f);
    EXPECT_EQ(primary_shape(ellipse), before);
}

TEST(ObjectKindRow, SidesAndStarRatioAlsoSetTheToolDefaults) {
    EditorApp app = app_with_primary(Polygon{{0, 0}, 20.0f, 5, 1.0f, 0.0f});
    set_primary_polygon_shape(app, 8, 0.5f);
    const Polygon& polygon = std::get<Polygon>(primary_shape(app));
    EXPECT_EQ(polygon.sides, 8u);
    EXPECT_EQ(polygon.star_inner, 0.5f);
    EXPECT_EQ(app.polygon_sides, 8u);
    EXPECT_EQ(app.star_inner_ratio, 0.5f);
    EXPECT_TRUE(app.doc.dirty);

    // Sides are held to 3 to 36 and the ratio to 0.1 to 1. The typed count is signed and wide so
    // that -3 ends at 3; wrapped into 32 unsigned bits it would be 4294967293 and end at 36.
    const struct {
        std::int64_t sides;
        float ratio;
        std::uint32_t held_sides;
        float held_ratio;
    } cases[] = {{1, 0.0f, 3, 0.1f}, {500, 7.0f, 36, 1.0f}, {-3, -1.0f, 3, 0.1f}, {36, 0.15f, 36, 0.15f}};
    for (const auto& c : cases) {
        set_primary_polygon_shape(app, c.sides, c.ratio);
        EXPECT_EQ(std::get<Polygon>(primary_shape(app)).sides, c.held_sides);
        EXPECT_EQ(std::get<Polygon>(primary_shape(app)).star_inner, c.held_ratio);
        EXPECT_EQ(app.polygon_sides, c.held_sides);
    }

    // Nothing selected: only the tool defaults change.
    EditorApp none = three_layer_app();
    // Valid values with no primary object, so there is no shape to change and the document must
    // stay unmarked.
    set_primary_polygon_shape(none, 12, 0.3f);
    EXPECT_EQ(none.polygon_sides, 12u);
    EXPECT_EQ(none.star_inner_ratio, 0.3f);
    EXPECT_FALSE(none.doc.dirty);
}

TEST(ObjectKindRow, TextSizeAndRadialGradient) {
    EditorApp text = app_with_primary(Text{{0, 0}, "Hi", 24.0f, false, false, "Serif"});
    set_primary_text_size(text, 300.0f);
    EXPECT_EQ(std::get<Text>(primary_shape(text)).size, 240.0f);
    set_primary_text_size(text, 1.0f);
    EXPECT_EQ(std::get<Text>(primary_shape(text)).size, 6.0f);
    // Infinity is ignored and not treated as a large size, so the text stays at 6 and does not
    // jump to the upper limit of 240.
    set_primary_text_size(text, INFINITY);
    EXPECT_EQ(std::get<Text>(primary_shape(text)).size, 6.0f);
    EXPECT_TRUE(text.doc.dirty);

    EditorApp gradient = app_with_primary(Gradient{{0, 0}, {10, 10}, opaque(0, 0, 0), opaque(9, 9, 9), false});
    set_primary_gradient_radial(gradient, true);
    EXPECT_TRUE(std::get<Gradient>(primary_shape(gradient)).radial);
    EXPECT_TRUE(gradient.doc.dirty);
}

TEST(ObjectKindRow, BlendReachesTheCrossLayerSelection) {
    EditorApp app = three_layer_app();
    app.selection = {0, 2};
    // Layer 1 has two objects, so the entry {1, 7} is stale and must be skipped without stopping
    // the rest. The three objects that are reached share one undo step.
    app.cross_layer_selection = {{1, 1}, {1, 7}};
    set_selection_blend_mode(app, BlendMode::Multiply);
    const Page& page = page_of(app);
    EXPECT_EQ(page.layers[0].objects[0].blend_mode, BlendMode::Multiply);
    EXPECT_EQ(page.layers[0].objects[1].blend_mode, BlendMode::Normal);
    EXPECT_EQ(page.layers[0].objects[2].blend_mode, BlendMode::Multiply);
    EXPECT_EQ(page.layers[1].objects[1].blend_mode, BlendMode::Multiply);
    EXPECT_EQ(page.layers[1].objects[0].blend_mode, BlendMode::Normal);
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_TRUE(panel_state_in_sync(app));
    ASSERT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.undo_stack.back().label, "Blend Mode");
}
