/*
 * Follows a colour change from the control that starts it to the selected object, the page or the
 * optimize settings, and on into the undo stack. The pick functions set the app's current colour
 * and, where something is selected and really changes, record one labelled step and mark the
 * document dirty. An EditGesture ties the frames of one drag together, so they share a step until
 * the gesture is released. Popover placement and the swatch grid's hit test are checked separately
 * as plain geometry.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/colors/color_picks.h"
#include "app/colors/swatch_popover.h"
#include "app/inspector/canvas_options.h"
#include "app/inspector/edit_gestures.h"
#include "app/inspector/optimize.h"
#include "app/inspector/properties_view.h"
#include "doc/color_edits.h"
#include "doc/document.h"
#include "app/edit/history.h"
#include "edit_fixture.h"
#include "gesture_fixture.h"

using namespace tavorline;
using namespace tavorline::testing;

TEST(ColorPicks, SetTheCurrentColourAndTheSelectionAsOneStepEach) {
    EditorApp app = app_with_rects(3);
    app.selection = {1};
    pick_fill_color(app, opaque(1, 2, 3));
    pick_stroke_color(app, opaque(4, 5, 6));
    EXPECT_EQ(app.fill_color, opaque(1, 2, 3));
    EXPECT_EQ(app.stroke_color, opaque(4, 5, 6));
    EXPECT_EQ(layer_objects(app)[1].fill, opaque(1, 2, 3));
    EXPECT_EQ(layer_objects(app)[1].stroke, opaque(4, 5, 6));
    // Only the selected index changes; this neighbour keeps the fill that the fixture gave it.
    EXPECT_EQ(layer_objects(app)[0].fill, opaque(200, 0, 0));
    ASSERT_EQ(app.undo_stack.size(), 2u);
    EXPECT_EQ(app.undo_stack[0].label, "Fill Color");
    EXPECT_EQ(app.undo_stack[1].label, "Stroke Color");
    EXPECT_TRUE(app.status.empty());
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_TRUE(state_in_sync(app));
}

// A pick with nothing selected changes the current colours only: the
// document stays unmodified, so quitting asks nothing.
TEST(ColorPicks, NothingSelectedLeavesTheDocumentUnmodified) {
    EditorApp app = app_with_rects(2);
    pick_fill_color(app, opaque(1, 2, 3));
    pick_stroke_color(app, opaque(4, 5, 6));
    pick_model_values(app, {120, 50, 100, 0});
    apply_fill_well(app);
    apply_stroke_well(app);
    no_fill_on_selection(app);
    swap_fill_and_stroke_colors(app);
    EXPECT_FALSE(app.doc.dirty);
    EXPECT_TRUE(app.undo_stack.empty());
    // With nothing selected the wells and No Fill do nothing. The model values are read as HLS and
    // set the fill to green, and the swap then trades it with the stroke: stroke green, fill (4,
    // 5, 6).
    EXPECT_EQ(app.stroke_color, opaque(0, 255, 0));
    EXPECT_EQ(app.fill_color, opaque(4, 5, 6));

    // The same colour again on a selected object changes nothing either.
    app.selection = {0};
    pick_fill_color(app, opaque(200, 0, 0));
    EXPECT_FALSE(app.doc.dirty);
}

TEST(ColorPicks, SwapTwiceRestoresAndLeavesTheSelectionAlone) {
    EditorApp app = app_with_rects(1);
    app.selection = {0};
    const Rgba fill = app.fill_color;
    const Rgba stroke = app.stroke_color;
    swap_fill_and_stroke_colors(app);
    EXPECT_EQ(app.fill_color, stroke);
    EXPECT_EQ(app.stroke_color, fill);
    swap_fill_and_stroke_colors(app);
    EXPECT_EQ(app.fill_color, fill);
    EXPECT_EQ(app.stroke_color, stroke);
    EXPECT_EQ(layer_objects(app)[0].fill, opaque(200, 0, 0));
    EXPECT_FALSE(layer_objects(app)[0].stroke);
    EXPECT_FALSE(app.doc.dirty);
}

// "⊘" removes fill and gradient; it used to leave no way back.
TEST(ColorPicks, NoFillIsOneUndoableStep) {
    EditorApp app = app_with_rects(2);
    // The gradient is written directly and not through an edit, so the state is synced before the
    // edit under test. The undo at the end has to bring back the gradient together with the fill.
    layer_objects(app).write(0).gradient = GradientFill{opaque(1, 1, 1), opaque(2, 2, 2), {0.5f, 0}, {0.5f, 1}};
    sync_current_state(current_page_mut(app.doc));
    app.selection = {0};
    const Rgba fill = app.fill_color;
    no_fill_on_selection(app);
    EXPECT_FALSE(layer_objects(app)[0].fill);
    EXPECT_FALSE(layer_objects(app)[0].gradient);
    EXPECT_EQ(app.fill_color, fill);
    ASSERT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.undo_stack.back().label, "No Fill");
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_TRUE(state_in_sync(app));

    // Nothing left to remove: no second step.
    no_fill_on_selection(app);
    EXPECT_EQ(app.undo_stack.size(), 1u);

    undo(app);
    EXPECT_EQ(layer_objects(app)[0].fill, opaque(200, 0, 0));
    EXPECT_TRUE(layer_objects(app)[0].gradient);
}

TEST(ColorPicks, WellsApplyTheCurrentColours) {
    EditorApp app = app_with_rects(1);
    layer_objects(app).write(0).fill = std::nullopt;
    sync_current_state(current_page_mut(app.doc));
    app.selection = {0};
    const Rgba fill = app.fill_color;
    const Rgba stroke = app.stroke_color;
    apply_fill_well(app);
    EXPECT_EQ(layer_objects(app)[0].fill, fill);
    apply_stroke_well(app);
    EXPECT_EQ(layer_objects(app)[0].stroke, stroke);
    EXPECT_EQ(app.fill_color, fill);
    EXPECT_EQ(app.stroke_color, stroke);
    EXPECT_EQ(app.undo_stack.size(), 2u);
    // Steps come off in reverse order: the stroke goes first, then the fill, which returns to none
    // and not to some default colour.
    undo(app);
    EXPECT_FALSE(layer_objects(app)[0].stroke);
    undo(app);
    EXPECT_FALSE(layer_objects(app)[0].fill);
}

TEST(ColorPicks, ModelValuesUseTheStoredModel) {
    EditorApp app = app_with_rects(1);
    EXPECT_EQ(current_color_model(app), ColorModel::Hls);
    // Index 2 is CMYK, where K 50 gives 127.5, rounded to 128 on each channel. Index 3 further
    // down is RGB, so its values pass through unchanged.
    app.color_model = 2;
    pick_model_values(app, {0, 0, 0, 50});
    EXPECT_EQ(app.fill_color, opaque(128, 128, 128));
    app.color_model = 99;  // a stray index reads as HLS
    pick_model_values(app, {120, 50, 100, 0});
    EXPECT_EQ(app.fill_color, opaque(0, 255, 0));
    app.fill_color = Rgba{100, 0, 0, 128};
    app.color_model = 3;
    pick_model_values(app, {10, 20, 30, 0});
    EXPECT_EQ(app.fill_color, opaque(10, 20, 30));  // a slider change writes an opaque colour
}

// Popovers are placed from their measured size: below the control, above
// it, beside it, or shortened to scroll, always inside the area and never
// over the control.
TEST(SwatchPopover, PlacementFromTheMeasuredSize) {
    const Bounds area{{0, 0}, {1360, 860}};
    const Bounds low{{0, 0}, {960, 640}};
    auto button_at = [](float x, float y) { return Bounds{{x, y}, {x + 26, y + 18}}; };
    const Vec2f plain{240, 276};
    const Vec2f wheel{240, 420};
    struct Case {
        const char* what;
        Bounds button;
        Vec2f size;
        Bounds area;
        Bounds expected;
        bool scrolls;
    };
    // For the first case the button ends at y 118, the popover starts 3 lower at 121 and ends at
    // 121 + 276 = 397. One pixel lower than the 560 case it no longer fits and goes above: 561 − 4
    // − 276 = 281. Beside the button it keeps 4 px from it and from the area's bottom: 640 − 4 −
    // 420 = 216. When shortened it takes the roomier side: 136 px below against 132 above for y
    // 140, 152 above against 116 below for y 160.
    const Case cases[] = {
        {"below: bottom + 3", button_at(100, 100), plain, area, {{100, 121}, {340, 397}}, false},
        {"576 + 276 + 6 = 860 still fits below", button_at(100, 560), plain, area, {{100, 581}, {340, 857}}, false},
        {"above: top - h - 4", button_at(100, 561), plain, area, {{100, 281}, {340, 557}}, false},
        {"neither below nor above: beside, right", button_at(100, 300), wheel, low, {{130, 216}, {370, 636}}, false},
        {"beside, left", button_at(900, 300), wheel, low, {{656, 216}, {896, 636}}, false},
        {"right bound", button_at(1300, 100), plain, area, {{1116, 121}, {1356, 397}}, false},
        {"left bound", button_at(-50, 100), plain, area, {{4, 121}, {244, 397}}, false},
        {"narrower than the popover", button_at(300, 100), plain, Bounds{{200, 0}, {380, 860}},
         {{204, 121}, {376, 397}}, false},
        {"taller than the area: shortened below", button_at(100, 140), Vec2f{240, 400}, Bounds{{0, 0}, {1360, 300}},
         {{100, 161}, {340, 297}}, true},
        {"shortened above", button_at(100, 160), Vec2f{240, 400}, Bounds{{0, 0}, {1360, 300}},
         {{100, 4}, {340, 156}}, true},
        {"a size that is no number", button_at(100, 100), Vec2f{NAN, NAN}, area, {{100, 121}, {101, 122}}, false},
    };
    for (const Case& c : cases) {
        const PopoverPlacement placed = popover_placement(c.button, c.size, c.area);
        EXPECT_EQ(placed.rect, c.expected) << c.what << ": " << placed.rect.min.x << "," << placed.rect.min.y << " "
                                           << placed.rect.max.x << "," << placed.rect.max.y;
        EXPECT_EQ(placed.scrolls, c.scrolls) << c.what;
        // Never over the control, always inside the area.
        const Bounds& r = placed.rect;
        // The comparisons are strict, so rectangles that merely share an edge do not count as
        // overlapping.
        const bool over = r.min.x < c.button.max.x && c.button.min.x < r.max.x && r.min.y < c.button.max.y &&
                          c.button.min.y < r.max.y;
        // The overlap check applies only to controls whose sides lie within the area. The button
        // at x −50 sticks out on the left, and its popover is held at x 4 instead of following it.
        if (c.button.min.x >= c.area.min.x && c.button.max.x <= c.area.max.x) {
            EXPECT_FALSE(over) << c.what;
        }
        EXPECT_GE(r.min.x, c.area.min.x) << c.what;
        EXPECT_GE(r.min.y, c.area.min.y) << c.what;
        EXPECT_LE(r.max.x, c.area.max.x) << c.what;
        EXPECT_LE(r.max.y, c.area.max.y) << c.what;
    }
}

TEST(SwatchPopover, GridCells) {
    // Popover: 18 per row. Column 0, row 7 is entry 126, red.
    EXPECT_EQ(grid_cell_index(5, 7 * 11 + 5, 11, 18, 252), 126u);
    EXPECT_EQ(grid_cell_index(0, 0, 11, 18, 252), 0u);
    // The last cell is 13 × 18 + 17 = 251. Cells are 11 px wide, so 10.9 still belongs to it,
    // while 18 × 11 below is already outside.
    EXPECT_EQ(grid_cell_index(17 * 11 + 10.9f, 13 * 11 + 10.9f, 11, 18, 252), 251u);
    EXPECT_FALSE(grid_cell_index(18 * 11, 0, 11, 18, 252));   // past the last column
    EXPECT_FALSE(grid_cell_index(0, 14 * 11, 11, 18, 252));   // past the last row
    EXPECT_FALSE(grid_cell_index(-1, 0, 11, 18, 252));
    EXPECT_FALSE(grid_cell_index(NAN, 0, 11, 18, 252));
    // Swatches panel: 21 per row; an index at or past the count picks nothing.
    EXPECT_EQ(grid_cell_index(0, 6 * 11, 11, 21, 252), 126u);
    // Column 3 of the first row is a valid place in the grid, but only two entries exist, so index
    // 3 is refused.
    EXPECT_FALSE(grid_cell_index(3 * 11, 0, 11, 21, 2));
    EXPECT_FALSE(grid_cell_index(0, 0, 11, 21, 0));
    EXPECT_EQ(swatch_grid_tooltip(opaque(255, 0, 0)), "#FF0000 (Left-click: Fill, Right-click: Stroke)");
}

// Every colour change, from any control, is one undo step per gesture (a
// drag over many frames included) whose undo gives back the exact colour
// before it, translucent or switched off; redo gives the change back.
TEST(ColorUndo, EveryColourChangeIsOneStepThatRestoresTheExactColour) {
    const Rgba before = Rgba{128, 51, 102, 128};  // #FF66CC at half opacity, stored
    // Each case pairs a way to change a colour with a way to read it back as text. The same drag
    // and undo sequence can then run for objects, the page and the matte alike.
    struct Case {
        const char* what;
        std::function<void(EditorApp&, Rgba, EditGesture)> change;
        std::function<std::string(const EditorApp&)> read;
    };
    // hex_form shows only the straight channels, so alpha is appended to tell a translucent colour
    // from an opaque one; the starting colour reads "#FF66CB128". A switched-off fill reads
    // "none".
    auto fill_of = [](const EditorApp& app) {
        const std::optional<Rgba>& fill = current_page_ref(app.doc).layers[0].objects[0].fill;
        return fill ? hex_form(*fill) + std::to_string(fill->a) : std::string("none");
    };
    auto stroke_of = [](const EditorApp& app) {
        const std::optional<Rgba>& stroke = current_page_ref(app.doc).layers[0].objects[0].stroke;
        return stroke ? hex_form(*stroke) + std::to_string(stroke->a) : std::string("none");
    };
    // The transparent flag is part of the text because it is held apart from the background
    // colour, and a change to either must be undone.
    auto background_of = [](const EditorApp& app) {
        const Page& page = current_page_ref(app.doc);
        return hex_form(page.bg_color) + std::to_string(page.bg_color.a) + (page.transparent_bg ? " transparent" : "");
    };
    const Case cases[] = {
        {"panel fill pick", [](EditorApp& app, Rgba c, EditGesture g) { pick_fill_color(app, c, g); }, fill_of},
        {"panel stroke pick", [](EditorApp& app, Rgba c, EditGesture g) { pick_stroke_color(app, c, g); }, stroke_of},
        {"inspector fill swatch", [](EditorApp& app, Rgba c, EditGesture g) { pick_selection_fill(app, c, true, g); },
         fill_of},
        {"Transparent on the fill swatch",
         [](EditorApp& app, Rgba c, EditGesture g) { pick_selection_fill(app, c, false, g); }, fill_of},
        {"No Stroke", [](EditorApp& app, Rgba c, EditGesture g) { pick_selection_stroke(app, c, false, g); },
         stroke_of},
        {"canvas background", [](EditorApp& app, Rgba c, EditGesture g) { set_page_background(app, c, true, g); },
         background_of},
        {"Transparent canvas", [](EditorApp& app, Rgba c, EditGesture g) { set_page_background(app, c, false, g); },
         background_of},
        {"matte",
         [](EditorApp& app, Rgba c, EditGesture g) {
             set_optimize_matte(app, {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f}, g);
         },
         [](const EditorApp& app) { return hex_form(app.doc.optimize.matte); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorApp app = app_with_rects(1);
        layer_objects(app).write(0).fill = before;
        layer_objects(app).write(0).stroke = before;
        current_page_mut(app.doc).bg_color = before;
        // The matte gets a start value of its own, since its case is read from the document's
        // optimize settings and not from the page.
        app.doc.optimize.matte = opaque(1, 2, 3);
        sync_current_state(current_page_mut(app.doc));
        app.selection = {0};
        // The lines above are only setup, so the document is marked unmodified again before the
        // first gesture.
        app.doc.dirty = false;

        // A drag through one control over many frames.
        const std::string changed = expect_held_gesture_is_one_step(
            app, 41, 10,
            [&c](EditorApp& a, int i, EditGesture g) { c.change(a, opaque(static_cast<std::uint8_t>((10 + i) * 10), 200, 0), g); },
            c.read);

        // A click after the drag is a step of its own (none when it changes nothing).
        release_edit_gesture(app, 0, 30);
        // The drag was released just before, so this click may not join its step. For the
        // switched-off cases the colour passed in makes no difference: they still read the same,
        // no step is added, and the block below is skipped.
        c.change(app, opaque(9, 9, 9), EditGesture{0, 30});
        if (c.read(app) != changed) {
            ASSERT_EQ(app.undo_stack.size(), 2u);
            undo(app);
        }
        // Either way the drag's result must be in place again with a single step left, which shows
        // that undoing the click did not reach into the drag.
        EXPECT_EQ(c.read(app), changed);
        EXPECT_EQ(app.undo_stack.size(), 1u);
    }
}

// After Transparent, ticking Fill again gives the tool colour: both are
// steps, and undoing them brings back the exact colour from before.
TEST(ColorUndo, TickingFillAfterTransparentIsAStepToo) {
    EditorApp app = app_with_rects(1);
    layer_objects(app).write(0).fill = Rgba{128, 51, 102, 128};
    sync_current_state(current_page_mut(app.doc));
    app.selection = {0};
    // The false argument switches the fill off whatever colour is passed with it. Ticking Fill
    // then takes the app's fill_color and not the earlier pink, so only the two undos can bring
    // that back.
    pick_selection_fill(app, Rgba{128, 51, 102, 128}, false);
    toggle_selection_fill(app, true);
    EXPECT_EQ(layer_objects(app)[0].fill, app.fill_color);
    undo(app);
    undo(app);
    EXPECT_EQ(layer_objects(app)[0].fill, (Rgba{128, 51, 102, 128}));
}
