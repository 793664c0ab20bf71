/*
 * Covers pages, animation states, canvas changes and the way undo steps stay tied to the page and
 * state they were made on. A page has working layers, which edits change, and stored states, which
 * receive a copy when the page is synchronised or the state is switched. Tests that write objects
 * straight into the working layers therefore sometimes synchronise by hand before going on. Undo
 * steps carry a page index and a state index, which must be kept right as pages come and go. The
 * final tests use documents without pages or layers, where indices have nothing to point at.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/arrange/align.h"
#include "app/arrange/arrange.h"
#include "app/commands.h"
#include "app/edit/clipboard.h"
#include "app/edit/history.h"
#include "app/edit/selection.h"
#include "app/object/insert_shapes.h"
#include "app/object/pages.h"
#include "app/panels/pages_states.h"
#include "arrange_fixture.h"

using namespace tavorline;
using namespace tavorline::testing;

namespace {

// add_page makes the new page current, so the first one is chosen again at the end. Setting the
// index directly leaves out the selection and status changes switch_page would make.
EditorApp three_pages() {
    EditorApp app = page_app();
    add_page(app);
    add_page(app);
    app.doc.current_page = 0;
    return app;
}

Vec2f page_size(const EditorApp& app) {
    const Page& page = current_page_ref(app.doc);
    return {page.width, page.height};
}

}  // namespace

TEST(PageNavigation, SwitchPageWrapsAndClearsTheSelection) {
    EditorApp single = page_app();
    // With one page, one step forward wraps back to the same page. This counts as no switch, so
    // the status stays.
    switch_page(single, 1);
    EXPECT_EQ(single.doc.current_page, 0u);
    EXPECT_EQ(single.status, "unchanged");

    EditorApp app = three_pages();
    app.primary_selection = 0;
    app.selection = {0};
    // An entry pairs a layer with an object on it. It has to be cleared with the rest, since it
    // would point into the page that was left.
    app.cross_layer_selection = {{1, 0}};
    app.active_layer = 1;
    // One step back from index 0 wraps to the last page, index 2. The later step of 4 gives (2 +
    // 4) mod 3 = 0, so offsets larger than the page count wrap as well.
    switch_page(app, -1);
    EXPECT_EQ(app.doc.current_page, 2u);
    EXPECT_EQ(app.status, "Switched to Page 3 of 3");
    EXPECT_FALSE(app.primary_selection);
    EXPECT_TRUE(app.selection.empty());
    EXPECT_TRUE(app.cross_layer_selection.empty());
    EXPECT_EQ(app.active_layer, 1u);
    switch_page(app, 4);
    EXPECT_EQ(app.doc.current_page, 0u);
}

TEST(PageNavigation, SwitchStateWrapsAndLoadsThatStatesLayers) {
    EditorApp app = page_app();
    for (int i = 0; i < 3; ++i) add_state(app);
    Page& page = current_page_mut(app.doc);
    // This goes into the stored copy of state 1 only. The working layers belong to state 4, which
    // is current.
    page.states[0].layers[0].objects = {rect_object(1, 1, 2, 2)};
    ASSERT_EQ(page.current_state, 3u);
    // So far these working layers are not stored in state 4. Switching must save them before it
    // loads the next state, or the edit would be lost.
    layer_objects(app) = {rect_object(5, 5, 9, 9)};
    // With four states, one step on from index 3 is (3 + 1) mod 4 = 0.
    switch_state(app, 1);
    EXPECT_EQ(page.current_state, 0u);
    EXPECT_EQ(page.layers, page.states[0].layers);
    EXPECT_EQ(page.states[3].layers[0].objects.size(), 1u);  // the working layers were kept first
    EXPECT_EQ(app.status, "Switched to Animation State 1 of 4");
}

TEST(PageStructure, AddPageLayerAndState) {
    EditorApp app = page_app(640, 480);
    // Both values differ from what a new page should have, so the checks below show that add_page
    // resets them.
    app.primary_selection = 0;
    app.active_layer = 1;
    add_page(app);
    EXPECT_EQ(app.doc.pages.size(), 2u);
    EXPECT_EQ(app.doc.current_page, 1u);
    EXPECT_EQ(app.doc.pages[1].name, "Page 2");
    EXPECT_EQ(page_size(app), (Vec2f{640, 480}));
    EXPECT_EQ(app.active_layer, 0u);
    EXPECT_FALSE(app.primary_selection);
    EXPECT_EQ(app.status, "Added Page 2");
    // Adding a page records no undo step, whereas adding a layer does.
    EXPECT_TRUE(app.undo_stack.empty());

    add_layer(app);
    const Page& page = current_page_ref(app.doc);
    // The new layer goes below the web layer, which moves from index 1 to 2 and stays on top. The
    // name comes from the layer count: two existing layers make the new one Layer 3.
    ASSERT_EQ(page.layers.size(), 3u);
    EXPECT_EQ(page.layers[1].name, "Layer 3");
    EXPECT_FALSE(page.layers[1].is_web_layer);
    EXPECT_TRUE(page.layers[2].is_web_layer);
    EXPECT_EQ(app.active_layer, 1u);
    EXPECT_EQ(app.status, "Added Layer 3");
    EXPECT_EQ(undo_labels(app), std::vector<std::string>{"New Layer"});
    EXPECT_EQ(page.states[0].layers, page.layers);

    EditorApp no_web = page_app();
    // Removes the web layer. The new layer then simply goes to the end, and its number is 2
    // because only one layer was left.
    current_page_mut(no_web.doc).layers.pop_back();
    add_layer(no_web);
    EXPECT_EQ(current_page_ref(no_web.doc).layers.back().name, "Layer 2");
    EXPECT_EQ(no_web.active_layer, 1u);
}

TEST(PageStructure, AddAndDuplicateState) {
    EditorApp app = page_app();
    layer_objects(app) = {rect_object(0, 0, 5, 5)};
    app.primary_selection = 0;
    add_state(app);
    const Page& page = current_page_ref(app.doc);
    ASSERT_EQ(page.states.size(), 2u);
    EXPECT_EQ(page.states[1].name, "State 2");
    EXPECT_EQ(page.states[1].delay_cs, 7u);
    EXPECT_EQ(page.current_state, 1u);
    // A new state starts with empty layers. The rectangle drawn before it was stored in state 1,
    // as the next check shows.
    EXPECT_TRUE(page.layers[0].objects.empty());
    EXPECT_EQ(page.states[0].layers[0].objects.size(), 1u);
    EXPECT_FALSE(app.primary_selection);
    EXPECT_EQ(app.status, "Added Animation State 2");

    current_page_mut(app.doc).states[1].delay_cs = 25;
    // No object has index 4. The value only serves to show that duplicating a state leaves the
    // selection untouched, while adding one clears the primary selection.
    app.selection = {4};
    duplicate_state(app);
    EXPECT_EQ(page.states.size(), 3u);
    EXPECT_EQ(page.states[2].name, "State 3");
    EXPECT_EQ(page.states[2].delay_cs, 25u);
    EXPECT_EQ(page.current_state, 2u);
    EXPECT_EQ(app.selection, std::vector<std::size_t>{4});
    EXPECT_EQ(app.status, "Duplicated current animation state");
    EXPECT_TRUE(app.undo_stack.empty());
}

TEST(PageStructure, TweenAddsThreeFadingCopies) {
    EditorApp app = page_app();
    add_state(app);
    // Goes back to the first of two states, so the test can tell whether the generated states come
    // after the current state or at the end.
    select_state(current_page_mut(app.doc), 0);
    layer_objects(app) = {rect_object(0, 0, 1, 1), rect_object(10, 10, 30, 20)};
    app.active_layer = 0;
    app.primary_selection = 1;
    tween_three_states(app);
    const Page& page = current_page_ref(app.doc);
    ASSERT_EQ(page.states.size(), 5u);
    EXPECT_EQ(page.current_state, 0u);
    const float opacities[] = {0.82f, 0.64f, 0.46f};
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        // Two states existed, so the generated ones have indices 2 to 4 and are called State 3 to
        // State 5. They are added at the end, not right after the current state.
        const AnimationState& state = page.states[1 + static_cast<std::size_t>(i)];
        EXPECT_EQ(state.name, fmt::format("State {}", i + 2));
        const ObjectList& objects = state.layers[0].objects;
        // Both original objects stay in place and the moved copy comes last. For i = 2 the copy
        // starts at (10 + 72, 10 + 28) = (82, 38) with opacity 1 - 2 × 0.18 = 0.64.
        ASSERT_EQ(objects.size(), 3u);
        EXPECT_EQ(object_bounds(objects[1])->min, (Vec2f{10, 10}));
        EXPECT_EQ(object_bounds(objects[2])->min, (Vec2f{10.0f + 36.0f * i, 10.0f + 14.0f * i}));
        EXPECT_FLOAT_EQ(objects[2].opacity, opacities[i - 1]);
    }
    // The working layers must not receive the copies. They exist in the generated states only.
    EXPECT_EQ(layer_objects(app).size(), 2u);
    EXPECT_EQ(app.status, "Generated 3 motion-tween animation states");

    EditorApp refused = page_app();
    tween_three_states(refused);
    EXPECT_EQ(refused.status, "Select an object to tween across 3 animation states");
    EXPECT_EQ(current_page_ref(refused.doc).states.size(), 1u);
}

TEST(Canvas, ResizeRotateCropFitAndGuides) {
    EditorApp app = page_app();
    layer_objects(app) = {rect_object(0, 0, 10, 10)};
    // The anchor decides how much of the added space goes before the content: the width grows by
    // 200, and 0.5 of that moves the object right by 100. The height is unchanged, so y stays 0.
    resize_canvas(app, 1000, 600, 0.5f, 0.5f);
    EXPECT_EQ(bounds_of(app, 0).min, (Vec2f{100, 0}));
    EXPECT_EQ(page_size(app), (Vec2f{1000, 600}));
    EXPECT_EQ(app.doc.width, 1000.0f);
    EXPECT_EQ(app.status, "Canvas resized to 1000 × 600 px");

    // A difference this small does not move the objects, even with an anchor of 1, but the size is
    // still taken over and a step is recorded.
    resize_canvas(app, 1000.0005f, 600, 1, 1);
    EXPECT_EQ(bounds_of(app, 0).min, (Vec2f{100, 0}));
    EXPECT_EQ(undo_labels(app), (std::vector<std::string>{"Canvas Size", "Canvas Size"}));

    rotate_canvas_90(app);
    EXPECT_EQ(page_size(app), (Vec2f{600, 1000.0005f}));
    // Rotating the canvas swaps the page sides and leaves the objects where they are.
    EXPECT_EQ(bounds_of(app, 0).min, (Vec2f{100, 0}));
    EXPECT_EQ(app.status, "Rotated canvas 90°");
    // The newest step is still the resize, so the rotation recorded none of its own.
    EXPECT_EQ(app.undo_stack.back().label, "Canvas Size");

    undo(app);
    EXPECT_EQ(page_size(app), (Vec2f{1000.0005f, 600}));

    EditorApp guides = page_app(900, 600);
    // Three old guides show that the thirds replace the existing ones and are not added to them. A
    // height of 600 gives 200 and 400, a width of 900 gives 300 and 600.
    current_page_mut(guides.doc).guides_h = {1, 2, 3};
    guides.show_guides = false;
    add_thirds_guides(guides);
    EXPECT_EQ(current_page_ref(guides.doc).guides_h, (std::vector<float>{200, 400}));
    EXPECT_EQ(current_page_ref(guides.doc).guides_v, (std::vector<float>{300, 600}));
    EXPECT_TRUE(guides.show_guides);
    EXPECT_EQ(guides.status, "Added 3×3 rule-of-thirds guides");
}

TEST(Canvas, CropKeepsTheMinimumSideAndReturnsToPointer) {
    EditorApp app = page_app();
    layer_objects(app) = {rect_object(110, 60, 120, 70)};
    layer_objects(app, 1) = {rect_object(100, 50, 101, 51)};
    app.tool = Tool::Crop;
    // The dragged area is only 5 × 10, and both sides are raised to the minimum of 16. The content
    // moves by (-100, -50) on both layers, so the object at (110, 60) ends at (10, 10).
    crop_canvas(app, 100, 50, 105, 60);
    EXPECT_EQ(page_size(app), (Vec2f{16, 16}));
    EXPECT_EQ(app.doc.width, 16.0f);
    EXPECT_EQ(bounds_of(app, 0).min, (Vec2f{10, 10}));
    EXPECT_EQ(bounds_of(app, 0, 1).min, (Vec2f{0, 0}));
    // The crop tool is put away after use but remembered as the previous tool.
    EXPECT_EQ(app.tool, Tool::Pointer);
    EXPECT_EQ(app.previous_tool, Tool::Crop);
    EXPECT_EQ(app.status, "Cropped canvas to 16 × 16 px");
    EXPECT_EQ(undo_labels(app), std::vector<std::string>{"Crop Canvas"});
    EXPECT_EQ(current_page_ref(app.doc).states[0].layers, current_page_ref(app.doc).layers);

    undo(app);
    EXPECT_EQ(page_size(app), (Vec2f{800, 600}));
    EXPECT_EQ(bounds_of(app, 0).min, (Vec2f{110, 60}));
}

TEST(Canvas, CropEndsAPenPathInProgressWhereItWasDrawn) {
    EditorApp app = page_app();
    app.tool = Tool::Pen;
    app.pen_points = {{120, 70}, {140, 90}};
    // Leaving the pen tool finishes the open path, so this one call records two steps. The pen
    // points have to move with the page, from (120, 70) to (20, 20), or the path would appear 100
    // right of and 50 below where it was drawn.
    crop_canvas(app, 100, 50, 300, 250);
    EXPECT_EQ(undo_labels(app), (std::vector<std::string>{"Crop Canvas", "Draw Path"}));
    ASSERT_EQ(layer_objects(app).size(), 1u);
    EXPECT_EQ(std::get<Path>(layer_objects(app)[0].kind).points, (std::vector<Vec2f>{{20, 20}, {40, 40}}));
    EXPECT_FALSE(std::get<Path>(layer_objects(app)[0].kind).closed);
    EXPECT_TRUE(app.pen_points.empty());
    EXPECT_EQ(app.tool, Tool::Pointer);
    EXPECT_EQ(app.previous_tool, Tool::Pen);
    // The crop's message must be the one left standing, although the path was recorded after it.
    EXPECT_EQ(app.status, "Cropped canvas to 200 × 200 px");
}

TEST(Canvas, FitToVisibleObjects) {
    EditorApp hidden = page_app();
    layer_objects(hidden) = {rect_object(20, 30, 220, 130)};
    // Invisible layers do not count, so the page has nothing to fit although an object exists.
    // Fitting is then refused before the size or the history changes.
    for (Layer& layer : current_page_mut(hidden.doc).layers) layer.visible = false;
    fit_canvas(hidden);
    EXPECT_EQ(hidden.status, "No objects on canvas to fit");
    EXPECT_TRUE(hidden.undo_stack.empty());
    EXPECT_EQ(page_size(hidden), (Vec2f{800, 600}));

    EditorApp app = page_app();
    layer_objects(app) = {rect_object(20, 30, 120, 80), rect_object(100, 60, 220, 130)};
    layer_objects(app, 1) = {rect_object(500, 500, 510, 510)};
    current_page_mut(app.doc).layers[1].visible = false;
    app.fit_view_requested = false;
    fit_canvas(app);
    // The visible rectangles together span x 20 to 220 and y 30 to 130.
    EXPECT_EQ(page_size(app), (Vec2f{200, 100}));
    EXPECT_EQ(bounds_of(app, 0).min, (Vec2f{0, 0}));
    // The hidden layer has no influence on the size but moves by the same (-20, -30), from (500,
    // 500) to (480, 470). Otherwise it would be out of place when shown again.
    EXPECT_EQ(bounds_of(app, 0, 1).min, (Vec2f{480, 470}));
    EXPECT_TRUE(app.fit_view_requested);
    EXPECT_EQ(app.status, "Fit canvas to 200 × 100 px");
    EXPECT_EQ(undo_labels(app), std::vector<std::string>{"Fit Canvas"});
}

TEST(Canvas, SizesFromOutsideAreCheckedBeforeAnythingChanges) {
    struct Case {
        float width;
        float height;
        std::optional<Vec2f> accepted;
        // Compared only when accepted is empty.
        const char* refusal;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Small violations are corrected: zero and negative sides become 1, and 20000 is lowered to
    // kMaxCanvasSide. Values that are not finite, and a request as large as the last one, are
    // refused and not lowered.
    const std::vector<Case> cases = {
        {640, 480, Vec2f{640, 480}, ""},
        {0, -5, Vec2f{1, 1}, ""},
        {20000, 300, Vec2f{kMaxCanvasSide, 300}, ""},
        {nan, 300, std::nullopt, "Canvas size must be a finite number of pixels"},
        {300, inf, std::nullopt, "Canvas size must be a finite number of pixels"},
        {1e10f, 1e10f, std::nullopt, "Canvas size 10000000000 × 10000000000 px is too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} × {}", c.width, c.height));
        EditorApp app = page_app();
        layer_objects(app) = {rect_object(0, 0, 10, 10)};
        resize_canvas(app, c.width, c.height, 0.5f, 0.5f);
        if (c.accepted) {
            EXPECT_EQ(page_size(app), *c.accepted);
            EXPECT_EQ(undo_labels(app), std::vector<std::string>{"Canvas Size"});
        } else {
            EXPECT_EQ(app.status, c.refusal);
            EXPECT_EQ(page_size(app), (Vec2f{800, 600}));
            // The object must not have moved either, so the refusal comes before the content is
            // shifted.
            EXPECT_EQ(bounds_of(app, 0).min, (Vec2f{0, 0}));
            EXPECT_TRUE(app.undo_stack.empty());
        }
    }

    EditorApp crop = page_app();
    // Cropping works out its size from the two corners, and an infinite corner gives an infinite
    // width. It must pass the same check as a resize: in the next call 1e10 - (-1e10) gives the
    // 20000000000 in the message.
    crop_canvas(crop, inf, 0, 100, 100);
    EXPECT_EQ(crop.status, "Canvas size must be a finite number of pixels");
    crop_canvas(crop, -1e10f, -1e10f, 1e10f, 1e10f);
    EXPECT_EQ(crop.status, "Canvas size 20000000000 × 20000000000 px is too large");
    EXPECT_TRUE(crop.undo_stack.empty());
}

// A page that is added becomes current with nothing selected: the former
// page's selection would name objects the new page does not show, and Delete
// would act on them.
TEST(PageStructure, AnAddedPageStartsWithNothingSelected) {
    std::vector<std::pair<const char*, std::function<void(EditorApp&)>>> additions = {
        {"add page", add_page},
        {"page.add command", [](EditorApp& app) { ASSERT_TRUE(run_command(app, "page.add").ok()); }},
        {"duplicate from the Pages panel", duplicate_page_from_panel},
    };
    for (auto& [name, addition] : additions) {
        SCOPED_TRACE(name);
        EditorApp app = page_app();
        layer_objects(app) = {rect_object(5, 5, 50, 50), rect_object(60, 5, 90, 50)};
        layer_objects(app, 1) = {rect_object(0, 0, 9, 9)};
        // The objects were written straight into the working layers, so the stored state is
        // brought into line by hand.
        sync_current_state(current_page_mut(app.doc));
        // Selects the two objects of the active layer through selection and the one on the web
        // layer through cross_layer_selection, so both lists have something to clear.
        select_all(app);
        ASSERT_EQ(app.selection.size(), 2u);
        ASSERT_EQ(app.cross_layer_selection.size(), 1u);
        app.selected_points = {0};

        addition(app);
        EXPECT_EQ(app.doc.current_page, 1u);
        EXPECT_TRUE(app.selection.empty());
        EXPECT_FALSE(app.primary_selection);
        EXPECT_TRUE(app.selected_points.empty());
        EXPECT_TRUE(app.cross_layer_selection.empty());

        // With nothing selected Delete does nothing at all, not "Deleted 0 object(s)".
        const std::string added = app.status;
        delete_selection(app);
        EXPECT_EQ(app.status, added);
        EXPECT_TRUE(app.undo_stack.empty());
        for (const Page& page : app.doc.pages) {
            // Only the two adding variants produce an empty page. The duplicate has all three
            // objects and goes through the checks.
            if (page.layers[0].objects.empty()) continue;  // the new, empty page
            EXPECT_EQ(page.layers[0].objects.size(), 2u);
            EXPECT_EQ(page.layers[1].objects.size(), 1u);
        }
        // The loop above skips pages whose first layer is empty, so it would also pass over the
        // original page if Delete had emptied it. This check closes that gap.
        EXPECT_EQ(app.doc.pages[0].layers[0].objects.size(), 2u);
    }
}

// Structure edits are saved with the document, so each one must mark it
// changed; navigating between pages and states does not.
TEST(PageStructure, EditsMarkTheDocumentChangedNavigationDoesNot) {
    // Deleting needs a second page, and adding one already marks the document. The flag is reset
    // in between, so that only the deletion can set it again. The tween needs a primary object, as
    // it would otherwise be refused.
    std::vector<std::pair<const char*, std::function<void(EditorApp&)>>> edits = {
        {"add page", add_page},
        {"duplicate page", duplicate_current_page},
        {"delete page", [](EditorApp& app) { add_page(app); app.doc.dirty = false; delete_current_page(app); }},
        {"add layer", add_layer},
        {"add state", add_state},
        {"duplicate state", duplicate_state},
        {"tween", [](EditorApp& app) { app.primary_selection = 0; tween_three_states(app); }},
        {"resize", [](EditorApp& app) { resize_canvas(app, 300, 200, 0, 0); }},
        {"rotate", rotate_canvas_90},
        {"crop", [](EditorApp& app) { crop_canvas(app, 0, 0, 100, 100); }},
        {"fit", fit_canvas},
        {"guides", add_thirds_guides},
    };
    for (auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        EditorApp app = page_app();
        layer_objects(app) = {rect_object(5, 5, 50, 50)};
        edit(app);
        EXPECT_TRUE(app.doc.dirty);
    }

    EditorApp app = three_pages();
    // Gives the page a second state, so switch_state really has somewhere to go. The flag this
    // sets is reset before the navigation starts.
    add_state(app);
    app.doc.dirty = false;
    switch_state(app, 1);
    switch_page(app, 1);
    EXPECT_EQ(app.status, "Switched to Page 2 of 3");
    EXPECT_FALSE(app.doc.dirty);
}

TEST(HistoryAcrossPages, StepsFollowTheirPageWhenPagesAreRemoved) {
    EditorApp app = three_pages();
    app.doc.current_page = 1;
    layer_objects(app) = {rect_object(0, 0, 10, 10)};
    sync_current_state(current_page_mut(app.doc));
    app.primary_selection = 0;
    scale_selection(app, 2.0f);  // a step on page 2
    ObjectList page_two_after = layer_objects(app);

    app.doc.current_page = 0;
    delete_current_page(app);  // page 2 is now at index 0
    ASSERT_EQ(app.doc.pages.size(), 2u);
    // The step was recorded with page index 1. Removing the page before it moves its page to 0,
    // and the stored index has to follow.
    EXPECT_EQ(app.undo_stack.back().page_index, 0u);
    // Undo is called from the other page, so it must go to the step's page by itself and leave
    // this one alone.
    app.doc.current_page = 1;
    undo(app);
    EXPECT_EQ(app.doc.current_page, 0u);
    EXPECT_EQ(app.doc.pages[0].layers[0].objects[0].kind, (Shape{Rect{{0, 0}, {10, 10}}}));
    EXPECT_TRUE(app.doc.pages[1].layers[0].objects.empty());

    // The step of a deleted page goes with it.
    redo(app);
    EXPECT_EQ(app.doc.pages[0].layers[0].objects, page_two_after);
    // The redo put the step back on the undo stack, and the current page is the one it belongs to.
    // No step may remain for a page that is gone.
    delete_current_page(app);
    EXPECT_TRUE(app.undo_stack.empty());
    EXPECT_TRUE(app.redo_stack.empty());
}

TEST(HistoryAcrossPages, DuplicatedAndInsertedPagesKeepStepsOnTheirPage) {
    EditorApp app = three_pages();
    layer_objects(app) = {rect_object(0, 0, 10, 10)};
    app.primary_selection = 0;
    scale_selection(app, 2.0f);  // a step on page 1
    duplicate_current_page(app);
    // The copy goes to the end, so the original keeps index 0 and its step needs no change.
    EXPECT_EQ(app.doc.current_page, 3u);
    EXPECT_EQ(app.doc.pages[3].name, "Page 1 copy");
    EXPECT_EQ(app.undo_stack.back().page_index, 0u);
    undo(app);
    EXPECT_EQ(app.doc.current_page, 0u);
    EXPECT_EQ(app.doc.pages[0].layers[0].objects[0].kind, (Shape{Rect{{0, 0}, {10, 10}}}));
    // The copy was made after the scaling and keeps the scaled rectangle. Undoing on the original
    // must not reach it.
    EXPECT_NE(app.doc.pages[3].layers[0].objects[0].kind, (Shape{Rect{{0, 0}, {10, 10}}}));
}

TEST(HistoryAcrossPages, RedoAfterSwitchingPagesRedoesTheRestoredPage) {
    EditorApp app = three_pages();
    app.doc.current_page = 1;
    layer_objects(app) = {rect_object(0, 0, 10, 10)};
    app.primary_selection = 0;
    scale_selection(app, 2.0f);
    ObjectList edited = app.doc.pages[1].layers[0].objects;
    switch_page(app, -1);  // to page 1
    // The step belongs to page 2 while page 1 is showing, so undo also makes page 2 current.
    undo(app);
    EXPECT_EQ(app.doc.current_page, 1u);
    EXPECT_EQ(app.doc.pages[1].layers[0].objects[0].kind, (Shape{Rect{{0, 0}, {10, 10}}}));
    // Leaves the restored page again, so redo too has to use the page stored in the step and not
    // the one showing.
    switch_page(app, -1);
    redo(app);
    EXPECT_EQ(app.doc.pages[1].layers[0].objects, edited);
    EXPECT_TRUE(app.doc.pages[0].layers[0].objects.empty());
    EXPECT_EQ(app.status, "Redo: Scale");
}

TEST(HistoryAcrossStates, UndoAfterSwitchingStatesRestoresTheEditedState) {
    EditorApp app = page_app();
    add_state(app);  // state 2 is current
    layer_objects(app) = {rect_object(0, 0, 10, 10)};
    sync_current_state(current_page_mut(app.doc));
    app.primary_selection = 0;
    scale_selection(app, 2.0f);  // a step in state 2
    // There are two states, so one step on from the second wraps to the first.
    switch_state(app, 1);        // back to state 1, which is empty
    undo(app);
    const Page& page = current_page_ref(app.doc);
    // Undo returns to the state the step was made in. Restoring into the state that was showing
    // would put the rectangle into state 1, which the last check rules out.
    EXPECT_EQ(page.current_state, 1u);
    EXPECT_EQ(page.states[1].layers[0].objects[0].kind, (Shape{Rect{{0, 0}, {10, 10}}}));
    EXPECT_TRUE(page.states[0].layers[0].objects.empty());
}

namespace {

// Every index into the document points at something: the current page, each
// page's current state, the active layer.
::testing::AssertionResult holds_together(const EditorApp& app) {
    const Document& doc = app.doc;
    // Without pages there is nothing to index, and current_page_ref below must not be reached.
    if (doc.pages.empty()) return ::testing::AssertionSuccess();
    if (doc.current_page >= doc.pages.size()) return ::testing::AssertionFailure() << "current page past the pages";
    for (std::size_t i = 0; i < doc.pages.size(); ++i) {
        const Page& page = doc.pages[i];
        // A page without states may have any current_state, because there is nothing it could
        // point at. The same holds for the active layer on a page without layers.
        if (!page.states.empty() && page.current_state >= page.states.size()) {
            return ::testing::AssertionFailure() << "page " << i << ": current state past the states";
        }
    }
    const Page& page = current_page_ref(doc);
    if (!page.layers.empty() && app.active_layer >= page.layers.size()) {
        return ::testing::AssertionFailure() << "active layer past the layers";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

// Documents from outside may hold no page, or pages without layers. An
// operation with nothing to act on leaves the document and the history as
// they were; one that applies leaves a document whose indices hold.
TEST(DegenerateDocuments, OperationsLeaveThemWholeAndRecordOnlyWhatApplied) {
    struct Operation {
        const char* name;
        std::function<void(EditorApp&)> run;
        bool applies_without_layers;  // on a page without layers (nothing applies without a page)
        bool records_anyway = false;  // records its step before it looks for a layer
    };
    // Deleting does not apply even when a page exists, since it is the only one and the document
    // keeps it. Resizing, rotating and cropping change the page itself and so work without layers,
    // whereas fitting needs objects to measure.
    const std::vector<Operation> operations = {
        {"rotate", rotate_selection_cw, false},
        {"rotate ccw", rotate_selection_ccw, false},
        {"scale", [](EditorApp& app) { scale_selection(app, 1.25f); }, false},
        {"flip", [](EditorApp& app) { flip_selection(app, true); }, false},
        {"front", [](EditorApp& app) { reorder_to_front_or_back(app, true); }, false, true},
        {"forward", [](EditorApp& app) { reorder_one_level(app, true); }, false},
        {"align", [](EditorApp& app) { align_selection(app, "left"); }, false},
        {"distribute", [](EditorApp& app) { distribute_selection(app, "top"); }, false},
        {"match", [](EditorApp& app) { match_size(app, true, true); }, false},
        {"space", [](EditorApp& app) { space_objects(app, true); }, false},
        {"switch page", [](EditorApp& app) { switch_page(app, 1); }, false},
        {"switch state", [](EditorApp& app) { switch_state(app, 1); }, false},
        {"add page", add_page, true},
        {"delete page", delete_current_page, false},
        {"duplicate page", duplicate_current_page, true},
        {"add layer", add_layer, true},
        {"add state", add_state, true},
        {"duplicate state", duplicate_state, true},
        {"tween", tween_three_states, false},
        {"resize", [](EditorApp& app) { resize_canvas(app, 100, 100, 0.5f, 0.5f); }, true},
        {"rotate canvas", rotate_canvas_90, true},
        {"crop", [](EditorApp& app) { crop_canvas(app, 0, 0, 50, 50); }, true},
        {"fit", fit_canvas, false},
        {"guides", add_thirds_guides, true},
        {"auto shape", [](EditorApp& app) { insert_auto_shape(app, AutoShapeKind::Star); }, false},
        {"card", add_shadow_card, false},
        {"frame", add_picture_frame, false},
        {"widget", [](EditorApp& app) { insert_common_widget(app, "Modal Card"); }, false},
        {"slice", [](EditorApp& app) { add_web_slice(app, false); }, false},
    };
    for (bool keep_page : {false, true}) {
        for (const Operation& operation : operations) {
            SCOPED_TRACE(fmt::format("{} ({})", operation.name, keep_page ? "page without layers" : "no page"));
            EditorApp app = page_app();
            // These indices go stale as soon as the layers or pages are cleared below, so
            // operations must not trust the selection to point at something.
            app.primary_selection = 0;
            app.selection = {0, 1};
            UndoSnapshot step;
            step.label = "Edit";
            // The step points at page 4 and state 3, which the document never had. It only has to
            // stay where it is while the operations run.
            step.page_index = 3;
            step.state_index = 2;
            app.undo_stack = {step};
            app.redo_stack = app.undo_stack;
            if (keep_page) {
                Page& page = current_page_mut(app.doc);
                page.layers.clear();
                page.states.clear();
            } else {
                app.doc.pages.clear();
            }
            const Document before = app.doc;
            operation.run(app);
            EXPECT_TRUE(holds_together(app));
            if (keep_page && operation.applies_without_layers) {
                // Only the document is compared here, because some operations that apply, such as
                // adding a page, record no step.
                EXPECT_NE(app.doc, before);
                EXPECT_FALSE(app.doc.pages.empty());
            } else if (keep_page && operation.records_anyway) {
                EXPECT_EQ(app.doc, before);
                // The prepared step plus the one recorded before the missing layer was noticed.
                EXPECT_EQ(app.undo_stack.size(), 2u);
            } else {
                EXPECT_EQ(app.doc, before) << app.status;
                EXPECT_EQ(app.undo_stack.size(), 1u) << "no step for nothing done";
                EXPECT_EQ(app.redo_stack.size(), 1u) << "the redo step is kept";
            }
        }
    }
}

// Undo and redo move their step whether or not the document has a page to
// restore, and leave one whose indices hold.
TEST(DegenerateDocuments, UndoAndRedoStepOverThem) {
    for (bool keep_page : {false, true}) {
        for (bool undoing : {true, false}) {
            SCOPED_TRACE(fmt::format("{} ({})", undoing ? "undo" : "redo", keep_page ? "page without layers" : "no page"));
            EditorApp app = page_app();
            UndoSnapshot step;
            step.label = "Edit";
            step.page_index = 3;
            step.state_index = 2;
            app.undo_stack = {step};
            // Both stacks start with one step, so a step that moves leaves 0 on one side and 2 on
            // the other.
            app.redo_stack = app.undo_stack;
            if (keep_page) {
                current_page_mut(app.doc).layers.clear();
                current_page_mut(app.doc).states.clear();
            } else {
                app.doc.pages.clear();
            }
            undoing ? undo(app) : redo(app);
            EXPECT_EQ(app.status, undoing ? "Undo: Edit" : "Redo: Edit");
            EXPECT_EQ(app.undo_stack.size(), undoing ? 0u : 2u);
            EXPECT_EQ(app.redo_stack.size(), undoing ? 2u : 0u);
            // The pages must still be missing if they were removed, and still be there if one was
            // kept.
            EXPECT_EQ(app.doc.pages.empty(), !keep_page) << "no page is made up";
            EXPECT_TRUE(holds_together(app));
        }
    }
}
