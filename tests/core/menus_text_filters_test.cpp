/*
 * Text choices, filter captions and app bar texts are tested as plain values computed from an
 * EditorApp, with no window drawn. The text tests put Text objects into layers and read back the
 * families, sizes and labels the menu would offer. The filter tests add live effects to selected
 * rectangles, then check the captions, the rounding of values and the repeat command that depends
 * on the last filter added. The app bar tests cover the zoom and mode texts and how widths are
 * shared out as the row gets narrower.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/editor_app.h"
#include "app/menus/app_bar.h"
#include "app/menus/filters_menu.h"
#include "app/menus/menu_actions.h"
#include "app/menus/text_menu.h"
#include "app/object/live_effect_summary.h"
#include "app/object/live_filters.h"
#include "doc/document.h"
#include "edit_fixture.h"

using namespace tavorline;
using namespace tavorline::testing;

namespace {

// Callers vary just the family and the size, the two properties from which the menu choices are
// gathered.
Obj text_object(std::string family, float size) {
    Text text;
    text.text = "Hello";
    text.font_family = std::move(family);
    text.size = size;
    return new_object(text, opaque(0, 0, 0), std::nullopt);
}

std::vector<std::string> size_labels(const TextChoices& choices) {
    std::vector<std::string> labels;
    for (float size : choices.sizes) labels.push_back(text_size_label(size));
    return labels;
}

}  // namespace

TEST(TextMenuChoices, PresetsOnAPageWithoutTexts) {
    EditorApp app = app_with_rects(1);
    TextChoices choices = text_choices(app);
    EXPECT_EQ(choices.families, (std::vector<std::string>{"Sans-Serif", "Serif", "Monospace", "Display", "Geometric"}));
    EXPECT_EQ(size_labels(choices), (std::vector<std::string>{"12 pt", "18 pt", "24 pt", "36 pt", "48 pt", "72 pt"}));
}

TEST(TextMenuChoices, FamiliesInUseComeFirstInOrderOfFirstUse) {
    EditorApp app = app_with_rects(0);
    Page& page = current_page_mut(app.doc);
    // "Impact" occurs twice but is listed once, while "Serif" and "serif" both stay because the
    // match is case-sensitive. The preset "Serif" is already in use and is not repeated, so three
    // families in use plus four remaining presets make seven.
    page.layers[0].objects = {text_object("Impact", 12), text_object("Serif", 12), text_object("Impact", 12),
                              text_object("serif", 12)};
    // Texts inside groups are not looked at.
    page.layers[1].objects = {new_object(Group{{text_object("Hidden", 99)}}, std::nullopt, std::nullopt)};
    EXPECT_EQ(text_choices(app).families, (std::vector<std::string>{"Impact", "Serif", "serif", "Sans-Serif",
                                                                    "Monospace", "Display", "Geometric"}));
    // The four top-level texts use size 12, which is a preset already. A seventh entry would mean
    // that the 99 inside the group had been counted.
    EXPECT_EQ(text_choices(app).sizes.size(), 6u);
}

TEST(TextMenuChoices, SizesWithinTheToleranceAreOneKeepingTheFirst) {
    struct Case {
        std::vector<float> in_use;
        std::vector<float> expected;
    };
    // Sizes are compared in object order and sorted afterwards. In the third case 12.0 is dropped
    // as close to 12.009, while 11.995 is 0.014 away from it and stays; the preset 12 is then
    // dropped because it is close to a size in use. In the first case 12.004 takes the place of
    // the preset 12 with its exact value.
    for (const Case& test : {
             Case{{30.0f, 12.004f}, {12.004f, 18, 24, 30, 36, 48, 72}},
             Case{{12.0f, 12.4f}, {12, 12.4f, 18, 24, 36, 48, 72}},
             Case{{12.009f, 12.0f, 11.995f}, {11.995f, 12.009f, 18, 24, 36, 48, 72}},
             Case{{300.0f, 2.0f}, {2, 12, 18, 24, 36, 48, 72, 300}},
         }) {
        EditorApp app = app_with_rects(0);
        for (float size : test.in_use) layer_objects(app).push_back(text_object("Serif", size));
        EXPECT_EQ(text_choices(app).sizes, test.expected) << test.in_use.front();
    }
    // Labels round to whole points, so 12 and 12.4 are separate choices that read the same.
    EXPECT_EQ(text_size_label(12.4f), "12 pt");
}

TEST(TextMenuChoices, ManyTextsKeepTheFirstOfEachCloseSize) {
    EditorApp app = app_with_rects(0);
    // Sizes 10.000, 10.004, 10.008, …: each within the tolerance of its
    // neighbour but the first kept one decides.
    for (int i = 0; i < 8; ++i) layer_objects(app).push_back(text_object("Serif", 10.0f + 0.004f * static_cast<float>(i)));
    std::vector<float> sizes = text_choices(app).sizes;
    // 10.004 and 10.008 fall to 10.000, then 10.012 is far enough away to be kept and absorbs the
    // next two, and 10.024 absorbs 10.028. Comparing with the previous neighbour instead would
    // merge all eight into one.
    std::vector<float> expected = {10.0f, 10.012f, 10.024f, 12, 18, 24, 36, 48, 72};
    // The loop below indexes both vectors by the length of the first, so unequal lengths must stop
    // the test here.
    ASSERT_EQ(sizes.size(), expected.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) EXPECT_NEAR(sizes[i], expected[i], 1e-5f) << i;
}

TEST(TextMenuLabels, ShowThePrimaryTextOrSayThereIsNone) {
    EditorApp app = app_with_rects(1);
    layer_objects(app).push_back(text_object("Serif", 28));
    app.primary_selection = 1;
    std::optional<CurrentText> current = current_text(app);
    EXPECT_EQ(text_menu_caption(current), "Current text: Serif · 28 pt");
    EXPECT_EQ(font_submenu_label(current), "Font: Serif  ▸");
    EXPECT_EQ(size_submenu_label(current), "Size: 28 pt  ▸");

    app.primary_selection = 0;  // a rectangle
    // The description has to be fetched again after the primary changes; the labels see just the
    // value passed to them.
    current = current_text(app);
    EXPECT_EQ(text_menu_caption(current), "Current selection: no text object");
    EXPECT_EQ(font_submenu_label(current), "Font  ▸");
    EXPECT_EQ(size_submenu_label(current), "Size  ▸");
}

TEST(FiltersMenuTexts, CaptionsNameEachEffectWithItsSummary) {
    EditorApp app = app_with_rects(1);
    app.primary_selection = 0;
    EXPECT_EQ(repeat_filter_label(app), "Repeat Last Filter");
    EXPECT_FALSE(repeat_filter_enabled(app));
    EXPECT_TRUE(primary_effects(app).empty());

    namespace presets = live_filter_presets;
    add_live_filter(app, presets::kDropShadow);
    add_live_filter(app, presets::kGaussianBlur);
    add_live_filter(app, presets::kBrightnessContrast);
    // The first flag of this Glow makes it an inner one, so it is captioned "Inner Glow". The
    // outer glow added next does not replace it: both appear in the list of five.
    add_live_filter(app, Glow{6.0f, Rgba{1, 2, 3, 4}, true, true});
    add_live_filter(app, presets::kMenuOuterGlow);
    // The label follows the filter added last, not the first or the topmost kind.
    EXPECT_EQ(repeat_filter_label(app), "Repeat Outer Glow");
    EXPECT_TRUE(repeat_filter_enabled(app));

    std::vector<LiveEffect> effects = primary_effects(app);
    // Stopping here on a wrong count keeps the effects[3] accesses below within bounds.
    ASSERT_EQ(effects.size(), 5u);
    EXPECT_EQ(effects_section_caption(effects.size()), "Live effects on selection (5)");
    std::vector<std::string> captions;
    for (const LiveEffect& effect : effects) captions.push_back(effect_caption(effect));
    EXPECT_EQ(captions, (std::vector<std::string>{"  Drop Shadow — 5px · 45° · blur 5",
                                                  "  Gaussian Blur — radius 4.0",
                                                  "  Brightness/Contrast — B +10 · C +15 · S +0",
                                                  "  Inner Glow — Inner · radius 6", "  Outer Glow — Outer · radius 6"}));
    EXPECT_EQ(effect_enable_label(effects[3]), "  Enable Inner Glow");
    EXPECT_EQ(effect_remove_label(effects[3]), "  Remove Inner Glow");

    app.primary_selection.reset();
    // Repeat needs a primary object as well as an earlier filter. The start of this test had the
    // object without the filter; this is the reverse.
    EXPECT_FALSE(repeat_filter_enabled(app));
    EXPECT_TRUE(primary_effects(app).empty());
}

TEST(FiltersMenuTexts, SummariesRoundAndSignTheirValues) {
    EXPECT_EQ(live_effect_summary(InnerShadow{3.4f, 4.6f, {}, true}), "3px · blur 5");
    EXPECT_EQ(live_effect_summary(Bevel{2.0f, {}, {}, true}), "width 2");
    // 0.25 lies exactly halfway between two one-decimal values and comes out as 0.2, not 0.3.
    EXPECT_EQ(live_effect_summary(GaussianBlur{0.25f, true}), "radius 0.2");
    // The sign survives rounding: -0.3 becomes "-0", while 0.6 becomes "+1".
    EXPECT_EQ(live_effect_summary(ColorAdjust{-0.3f, -12.0f, 0.6f, true}), "B -0 · C -12 · S +1");
}

TEST(FiltersMenuRows, OuterGlowUsesTheMenuColourAndRepeatCopiesItExactly) {
    EditorApp app = app_with_rects(2);
    app.selection = {0, 1};
    for (const FilterCategory& category : filter_categories()) {
        for (const FilterRow& row : category.rows) {
            // The action is run through the menu table itself. If no row had this label, nothing
            // would be applied and the check of last_live_filter would fail.
            if (row.label == "Outer Glow") row.action(app);
        }
    }
    const LiveEffect glow = Glow{6.0f, Rgba{180, 134, 28, 180}, false, true};
    EXPECT_EQ(app.last_live_filter, std::optional<LiveEffect>(glow));
    // Both rectangles are emptied first, so the glow found on them afterwards can only come from
    // the repeat.
    layer_objects(app).write(0).effects.clear();
    layer_objects(app).write(1).effects.clear();
    repeat_last_filter(app);
    EXPECT_EQ(layer_objects(app)[0].effects, (std::vector<LiveEffect>{glow}));
    EXPECT_EQ(layer_objects(app)[1].effects, (std::vector<LiveEffect>{glow}));
}

TEST(AppBarTexts, ZoomAndModeChoosersReadTheState) {
    EXPECT_EQ(zoom_percent_text(1.0f), "100%");
    EXPECT_EQ(zoom_percent_text(0.37f), "37%");
    EXPECT_EQ(zoom_percent_text(ZOOM_PRESETS.front()), "6%");
    EXPECT_EQ(zoom_percent_text(ZOOM_PRESETS.back()), "6400%");
    // 0.37 matches none of the presets, so no row may claim to be the current zoom.
    for (float preset : ZOOM_PRESETS) EXPECT_FALSE(zoom_preset_current(0.37f, preset)) << preset;

    EditorApp app = app_with_rects(0);
    app.workspace_preset = "Dual-Column";
    EXPECT_EQ(mode_chooser_text(app), "Dual-Column");
    EXPECT_TRUE(workspace_row_current(app, WORKSPACE_PRESET_ROWS[1]));
    // Hiding the panels overrides the chooser without touching workspace_preset: the text changes,
    // and the row that was current no longer is.
    app.panels_hidden = true;
    EXPECT_EQ(mode_chooser_text(app), "Full Screen (Tab)");
    EXPECT_FALSE(workspace_row_current(app, WORKSPACE_PRESET_ROWS[1]));
}

TEST(AppBarTexts, LayoutShortensBelowNineHundredPixels) {
    AppBarLayout narrow = app_bar_layout(899.0f, 560.0f);
    EXPECT_FALSE(narrow.left_group);
    EXPECT_EQ(narrow.spacing, 4.0f);
    // The five minimum widths add up to 326, and the remaining 16 is four gaps of the narrow
    // spacing, 342 in total. Titles of 560 leave 339, so nothing can be widened.
    EXPECT_EQ(narrow.right_group_width(), 54.0f + 64.0f + 56.0f + 104.0f + 48.0f + 16.0f);
    // The room the titles leave widens the link, then Mode, then the theme,
    // each at most to its wide width.
    struct Case {
        float row, titles, link, mode, theme;
    };
    // The spare room is the row less the titles, less 342, less one more gap of 4. Titles of 400
    // leave 153: the link takes 30 to reach 84, Mode takes 74 to reach 122, and the theme gets the
    // last 49, giving 105. Titles of 500 leave 53, so Mode stops at 71. Titles of 543 leave 10,
    // which all goes to the link.
    for (Case c : {Case{899, 400, 84, 122, 105}, Case{899, 500, 84, 71, 56}, Case{899, 543, 64, 48, 56},
                   Case{899, 600, 54, 48, 56}}) {
        AppBarLayout layout = app_bar_layout(c.row, c.titles);
        EXPECT_EQ(layout.link_width, c.link) << c.titles;
        EXPECT_EQ(layout.mode_width, c.mode) << c.titles;
        EXPECT_EQ(layout.theme_width, c.theme) << c.titles;
        // The widened group must still fit the row. The max() allows for titles of 600, where even
        // the minimum widths need 942 of 899 pixels.
        EXPECT_LE(c.titles + layout.right_group_width(), std::max(c.row, c.titles + narrow.right_group_width()));
    }
    AppBarLayout wide = app_bar_layout(1348.0f, 500.0f);
    EXPECT_TRUE(wide.left_group);
    EXPECT_EQ(wide.link_text, "GitHub ↗");
    EXPECT_EQ(wide.right_group_width(), 84.0f + 64.0f + 108.0f + 104.0f + 122.0f + 32.0f);
}
