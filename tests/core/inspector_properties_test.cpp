#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/edit/history.h"
#include "app/properties.h"
#include "app/inspector/edit_gestures.h"
#include "app/inspector/properties_view.h"
#include "inspector_fixture.h"

using namespace tavorline;
using namespace tavorline::testing;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

}  // namespace

TEST(PropertiesView, OnlyTheLengthOfTheSelectionPicksTheMultiView) {
    struct Case {
        std::vector<std::size_t> selection;
        std::optional<std::size_t> primary;
        std::size_t active_layer;
        PropertiesView view;
    };
    const Case cases[] = {
        {{0, 1}, std::nullopt, 0, PropertiesView::MultiSelection},
        {{0, 1}, 7, 0, PropertiesView::MultiSelection},
        {{0, 1}, 1, 5, PropertiesView::MultiSelection},
        {{1}, 1, 0, PropertiesView::OneObject},
        {{}, 2, 0, PropertiesView::OneObject},
        {{}, std::nullopt, 0, PropertiesView::Canvas},
        {{1}, 3, 0, PropertiesView::Canvas},  // the primary is past the layer's objects
        {{1}, 1, 5, PropertiesView::Canvas},  // the active layer does not exist
    };
    EditorApp app = app_with_rects(3);
    for (const Case& c : cases) {
        app.selection = c.selection;
        app.primary_selection = c.primary;
        app.active_layer = c.active_layer;
        EXPECT_EQ(properties_view(app), c.view) << c.selection.size() << " selected, layer " << c.active_layer;
        EXPECT_EQ(primary_snapshot(app).has_value(), c.primary && *c.primary < 3 && c.active_layer == 0);
    }
}

TEST(PropertiesView, RenamingAndGeometryAreOneStepEach) {
    EditorApp app = app_with_rects(2);
    writable_object_at(app, 1).kind = Rect{{10, 20}, {110, 70}, 0.0f};
    select(app, {1});
    rename_primary(app, "Hero");
    rename_primary(app, "Hero");  // the same name again records nothing
    EXPECT_EQ(object_at(app, 1).name, "Hero");
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_EQ(undo_labels(app), (std::vector<std::string>{"Rename"}));
    undo(app);
    EXPECT_EQ(object_at(app, 1).name, "R1");
    app.undo_stack.clear();

    GeometryFields fields = geometry_fields(*object_bounds(object_at(app, 1)));
    EXPECT_EQ(fields.width, 100.0f);
    EXPECT_EQ(fields.height, 50.0f);
    fields.width = 200.0f;
    fit_primary_to_fields(app, fields);
    EXPECT_EQ(object_bounds(object_at(app, 1)), (Bounds{{10, 20}, {210, 70}}));
    EXPECT_EQ(undo_labels(app), (std::vector<std::string>{"Edit Geometry"}));
    EXPECT_TRUE(state_in_sync(app));

    // A typed value that is not finite changes nothing; W and H stay within 1..16384.
    for (float bad : {kInf, -kInf, kNaN}) {
        GeometryFields typed = fields;
        typed.x = bad;
        fit_primary_to_fields(app, typed);
        EXPECT_EQ(object_bounds(object_at(app, 1)), (Bounds{{10, 20}, {210, 70}}));
    }
    fields.width = 0.2f;
    fields.height = 1e9f;
    fit_primary_to_fields(app, fields);
    EXPECT_EQ(object_bounds(object_at(app, 1)), (Bounds{{10, 20}, {11, 20 + 16384}}));

    // Narrow or broken bounds show as 1.
    EXPECT_EQ(geometry_fields(Bounds{{5, 5}, {5.5f, kNaN}}).width, 1.0f);
    EXPECT_EQ(geometry_fields(Bounds{{5, 5}, {5.5f, kNaN}}).height, 1.0f);

    // A primary that no longer resolves: nothing happens.
    app.primary_selection = 9;
    rename_primary(app, "Gone");
    fit_primary_to_fields(app, fields);
    EXPECT_EQ(object_at(app, 0).name, "R0");
}

TEST(PropertiesView, FillToggleReachesObjectsSelectedOnOtherLayers) {
    EditorApp app = app_with_rects(2);
    current_page_mut(app.doc).layers[1].objects.push_back(rect_at(0, 0, "Other"));
    select(app, {0});
    app.cross_layer_selection = {{1, 0}};
    edit_gradient(app, GradientFill{opaque(1, 2, 3), opaque(4, 5, 6), {}, {}});
    toggle_selection_fill(app, false);
    for (const Obj* object : {&object_at(app, 0), &object_at(app, 0, 1)}) {
        EXPECT_FALSE(object->fill);
        EXPECT_FALSE(object->gradient);
    }
    app.fill_color = opaque(9, 9, 9);
    toggle_selection_fill(app, true);
    EXPECT_EQ(object_at(app, 0, 1).fill, opaque(9, 9, 9));
    EXPECT_FALSE(object_at(app, 1).fill == std::nullopt);  // not selected, untouched
    EXPECT_EQ(object_at(app, 1).fill, opaque(200, 0, 0));
}

TEST(PropertiesView, SwatchesStoreTheColourForNewObjectsOrClearIt) {
    EditorApp app = app_with_rects(1);
    select(app, {0});
    pick_selection_fill(app, opaque(1, 2, 3), true);
    EXPECT_EQ(app.fill_color, opaque(1, 2, 3));
    EXPECT_EQ(object_at(app, 0).fill, opaque(1, 2, 3));
    pick_selection_fill(app, opaque(7, 7, 7), false);
    EXPECT_FALSE(object_at(app, 0).fill);
    EXPECT_EQ(app.fill_color, opaque(1, 2, 3));
    pick_selection_stroke(app, opaque(4, 5, 6), true);
    EXPECT_EQ(app.stroke_color, opaque(4, 5, 6));
    EXPECT_EQ(object_at(app, 0).stroke, opaque(4, 5, 6));

    edit_selection_stroke_width(app, 64.0f);
    EXPECT_EQ(object_at(app, 0).width, 64.0f);
    edit_selection_stroke_width(app, 99.0f);
    EXPECT_EQ(object_at(app, 0).width, 64.0f);
    edit_selection_stroke_width(app, kInf);
    EXPECT_EQ(object_at(app, 0).width, 64.0f);
    edit_selection_opacity_percent(app, 50.0f);
    EXPECT_EQ(object_at(app, 0).opacity, 0.5f);
    edit_selection_opacity_percent(app, kNaN);
    EXPECT_EQ(object_at(app, 0).opacity, 0.5f);
    // One step per change that changed something.
    EXPECT_EQ(undo_labels(app), (std::vector<std::string>{"Fill Color", "No Fill", "Stroke Color", "Stroke Width",
                                                          "Opacity"}));
    undo(app);
    undo(app);
    undo(app);
    undo(app);
    EXPECT_EQ(object_at(app, 0).fill, opaque(1, 2, 3));  // No Fill undone: the colour before it
}

TEST(PropertiesView, GradientButtonsRecordOneStepEach) {
    EditorApp app = app_with_rects(1);
    writable_object_at(app, 0).fill = opaque(255, 0, 0);
    writable_object_at(app, 0).stroke.reset();
    select(app, {0});
    add_selection_gradient(app, object_at(app, 0));
    ASSERT_TRUE(object_at(app, 0).gradient);
    EXPECT_EQ(*object_at(app, 0).gradient,
              (GradientFill{opaque(255, 0, 0), app.stroke_color, Vec2f{0.5f, 0.0f}, Vec2f{0.5f, 1.0f}}));
    EXPECT_EQ(undo_labels(app), (std::vector<std::string>{"Edit Gradient"}));
    remove_selection_gradient(app);
    EXPECT_FALSE(object_at(app, 0).gradient);
    EXPECT_EQ(object_at(app, 0).fill, opaque(255, 0, 0));
    EXPECT_EQ(app.undo_stack.size(), 2u);
}

// Dragging a gradient swatch's colour over many frames is one gesture: one
// "Edit Gradient" step, and undo gives back the colours before the drag.
TEST(PropertiesView, AGradientSwatchDragRecordsOneStep) {
    EditorApp app = app_with_rects(1);
    select(app, {0});
    add_selection_gradient(app, object_at(app, 0));
    const GradientFill before = *object_at(app, 0).gradient;
    const std::size_t steps = app.undo_stack.size();
    constexpr std::uint32_t kPicker = 77;
    for (std::uint64_t frame = 10; frame < 70; ++frame) {
        release_edit_gesture(app, kPicker, frame);
        GradientFill dragged = before;
        dragged.end = opaque(static_cast<std::uint8_t>(frame), 0, 0);
        edit_selection_gradient_colors(app, dragged, kPicker, frame);
    }
    EXPECT_EQ(app.undo_stack.size(), steps + 1);
    EXPECT_EQ(object_at(app, 0).gradient->end, opaque(69, 0, 0));
    undo(app);
    EXPECT_EQ(*object_at(app, 0).gradient, before);

    // Two clicks (nothing held) are two gestures.
    GradientFill clicked = before;
    clicked.start = opaque(1, 1, 1);
    edit_selection_gradient_colors(app, clicked, 0, 100);
    clicked.start = opaque(2, 2, 2);
    edit_selection_gradient_colors(app, clicked, 0, 101);
    EXPECT_EQ(app.undo_stack.size(), steps + 2);
}
