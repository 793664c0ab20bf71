/*
 * Exercises the path panel's buttons, and the functions behind them, on small documents held in
 * memory. Tests mostly build an EditorApp, push a path straight into layer 0 of the current page,
 * select it by index, run an action and read back the status text, the undo labels and the stored
 * points. A direct push records no undo step, so the stack then holds just what the action left.
 * Refusals matter as much as edits here: they have to explain themselves in the status and leave
 * the stack empty.
 */
#include <gtest/gtest.h>

#include "app/edit/history.h"
#include "app/inspector/path_actions.h"
#include "app/tools.h"
#include "inspector_fixture.h"

using namespace tavorline;
using namespace tavorline::testing;

namespace {

// Fill and stroke are both set, so actions that need a stroke find one. Leaving the handles out
// stores an empty list, which is a different case from one default handle per anchor.
Obj path_object(std::vector<Vec2f> points, std::vector<PathHandles> handles = {}, bool closed = false) {
    Path path;
    path.points = std::move(points);
    path.handles = std::move(handles);
    path.closed = closed;
    return new_object(path, opaque(10, 20, 30), opaque(1, 2, 3));
}

// std::get throws if the object is not a Path, so a test that expected a conversion fails here
// instead of comparing the wrong shape. The reference points into the document, so it is fetched
// anew after each action.
const Path& path_at(const EditorApp& app, std::size_t index) { return std::get<Path>(object_at(app, index).kind); }

}  // namespace

TEST(PathPanel, ThirtyEightButtonsInSixRows) {
    const auto& buttons = path_panel_buttons();
    std::array<int, 6> per_row{};
    // The row value is used as an unchecked index, so it must stay within 0..5.
    for (const PathPanelButton& button : buttons) ++per_row[static_cast<int>(button.row)];
    EXPECT_EQ(per_row, (std::array<int, 6>{6, 7, 6, 7, 7, 5}));
    // Positions in this list match the numbers click_path_panel_button takes: 12 is Convert Stroke
    // to Fill here and is clicked under that number further down.
    EXPECT_EQ(buttons[0].hover_text, "Join Paths (Ctrl+J)");
    EXPECT_EQ(buttons[12].hover_text, "Convert Stroke to Fill");
    EXPECT_EQ(buttons[18].hover_text, "Flatten Path to Editable Vector Contour");
    EXPECT_EQ(buttons[30].hover_text, "Knife / Split Contour");
    EXPECT_EQ(buttons[37].hover_text, "Select Next Point on Contour");
}

TEST(PathPanel, NothingSelectedNothingHappens) {
    EditorApp app = app_with_rects(2);
    // A known status makes even a refusal message count as a change: without a selection the
    // buttons must stay silent.
    app.status = "Before";
    const Document before = app.doc;
    // The clicks share one app, so the checks after the loop cover what all of them left behind
    // together.
    for (std::size_t glyph = 0; glyph < kPathPanelButtonCount; ++glyph) click_path_panel_button(app, glyph);
    EXPECT_EQ(app.status, "Before");
    EXPECT_EQ(app.doc, before);
    EXPECT_TRUE(app.undo_stack.empty());
    EXPECT_EQ(app.tool, Tool::Pointer);
    EXPECT_FALSE(path_panel_enabled(app));
}

// Each button on a selected open path of five anchors: its status and the
// undo steps it leaves (an operation that changes nothing records none).
TEST(PathPanel, EveryButtonsAction) {
    // The steps are undo labels in the order recorded. An empty list still demands a status, since
    // a click on a selected path has to answer in words even when it changes nothing.
    struct Case {
        std::size_t glyph;
        const char* status;
        std::vector<std::string> steps;
    };
    // Several buttons lead to the same action: 14, 15 and 27 toggle closure, 1, 26 and 30 split
    // the path. The point selection buttons 33 to 37 record no step because the object is a path
    // already; on a rectangle the conversion would add one.
    const Case cases[] = {
        {0, "Closed path endpoints (Join)", {"Combine Paths"}},
        {1, "Split path into two contiguous contours", {"Knife Split Path"}},
        {2, "Select 2+ objects to apply union", {}},
        {3, "Select 2+ objects to apply intersect", {}},
        {4, "Select 2+ objects to apply punch", {}},
        {5, "Select 2+ objects to apply crop", {}},
        {6, "Path is already within the simplify tolerance", {}},
        {7, "Expanded path bounds by +4px", {"Alter Path Bounds"}},
        {8, "Inset path bounds by -4px", {"Alter Path Bounds"}},
        {9, "The selection has no live filters to clear", {}},
        {10, "Path edge mode set to Anti-Alias", {}},
        {11, "Added Live Filter: Gaussian Blur", {"Add Live Filter"}},
        {12, "Converted stroke outline to filled shape", {"Convert Stroke to Fill"}},
        {13, "Reversed path contour direction", {"Reverse Path"}},
        {14, "Closed path contour", {"Toggle Path Closure"}},
        {15, "Closed path contour", {"Toggle Path Closure"}},
        {16, "Converted path bounds to Marquee selection", {}},
        {17, "Snapped selection coordinates to pixel grid", {}},
        {18, "Selection is already an editable Vector Path", {}},
        {19, "Subdivided path segments with new anchor points", {"Add Path Points"}},
        {20, "Deleted 2 selected anchor(s)", {"Delete Path Point"}},
        {21, "Freeform corner rounding is unavailable; the path was left unchanged", {}},
        {22, "Freeform corner rounding is unavailable; the path was left unchanged", {}},
        {23, "Freeform corner rounding is unavailable; the path was left unchanged", {}},
        {24, "Freeform corner rounding is unavailable; the path was left unchanged", {}},
        {25, "Selection is already an editable Vector Path", {}},
        {26, "Split path into two contiguous contours", {"Knife Split Path"}},
        {27, "Closed path contour", {"Toggle Path Closure"}},
        {28, "Aligned path points horizontally", {"Align Path Points"}},
        {29, "Aligned path points vertically", {"Align Path Points"}},
        {30, "Split path into two contiguous contours", {"Knife Split Path"}},
        {31, "Subdivided path segments with new anchor points", {"Add Path Points"}},
        {32, "Path is already within the simplify tolerance", {}},
        {33, "Inverse Point Selection (Subselect Tool) active", {}},
        {34, "Select All Points on Path active", {}},
        {35, "Select First Point on Contour active", {}},
        {36, "Select Previous Point on Contour active", {}},
        {37, "Select Next Point on Contour active", {}},
    };
    for (const Case& c : cases) {
        // A fresh app for each case keeps one button's result, such as a closed contour, from
        // changing what the next one reports.
        EditorApp app = app_with_rects(1);
        current_page_mut(app.doc).layers[0].objects.push_back(
            path_object({{0, 0}, {40, 10}, {80, 0}, {120, 30}, {160, 0}}));
        // Index 1 is the path, because the fixture's rectangle takes index 0.
        select(app, {1});
        // Delete Point works on these two. Five anchors less two leaves three, above the minimum
        // of two for an open path, so the deletion goes through.
        app.selected_points = {1, 3};
        click_path_panel_button(app, c.glyph);
        EXPECT_EQ(app.status, c.status) << c.glyph;
        EXPECT_EQ(undo_labels(app), c.steps) << c.glyph;
    }
}

TEST(PathPanel, ConvertStrokeToFill) {
    EditorApp app = app_with_rects(2);
    writable_object_at(app, 0).stroke = opaque(5, 6, 7);
    writable_object_at(app, 0).width = 3.0f;
    select(app, {0});
    convert_stroke_to_fill(app);
    EXPECT_EQ(object_at(app, 0).fill, opaque(5, 6, 7));
    EXPECT_FALSE(object_at(app, 0).stroke);
    // The width outlives the stroke it belonged to: only the colour moves over to the fill.
    EXPECT_EQ(object_at(app, 0).width, 3.0f);
    EXPECT_TRUE(state_in_sync(app));

    // Without a stroke: the current stroke colour.
    select(app, {1});
    convert_stroke_to_fill(app);
    EXPECT_EQ(object_at(app, 1).fill, app.stroke_color);
}

// Convert Stroke to Fill without a primary object used to record a step
// and report success.
TEST(PathPanel, ConvertStrokeToFillWithoutAPrimaryRecordsNothing) {
    EditorApp app = app_with_rects(2);
    // The fields are written directly to get two selected objects with no primary among them.
    app.selection = {0, 1};
    app.primary_selection.reset();
    // Clears the dirty flag first, so that finding it false after the click shows the click left
    // it alone.
    mark_saved(app);
    click_path_panel_button(app, 12);
    EXPECT_EQ(app.status, "Select an object first");
    EXPECT_TRUE(app.undo_stack.empty());
    EXPECT_FALSE(app.doc.dirty);
    // Reverse Path Direction changes nothing either.
    click_path_panel_button(app, 13);
    EXPECT_TRUE(app.undo_stack.empty());
}

TEST(PathPanel, ReverseSwapsAnchorsAndHandles) {
    // Six different numbers make any misplaced or unswapped handle visible. The last pair, 5 and
    // 6, must come out first as 6 and 5: walking the contour the other way, the handle that led
    // out of an anchor now leads into it.
    const PathHandles h0{{1, 0}, {2, 0}}, h1{{3, 0}, {4, 0}}, h2{{5, 0}, {6, 0}};
    EditorApp app = app_with_rects(0);
    ObjectList& objects = current_page_mut(app.doc).layers[0].objects;
    objects.push_back(path_object({{0, 0}, {10, 0}, {20, 0}}, {h0, h1, h2}));
    objects.push_back(path_object({{0, 0}, {10, 0}, {20, 0}}));
    select(app, {0});
    reverse_path_direction(app);
    EXPECT_EQ(path_at(app, 0).points, (std::vector<Vec2f>{{20, 0}, {10, 0}, {0, 0}}));
    EXPECT_EQ(path_at(app, 0).handles,
              (std::vector<PathHandles>{{{6, 0}, {5, 0}}, {{4, 0}, {3, 0}}, {{2, 0}, {1, 0}}}));
    EXPECT_EQ(app.status, "Reversed path contour direction");
    select(app, {1});
    reverse_path_direction(app);
    // An empty list stays empty; it is not padded with default handles as a partly filled one is.
    EXPECT_TRUE(path_at(app, 1).handles.empty());
}

// A handle list shorter than the anchors used to be reversed as stored,
// moving the handles onto other anchors.
TEST(PathPanel, ReversePadsAShortHandleList) {
    const PathHandles h0{{1, 1}, {2, 2}};
    EditorApp app = app_with_rects(0);
    // One handle for three anchors is filled up to h0, default, default before reversing, which
    // puts h0 at index 2. Reversing the stored list of one would leave it at index 0, on anchor
    // (20, 0).
    current_page_mut(app.doc).layers[0].objects.push_back(path_object({{0, 0}, {10, 0}, {20, 0}}, {h0}));
    select(app, {0});
    reverse_path_direction(app);
    // Anchor (0, 0), now last, keeps its handle (exchanged).
    EXPECT_EQ(path_at(app, 0).handles,
              (std::vector<PathHandles>{PathHandles{}, PathHandles{}, PathHandles{{2, 2}, {1, 1}}}));
}

TEST(PathPanel, ReverseOnARectangleConvertsItFirst) {
    EditorApp app = app_with_rects(1);
    select(app, {0});
    click_path_panel_button(app, 13);
    // Conversion and reversal are separate steps, in that order.
    EXPECT_EQ(undo_labels(app), (std::vector<std::string>{"Convert to Path", "Reverse Path"}));
    EXPECT_TRUE(std::holds_alternative<Path>(object_at(app, 0).kind));
    EXPECT_EQ(app.tool, Tool::Subselection);
    EXPECT_EQ(app.status, "Reversed path contour direction");
}

TEST(PathPanel, DeletePoints) {
    // The chosen indices may be unsorted, repeated or past the end, and the function has to cope
    // with all three.
    struct Case {
        std::vector<std::size_t> chosen;
        bool closed;
        std::size_t anchors;
        const char* status;
        std::size_t anchors_after;
    };
    // In the first case the repeated 1 counts once and 99 is dropped, so two of six anchors go and
    // four remain. Removing two of four from a closed path would leave two, below its minimum of
    // three, so nothing is deleted at all.
    const Case cases[] = {
        {{5, 1, 1, 99}, false, 6, "Deleted 2 selected anchor(s)", 4},
        {{}, false, 6, "Click an anchor with Subselection, then choose Delete Point", 6},
        {{99}, false, 6, "Click an anchor with Subselection, then choose Delete Point", 6},
        {{0, 1}, true, 4, "A closed path needs at least 3 anchors", 4},
        {{0}, true, 4, "Deleted 1 selected anchor(s)", 3},
        {{0}, false, 2, "An open path needs at least 2 anchors", 2},
    };
    for (const Case& c : cases) {
        EditorApp app = app_with_rects(0);
        std::vector<Vec2f> points;
        std::vector<PathHandles> handles;
        for (std::size_t i = 0; i < c.anchors; ++i) {
            points.push_back({static_cast<float>(i) * 10, 0});
            // Just the first three anchors get handles, so with four or six anchors the handle
            // list is shorter than the point list.
            if (i < 3) handles.push_back({{static_cast<float>(i), 0}, {}});
        }
        current_page_mut(app.doc).layers[0].objects.push_back(path_object(points, handles, c.closed));
        select(app, {0});
        app.selected_points = c.chosen;
        delete_selected_path_points(app);
        EXPECT_EQ(app.status, c.status);
        EXPECT_EQ(path_at(app, 0).points.size(), c.anchors_after);
        bool deleted = c.anchors_after < c.anchors;
        EXPECT_EQ(app.undo_stack.size(), deleted ? 1u : 0u);
        // A deletion clears the chosen indices, which would otherwise name different anchors
        // afterwards. A refusal keeps them, even the useless 99.
        EXPECT_EQ(app.selected_points.empty(), deleted || c.chosen.empty());
    }
    // Anchors 1 and 5 of six go, with the handle of anchor 1.
    EditorApp app = app_with_rects(0);
    current_page_mut(app.doc).layers[0].objects.push_back(
        path_object({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, {{{0, 0}, {}}, {{1, 0}, {}}, {{2, 0}, {}}}));
    select(app, {0});
    app.selected_points = {5, 1, 1, 99};
    delete_selected_path_points(app);
    EXPECT_EQ(path_at(app, 0).points, (std::vector<Vec2f>{{0, 0}, {2, 0}, {3, 0}, {4, 0}}));
    // Anchor 5 had no stored handle, so only the entry at index 1 is removed and the handle of
    // anchor 2 moves down with its point.
    EXPECT_EQ(path_at(app, 0).handles, (std::vector<PathHandles>{{{0, 0}, {}}, {{2, 0}, {}}}));

    // Refusals without a path.
    select(app, {});
    // Object 0 is a path, yet the refusal still asks for one: being listed in the selection is not
    // enough.
    app.selection = {0};
    delete_selected_path_points(app);
    EXPECT_EQ(app.status, "Select a path and anchor point first");
    // Unlike Reverse, deleting does not convert a rectangle by itself; it asks for the conversion.
    current_page_mut(app.doc).layers[0].objects.push_back(rect_at(0, 0));
    select(app, {1});
    delete_selected_path_points(app);
    EXPECT_EQ(app.status, "Convert the selection to a path first");
}

TEST(PathPanel, MarqueeAndPointSelectionSwitchTools) {
    EditorApp app = app_with_rects(1);
    select(app, {0});
    app.tool = Tool::MarqueeSelect;
    // With the marquee tool already active, switching to it again must not overwrite the
    // remembered Brush with the marquee itself.
    app.previous_tool = Tool::Brush;
    convert_path_to_marquee(app);
    EXPECT_EQ(app.tool, Tool::MarqueeSelect);
    EXPECT_EQ(app.previous_tool, Tool::Brush);
    EXPECT_EQ(app.status, "Converted path bounds to Marquee selection");
    EXPECT_TRUE(app.undo_stack.empty());

    // The marquee step left the object a rectangle, so this button has to convert it first. That
    // conversion is the single undo step; choosing the point adds none.
    click_path_panel_button(app, 35);
    EXPECT_EQ(undo_labels(app), (std::vector<std::string>{"Convert to Path"}));
    EXPECT_EQ(app.tool, Tool::Subselection);
    EXPECT_EQ(app.status, "Select First Point on Contour active");
}
