/*
 * Inserts ready-made objects into an empty or nearly empty page and inspects what arrives:
 * automatic shapes, a card, a frame, widgets and web slices. An insertion makes its new object the
 * primary selection in the active layer, and the tests find it again through those two fields. The
 * expected boxes are mostly centred on (400, 300), the middle of the default page. The last test
 * takes the layers away and expects the same calls to change neither selection, status nor
 * history.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/edit/history.h"
#include "app/object/insert_shapes.h"
#include "arrange_fixture.h"

using namespace tavorline;
using namespace tavorline::testing;

namespace {

// Relies on the insertion having just selected its object, and throws if there is no primary
// selection. The result refers into the layer's own list, so read it before inserting anything
// else there.
const Obj& inserted(EditorApp& app) {
    return layer_objects(app, app.active_layer)[app.primary_selection.value()];
}

}  // namespace

TEST(InsertAutoShape, EveryKindAroundThePageCentre) {
    struct Case {
        AutoShapeKind kind;
        const char* name;
        ShapeTag tag;
        Bounds bounds;  // of the inserted object on an 800 × 600 page
    };
    // The rows stand in the order auto_shape_kind_at returns the kinds, which the loop checks by
    // index. The boxes show the sizes: the rounded rectangle is 140 × 90 around (400, 300), while
    // the talk bubble reaches 10 further down, to 355. Rows with empty bounds leave the box
    // unchecked.
    const std::vector<Case> cases = {
        {AutoShapeKind::RoundedRectangle, "Rounded Rectangle", ShapeTag::Rect, {{330, 255}, {470, 345}}},
        {AutoShapeKind::Star, "Star", ShapeTag::Polygon, {}},
        {AutoShapeKind::SmartPolygon, "Smart Polygon", ShapeTag::Polygon, {}},
        {AutoShapeKind::Arrow, "Arrow", ShapeTag::Path, {{330, 260}, {470, 340}}},
        {AutoShapeKind::TalkBubble, "Talk Bubble", ShapeTag::Path, {{330, 255}, {470, 355}}},
        {AutoShapeKind::Pie, "Pie", ShapeTag::Ellipse, {{344, 244}, {456, 356}}},
        {AutoShapeKind::Doughnut, "Doughnut", ShapeTag::Ellipse, {{344, 244}, {456, 356}}},
        {AutoShapeKind::Spiral, "Spiral", ShapeTag::Path, {}},
        {AutoShapeKind::CogGear, "Cog / Gear", ShapeTag::Polygon, {}},
        {AutoShapeKind::ChamferRectangle, "Chamfer Rectangle", ShapeTag::Rect, {{330, 255}, {470, 345}}},
        {AutoShapeKind::LShape, "L-Shape", ShapeTag::Path, {{345, 245}, {455, 355}}},
        {AutoShapeKind::Cross, "Cross", ShapeTag::Path, {{340, 240}, {460, 360}}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        ASSERT_EQ(auto_shape_kind_at(i), c.kind);
        EXPECT_EQ(auto_shape_name(c.kind), c.name);
        EditorApp app = page_app();
        app.fill_color = opaque(1, 2, 3);
        app.stroke_color = opaque(4, 5, 6);
        insert_auto_shape(app, c.kind);
        const Obj& object = inserted(app);
        EXPECT_EQ(shape_tag(object.kind), c.tag);
        EXPECT_EQ(object.name, c.name);
        EXPECT_EQ(object.width, 2.0f);
        EXPECT_EQ(object.fill, opaque(1, 2, 3));
        EXPECT_EQ(object.stroke, opaque(4, 5, 6));
        if (c.bounds != Bounds{}) {
            EXPECT_EQ(object_bounds(object), c.bounds);
        }
        // The layer was empty, so the new object has index 0 and is the only one selected.
        EXPECT_EQ(app.selection, std::vector<std::size_t>{0});
        EXPECT_EQ(app.status, fmt::format("Inserted Auto Shape: {}", c.name));
        EXPECT_EQ(undo_labels(app), std::vector<std::string>{"Insert Auto Shape"});
        EXPECT_TRUE(app.doc.dirty);
    }
    // The table covers indices 0 to 11, so 12 is the first one without a kind.
    EXPECT_FALSE(auto_shape_kind_at(12));
}

TEST(InsertAutoShape, StarAndSpiralGeometry) {
    EditorApp app = page_app();
    insert_auto_shape(app, AutoShapeKind::Star);
    const Polygon& star = std::get<Polygon>(inserted(app).kind);
    EXPECT_EQ(star.center, (Vec2f{400, 300}));
    EXPECT_EQ(star.sides, 5u);
    EXPECT_FLOAT_EQ(star.star_inner, 0.45f);
    // The first point lies straight above the centre: y grows downwards, and 300 - 64 = 236.
    Vec2f first = polygon_points(400, 300, star.radius, star.sides, star.star_inner, star.angle_rad)[0];
    EXPECT_NEAR(first.x, 400.0f, 1e-4f);
    EXPECT_NEAR(first.y, 236.0f, 1e-4f);

    insert_auto_shape(app, AutoShapeKind::Spiral);
    const Path& spiral = std::get<Path>(inserted(app).kind);
    ASSERT_EQ(spiral.points.size(), 36u);
    EXPECT_FALSE(spiral.closed);
    EXPECT_EQ(spiral.points.front(), (Vec2f{404, 300}));
    // The distance from the centre shows how far the spiral has opened: from 4 at the first point
    // to 63.5 at the last, over 35 segments.
    Vec2f last = spiral.points.back() - Vec2f{400, 300};
    EXPECT_NEAR(std::sqrt(last.x * last.x + last.y * last.y), 63.5f, 1e-4f);
}

TEST(InsertPresets, ShadowCardAndPictureFrame) {
    EditorApp app = page_app();
    add_shadow_card(app);
    const Obj& card = inserted(app);
    EXPECT_EQ(card.name, "UI Card");
    // A 240 × 150 box around the page centre: 400 ± 120 and 300 ± 75.
    EXPECT_EQ(card.kind, (Shape{Rect{{280, 225}, {520, 375}, 12.0f, true}}));
    EXPECT_EQ(card.width, 1.0f);
    ASSERT_EQ(card.effects.size(), 1u);
    EXPECT_EQ(card.effects[0], (LiveEffect{DropShadow{6, 45, 8, Rgba{0, 0, 0, 150}, true}}));
    EXPECT_EQ(app.status, "Added UI Card with Drop Shadow");

    EditorApp small = page_app(100, 20);
    add_picture_frame(small);
    const Obj& frame = inserted(small);
    // The frame is inset by 16 from the page edges, giving 100 - 16 = 84 and 20 - 16 = 4. On a
    // page this low the second corner lies above the first, and both are stored as computed.
    EXPECT_EQ(frame.kind, (Shape{Rect{{16, 16}, {84, 4}, 6.0f, false}}));
    EXPECT_FALSE(frame.fill);
    EXPECT_EQ(frame.stroke, small.stroke_color);
    EXPECT_EQ(frame.width, 8.0f);
    EXPECT_EQ(frame.name, "Picture Frame");
    EXPECT_EQ(small.status, "Added Picture Frame");
    EXPECT_EQ(undo_labels(small), std::vector<std::string>{"Add Picture Frame"});
}

TEST(InsertWidget, NamedWidgetsAndTheBadgeFallback) {
    struct Case {
        const char* name;
        std::vector<std::string> child_names;
        Bounds first_child;  // on an 800 × 600 page
    };
    // A name that matches no widget still inserts something: it gets the badge's two children but
    // keeps the requested name on the group. Matching is exact enough that "modal card" ends up
    // there. The first child is centred on the page, so the button's 144 × 40 background covers x
    // 328 to 472 and y 280 to 320.
    const std::vector<Case> cases = {
        {"Primary Button", {"Button Background", "Button Label"}, {{328, 280}, {472, 320}}},
        {"Radio Button", {"Ellipse", "Ellipse"}, {{390, 290}, {410, 310}}},
        {"Dropdown ComboBox", {"Rounded Rectangle", "Select option...  \u25BE"}, {{290, 282}, {510, 318}}},
        {"Navigation Bar", {"Rounded Rectangle", "Brand   Home   Features   Pricing   Docs"}, {{160, 278}, {640, 322}}},
        {"Badge Pill", {"Rounded Rectangle", "NEW"}, {{354, 287}, {446, 313}}},
        {"modal card", {"Rounded Rectangle", "NEW"}, {{354, 287}, {446, 313}}},
        {"", {"Rounded Rectangle", "NEW"}, {{354, 287}, {446, 313}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorApp app = page_app();
        insert_common_widget(app, c.name);
        const Obj& widget = inserted(app);
        EXPECT_EQ(widget.name, c.name);
        // The group itself carries no paint. The colours belong to its children.
        EXPECT_FALSE(widget.fill);
        EXPECT_FALSE(widget.stroke);
        const Group& group = std::get<Group>(widget.kind);
        ASSERT_EQ(group.children.size(), 2u);
        EXPECT_EQ(group.children[0].name, c.child_names[0]);
        EXPECT_EQ(group.children[1].name, c.child_names[1]);
        EXPECT_EQ(object_bounds(group.children[0]), c.first_child);
        EXPECT_EQ(app.status, fmt::format("Inserted Common Library widget: {}", c.name));
        EXPECT_EQ(undo_labels(app), std::vector<std::string>{"Insert Common Library Widget"});
    }

    EditorApp app = page_app();
    insert_common_widget(app, "Primary Button");
    const Group& button = std::get<Group>(inserted(app).kind);
    const Text& label = std::get<Text>(button.children[1].kind);
    // The label starts 30 right of and 10 below the background's corner at (328, 280).
    EXPECT_EQ(label.at, (Vec2f{358, 290}));
    EXPECT_EQ(label.font_family, "Sans-Serif");
    EXPECT_TRUE(label.bold);
    EXPECT_EQ(button.children[1].fill, opaque(255, 255, 255));
    EXPECT_FALSE(button.children[1].stroke);
}

TEST(InsertSlice, CoversThePrimaryObjectOrThePageCentre) {
    EditorApp app = page_app();
    layer_objects(app) = {rect_object(10, 10, 60, 50), new_object(Path{}, std::nullopt, std::nullopt)};
    app.primary_selection = 0;
    // Web layers start hidden so that the check below proves the insertion shows them. Otherwise
    // the new slice would be invisible.
    app.show_web_layers = false;
    add_web_slice(app, false);
    // The slice goes to the web layer, which becomes active. Selection indices refer to the active
    // layer, so the 0 below is the slice and not the rectangle it covers.
    EXPECT_EQ(app.active_layer, 1u);
    EXPECT_EQ(app.selection, std::vector<std::size_t>{0});
    const Obj& slice = inserted(app);
    EXPECT_EQ(object_bounds(slice), (Bounds{{10, 10}, {60, 50}}));
    EXPECT_EQ(slice.name, "Slice");
    const Slice& shape = std::get<Slice>(slice.kind);
    EXPECT_EQ(shape.alt, "Tavorline Slice");
    EXPECT_EQ(shape.target, "_self");
    EXPECT_EQ(shape.format, "PNG32");
    EXPECT_FALSE(shape.url.empty());
    EXPECT_TRUE(app.show_web_layers);
    EXPECT_EQ(app.status, "Web Slice created on Web Layer");
    EXPECT_EQ(undo_labels(app), std::vector<std::string>{"Add Slice"});
    // The covered object is only measured, and stays as it was on its own layer.
    EXPECT_EQ(layer_objects(app, 0)[0].kind, (Shape{Rect{{10, 10}, {60, 50}}}));

    // Having no primary object and having one without bounds, here the empty path at index 1, both
    // lead to a default 160 × 60 area around the page centre.
    for (std::optional<std::size_t> primary : {std::optional<std::size_t>{}, std::optional<std::size_t>{1}}) {
        EditorApp centred = page_app();
        layer_objects(centred) = {rect_object(10, 10, 60, 50), new_object(Path{}, std::nullopt, std::nullopt)};
        centred.primary_selection = primary;
        add_web_slice(centred, true);
        EXPECT_EQ(object_bounds(inserted(centred)), (Bounds{{320, 270}, {480, 330}}));
        EXPECT_EQ(inserted(centred).name, "Hotspot");
        EXPECT_EQ(centred.status, "Web Hotspot created on Web Layer");
        EXPECT_EQ(undo_labels(centred), std::vector<std::string>{"Add Hotspot"});
    }
}

TEST(InsertPresets, APageWithoutLayersGetsNothingAndNoStep) {
    EditorApp app = page_app();
    // There is no layer to insert into, and the functions must notice this before they record a
    // step.
    current_page_mut(app.doc).layers.clear();
    insert_auto_shape(app, AutoShapeKind::Cross);
    add_shadow_card(app);
    add_picture_frame(app);
    insert_common_widget(app, "Modal Card");
    add_web_slice(app, false);
    EXPECT_TRUE(app.undo_stack.empty());
    EXPECT_FALSE(app.primary_selection);
    EXPECT_EQ(app.status, "unchanged");
}
