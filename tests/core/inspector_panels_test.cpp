/*
 * Covers five inspector panels: Align, Auto Shape Properties, URL, Behaviors and Optimize. Each
 * test calls the function behind a button or field directly and then compares the app with what it
 * held before. The panels differ in what an edit leaves behind: shape and URL edits add undo
 * steps, Optimize choices just mark the document modified, and behaviours belong to the app and
 * leave the document alone. A status text planted as "Before" reveals calls that are meant to be
 * silent, and whole-document copies reveal unwanted writes.
 */
#include <gtest/gtest.h>

#include <limits>

#include "app/inspector/align_panel.h"
#include "app/inspector/auto_shape.h"
#include "app/inspector/behaviors.h"
#include "app/inspector/optimize.h"
#include "app/inspector/url_panel.h"
#include "doc/colors.h"

#include <fmt/format.h>
#include "inspector_fixture.h"

using namespace tavorline;
using namespace tavorline::testing;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Slices are made without fill and stroke. The alt text is a parameter because linking a slice
// overwrites it.
Obj slice_object(std::string alt = "") {
    Slice slice;
    slice.min = {0, 0};
    slice.max = {40, 40};
    slice.alt = std::move(alt);
    return new_object(slice, std::nullopt, std::nullopt);
}

Obj polygon_object(std::uint32_t sides, float star_inner) {
    return new_object(Polygon{{50, 50}, 20, sides, star_inner}, opaque(1, 2, 3), std::nullopt);
}

}  // namespace

// ---- Align ----

TEST(AlignPanel, TheModeButtonSetsAStatusItsLabelDoesNot) {
    EditorApp app = app_with_rects(2);
    EXPECT_EQ(align_mode_label(app), "Relative To Object");
    // The hover text names the present mode first and then the one a click leads to.
    EXPECT_EQ(align_mode_hover_text(app), "Relative To Object (click to switch to Relative To Canvas)");
    click_align_mode_button(app);
    EXPECT_TRUE(app.align_to_canvas);
    EXPECT_EQ(app.status, "Align mode: Relative To Canvas");
    EXPECT_EQ(align_mode_label(app), "Relative To Canvas");
    EXPECT_EQ(align_mode_hover_text(app), "Relative To Canvas (click to switch to Relative To Object)");
    click_align_mode_button(app);
    EXPECT_EQ(app.status, "Align mode: Relative To Object");

    app.status = "Before";
    // The label flips the same flag as the button, so the planted status is the one thing that
    // tells them apart.
    click_align_mode_label(app);
    EXPECT_TRUE(app.align_to_canvas);
    EXPECT_EQ(app.status, "Before");
}

TEST(AlignPanel, KeysOfTheAlignAndDistributeRows) {
    std::vector<std::string_view> align;
    for (const AlignPanelButton& b : align_row_buttons()) align.push_back(b.key);
    std::vector<std::string_view> distribute;
    for (const AlignPanelButton& b : distribute_row_buttons()) distribute.push_back(b.key);
    EXPECT_EQ(align, (std::vector<std::string_view>{"left", "center_x", "right", "top", "center_y", "bottom"}));
    // The distribute row starts with the vertical keys and names its centres center_v and
    // center_h, where the align row has center_y and center_x. The keys of the two rows are not
    // interchangeable.
    EXPECT_EQ(distribute, (std::vector<std::string_view>{"top", "center_v", "bottom", "left", "center_h", "right"}));
    // Glyphs 2..18 in panel order.
    std::uint8_t glyph = 2;
    // The count runs on across all tables: the align row takes 2 to 7, the distribute row 8 to 13,
    // and match size and space share the rest. Adding or moving a button shifts the glyphs after
    // it.
    for (const auto* row : {&align_row_buttons(), &distribute_row_buttons()}) {
        for (const AlignPanelButton& b : *row) EXPECT_EQ(b.glyph, glyph++);
    }
    for (const AlignPanelButton& b : match_size_buttons_table()) EXPECT_EQ(b.glyph, glyph++);
    for (const AlignPanelButton& b : space_buttons_table()) EXPECT_EQ(b.glyph, glyph++);
}

TEST(AlignPanel, ButtonsActOnlyWithASelection) {
    EditorApp app = app_with_rects(3);
    app.status = "Before";
    // A full copy, so that a write anywhere in the document is noticed.
    const Document before = app.doc;
    for (const AlignPanelButton& b : align_row_buttons()) click_align_panel_button(app, b);
    for (const AlignPanelButton& b : match_size_buttons_table()) click_align_panel_button(app, b);
    EXPECT_EQ(app.doc, before);
    EXPECT_EQ(app.status, "Before");
    EXPECT_TRUE(app.undo_stack.empty());

    // A single object: the distribute button for vertical centres centres it
    // on the canvas.
    select(app, {1});
    click_align_panel_button(app, distribute_row_buttons()[1]);
    std::optional<Bounds> bounds = object_bounds(object_at(app, 1));
    ASSERT_TRUE(bounds);
    // The middle of the object is compared, not its edge, so the check does not depend on the
    // object's height.
    EXPECT_FLOAT_EQ((bounds->min.y + bounds->max.y) / 2.0f, 300.0f);
    // align_to_canvas was not switched on; the canvas serves because one object has no others to
    // be spread between, and the status says so.
    EXPECT_NE(app.status.find("Relative to Canvas"), std::string::npos) << app.status;
}

TEST(AlignPanel, SpacingChoiceMovesNothingUntilASpacingButton) {
    EditorApp app = app_with_rects(3);
    // Three objects 10 wide at x = 0, 50 and 60.
    writable_object_at(app, 1).kind = Rect{{50, 0}, {60, 10}, 0.0f, true};
    writable_object_at(app, 2).kind = Rect{{60, 0}, {70, 10}, 0.0f, true};
    // The two rectangles were replaced directly in the page, so the current state has to follow
    // before a command runs.
    sync_current_state(current_page_mut(app.doc));
    select(app, {0, 1, 2});
    app.status = "Before";
    const Document before = app.doc;
    // The choice is stored in the app for the next spacing button, which is why the document stays
    // equal to its copy.
    choose_spacing(app, "8 px");
    EXPECT_EQ(app.spacing_mode, "8 px");
    EXPECT_EQ(app.doc, before);
    EXPECT_EQ(app.status, "Before");

    click_align_panel_button(app, space_buttons_table()[1]);  // horizontally
    // The first object stays at 0..10, so the second starts at 10 + 8 = 18 and ends at 28, and the
    // third starts at 28 + 8 = 36.
    EXPECT_FLOAT_EQ(object_bounds(object_at(app, 1))->min.x, 18.0f);
    EXPECT_FLOAT_EQ(object_bounds(object_at(app, 2))->min.x, 36.0f);
    EXPECT_EQ(spacing_choices_table().front(), "Evenly");
}

// ---- Auto Shape Properties ----

TEST(AutoShapePanel, CornerRadiusIsHeldToItsRange) {
    EditorApp app = app_with_rects(2);
    select(app, {0, 1});
    mark_saved(app);
    struct Case {
        float typed;
        float stored;
    };
    // The rows share one app, so their order matters: infinity and NaN are expected to leave the
    // 12.5 of the row before them.
    for (const Case c : {Case{500.0f, 120.0f}, Case{-3.0f, 0.0f}, Case{12.5f, 12.5f}, Case{kInf, 12.5f},
                         Case{kNaN, 12.5f}}) {
        set_auto_shape_corner_radius(app, c.typed);
        EXPECT_EQ(std::get<Rect>(object_at(app, 1).kind).corner_radius, c.stored) << c.typed;
    }
    EXPECT_EQ(std::get<Rect>(object_at(app, 0).kind).corner_radius, 0.0f);  // the primary only
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_TRUE(state_in_sync(app));
    // The radius goes from 0 to 120, to 0 and to 12.5. The two rows that are not finite add no
    // step.
    EXPECT_EQ(app.undo_stack.size(), 3u);  // one for each value that changed the radius
    EXPECT_EQ(auto_shape_title("R1"), "Shape: R1");
}

TEST(AutoShapePanel, SidesAndRatioAlsoSetThePolygonTool) {
    EditorApp app = app_with_rects(1);
    // Appended behind the rectangle, so the polygon is object 1.
    layer_objects(app).push_back(polygon_object(5, 0.45f));
    select(app, {1});
    struct Case {
        float sides;
        float ratio;
        std::uint32_t stored_sides;
        float stored_ratio;
    };
    // Sides are held to 3..36 and the ratio to at least 0.1. Each row differs from the one before
    // it in what is stored, which the undo count at the end relies on.
    const Case cases[] = {
        {50.0f, 0.45f, 36, 0.45f},
        {1.0f, 0.05f, 3, 0.1f},
        {8.0f, 1.0f, 8, 1.0f},
        {1e30f, 0.5f, 36, 0.5f},  // typed too large: saturates
    };
    for (const Case& c : cases) {
        // The sides arrive as a float and are stored as an integer. They must be limited before
        // the conversion, since converting 1e30 to an unsigned integer is undefined.
        set_auto_shape_polygon(app, c.sides, c.ratio);
        const Polygon& polygon = std::get<Polygon>(object_at(app, 1).kind);
        EXPECT_EQ(polygon.sides, c.stored_sides) << c.sides;
        EXPECT_FLOAT_EQ(polygon.star_inner, c.stored_ratio) << c.ratio;
        // The tool takes over the limited value, not the typed one, so the next polygon drawn
        // matches the edited one.
        EXPECT_EQ(app.polygon_sides, c.stored_sides);
        EXPECT_FLOAT_EQ(app.star_inner_ratio, c.stored_ratio);
    }
    // A value that is not finite ("1e39" reads as infinity) changes nothing.
    set_auto_shape_polygon(app, 9.0f, kNaN);
    // One bad value rejects the pair: neither the 9 sides above nor the ratio 0.7 here is stored,
    // although each is fine by itself.
    set_auto_shape_polygon(app, kInf, 0.7f);
    EXPECT_EQ(std::get<Polygon>(object_at(app, 1).kind).sides, 36u);
    EXPECT_EQ(app.polygon_sides, 36u);
    EXPECT_EQ(app.undo_stack.size(), 4u);  // one for each value that changed the polygon
}

TEST(AutoShapePanel, StrokeWidthReachesTheWholeSelection) {
    EditorApp app = app_with_rects(3);
    select(app, {0, 1, 2});
    set_auto_shape_stroke_width(app, 100.0f);
    // Unlike the corner radius, the width goes to all selected objects, after being lowered from
    // 100 to 64.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(object_at(app, i).width, 64.0f);
    set_auto_shape_stroke_width(app, kInf);
    EXPECT_EQ(object_at(app, 0).width, 64.0f);
}

// ---- URL ----

TEST(UrlPanel, TrimsUnicodeWhiteSpace) {
    struct Case {
        std::string_view text;
        std::string_view trimmed;
    };
    // White space beyond ASCII counts too, such as the no-break space U+00A0, the ideographic
    // space U+3000 and the paragraph separator U+2029. Just the ends are trimmed, so "a b" keeps
    // its space, and text made of nothing but space becomes empty.
    const Case cases[] = {
        {"  about.html  ", "about.html"},
        {"\u00a0\u3000about.html\u2029\t", "about.html"},
        {"a b", "a b"},
        {" \u2003 ", ""},
        {"", ""},
        {"x\xff ", "x\xff"},  // a malformed byte is kept
    };
    for (const Case& c : cases) EXPECT_EQ(trim_unicode_space(c.text), c.trimmed) << c.text;
}

TEST(UrlPanel, PlusLinksThePrimarySliceAndKeepsTheField) {
    EditorApp app = app_with_rects(0);
    layer_objects(app).push_back(slice_object("Own alt"));
    layer_objects(app).push_back(slice_object());
    // Slice 1 comes last and is the primary; slice 0 is selected too, to show that it is not
    // linked along with it.
    select(app, {0, 1});
    // A new app starts with the first suggestion already in the field.
    EXPECT_EQ(app.url_input, url_suggestions().front());
    app.url_input = "  about.html ";
    assign_typed_url(app);
    const Slice& linked = std::get<Slice>(object_at(app, 1).kind);
    EXPECT_EQ(linked.url, "about.html");
    EXPECT_EQ(linked.alt, "Linked Slice");
    EXPECT_EQ(std::get<Slice>(object_at(app, 0).kind).url, "");  // only the primary
    EXPECT_EQ(app.status, "Assigned URL: about.html");
    // The slice gets the trimmed address, while the field keeps what was typed, spaces included.
    EXPECT_EQ(app.url_input, "  about.html ");
    ASSERT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.undo_stack.back().label, "Assign URL");

    // A blank field: nothing, not even a status.
    app.status = "Before";
    app.url_input = " \t ";
    assign_typed_url(app);
    EXPECT_EQ(app.status, "Before");

    // A suggestion fills the field and links the slice without a status.
    select(app, {0});
    pick_url_suggestion(app, "index.html");
    EXPECT_EQ(app.url_input, "index.html");
    EXPECT_EQ(std::get<Slice>(object_at(app, 0).kind).url, "index.html");
    // This slice had the text "Own alt": linking replaces an existing alt text and does not just
    // fill an empty one.
    EXPECT_EQ(std::get<Slice>(object_at(app, 0).kind).alt, "Linked Slice");
    EXPECT_EQ(app.status, "Before");
}

// "+" used to report "Assigned URL: {}" and mark the document modified when
// the primary object was no slice.
TEST(UrlPanel, PlusOnAnObjectThatIsNoSliceChangesNothing) {
    EditorApp app = app_with_rects(1);
    select(app, {0});
    // Clears the flag so that the check at the end speaks for the refused call alone.
    mark_saved(app);
    const Document before = app.doc;
    app.url_input = "about.html";
    assign_typed_url(app);
    EXPECT_EQ(app.status, "Select a web slice or hotspot first");
    // The refusal comes before any write, so neither the document nor its modified flag is
    // touched.
    EXPECT_EQ(app.doc, before);
    EXPECT_FALSE(app.doc.dirty);
}

// ---- Behaviors ----

TEST(BehaviorsPanel, StartRowsTemplatesAndRemove) {
    EditorApp app = app_with_rects(0);
    // Rows that a new app already holds. Removal works from the end of this list.
    const std::vector<Behavior> start = {{"onMouseOver", "Simple Rollover", "Swap to State 2"},
                                         {"onClick", "Set Nav Bar Image", "Target: _blank"}};
    EXPECT_EQ(app.behaviors, start);
    std::vector<std::string> actions;
    for (const Behavior& t : behavior_templates()) actions.push_back(t.action);
    EXPECT_EQ(actions, (std::vector<std::string>{"Simple Rollover", "Swap Image", "Pop-up Menu", "Set Nav Bar Image",
                                                 "Set Text of Status Bar"}));

    add_behavior(app, behavior_templates()[0]);
    ASSERT_EQ(app.behaviors.size(), 3u);
    // The template's last text is "State 2", unlike "Swap to State 2" in the first starting row,
    // so the two rows can be told apart after the removal below.
    EXPECT_EQ(app.behaviors[2], (Behavior{"onMouseOver", "Simple Rollover", "State 2"}));
    remove_last_behavior(app);
    EXPECT_EQ(app.behaviors, start);  // the new row went, not the first
    remove_last_behavior(app);
    remove_last_behavior(app);
    remove_last_behavior(app);
    // Two rows were left and three were removed, so the last call met an empty list and did
    // nothing.
    EXPECT_TRUE(app.behaviors.empty());
    EXPECT_FALSE(app.doc.dirty);
}

// ---- Optimize ----

TEST(OptimizePanel, ChoicesChangeTheirFieldAloneAndMarkTheDocumentModified) {
    EditorApp app = app_with_rects(0);
    mark_saved(app);
    const OptimizeSettings start = app.doc.optimize;
    EXPECT_EQ(start.format, "PNG32");
    EXPECT_EQ(start.palette, "Adaptive");

    choose_export_format(app, "JPEG - Smaller File");
    // Changing one field in a copy of the old settings and comparing the whole shows that the
    // others stayed.
    OptimizeSettings expected = start;
    expected.format = "JPEG - Smaller File";
    EXPECT_EQ(app.doc.optimize, expected);
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_TRUE(app.undo_stack.empty());

    // Choosing the value already held is no change.
    mark_saved(app);
    choose_export_format(app, "JPEG - Smaller File");
    // Adaptive, quality 90 and transparency on are what a new document holds, so these calls
    // repeat stored values.
    choose_optimize_palette(app, "Adaptive");
    set_optimize_quality(app, 90.0f);
    set_optimize_transparency(app, true);
    EXPECT_FALSE(app.doc.dirty);

    set_optimize_transparency(app, false);
    EXPECT_TRUE(app.doc.dirty);
    // The label follows the current format and quality, here the JPEG format chosen above and the
    // untouched quality of 90.
    EXPECT_EQ(estimated_size_label(app),
              fmt::format("Estimated size: ~{} KB", estimate_export_size_kb(app, "JPEG - Smaller File", 90).value()));
}

TEST(OptimizePanel, QualityAndDitherAreStoredAsBytes) {
    struct Case {
        float slider;
        std::uint8_t stored;
    };
    // The fraction is cut off, so 55.9 gives 55. The limits are those of a byte and not of a
    // percentage: 300 is stored as 255, and -5 as 0.
    const Case cases[] = {
        {1.0f, 1}, {55.9f, 55}, {100.0f, 100}, {300.0f, 255}, {1e30f, 255}, {-5.0f, 0},
    };
    for (const Case& c : cases) {
        // A new app for each row, so a call that wrote nothing cannot pass on the value of the row
        // before.
        EditorApp app = app_with_rects(0);
        set_optimize_quality(app, c.slider);
        set_optimize_dither(app, c.slider);
        EXPECT_EQ(app.doc.optimize.quality, c.stored) << c.slider;
        EXPECT_EQ(app.doc.optimize.dither, c.stored) << c.slider;
    }
    // Not finite: nothing is written.
    EditorApp app = app_with_rects(0);
    mark_saved(app);
    set_optimize_quality(app, kNaN);
    set_optimize_quality(app, kInf);
    set_optimize_dither(app, -kInf);
    // Infinity is ignored here, whereas the finite but huge 1e30 above is stored as 255.
    EXPECT_EQ(app.doc.optimize.quality, 90);
    EXPECT_FALSE(app.doc.dirty);
}

TEST(OptimizePanel, TheMatteIsShownStraightAndStoredOpaque) {
    EditorApp app = app_with_rects(0);
    // A translucent stored matte: its straight colour is shown.
    app.doc.optimize.matte = premultiplied(200, 100, 50, 128);
    std::array<float, 3> shown = matte_shown_rgb(app.doc.optimize.matte);
    Rgba straight = unpremultiplied(app.doc.optimize.matte);
    EXPECT_FLOAT_EQ(shown[0], straight.r / 255.0f);
    // Tells the straight colour from the stored one: red 200 at alpha 128 is stored as about 100,
    // or 0.39, while the straight value is near 200, or 0.78.
    EXPECT_GT(shown[0], 0.7f);
    set_optimize_matte(app, shown);
    // Writing back the shown colour keeps its channels but drops the alpha of 128: a matte is
    // stored opaque.
    EXPECT_EQ(app.doc.optimize.matte, opaque(straight.r, straight.g, straight.b));
    set_optimize_matte(app, {0.2f, 1.5f, -1.0f});
    // The channels are limited one by one: 0.2 × 255 = 51, 1.5 stops at 255 and -1 at 0.
    EXPECT_EQ(app.doc.optimize.matte, opaque(51, 255, 0));
}
