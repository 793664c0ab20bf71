/*
 * Checks the context menu against editor states built in memory: which rows it lists, which are
 * disabled, what running a row does and where the menu is placed. A test builds an EditorApp with
 * app_with, context_menu_target classifies what is selected, and context_menu_rows turns that
 * target and the app into rows. The helpers reduce those rows to labels, or find one by label and
 * run its action, and the test then reads the result back from the app. Submenu rows are run
 * straight from their own tables. The placement tests use either fixed sizes or the size measured
 * from real rows.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/edit/history.h"
#include "app/editor_app.h"
#include "app/menus/context_menu.h"
#include "app/pen.h"
#include "doc/document.h"
#include "edit_fixture.h"

using namespace tavorline;
using namespace tavorline::testing;

namespace {

using Labels = std::vector<std::string>;

// Joins the parts in order and puts nothing between them, so an expected list has a separator just
// where one of its parts spells out "—".
Labels concat(std::initializer_list<Labels> parts) {
    Labels all;
    for (const Labels& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The rows shown, a separator as "—".
Labels shown_labels(const EditorApp& app) {
    Labels labels;
    // Target and rows are worked out from the app again on each call, so labels read after a click
    // show the state that click left behind.
    for (const ShownContextRow& row : context_menu_rows(context_menu_target(app), app)) {
        labels.emplace_back(row.row->kind == ContextRowKind::Separator ? "—" : std::string(row.label));
    }
    return labels;
}

// Collects labels in a set, so order is not compared here; shown_labels does that. Separators are
// not filtered out: one that reported itself disabled would add its own label and break the
// comparison.
std::set<std::string> disabled_labels(const EditorApp& app) {
    std::set<std::string> labels;
    for (const ShownContextRow& row : context_menu_rows(context_menu_target(app), app)) {
        if (!row.enabled) labels.emplace(row.label);
    }
    return labels;
}

// Runs the shown row with this label, as a click on it would.
void click(EditorApp& app, std::string_view label) {
    // The label must match in full, including the tick or the two leading spaces of a toggle row.
    // A test therefore has to name the label as it reads at the moment of the click, and a row the
    // menu does not currently show ends in the failure below the loop.
    for (const ShownContextRow& row : context_menu_rows(context_menu_target(app), app)) {
        if (row.label != label) continue;
        // A failed ASSERT here returns from click, not from the test that called it, so the test's
        // later checks still run and may fail as a consequence.
        ASSERT_TRUE(row.enabled) << label << " is disabled";
        ASSERT_NE(row.row->action, nullptr) << label;
        row.row->action(app);
        // Stops after the first match. The rows being walked were made before the action ran and
        // may no longer describe the app.
        return;
    }
    FAIL() << "no row " << label;
}

Obj object_of(Shape shape) { return new_object(std::move(shape), opaque(10, 20, 30), std::nullopt); }

// A closed square of 30 by 30 without curve handles, its left edge at x. path_object(0) and
// path_object(50) cover 0 to 30 and 50 to 80, so the pair does not overlap.
Obj path_object(float x) {
    return object_of(Path{{{x, 0}, {x + 30, 0}, {x + 30, 30}, {x, 30}}, true, {}});
}

// Bold and italic both start off, so one toggle of either must leave it on.
Obj text_object() { return object_of(Text{{10, 10}, "Hello", 24.0f, false, false, "Sans-Serif"}); }

Obj bitmap_object() { return object_of(Bitmap{{0, 0}, PixelBuffer{255, 0, 0, 255}, {1, 1}, {1, 1}}); }

// Two rectangles held as children of one object. The layer then counts a single object, which is
// why the group case expects no multiple flag.
Obj group_object() {
    Group group;
    group.children.push_back(rect_at(0, 0));
    group.children.push_back(rect_at(20, 0));
    return object_of(std::move(group));
}

// A state whose first layer holds `objects`, the last one primary and the
// ones named in `selected` in the selection list.
EditorApp app_with(std::vector<Obj> objects, std::vector<std::size_t> selected) {
    // Starts from an app without rectangles, so the indices in `selected` are positions in
    // `objects`.
    EditorApp app = app_with_rects(0);
    for (Obj& object : objects) layer_objects(app).push_back(std::move(object));
    // The objects were put into the layer directly, so the page's current animation state has to
    // be brought in line by hand. Without this, state_in_sync in a later check could fail for a
    // reason unrelated to the row under test.
    sync_current_state(current_page_mut(app.doc));
    // Moving the elements out did not change the size of the vector, so the last index is still
    // right: two objects give primary 1. With no objects the primary stays as the fixture left it,
    // which also avoids 0 - 1 wrapping round.
    if (!objects.empty()) app.primary_selection = objects.size() - 1;
    app.selection = std::move(selected);
    return app;
}

// Comes first in all the expected lists. It does not end in a separator: kCanvas brings its own,
// while the object rows follow Paste directly.
const Labels kHead = {"Undo", "Redo", "—", "Cut", "Copy", "Copy CSS Properties", "Paste"};
const Labels kCanvas = {"—", "Select All", "  Insert Shape / Element  ▸", "New Layer", "Import Image / SVG…",
                        "Export Document…", "—", "Canvas Size…", "Fit Canvas to Contents", "Fit in Window",
                        "Zoom 100%", "—", "✓ Rulers", "  Grid", "✓ Guides", "—", "Load Tavorline Demo"};
// The trailing separator closes the block. Ungroup or Group Objects comes after it, joined to the
// arrange rows.
const Labels kEditRows = {"Duplicate", "Clone in Place", "Delete", "—"};
const Labels kArrange = {"Bring to Front", "Bring Forward", "Send Backward", "Send to Back", "—"};
const Labels kTransform = {"Flip Horizontal", "Flip Vertical", "Rotate 90° CW", "—"};
const Labels kTail = {"Snap To Pixel", "Flatten Selection", "Convert to Symbol…", "Add Live Drop Shadow",
                      "Insert Web Slice"};
// Expected for a path or for several objects, whereas kAlign below is expected for several objects
// alone.
const Labels kCombine = {"  Combine Paths  ▸"};
const Labels kAlign = {"  Align Selection  ▸"};
const Labels kLock = {"Lock Selection"};
// Expected disabled when nothing has been pushed to the history. Paste is in neither set, so it
// has to be enabled even though app_with copies nothing.
const std::set<std::string> kNoHistory = {"Undo", "Redo"};
const std::set<std::string> kNoObject = {"Undo", "Redo", "Cut", "Copy", "Copy CSS Properties"};

// One row of the table test. The app comes from a function, so it is built inside the loop, under
// the case's trace name.
struct TargetCase {
    const char* name;
    std::function<EditorApp()> build;
    ContextMenuTarget target;
    Labels rows;
    std::set<std::string> disabled;
};

}  // namespace

// Compares target, labels and disabled rows separately, so a failure tells whether the
// classification or the row table is at fault. When a row is added or renamed, the shared label
// lists above are the place to change, and the cases follow.
TEST(ContextMenuRows, TargetShownAndEnabledRowsFollowTheFixtures) {
    // Fills in has_object as true, so it serves the cases with a valid primary object. Canvas
    // cases write their target out directly.
    auto flags = [](bool multiple, bool group, bool text, bool bitmap, bool slice, bool path, bool locked) {
        return ContextMenuTarget{true, multiple, group, text, bitmap, slice, path, locked};
    };
    const std::vector<TargetCase> cases = {
        {"empty canvas", [] { return app_with({}, {}); }, {}, concat({kHead, kCanvas}), kNoObject},
        {"rectangle", [] { return app_with({rect_at(0, 0)}, {0}); },
         flags(false, false, false, false, false, false, false),
         concat({kHead, kEditRows, kArrange, kTransform, {"Convert to Path"}, kTail, kLock}), kNoHistory},
        {"text", [] { return app_with({text_object()}, {0}); }, flags(false, false, true, false, false, false, false),
         concat({kHead, kEditRows, kArrange, {"Toggle Bold", "Toggle Italic"}, kTransform, {"Convert to Path"}, kTail,
                 kLock}),
         kNoHistory},
        {"bitmap", [] { return app_with({bitmap_object()}, {0}); },
         flags(false, false, false, true, false, false, false),
         concat({kHead, kEditRows, kArrange, {"Sharpen Bitmap", "Blur Bitmap"}, kTransform, {"Convert to Path"}, kTail,
                 kLock}),
         kNoHistory},
        {"slice", [] { return app_with({object_of(Slice{{0, 0}, {50, 20}, "", "", "_self", "PNG32", false})}, {0}); },
         flags(false, false, false, false, true, false, false),
         concat({kHead, kEditRows, kArrange, {"Assign URL…", "Attach Behavior…"}, kTransform, {"Convert to Path"},
                 kTail, kLock}),
         kNoHistory},
        {"path", [] { return app_with({path_object(0)}, {0}); }, flags(false, false, false, false, false, true, false),
         concat({kHead, kEditRows, kArrange, kTransform, {"Edit Path Points (Subselect)", "Convert to Path"}, kCombine,
                 kTail, kLock}),
         {"Undo", "Redo", "Convert to Path"}},
        {"locked object",
         [] {
             Obj locked = rect_at(0, 0);
             // Locking changes the last label alone. The other rows stay listed, and the disabled
             // set is the same as for an unlocked rectangle.
             locked.locked = true;
             return app_with({locked}, {0});
         },
         flags(false, false, false, false, false, false, true),
         concat({kHead, kEditRows, kArrange, kTransform, {"Convert to Path"}, kTail, {"Unlock Selection"}}),
         kNoHistory},
        {"group", [] { return app_with({group_object()}, {0}); }, flags(false, true, false, false, false, false, false),
         concat({kHead, kEditRows, {"Ungroup"}, kArrange, kTransform, {"Convert to Path"}, kTail, kLock}), kNoHistory},
        {"two rectangles", [] { return app_with({rect_at(0, 0), rect_at(40, 0)}, {0, 1}); },
         flags(true, false, false, false, false, false, false),
         concat({kHead, kEditRows, {"Group Objects"}, kArrange, kTransform, {"Convert to Path"}, kCombine, kAlign, kTail,
                 kLock}),
         kNoHistory},
        {"two paths", [] { return app_with({path_object(0), path_object(50)}, {0, 1}); },
         flags(true, false, false, false, false, true, false),
         concat({kHead, kEditRows, {"Group Objects"}, kArrange, kTransform,
                 {"Edit Path Points (Subselect)", "Convert to Path"}, kCombine, kAlign, kTail, kLock}),
         {"Undo", "Redo", "Convert to Path"}},
        // A selection list without a primary object is the canvas's.
        {"two listed, no primary",
         [] {
             EditorApp app = app_with({rect_at(0, 0), rect_at(40, 0)}, {0, 1});
             // The target still reports multiple, since two objects are listed, but has_object is
             // false. That flag decides: the canvas rows appear, without Combine Paths or Align
             // Selection.
             app.primary_selection.reset();
             return app;
         },
         ContextMenuTarget{false, true}, concat({kHead, kCanvas}), kNoObject},
        // A primary index past the layer's end names nothing.
        {"stale primary",
         [] {
             EditorApp app = app_with({rect_at(0, 0)}, {});
             app.primary_selection = 5;
             return app;
         },
         {}, concat({kHead, kCanvas}), kNoObject},
        // A copied object and a step in the history.
        {"rectangle after a copy and an edit",
         [] {
             EditorApp app = app_with({rect_at(0, 0)}, {0});
             // A filled attribute_source adds Paste Attributes right after Paste. The pushed step
             // enables Undo, which leaves Redo as the one disabled row.
             app.attribute_source = rect_at(0, 0);
             push_history(app, "Step");
             return app;
         },
         flags(false, false, false, false, false, false, false),
         concat({kHead, {"Paste Attributes"}, kEditRows, kArrange, kTransform, {"Convert to Path"}, kTail, kLock}),
         {"Redo"}},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditorApp app = c.build();
        EXPECT_EQ(context_menu_target(app), c.target);
        EXPECT_EQ(shown_labels(app), c.rows);
        EXPECT_EQ(disabled_labels(app), c.disabled);
    }
}

// The three flags are set opposite to what kCanvas expects of a fresh app, so both label forms are
// seen for rows that read the other way there.
TEST(ContextMenuRows, ViewToggleLabelsCarryATickOrTwoSpacesAndInvertTheirFlag) {
    EditorApp app = app_with({}, {});
    app.show_rulers = false;
    app.show_grid = true;
    app.show_guides = false;
    Labels rows = shown_labels(app);
    // Counted from the end: the last row loads the demo, the one before it is a separator, and the
    // three before that are the toggles.
    EXPECT_EQ(Labels(rows.end() - 5, rows.end() - 2), (Labels{"  Rulers", "✓ Grid", "  Guides"}));
    // Finding the row by its present prefix is part of the check. After this click the same row
    // would have to be looked up as "✓ Rulers".
    click(app, "  Rulers");
    click(app, "✓ Grid");
    click(app, "  Guides");
    EXPECT_TRUE(app.show_rulers);
    EXPECT_FALSE(app.show_grid);
    EXPECT_TRUE(app.show_guides);
    EXPECT_FALSE(app.doc.dirty) << "view toggles are not edits";
}

// Cut removes both objects in a single undo step, and its message still gives the right number
// although the layer is already empty by then.
TEST(ContextMenuRows, CutDeletesAfterTheCopyAndCountsTheClipboard) {
    EditorApp app = app_with({rect_at(0, 0), rect_at(40, 0)}, {0, 1});
    memory_clipboard(app);
    click(app, "Cut");
    EXPECT_TRUE(layer_objects(app).empty());
    EXPECT_EQ(app.clipboard.size(), 2u);
    EXPECT_EQ(app.status, "Cut 2 object(s) to clipboard");
    EXPECT_EQ(app.undo_stack.size(), 1u);
}

// Both toggles mark the document modified and keep the animation state in sync, yet push nothing
// to the history. The second half runs the action where the menu would not offer it.
TEST(ContextMenuRows, TextTogglesChangeOnlyATextAndMarkNothingElseDirty) {
    EditorApp app = app_with({text_object()}, {0});
    click(app, "Toggle Bold");
    click(app, "Toggle Italic");
    const Text& text = std::get<Text>(layer_objects(app)[0].kind);
    EXPECT_TRUE(text.bold);
    EXPECT_TRUE(text.italic);
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_TRUE(state_in_sync(app));
    EXPECT_TRUE(app.undo_stack.empty()) << "no undo step";

    // The row's action on a primary that is not a text, or names nothing, changes nothing.
    const ContextMenuRow* bold = nullptr;
    // The row is taken from the full table because click looks at shown rows, and Toggle Bold is
    // not shown for a rectangle.
    for (const ContextMenuRow& row : context_menu_table()) {
        if (row.label == "Toggle Bold") bold = &row;
    }
    ASSERT_NE(bold, nullptr);
    EditorApp rectangle = app_with({rect_at(0, 0)}, {0});
    // A copy of the layers rather than a reference, so that the comparison after the action is
    // against the old contents.
    std::vector<Layer> before = current_page_ref(rectangle.doc).layers;
    bold->action(rectangle);
    EXPECT_FALSE(rectangle.doc.dirty);
    EXPECT_EQ(current_page_ref(rectangle.doc).layers, before);
    // The layer holds one object, so index 7 is past its end and the action has to check the index
    // before reading the object.
    rectangle.primary_selection = 7;
    bold->action(rectangle);
    EXPECT_FALSE(rectangle.doc.dirty);
}

// Covers the tool switch twice: from the Pointer, where nothing but the tool changes and the
// status text stays, and from the Pen, where points already placed must not be lost.
TEST(ContextMenuRows, EditPathPointsSwitchesToSubselectionAndFinishesAPenPath) {
    EditorApp app = app_with({path_object(0)}, {0});
    app.status = "before";
    click(app, "Edit Path Points (Subselect)");
    EXPECT_EQ(app.tool, Tool::Subselection);
    EXPECT_EQ(app.previous_tool, Tool::Pointer);
    EXPECT_EQ(app.status, "before");

    // From the Pen with points placed: the path is finished open first.
    app.tool = Tool::Pen;
    app.pen_points = {{0, 0}, {50, 50}};
    // Counted before the click, because finishing the pen path adds one object to the layer. The
    // selected path stays primary up to the click, which is what keeps this row in the menu.
    std::size_t objects = layer_objects(app).size();
    click(app, "Edit Path Points (Subselect)");
    EXPECT_EQ(app.tool, Tool::Subselection);
    EXPECT_EQ(app.previous_tool, Tool::Pen);
    EXPECT_TRUE(app.pen_points.empty());
    EXPECT_EQ(layer_objects(app).size(), objects + 1);
}

// One app goes through three rows in turn, so each status is read before the next click replaces
// it.
TEST(ContextMenuRows, CanvasRowsReportInTheirOwnWords) {
    EditorApp app = app_with({}, {});
    app.doc.zoom = 2.5f;
    app.doc.pan = {30, -12};
    click(app, "Zoom 100%");
    EXPECT_EQ(app.doc.zoom, 1.0f);
    // Zoom 100% resets the scale and leaves the pan where it was, unlike a row that fits the view.
    EXPECT_EQ(app.doc.pan, (Vec2f{30, -12}));
    EXPECT_EQ(app.status, "Zoom: 100%");

    click(app, "Fit in Window");
    EXPECT_EQ(app.status, "Fit in window");

    // A width of 0 separates the two stored sizes. The editable size keeps the page's 0, while the
    // original is raised to 1; the height of 321 passes through both unchanged.
    current_page_mut(app.doc).width = 0.0f;
    current_page_mut(app.doc).height = 321.0f;
    click(app, "Canvas Size…");
    EXPECT_TRUE(app.canvas_size_visible);
    EXPECT_EQ(app.new_doc_size, (Vec2f{0.0f, 321.0f}));
    EXPECT_EQ(app.canvas_size_original, (Vec2f{1.0f, 321.0f}));
}

// The lock row is one entry at the end of the menu whose label follows the object, so a locked
// object can be unlocked from the same place.
TEST(ContextMenuRows, LockRowFollowsTheObjectAndSlicesOpenTheirPanels) {
    EditorApp app = app_with({rect_at(0, 0)}, {0});
    click(app, "Lock Selection");
    EXPECT_TRUE(layer_objects(app)[0].locked);
    EXPECT_EQ(shown_labels(app).back(), "Unlock Selection");
    click(app, "Unlock Selection");
    EXPECT_FALSE(layer_objects(app)[0].locked);

    EditorApp slice = app_with({object_of(Slice{{0, 0}, {50, 20}, "", "", "_self", "PNG32", false})}, {0});
    // With no panel groups and the right dock hidden, the row has to bring the panel up from
    // nothing; that show_right_dock turns true again proves the dock is part of it.
    slice.panel_groups.clear();
    slice.show_right_dock = false;
    click(slice, "Attach Behavior…");
    EXPECT_EQ(slice.status, "Opened Behaviors panel");
    EXPECT_TRUE(slice.show_right_dock);
    click(slice, "Assign URL…");
    EXPECT_EQ(slice.status, "Opened URL panel");
}

// Pins order, label and message together, because the rows are addressed by index: expected[i]
// must describe INSERT_ELEMENT_ROWS[i].
TEST(ContextSubmenus, InsertShapeRowsPassTheirKindsAndNames) {
    const std::vector<std::pair<std::string_view, std::string>> expected = {
        {"Rounded Rectangle", "Inserted Auto Shape: Rounded Rectangle"},
        {"Star", "Inserted Auto Shape: Star"},
        {"Primary Button", "Inserted Common Library widget: Primary Button"},
        {"Web Slice", "Web Slice created on Web Layer"},
        {"Hotspot", "Web Hotspot created on Web Layer"},
    };
    ASSERT_EQ(INSERT_ELEMENT_ROWS.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        // A new app for each row, so an undo count of 1 belongs to that row's action and not to
        // the ones before it.
        EditorApp app = app_with({}, {});
        EXPECT_EQ(INSERT_ELEMENT_ROWS[i].label, expected[i].first);
        INSERT_ELEMENT_ROWS[i].action(app);
        EXPECT_EQ(app.status, expected[i].second);
        EXPECT_EQ(app.undo_stack.size(), 1u);
    }
    // The rounded rectangle sits at the middle of an 800 × 600 page.
    EditorApp app = app_with({}, {});
    INSERT_ELEMENT_ROWS[0].action(app);
    const Rect& rect = std::get<Rect>(layer_objects(app).back().kind);
    // The corners give 140 by 90 around the page centre: (330 + 470) / 2 = 400 and (255 + 345) / 2
    // = 300.
    EXPECT_EQ(rect.min, (Vec2f{330, 255}));
    EXPECT_EQ(rect.max, (Vec2f{470, 345}));
}

// The edge strings are what the rows hand to the align code and also appear in its status text, so
// both the spelling and the order are fixed here.
TEST(ContextSubmenus, AlignRowsPassTheSixEdgeNames) {
    std::vector<std::string_view> edges, labels;
    for (const AlignSelectionRow& row : ALIGN_SELECTION_ROWS) {
        edges.push_back(row.edge);
        labels.push_back(row.label);
    }
    EXPECT_EQ(edges, (std::vector<std::string_view>{"left", "center_x", "right", "top", "center_y", "bottom"}));
    EXPECT_EQ(labels, (std::vector<std::string_view>{"Align Left", "Align Horizontal Center", "Align Right",
                                                     "Align Top", "Align Vertical Center", "Align Bottom"}));

    EditorApp app = app_with({rect_at(0, 0), rect_at(40, 30)}, {0, 1});
    run_align_selection_row(app, ALIGN_SELECTION_ROWS[1]);
    EXPECT_EQ(app.status, "Aligned 2 object(s) (center_x, Relative to Object)");
    // With left edges at 0 and 40 and equal widths, the shared centre puts both left edges at 20,
    // whatever the width. The y values 0 and 30 must not move.
    EXPECT_EQ(std::get<Rect>(layer_objects(app)[0].kind).min, (Vec2f{20, 0}));
    EXPECT_EQ(std::get<Rect>(layer_objects(app)[1].kind).min, (Vec2f{20, 30}));
    app.align_to_canvas = true;
    run_align_selection_row(app, ALIGN_SELECTION_ROWS[5]);
    EXPECT_EQ(app.status, "Aligned 2 object(s) (bottom, Relative to Canvas)");
    // Relative to the canvas, the bottom edge goes to the page height of 600 and no longer to the
    // lowest selected object.
    EXPECT_EQ(std::get<Rect>(layer_objects(app)[0].kind).max.y, 600.0f);
}

// The first four operations need several objects; join and split also work on one. The two vectors
// are read by position, so reordering the table shows up here.
TEST(ContextSubmenus, CombinePathsRowsOneToFourFollowMultiple) {
    std::vector<std::string_view> operations;
    std::vector<bool> single, multiple;
    for (const CombinePathsRow& row : COMBINE_PATHS_ROWS) {
        operations.push_back(row.operation);
        single.push_back(combine_paths_row_enabled(row, false));
        multiple.push_back(combine_paths_row_enabled(row, true));
    }
    EXPECT_EQ(operations, (std::vector<std::string_view>{"union", "intersect", "punch", "crop", "join", "split"}));
    EXPECT_EQ(single, (std::vector<bool>{false, false, false, false, true, true}));
    EXPECT_EQ(multiple, std::vector<bool>(6, true));

    // An open path of three points, so that Join has endpoints to close.
    EditorApp app = app_with({object_of(Path{{{0, 0}, {30, 0}, {30, 30}}, false, {}})}, {0});
    run_combine_paths_row(app, COMBINE_PATHS_ROWS[4]);
    EXPECT_EQ(app.status, "Closed path endpoints (Join)");
    EXPECT_TRUE(std::get<Path>(layer_objects(app)[0].kind).closed);

    // Split on a path too short for the knife changes nothing, not even the status.
    app.status = "kept";
    run_combine_paths_row(app, COMBINE_PATHS_ROWS[5]);
    EXPECT_EQ(app.status, "kept");
}

TEST(ContextMenuPlacementTest, ClampsInsideTheWindowWithTheMenuSize) {
    const Bounds large{{0, 0}, {1360, 860}};
    const Bounds small{{0, 0}, {960, 640}};
    struct Case {
        const char* name;
        Vec2f at;
        Bounds content;
        Vec2f size;
        bool has_object;
        Vec2f position;
        float max_height;
    };
    const std::vector<Case> cases = {
        {"room enough", {100, 120}, large, {264, 455}, false, {100, 120}, 736},
        {"bottom-right, canvas, 1360×860", {1350, 850}, large, {264, 455}, false, {1092, 401}, 455},
        {"bottom-right, object, 1360×860", {1350, 850}, large, {264, 601}, true, {1092, 255}, 601},
        {"bottom-right, canvas, 960×640", {950, 630}, small, {264, 455}, false, {692, 181}, 455},
        {"bottom-right, object, 960×640", {950, 630}, small, {264, 601}, true, {692, 35}, 601},
        {"taller than the window", {500, 300}, small, {264, 690}, true, {500, 4}, 632},
        {"never less than the boxes", {1350, 850}, large, {10, 10}, true, {1106, 416}, 440},
        {"never less than the canvas box", {1350, 850}, large, {0, 0}, false, {1106, 566}, 290},
        {"left and top margins", {-20, 1}, large, {264, 455}, false, {4, 4}, 852},
        {"content edges on 1/32", {0, 0}, Bounds{{0.01f, 10.3f}, {1360, 860}}, {264, 455}, false, {4, 14.3125f},
         841.6875f},
        {"pointer not finite", {NAN, INFINITY}, large, {264, 455}, false, {4, 4}, 852},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vec2f at = c.at;
        ContextMenuPlacement placement = place_context_menu(at, c.content, c.size, c.has_object);
        // Compared exactly, so a NaN from the pointer that reached the position would fail, as
        // would a value off the 1/32 grid.
        EXPECT_EQ(placement.position, c.position);
        EXPECT_FLOAT_EQ(placement.max_height, c.max_height);
    }
}

// Joins measuring and placing: the size comes from the rows the app really shows, so a row added
// to the table is covered without new numbers here.
TEST(ContextMenuPlacementTest, TheWholeMenuFitsAfterARightClickInTheBottomRightCorner) {
    EditorApp canvas = app_with({}, {});
    EditorApp rectangle = app_with({rect_at(0, 0)}, {0});
    // The tallest kind of object menu: two paths, with attributes to paste.
    EditorApp paths = app_with({path_object(0), path_object(50)}, {0, 1});
    paths.attribute_source = rect_at(0, 0);
    // Three menus in two windows. The pointer is 2 from the corner, inside the margin of 4, so the
    // menu has to move in both directions.
    for (Vec2f window : {Vec2f{1360, 860}, Vec2f{960, 640}}) {
        for (const EditorApp* app : {&canvas, &rectangle, &paths}) {
            ContextMenuTarget target = context_menu_target(*app);
            Vec2f size = context_menu_size(context_menu_rows(target, *app));
            ContextMenuPlacement placement =
                place_context_menu({window.x - 2, window.y - 2}, Bounds{{0, 0}, window}, size, target.has_object);
            SCOPED_TRACE(::testing::Message() << window.x << "×" << window.y << ", menu " << size.x << "×" << size.y);
            EXPECT_GE(placement.position.x, 4.0f);
            EXPECT_LE(placement.position.x + size.x, window.x - 4.0f);
            // The 8 is the margin of 4 at top and bottom. In the 640 high window a menu of up to
            // 632 must fit whole, and max_height must then be at least its size so that no row is
            // cut off.
            if (size.y <= window.y - 8.0f) {
                EXPECT_GE(placement.position.y, 4.0f);
                EXPECT_LE(placement.position.y + size.y, window.y - 4.0f) << "the last row is inside the window";
                EXPECT_GE(placement.max_height, size.y);
            } else {
                EXPECT_EQ(placement.position.y, 4.0f) << "too tall: from the top, scrolling";
                EXPECT_EQ(placement.max_height, window.y - 8.0f);
            }
        }
    }
}
