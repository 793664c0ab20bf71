/*
 * Drives the canvas options through an EditorApp built by app_with_rects: each test sets fields of
 * the app or its current page, calls the option functions and reads back texts, page fields, the
 * dirty flag and the undo stack. Texts are derived from the document on demand, while the setters
 * write to the app and decide for themselves whether anything changed. mark_saved clears the dirty
 * flag between edits, so that a later check sees the effect of the latest call alone.
 */
#include <gtest/gtest.h>

#include <limits>

#include "app/canvas/canvas_strip.h"
#include "app/inspector/canvas_options.h"
#include "app/object/pages.h"
#include "app/tools.h"
#include "inspector_fixture.h"

using namespace tavorline;
using namespace tavorline::testing;

TEST(CanvasOptions, DimensionsLine) {
    EditorApp app = app_with_rects(0);
    Page& page = current_page_mut(app.doc);
    // Both sides lie 0.4 away from a whole number: 1920.4 rounds down to 1920 and 1079.6 rounds up
    // to 1080, so cutting off the fraction would give 1079.
    page.width = 1920.4f;
    page.height = 1079.6f;
    page.states = {new_state("A"), new_state("B"), new_state("C")};
    // The index counts from zero and the text from one, so 1 reads "State 2 of 3".
    page.current_state = 1;
    app.doc.dpi = 300;
    app.doc.optimize.format = "JPEG - Smaller File";
    EXPECT_EQ(canvas_dimensions_line(app.doc), "Dimensions: 1920×1080 px @ 300 dpi · Export: JPEG - Smaller File · State 2 of 3");
    // The preset is still selected within half a pixel.
    EXPECT_TRUE(canvas_size_preset_selected(page, kCanvasSizePresets[0]));
}

TEST(CanvasOptions, DimensionsLineShowsTheSizeTheViewUsesOrWhyItIsRefused) {
    EditorApp app = app_with_rects(0);
    Page& page = current_page_mut(app.doc);
    page.states = {new_state("A")};
    page.current_state = 0;
    app.doc.dpi = 72;
    app.doc.optimize.format = "PNG 32";
    // With no usable size the reason takes its place, and the resolution moves from "@ 72 dpi"
    // into a part of its own.
    page.width = std::numeric_limits<float>::quiet_NaN();
    page.height = std::numeric_limits<float>::infinity();
    EXPECT_EQ(canvas_dimensions_line(app.doc),
              "Dimensions: The page size is not a finite number of pixels · 72 dpi · Export: PNG 32 · State 1 of 1");
    // One side beyond 1048576 is enough for a refusal. The float 3e9 is exact, so the message can
    // print 3000000000 without a rounding error.
    page.width = 3e9f;
    page.height = 10.0f;
    EXPECT_EQ(canvas_dimensions_line(app.doc),
              "Dimensions: The page of 3000000000×10 pixels exceeds the limit of 1048576 pixels per side · 72 dpi · "
              "Export: PNG 32 · State 1 of 1");
    page.width = 1000.0f;
    // A negative side is not refused: it counts as 0 and the line keeps its usual form.
    page.height = -5.0f;
    EXPECT_EQ(canvas_dimensions_line(app.doc), "Dimensions: 1000×0 px @ 72 dpi · Export: PNG 32 · State 1 of 1");
}

TEST(CanvasOptions, ToolOptionsShownByTool) {
    struct Case {
        Tool tool;
        bool size;
        bool feather;
        // The label is checked for the pointer too, which shows neither option: it is "Brush
        // Size:" for the tools here other than the eraser.
        std::string_view label;
    };
    const Case cases[] = {
        {Tool::Pointer, false, false, "Brush Size:"},
        {Tool::Brush, true, false, "Brush Size:"},
        {Tool::Pencil, true, false, "Brush Size:"},
        {Tool::Eraser, true, true, "Eraser Size:"},
    };
    EditorApp app = app_with_rects(0);
    for (const Case& c : cases) {
        app.tool = c.tool;
        EXPECT_EQ(shows_brush_size(app), c.size);
        EXPECT_EQ(shows_feather(app), c.feather);
        EXPECT_EQ(brush_size_label(app), c.label);
    }
}

// The page background and the resolution are saved with the document:
// changing them used to leave it unmarked, so quitting lost them without a
// question.
TEST(CanvasOptions, BackgroundAndResolutionMarkTheDocumentModified) {
    EditorApp app = app_with_rects(1);
    mark_saved(app);
    app.status = "Before";
    // The last argument says whether the background is painted: true leaves transparent_bg false.
    set_page_background(app, opaque(1, 2, 3), true);
    EXPECT_EQ(current_page_ref(app.doc).bg_color, opaque(1, 2, 3));
    EXPECT_FALSE(current_page_ref(app.doc).transparent_bg);
    EXPECT_TRUE(app.doc.dirty);

    mark_saved(app);
    set_page_background(app, opaque(1, 2, 3), true);
    EXPECT_FALSE(app.doc.dirty);  // nothing changed
    // The colour is the same as before and just the flag flips, which still has to count as a
    // change.
    set_page_background(app, opaque(1, 2, 3), false);
    EXPECT_TRUE(current_page_ref(app.doc).transparent_bg);
    EXPECT_TRUE(app.doc.dirty);

    mark_saved(app);
    set_canvas_row_resolution(app, 300);
    EXPECT_EQ(app.doc.dpi, 300u);
    EXPECT_TRUE(app.doc.dirty);
    mark_saved(app);
    set_canvas_row_resolution(app, 300);
    EXPECT_FALSE(app.doc.dirty);
    // The two background changes are a step each; the resolution is none.
    ASSERT_EQ(app.undo_stack.size(), 2u);
    // The resolution was changed after both backgrounds, so a step of its own would now be the
    // last one.
    EXPECT_EQ(app.undo_stack.back().label, "Canvas Background");
    EXPECT_EQ(app.status, "Before");
}

TEST(CanvasOptions, ChoosingAPresetKeepsObjectsAtTheirPlace) {
    EditorApp app = app_with_rects(2);
    choose_canvas_size_preset(app, kCanvasSizePresets[7]);  // 512 × 512
    EXPECT_EQ(current_page_ref(app.doc).width, 512.0f);
    // The second rectangle starts at x = 20. Scaling or centring the contents to fit the new page
    // would move it.
    EXPECT_EQ(object_bounds(object_at(app, 1))->min, (Vec2f{20, 0}));
    EXPECT_EQ(undo_labels(app), (std::vector<std::string>{"Canvas Size"}));
}

TEST(CanvasOptions, BrushSizeAndFeatherStayInRange) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    EditorApp app = app_with_rects(0);
    // Finite sizes are held to 1..64, so 0 becomes 1 and 100 becomes 64.
    set_brush_size(app, 0.0f);
    EXPECT_EQ(app.brush_size, 1.0f);
    set_brush_size(app, 100.0f);
    EXPECT_EQ(app.brush_size, 64.0f);
    set_brush_size(app, kInf);
    EXPECT_EQ(app.brush_size, 64.0f);
    set_brush_feather(app, 1.5f);
    EXPECT_EQ(app.brush_softness, 1.0f);
    // Comparisons with NaN are false, so a plain clamp could let it through; the softness must
    // keep its last value instead.
    set_brush_feather(app, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(app.brush_softness, 1.0f);
}

TEST(CanvasOptions, PercentTexts) {
    EXPECT_EQ(percent_formatter(0.25), "25%");
    EXPECT_EQ(percent_formatter(1.0), "100%");
    EXPECT_EQ(percent_formatter(0.5), "50%");
    EXPECT_EQ(percent_formatter(0.0), "0%");
    // Typed text is a percentage and the value a fraction: "12.5" gives 0.125. Leading space and
    // repeated percent signs pass, a trailing space does not. The parser sets no range, so "150%"
    // and "-10" are accepted. "1e39" is too large for a float but not for a double, while "1e400"
    // overflows both and is refused.
    struct Case {
        const char* typed;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"40%", 0.4}, {"40", 0.4}, {"40%%", 0.4}, {" 75% ", std::nullopt}, {" 75", 0.75}, {"150%", 1.5},
        {"12.5", 0.125}, {"-10", -0.1}, {"abc", std::nullopt}, {"", std::nullopt}, {"%", std::nullopt},
        {"4 0", std::nullopt}, {"40%x", std::nullopt}, {"1e39", 1e37}, {"1e400", std::nullopt},
        {"inf", std::nullopt}, {"nan", std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<double> parsed = percent_parser(c.typed);
        // ASSERT leaves the test on a mismatch, so the dereference below is reached only with a
        // parsed value.
        ASSERT_EQ(parsed.has_value(), c.value.has_value()) << c.typed;
        if (c.value) {
            EXPECT_DOUBLE_EQ(*parsed, *c.value) << c.typed;
        }
    }
}
