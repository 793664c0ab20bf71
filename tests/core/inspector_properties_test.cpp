/*
 * Checks what the inspector shows for a selection and how values typed, picked or dragged there
 * reach the document. Geometry makes a round trip: object bounds become fields, a test changes one
 * field, fit_primary_to_fields reshapes the primary object, and the bounds are read again. The
 * fields have to be re-read between edits, since scaling one side can change the other.
 * Throughout, the undo stack is the second witness: a real change adds a step, an unchanged or
 * rejected value adds none, and a drag over many frames adds one.
 */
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

// Values that can reach a numeric field but must not reach an object.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

}  // namespace

TEST(PropertiesView, OnlyTheLengthOfTheSelectionPicksTheMultiView) {
    // Selection, primary and active layer are set independently, so that combinations in which
    // they disagree can be tried too.
    struct Case {
        std::vector<std::size_t> selection;
        std::optional<std::size_t> primary;
        std::size_t active_layer;
        PropertiesView view;
    };
    // Two selected objects give the multi view even when the primary is 7 of three objects or
    // layer 5 does not exist. Below two, the primary alone decides: an empty selection with
    // primary 2 still shows one object.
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
        // The app is shared between cases, so each pass overwrites all three fields and nothing
        // carries over.
        app.selection = c.selection;
        app.primary_selection = c.primary;
        app.active_layer = c.active_layer;
        EXPECT_EQ(properties_view(app), c.view) << c.selection.size() << " selected, layer " << c.active_layer;
        // The snapshot ignores how many objects are selected; it needs a primary below 3 on the
        // layer that exists. Testing c.primary first keeps the dereference from touching an empty
        // optional.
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
    // Emptied so that the next label check sees the geometry edit alone.
    app.undo_stack.clear();

    GeometryFields fields = geometry_fields(*object_bounds(object_at(app, 1)));
    EXPECT_EQ(fields.width, 100.0f);
    EXPECT_EQ(fields.height, 50.0f);
    fields.width = 200.0f;
    fit_primary_to_fields(app, fields);
    // The left edge stays at 10 and the width becomes 200, so the right edge lands on 210 while
    // the height is untouched.
    EXPECT_EQ(object_bounds(object_at(app, 1)), (Bounds{{10, 20}, {210, 70}}));
    EXPECT_EQ(undo_labels(app), (std::vector<std::string>{"Edit Geometry"}));
    EXPECT_TRUE(state_in_sync(app));

    // A typed value that is not finite changes nothing; W and H stay within 1..16384.
    for (float bad : {kInf, -kInf, kNaN}) {
        GeometryFields typed = fields;
        // One bad field rejects the whole entry, although the other three are valid.
        typed.x = bad;
        fit_primary_to_fields(app, typed);
        EXPECT_EQ(object_bounds(object_at(app, 1)), (Bounds{{10, 20}, {210, 70}}));
    }
    fields.width = 0.2f;
    fields.height = 1e9f;
    fit_primary_to_fields(app, fields);
    // A width of 0.2 is raised to 1, giving 10 + 1 = 11 on the right; a height of 1e9 is cut to
    // 16384 below the top edge at 20.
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

namespace {

Obj shaped(Shape kind) { return new_object(std::move(kind), opaque(200, 0, 0), std::nullopt); }

// The object as its shape stands, wherever it lies: every defining point
// taken from the top-left corner of its bounds, with its sizes.
std::vector<float> shape_of(const Obj& object) {
    const Vec2f corner = object_bounds(object)->min;
    std::vector<float> numbers;
    auto point = [&](Vec2f p) {
        numbers.push_back(p.x - corner.x);
        numbers.push_back(p.y - corner.y);
    };
    if (const auto* s = std::get_if<Polygon>(&object.kind)) {
        point(s->center);
        numbers.insert(numbers.end(), {s->radius, s->star_inner, s->angle_rad});
    } else if (const auto* s = std::get_if<Path>(&object.kind)) {
        for (Vec2f p : s->points) point(p);
        // Handles go in without subtracting the corner: they are offsets from their anchor, so
        // moving the path leaves their numbers as they were.
        for (const PathHandles& h : s->handles) {
            numbers.insert(numbers.end(), {h.incoming.x, h.incoming.y, h.outgoing.x, h.outgoing.y});
        }
    } else if (const auto* s = std::get_if<Text>(&object.kind)) {
        point(s->at);
        numbers.push_back(s->size);
    } else if (const auto* s = std::get_if<Line>(&object.kind)) {
        point(s->a);
        point(s->b);
    } else if (const auto* s = std::get_if<Group>(&object.kind)) {
        // Children are recorded by the two corners of their bounds, which shows a child that
        // shifts or changes size against the group.
        for (const Obj& child : s->children) {
            point(object_bounds(child)->min);
            point(object_bounds(child)->max);
        }
    }
    return numbers;
}

void expect_near_all(const std::vector<float>& got, const std::vector<float>& want, const std::string& what) {
    // A failed ASSERT leaves this helper at once, which keeps the loop from reading past the
    // shorter list. The calling test carries on with its next check.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-3f) << what << ", number " << i;
}

}  // namespace

// X and Y move the object and nothing else, however often they are typed;
// W and H scale it to the typed size, a polygon or a text evenly, so that
// what W took away W gives back.
TEST(PropertiesView, XAndYMoveWhileWAndHScaleToTheTypedSize) {
    const Polygon star{{100, 100}, 25.58f, 5, 0.5f, 0.0f};
    // The star lies inside the frame: stretching the group scales the star evenly.
    Obj group = shaped(Group{{shaped(Rect{{0, 0}, {200, 200}, 0.0f, true}), shaped(star)}});
    struct Case {
        const char* what;
        Obj object;
        bool even;  // keeps its proportions: W also scales H
    };
    // The line runs from bottom left to top right, so its end points are not the minimum and
    // maximum corners of its bounds; a fit that wrote those corners back would flip it.
    const Case cases[] = {
        {"star", shaped(star), true},
        {"hexagon", shaped(Polygon{{60, 80}, 30.0f, 6, 1.0f, 0.3f}), true},
        {"two-line text", shaped(Text{{40, 200}, "Sale\nnow", 20.0f, false, false, {}}), true},
        {"curved path", shaped(Path{{{0, 0}, {40, 10}, {20, 50}}, true, {{{-5, 0}, {5, 0}}, {{0, -8}, {0, 8}}}}),
         false},
        {"rising line", shaped(Line{{10, 90}, {70, 20}}), false},
        {"group with a star", group, false},
    };
    for (const Case& c : cases) {
        EditorApp app = app_with_rects(0);
        current_page_mut(app.doc).layers[0].objects.push_back(c.object);
        // The object was pushed past the editing functions, so the page's current state is brought
        // in line by hand.
        sync_current_state(current_page_mut(app.doc));
        select(app, {0});
        // Shape and start are taken once, before any edit. Later rounds compare against these and
        // not against the round before, so small errors that add up would show.
        const std::vector<float> shape = shape_of(c.object);
        const Bounds start = *object_bounds(c.object);
        auto fields = [&] { return geometry_fields(*object_bounds(object_at(app, 0))); };

        for (int round = 1; round <= 3; ++round) {
            GeometryFields typed = fields();
            typed.x += 7.3f;
            fit_primary_to_fields(app, typed);
            // Read again after the X edit; the older fields would carry the previous X and move
            // the object back.
            typed = fields();
            typed.y -= 4.6f;
            fit_primary_to_fields(app, typed);
            const Bounds now = *object_bounds(object_at(app, 0));
            // The shift is measured from the start: after round three X must be 21.9 further right
            // and Y 13.8 higher up.
            EXPECT_NEAR(now.min.x, start.min.x + 7.3f * round, 1e-3f) << c.what;
            EXPECT_NEAR(now.min.y, start.min.y - 4.6f * round, 1e-3f) << c.what;
            expect_near_all(shape_of(object_at(app, 0)), shape, std::string(c.what) + " after X and Y");
        }
        // Three rounds of one X and one Y edit make six.
        EXPECT_EQ(app.undo_stack.size(), 6u) << c.what << ": one step per typed value";

        // W twice as wide, then H back to where it started.
        const GeometryFields moved = fields();
        GeometryFields wide = moved;
        wide.width = moved.width * 2.0f;
        fit_primary_to_fields(app, wide);
        GeometryFields widened = fields();
        EXPECT_NEAR(widened.width, wide.width, 1e-3f) << c.what;
        // An evenly scaled object grows in height with its width; the others keep the height they
        // had.
        EXPECT_NEAR(widened.height, c.even ? moved.height * 2.0f : moved.height, 1e-3f) << c.what;
        EXPECT_NEAR(widened.x, moved.x, 1e-3f) << c.what << ": the top-left corner stays";
        EXPECT_NEAR(widened.y, moved.y, 1e-3f) << c.what;
        GeometryFields back = widened;
        // For an even object this halves both sides again and is a real edit, the eighth step. For
        // the others the height never changed, so the typed value equals the current one and the
        // count stays at seven.
        back.height = moved.height;
        fit_primary_to_fields(app, back);
        EXPECT_NEAR(fields().height, moved.height, 1e-3f) << c.what;
        if (c.even) expect_near_all(shape_of(object_at(app, 0)), shape, std::string(c.what) + " scaled back");
        EXPECT_EQ(app.undo_stack.size(), c.even ? 8u : 7u) << c.what << ": an H as it stood is no step";
        // Only the group case enters here. Its width alone was doubled, yet the star inside keeps
        // its proportions: the radius doubles to 51.16 and the inner ratio stays exactly the same.
        if (const auto* frame = std::get_if<Group>(&object_at(app, 0).kind)) {
            const Polygon& inside = std::get<Polygon>(frame->children[1].kind);
            EXPECT_NEAR(inside.radius, star.radius * 2.0f, 1e-3f);
            EXPECT_EQ(inside.star_inner, star.star_inner);
        }
    }

    // The star as it was seen: its radius stays through X and Y, and W gives
    // it the typed width exactly.
    EditorApp app = app_with_rects(0);
    current_page_mut(app.doc).layers[0].objects.push_back(shaped(star));
    select(app, {0});
    for (float x : {120.0f, 40.5f, 300.0f}) {
        GeometryFields typed = geometry_fields(*object_bounds(object_at(app, 0)));
        typed.x = x;
        fit_primary_to_fields(app, typed);
    }
    // Compared exactly, because a move has to shift the centre and leave the radius alone. Working
    // the radius out again from the bounds would alter it, as a five-pointed star is not two radii
    // wide.
    EXPECT_EQ(std::get<Polygon>(object_at(app, 0).kind).radius, 25.58f);
    EXPECT_NEAR(object_bounds(object_at(app, 0))->min.x, 300.0f, 1e-3f);
    GeometryFields typed = geometry_fields(*object_bounds(object_at(app, 0)));
    typed.width = 80.0f;
    fit_primary_to_fields(app, typed);
    EXPECT_NEAR(geometry_fields(*object_bounds(object_at(app, 0))).width, 80.0f, 1e-3f);
    EXPECT_EQ(std::get<Polygon>(object_at(app, 0).kind).star_inner, 0.5f);
}

// A side that is too thin to scale takes the typed size as it stands.
TEST(PropertiesView, ThinSidesTakeTheTypedSize) {
    EditorApp app = app_with_rects(0);
    // Both ends lie at y = 30, so the real height is 0 while the field shows 1.
    current_page_mut(app.doc).layers[0].objects.push_back(shaped(Line{{10, 30}, {90, 30}}));
    select(app, {0});
    GeometryFields typed = geometry_fields(*object_bounds(object_at(app, 0)));
    ASSERT_EQ(typed.height, 1.0f) << "a flat line shows as 1 high";
    // Typing X also sends back the displayed height of 1. It must not be taken for a new height,
    // or the line would tilt.
    typed.x = 20.0f;
    fit_primary_to_fields(app, typed);
    EXPECT_EQ(object_bounds(object_at(app, 0)), (Bounds{{20, 30}, {100, 30}})) << "X keeps it flat";
    // No factor can scale a height of 0 to 40, so the size is set directly: from 30 down to 70.
    typed.height = 40.0f;
    fit_primary_to_fields(app, typed);
    EXPECT_EQ(object_bounds(object_at(app, 0)), (Bounds{{20, 30}, {100, 70}}));
}

TEST(PropertiesView, FillToggleReachesObjectsSelectedOnOtherLayers) {
    EditorApp app = app_with_rects(2);
    current_page_mut(app.doc).layers[1].objects.push_back(rect_at(0, 0, "Other"));
    select(app, {0});
    // The pair is layer first, then object, while object_at takes the object index first and the
    // layer last.
    app.cross_layer_selection = {{1, 0}};
    // With a gradient in place, switching the fill off has to clear it along with the solid
    // colour.
    edit_gradient(app, GradientFill{opaque(1, 2, 3), opaque(4, 5, 6), {}, {}});
    toggle_selection_fill(app, false);
    for (const Obj* object : {&object_at(app, 0), &object_at(app, 0, 1)}) {
        EXPECT_FALSE(object->fill);
        EXPECT_FALSE(object->gradient);
    }
    // Switching the fill on again uses the current fill colour; the one that was removed is not
    // restored.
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
    // With false the fill is cleared and the colour passed in is ignored, so the stored colour for
    // new objects stays at 1, 2, 3.
    pick_selection_fill(app, opaque(7, 7, 7), false);
    EXPECT_FALSE(object_at(app, 0).fill);
    EXPECT_EQ(app.fill_color, opaque(1, 2, 3));
    pick_selection_stroke(app, opaque(4, 5, 6), true);
    EXPECT_EQ(app.stroke_color, opaque(4, 5, 6));
    EXPECT_EQ(object_at(app, 0).stroke, opaque(4, 5, 6));

    edit_selection_stroke_width(app, 64.0f);
    EXPECT_EQ(object_at(app, 0).width, 64.0f);
    // 64 is as wide as a stroke gets. The result equals the width already set, so no second step
    // is recorded.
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
    // Four undos take back Opacity, Stroke Width, Stroke Color and No Fill in turn, leaving Fill
    // Color applied.
    undo(app);
    undo(app);
    undo(app);
    undo(app);
    EXPECT_EQ(object_at(app, 0).fill, opaque(1, 2, 3));  // No Fill undone: the colour before it
}

TEST(PropertiesView, GradientButtonsRecordOneStepEach) {
    EditorApp app = app_with_rects(1);
    writable_object_at(app, 0).fill = opaque(255, 0, 0);
    // Without a stroke on the object, the gradient's end colour has to come from the app's current
    // stroke colour; its start comes from the object's fill.
    writable_object_at(app, 0).stroke.reset();
    select(app, {0});
    add_selection_gradient(app, object_at(app, 0));
    ASSERT_TRUE(object_at(app, 0).gradient);
    EXPECT_EQ(*object_at(app, 0).gradient,
              (GradientFill{opaque(255, 0, 0), app.stroke_color, Vec2f{0.5f, 0.0f}, Vec2f{0.5f, 1.0f}}));
    EXPECT_EQ(undo_labels(app), (std::vector<std::string>{"Edit Gradient"}));
    remove_selection_gradient(app);
    EXPECT_FALSE(object_at(app, 0).gradient);
    // The solid fill was kept underneath the gradient, so removing the gradient brings it back
    // into use.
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
    // Counted after the gradient was added, so the drag is measured on its own.
    const std::size_t steps = app.undo_stack.size();
    constexpr std::uint32_t kPicker = 77;
    for (std::uint64_t frame = 10; frame < 70; ++frame) {
        // Called at the start of each frame, as a drawing loop would, with the same picker still
        // being edited. It must not end the gesture, or the 60 frames would leave 60 steps.
        release_edit_gesture(app, kPicker, frame);
        GradientFill dragged = before;
        dragged.end = opaque(static_cast<std::uint8_t>(frame), 0, 0);
        edit_selection_gradient_colors(app, dragged, kPicker, frame);
    }
    EXPECT_EQ(app.undo_stack.size(), steps + 1);
    // Frame 69 is the last one, so the stored colour is that of the final edit and not of the
    // first.
    EXPECT_EQ(object_at(app, 0).gradient->end, opaque(69, 0, 0));
    undo(app);
    EXPECT_EQ(*object_at(app, 0).gradient, before);

    // Two clicks (nothing held) are two gestures.
    GradientFill clicked = before;
    clicked.start = opaque(1, 1, 1);
    edit_selection_gradient_colors(app, clicked, 0, 100);
    clicked.start = opaque(2, 2, 2);
    edit_selection_gradient_colors(app, clicked, 0, 101);
    // The undo took the stack back to its earlier size, so these two edits account for both extra
    // steps. An id of 0 never joins edits, even in neighbouring frames.
    EXPECT_EQ(app.undo_stack.size(), steps + 2);
}
