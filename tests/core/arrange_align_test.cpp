/*
 * Exercises aligning, distributing, size matching and spacing on small pages whose resulting boxes
 * were worked out by hand. Apart from the star test, the tests start from the same three-object
 * app, adjust its selection or canvas switch, run the operations and compare bounds, status text
 * and undo labels. The operations take their input from the app's selection, primary object and
 * alignment settings, so these must be set before the call. The star test goes through the command
 * catalogue and repeats its command, so that a change of size would add up and show.
 */
#include <gtest/gtest.h>

#include "app/arrange/align.h"
#include "app/commands.h"
#include "app/edit/history.h"
#include "arrange_fixture.h"

using namespace tavorline;
using namespace tavorline::testing;

namespace {

// Page 800 × 600; A (100, 50)–(140, 90), B (300, 200)–(360, 230), C (200, 100)–(220, 160), all selected.
EditorApp three_objects(bool to_canvas = false) {
    // Storage order is A, B, C, but by left edge and by top edge the objects run A, C, B.
    // Operations that need neighbours must therefore sort by position, and going by index would
    // give other results.
    EditorApp app = page_app();
    layer_objects(app) = {rect_object(100, 50, 140, 90), rect_object(300, 200, 360, 230),
                          rect_object(200, 100, 220, 160)};
    app.selection = {0, 1, 2};
    app.primary_selection = 2;
    app.align_to_canvas = to_canvas;
    return app;
}

constexpr std::size_t A = 0, B = 1, C = 2;

// bounds_of throws for an object without bounds, so this is only for tests in which A, B and C
// have them.
std::vector<Bounds> all_bounds(EditorApp& app) { return {bounds_of(app, A), bounds_of(app, B), bounds_of(app, C)}; }

}  // namespace

TEST(Align, EdgesAndCentresRelativeToSelectionOrCanvas) {
    struct Case {
        const char* edge;
        bool to_canvas;
        std::vector<Bounds> expected;  // A, B, C
    };
    // The selection spans x 100 to 360 and y 50 to 230, which puts its centre at (230, 140). For
    // center_x, A is 40 wide and lands on 210 to 250, while B is 60 wide and lands on 200 to 260.
    // The canvas rows use the 800 × 600 page instead, so center_y puts A, 40 high, on 280 to 320.
    const std::vector<Case> cases = {
        {"left", false, {{{100, 50}, {140, 90}}, {{100, 200}, {160, 230}}, {{100, 100}, {120, 160}}}},
        {"right", false, {{{320, 50}, {360, 90}}, {{300, 200}, {360, 230}}, {{340, 100}, {360, 160}}}},
        {"top", false, {{{100, 50}, {140, 90}}, {{300, 50}, {360, 80}}, {{200, 50}, {220, 110}}}},
        {"bottom", false, {{{100, 190}, {140, 230}}, {{300, 200}, {360, 230}}, {{200, 170}, {220, 230}}}},
        {"center_x", false, {{{210, 50}, {250, 90}}, {{200, 200}, {260, 230}}, {{220, 100}, {240, 160}}}},
        {"center_y", false, {{{100, 120}, {140, 160}}, {{300, 125}, {360, 155}}, {{200, 110}, {220, 170}}}},
        {"left", true, {{{0, 50}, {40, 90}}, {{0, 200}, {60, 230}}, {{0, 100}, {20, 160}}}},
        {"center_y", true, {{{100, 280}, {140, 320}}, {{300, 285}, {360, 315}}, {{200, 270}, {220, 330}}}},
        // Not an edge name: a step is recorded, nothing moves.
        {"center_h", false, {{{100, 50}, {140, 90}}, {{300, 200}, {360, 230}}, {{200, 100}, {220, 160}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edge) + (c.to_canvas ? " canvas" : ""));
        EditorApp app = three_objects(c.to_canvas);
        align_selection(app, c.edge);
        EXPECT_EQ(all_bounds(app), c.expected);
        EXPECT_EQ(app.status, fmt::format("Aligned 3 object(s) ({}, {})", c.edge,
                                          c.to_canvas ? "Relative to Canvas" : "Relative to Object"));
        EXPECT_EQ(undo_labels(app), std::vector<std::string>{"Align"});
        // A page holds working layers and a stored copy of them for each animation state. The
        // current state's copy must already match when the alignment returns.
        EXPECT_EQ(current_page_ref(app.doc).states[0].layers, current_page_ref(app.doc).layers);
    }
}

TEST(Align, SingleObjectAlignsToCanvasAndNothingSelectedDoesNothing) {
    EditorApp app = three_objects();
    // With an empty selection the primary object is aligned alone. A lone object is measured
    // against the page even though align_to_canvas is false, since against its own bounds it could
    // not move.
    app.selection.clear();
    app.primary_selection = A;
    align_selection(app, "left");
    EXPECT_EQ(bounds_of(app, A), (Bounds{{0, 50}, {40, 90}}));
    EXPECT_EQ(app.status, "Aligned 1 object(s) (left, Relative to Canvas)");

    EditorApp none = three_objects();
    none.selection.clear();
    // The primary object has to go too, because it alone is enough to make align_selection act.
    none.primary_selection.reset();
    align_selection(none, "left");
    distribute_selection(none, "left");
    match_size(none, true, true);
    space_objects(none, true);
    EXPECT_TRUE(none.undo_stack.empty());
    EXPECT_EQ(none.status, "unchanged");
}

TEST(Align, MarksTheDocumentChangedAndUndoesInOneStep) {
    EditorApp app = three_objects();
    std::vector<Bounds> before = all_bounds(app);
    align_selection(app, "left");
    EXPECT_TRUE(app.doc.dirty);
    undo(app);
    EXPECT_EQ(all_bounds(app), before);
    EXPECT_EQ(app.status, "Undo: Align");
}

TEST(Distribute, Table) {
    struct Case {
        const char* edge;
        bool to_canvas;
        std::vector<Bounds> expected;  // A, B, C
    };
    // The outer two objects act as anchors and C gets the midpoint of the named edge: tops at 50
    // and 200 put C at 125, and centres at 120 and 330 put C's centre at 225. On the canvas the
    // anchors first move to the page borders, so for "top" A starts at 0, B ends at 600 with its
    // top at 570, and C's top becomes 285.
    const std::vector<Case> cases = {
        {"top", false, {{{100, 50}, {140, 90}}, {{300, 200}, {360, 230}}, {{200, 125}, {220, 185}}}},
        {"top", true, {{{100, 0}, {140, 40}}, {{300, 570}, {360, 600}}, {{200, 285}, {220, 345}}}},
        {"center_h", false, {{{100, 50}, {140, 90}}, {{300, 200}, {360, 230}}, {{215, 100}, {235, 160}}}},
        {"center_h", true, {{{0, 50}, {40, 90}}, {{740, 200}, {800, 230}}, {{385, 100}, {405, 160}}}},
        {"left", false, {{{100, 50}, {140, 90}}, {{300, 200}, {360, 230}}, {{200, 100}, {220, 160}}}},
        {"bottom", true, {{{100, 0}, {140, 40}}, {{300, 570}, {360, 600}}, {{200, 260}, {220, 320}}}},
        // An unknown name counts as "right".
        {"middle", false, {{{100, 50}, {140, 90}}, {{300, 200}, {360, 230}}, {{230, 100}, {250, 160}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edge) + (c.to_canvas ? " canvas" : ""));
        EditorApp app = three_objects(c.to_canvas);
        distribute_selection(app, c.edge);
        EXPECT_EQ(all_bounds(app), c.expected);
        EXPECT_EQ(app.status, fmt::format("Distributed selection ({})", c.edge));
        EXPECT_EQ(undo_labels(app), std::vector<std::string>{"Distribute"});
        EXPECT_TRUE(app.doc.dirty);
    }
}

TEST(Distribute, OneObjectIsCentredOnThePage) {
    EditorApp app = three_objects();
    // One object has nothing to be spread between, so the call turns into an alignment and leaves
    // that operation's status and undo label. The name changes on the way, from "center_h" to
    // "center_x". A is 40 wide, so around x 400 it covers 380 to 420.
    app.selection = {A};
    distribute_selection(app, "center_h");
    EXPECT_EQ(bounds_of(app, A), (Bounds{{380, 50}, {420, 90}}));
    EXPECT_EQ(app.status, "Aligned 1 object(s) (center_x, Relative to Canvas)");
    EXPECT_EQ(undo_labels(app), std::vector<std::string>{"Align"});
}

TEST(MatchSize, ToLargestObjectOrCanvas) {
    EditorApp both = three_objects();
    // Width and height are looked up separately: the largest width is 60, from B, and the largest
    // height is 60, from C. Each object keeps its top left corner and grows right and down.
    match_size(both, true, true);
    EXPECT_EQ(all_bounds(both), (std::vector<Bounds>{{{100, 50}, {160, 110}}, {{300, 200}, {360, 260}},
                                                     {{200, 100}, {260, 160}}}));
    EXPECT_EQ(both.status, "Matched size (Relative to Largest Object)");
    EXPECT_EQ(undo_labels(both), std::vector<std::string>{"Match Size"});

    EditorApp width_only = three_objects();
    match_size(width_only, true, false);
    EXPECT_EQ(bounds_of(width_only, C), (Bounds{{200, 100}, {260, 160}}));
    EXPECT_EQ(bounds_of(width_only, A), (Bounds{{100, 50}, {160, 90}}));

    // Matching the canvas also moves an object to the page origin, but only along the axes being
    // matched. With height alone, B keeps x 300 to 360 and takes y 0 to 600.
    EditorApp canvas = three_objects(true);
    match_size(canvas, true, true);
    for (const Bounds& box : all_bounds(canvas)) EXPECT_EQ(box, (Bounds{{0, 0}, {800, 600}}));
    EXPECT_EQ(canvas.status, "Matched size (Relative to Canvas)");

    EditorApp canvas_height = three_objects(true);
    match_size(canvas_height, false, true);
    EXPECT_EQ(bounds_of(canvas_height, B), (Bounds{{300, 0}, {360, 600}}));
}

TEST(Space, EvenAndFixedGaps) {
    struct Case {
        const char* mode;
        float c_left;
        float b_left;
    };
    // By left edge the order is A, C, B. They span 260 and their widths add up to 120, so even
    // spacing leaves two gaps of 70 and puts C at 140 + 70 = 210. A fixed gap of 8 puts C at 148
    // and B at 148 + 20 + 8 = 176, and a negative gap makes them overlap.
    const std::vector<Case> cases = {
        {"Evenly", 210, 300},
        {"8 px", 148, 176},
        {"0 px", 140, 160},
        {"-10 px", 130, 140},
        {"8", 148, 176},
        {"8 px px", 148, 176},
        // Not a finite number: even spacing.
        {"inf px", 210, 300},
        {"nan px", 210, 300},
        {"px", 210, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EditorApp app = three_objects();
        app.spacing_mode = c.mode;
        space_objects(app, true);
        EXPECT_EQ(bounds_of(app, A).min.x, 100.0f);
        EXPECT_EQ(bounds_of(app, C).min.x, c.c_left);
        EXPECT_EQ(bounds_of(app, B).min.x, c.b_left);
        // Horizontal spacing must leave the other axis alone.
        EXPECT_EQ(bounds_of(app, B).min.y, 200.0f);
        EXPECT_EQ(app.status, fmt::format("Spaced objects horizontally ({})", c.mode));
        EXPECT_EQ(undo_labels(app), std::vector<std::string>{"Space Objects"});
    }
}

TEST(Space, VerticalAndSingleObject) {
    EditorApp app = three_objects();
    space_objects(app, false);
    // Sorted by top: A (50), C (100), B (200); total 180, sizes 130, gap 25.
    EXPECT_EQ(bounds_of(app, C).min.y, 115.0f);
    // C now ends at 175, and the gap of 25 leads to 200, where B already was.
    EXPECT_EQ(bounds_of(app, B).min.y, 200.0f);
    EXPECT_EQ(app.status, "Spaced objects vertically (Evenly)");

    EditorApp single = three_objects();
    // A single object is centred on the page along the spacing axis: B is 30 high, so around y 300
    // it covers 285 to 315.
    single.selection = {B};
    space_objects(single, false);
    EXPECT_EQ(bounds_of(single, B), (Bounds{{300, 285}, {360, 315}}));
    EXPECT_EQ(single.status, "Aligned 1 object(s) (center_y, Relative to Canvas)");
}

TEST(Align, LayerlessPageOrObjectsWithoutBoundsAreSkipped) {
    EditorApp app = three_objects();
    layer_objects(app).push_back(new_object(Path{}, std::nullopt, std::nullopt));
    // Index 3 is the empty path, which has no bounds, and index 9 is past the end of the list.
    // Both are skipped, yet the status still counts three, because it reports selected entries and
    // not moved objects.
    app.selection = {0, 3, 9};
    align_selection(app, "left");
    EXPECT_EQ(app.status, "Aligned 3 object(s) (left, Relative to Object)");
    distribute_selection(app, "left");  // one object with bounds: nothing to spread
    EXPECT_EQ(undo_labels(app), std::vector<std::string>{"Align"});

    EditorApp bare = three_objects();
    // The selection still names three objects here, so the operations have to check for a layer
    // before they use it.
    current_page_mut(bare.doc).layers.clear();
    align_selection(bare, "left");
    distribute_selection(bare, "left");
    match_size(bare, true, true);
    space_objects(bare, true);
    EXPECT_TRUE(bare.undo_stack.empty());
}

// Aligning only moves: a star keeps its radius however often it is aligned,
// alone (to the canvas), beside another object, or inside a group.
TEST(Align, StarsKeepTheirSizeAndOnlyMove) {
    const Obj star = new_object(Polygon{{300, 250}, 64, 5, 0.5f, 0}, opaque(0, 0, 200), std::nullopt);
    Group group;
    group.children = {rect_object(400, 100, 450, 150), star};
    struct Case {
        const char* what;
        std::vector<Obj> objects;
        const char* command;
        float left;  // where the first object's bounds begin afterwards
    };
    // The width is taken from the computed bounds and not as twice the radius, because a star's
    // points need not reach both sides of its circle.
    const float star_width = object_bounds(star)->max.x - object_bounds(star)->min.x;
    // In the group the star is the leftmost child, as the rectangle only begins at x 400. The
    // group's left edge is therefore the star's, and aligning it left moves both children.
    const Case cases[] = {
        {"lone star", {star}, "align.left", 0},
        {"lone star", {star}, "align.centerHorizontal", 400 - star_width / 2},
        {"star left of a rect, which stays", {star, rect_object(500, 0, 520, 20)}, "align.left",
         object_bounds(star)->min.x},
        {"group holding a star", {new_object(group, std::nullopt, std::nullopt)}, "align.left", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", " + c.command);
        EditorApp app = page_app();
        layer_objects(app) = c.objects;
        app.selection.clear();
        for (std::size_t i = 0; i < c.objects.size(); ++i) app.selection.push_back(i);
        app.primary_selection = 0;
        const Bounds before = bounds_of(app, 0);
        // Repeating the command makes a small error in each round add up to something the checks
        // below can see.
        for (int round = 0; round < 4; ++round) ASSERT_TRUE(run_command(app, c.command).ok());
        const Obj& first = layer_objects(app)[0];
        // Null when the first object is the star itself. In the group the star is the second
        // child.
        const Group* held = std::get_if<Group>(&first.kind);
        const Polygon& aligned = std::get<Polygon>((held ? held->children[1] : first).kind);
        EXPECT_EQ(aligned.radius, 64.0f);
        const Bounds after = bounds_of(app, 0);
        EXPECT_NEAR(after.min.x, c.left, 1e-3);
        EXPECT_NEAR(after.max.x - after.min.x, before.max.x - before.min.x, 1e-3);
        EXPECT_NEAR(after.min.y, before.min.y, 1e-3);
        EXPECT_NEAR(after.max.y, before.max.y, 1e-3);
        if (held) {
            // The star's distance from the group's left edge must be the same as before, so the
            // children moved together.
            EXPECT_NEAR(aligned.center.x - bounds_of(app, 0).min.x, 300 - before.min.x, 1e-3);
            EXPECT_NEAR(aligned.center.y, 250, 1e-3);
        }
    }
}
