/*
 * Runs the property setters on small documents and checks which objects they reach and what they
 * record. Fill, stroke, width and opacity go to the whole selection, across layers; text, slice,
 * gradient and rectangle edits go to the primary object. In these tests the plain setters mark the
 * document dirty without pushing an undo step, while edit_gradient pushes one for each call that
 * has a target. Calls without a target leave the document clean.
 */
#include <gtest/gtest.h>

#include "app/properties.h"
#include "edit_fixture.h"
#include "geometry/geometry.h"

using namespace tavorline;
using namespace tavorline::testing;

TEST(SelectionSetters, WriteEverySelectedObject) {
    EditorApp app = app_with_rects(3);
    layer_objects(app, 1).push_back(rect_at(0, 0, "W"));
    // Object 0 starts with a gradient, so that the solid fill has one to remove.
    layer_objects(app).write(0).gradient = GradientFill{opaque(1, 1, 1), opaque(2, 2, 2), {}, {}};
    // Object 1 stays out of the selection; its width is checked later to show that it was not
    // touched.
    app.selection = {0, 2};
    app.cross_layer_selection = {{1, 0}};

    set_fill_color(app, opaque(5, 6, 7));
    set_stroke_color(app, opaque(8, 9, 10));
    set_stroke_width(app, -3);
    // Opacity is clamped to the range 0 to 1: 1.5 is stored as 1, and the later −0.2 as 0.
    set_opacity(app, 1.5f);
    // Objects 0 and 2 are reached through the selection, the one in layer 1 through the
    // cross-layer pair of layer and object index.
    for (const Obj* object : {&layer_objects(app)[0], &layer_objects(app)[2], &layer_objects(app, 1)[0]}) {
        EXPECT_EQ(object->fill, opaque(5, 6, 7));
        EXPECT_FALSE(object->gradient);
        EXPECT_EQ(object->stroke, opaque(8, 9, 10));
        EXPECT_EQ(object->width, -3);
        EXPECT_EQ(object->opacity, 1.0f);
    }
    EXPECT_EQ(layer_objects(app)[1].width, 1.0f);
    set_opacity(app, -0.2f);
    EXPECT_EQ(layer_objects(app)[0].opacity, 0.0f);
    set_fill_color(app, std::nullopt);
    EXPECT_FALSE(layer_objects(app)[0].fill);
    EXPECT_TRUE(app.undo_stack.empty());
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_TRUE(state_in_sync(app));
}

TEST(SelectionSetters, NothingSelectedLeavesDocumentClean) {
    EditorApp app = app_with_rects(2);
    app.status = "before";
    set_fill_color(app, opaque(1, 1, 1));
    set_opacity(app, 0.5f);
    EXPECT_FALSE(app.doc.dirty);
    EXPECT_EQ(app.status, "before");
    EXPECT_EQ(layer_objects(app)[0].opacity, 1.0f);
}

TEST(EditGradient, SetsGradientAndStartFill) {
    EditorApp app = app_with_rects(2);
    app.primary_selection = 1;
    GradientFill gradient{opaque(255, 0, 0), opaque(0, 0, 255), {0, 0}, {1, 1}};
    edit_gradient(app, gradient);
    EXPECT_EQ(layer_objects(app)[1].gradient, gradient);
    EXPECT_EQ(layer_objects(app)[1].fill, opaque(255, 0, 0));
    EXPECT_EQ(app.undo_stack.back().label, "Edit Gradient");

    // A different fill is set first, so the red found below must come from the gradient's start
    // colour. Removing the gradient then keeps that red.
    set_fill_color(app, opaque(1, 2, 3));
    edit_gradient(app, gradient);
    edit_gradient(app, std::nullopt);
    EXPECT_FALSE(layer_objects(app)[1].gradient);
    EXPECT_EQ(layer_objects(app)[1].fill, opaque(255, 0, 0));
    // Three edit_gradient calls give three steps; the fill change between them adds none.
    EXPECT_EQ(app.undo_stack.size(), 3u);

    // Without a primary object the edit stops before it pushes a step.
    EditorApp empty = app_with_rects(1);
    edit_gradient(empty, gradient);
    EXPECT_TRUE(empty.undo_stack.empty());
    EXPECT_FALSE(empty.doc.dirty);
}

TEST(PrimarySetters, ApplyOnlyToTheirKind) {
    EditorApp app = app_with_rects(1);
    layer_objects(app).push_back(new_object(Text{{0, 0}, "Hi", 24, false, false, "Sans"}, std::nullopt, std::nullopt));
    Slice area;
    area.max = {10, 10};
    layer_objects(app).push_back(new_object(area, std::nullopt, std::nullopt));
    // A copy, not a reference, so the comparison below is with the object before the calls.
    const Obj rect = layer_objects(app)[0];

    app.primary_selection = 0;
    set_font_family(app, "Serif");
    toggle_text_bold(app);
    set_slice_url(app, "https://example.com", "Linked Slice");
    EXPECT_EQ(layer_objects(app)[0], rect);
    EXPECT_FALSE(app.doc.dirty);
    EXPECT_EQ(app.status, "Font set to Serif");
    // The name changes for an object of any kind tried here, the text only where there is one: the
    // rectangle is renamed and its shape stays equal.
    set_object_text(app, "Hello");
    EXPECT_EQ(layer_objects(app)[0].name, "Hello");
    EXPECT_EQ(layer_objects(app)[0].kind, rect.kind);
    EXPECT_TRUE(app.doc.dirty);

    app.primary_selection = 1;
    set_font_family(app, "Mono");
    toggle_text_bold(app);
    toggle_text_italic(app);
    set_object_text(app, "Bye");
    const Text& text = std::get<Text>(layer_objects(app)[1].kind);
    EXPECT_EQ(text.font_family, "Mono");
    EXPECT_TRUE(text.bold);
    EXPECT_TRUE(text.italic);
    EXPECT_EQ(text.text, "Bye");
    EXPECT_EQ(layer_objects(app)[1].name, "Bye");
    toggle_text_bold(app);
    EXPECT_FALSE(std::get<Text>(layer_objects(app)[1].kind).bold);

    app.primary_selection = 2;
    set_slice_url(app, "https://example.com", "Linked Slice");
    EXPECT_EQ(std::get<Slice>(layer_objects(app)[2].kind).url, "https://example.com");
    EXPECT_EQ(std::get<Slice>(layer_objects(app)[2].kind).alt, "Linked Slice");
    EXPECT_TRUE(app.undo_stack.empty());
    EXPECT_TRUE(state_in_sync(app));
}

TEST(SetCurrentObjectRect, FitsPrimaryObject) {
    EditorApp app = app_with_rects(1);
    set_current_object_rect(app, 0, 0, 50, 50);
    EXPECT_FALSE(app.doc.dirty);
    app.primary_selection = 0;
    // The larger corner comes first here, and the bounds still run from (0, 0) to (40, 30).
    set_current_object_rect(app, 40, 30, 0, 0);
    EXPECT_EQ(object_bounds(layer_objects(app)[0]), (Bounds{{0, 0}, {40, 30}}));
    EXPECT_TRUE(app.doc.dirty);
}
