/*
 * Checks the command palette against an editor state held in memory: which entries a query yields
 * and in what order, and what running an entry's action does to that state. A query goes through
 * palette_entries, which returns entries with a label, a description, a tag and an action;
 * run_palette_action then applies an action to the same EditorApp. The state is built anew for a
 * fixture test, so tests do not depend on one another, but the steps inside a test often build on
 * the ones before. The arrow-key step is tested apart, on plain numbers without a state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/automation/command_palette.h"
#include "app/commands.h"
#include "app/edit/history.h"
#include "app/edit/object_ops.h"
#include "app/edit/selection.h"
#include "app/find_replace/find_replace.h"
#include "doc/document.h"
#include "test_support.h"

using namespace tavorline;
using tavorline::testing::rect_object;

namespace {

// Tests address the objects by their index on layer 0, which is the order SetUp adds them in: 0
// the rectangle, 1 the text, 2 the ellipse. Inserting another object between them would shift
// those indices.
class CommandPalette : public ::testing::Test {
protected:
    void SetUp() override {
        app = test_app_state();
        // Layer 0 holds a named rectangle, a text whose words are not in its
        // name and an unrelated ellipse.
        Obj logo = rect_object(10, 10, 60, 60);
        logo.name = "Brand LOGO";
        add_object(app, logo);
        // "Logo" is in the text but not in the name, so "find:logo" has to reach this object by
        // its words and the rectangle by its name.
        Obj caption = new_object(Text{{20, 80}, "Logo caption", 18.0f, false, false, ""}, opaque(0, 0, 0), std::nullopt);
        caption.name = "Headline";
        add_object(app, caption);
        add_object(app, new_object(Ellipse{{200, 200}, {30, 30}}, opaque(1, 2, 3), std::nullopt));
    }

    std::vector<std::string> labels(std::string_view query) {
        std::vector<std::string> out;
        for (const PaletteEntry& entry : palette_entries(app, query)) out.push_back(entry.label);
        return out;
    }

    std::size_t count_tag(const std::vector<PaletteEntry>& entries, PaletteTag tag) {
        return static_cast<std::size_t>(
            std::count_if(entries.begin(), entries.end(), [tag](const PaletteEntry& e) { return e.tag == tag; }));
    }

    // Finds the entry by its exact label among those the query yields. The list is static so that
    // the returned reference outlives the call; the next call replaces the list, so use one result
    // before asking for another.
    const PaletteEntry& entry(std::string_view query, std::string_view label) {
        static std::vector<PaletteEntry> kept;
        kept = palette_entries(app, query);
        auto found = std::find_if(kept.begin(), kept.end(), [&](const PaletteEntry& e) { return e.label == label; });
        EXPECT_NE(found, kept.end()) << label;
        return *found;
    }

    EditorApp app;
};

// Compares whole labels, not parts of them: "Layers" would not be found in a list that holds "Open
// / Focus Layers".
bool contains(const std::vector<std::string>& list, std::string_view text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

}  // namespace

TEST_F(CommandPalette, AnEmptyQueryListsEveryFixedAndCatalogueEntryInBuildOrder) {
    // Two spaces stand for the empty query, which shows that a blank query is trimmed before it is
    // judged.
    std::vector<PaletteEntry> all = palette_entries(app, "  ");
    ASSERT_EQ(all.size(), 116u);
    EXPECT_EQ(palette_fixed_entry_count(), 116u);
    EXPECT_EQ(all.front().label, "Find & Replace… (Ctrl+F)");
    EXPECT_EQ(all.back().label, COMMAND_CATALOG.back().id);
    EXPECT_EQ(count_tag(all, PaletteTag::Object), 0u) << "objects only for a query";

    // The groups follow one another in the build order.
    const PaletteTag order[] = {PaletteTag::Action, PaletteTag::View,   PaletteTag::Layout,
                                PaletteTag::Panel,  PaletteTag::Filter, PaletteTag::Widget, PaletteTag::Cmd};
    const std::size_t counts[] = {1, 2, 3, 21, 11, 10, 68};
    // Runs on across the groups and is not reset, so a group starts at the sum of the counts
    // before it: panels at 1 + 2 + 3 = 6, filters at 6 + 21 = 27, widgets at 27 + 11 = 38 and
    // commands at 38 + 10 = 48. The fixed indices further down rest on these sums, so a new entry
    // in an early group shifts those after it.
    std::size_t at = 0;
    for (std::size_t group = 0; group < std::size(order); ++group) {
        for (std::size_t i = 0; i < counts[group]; ++i, ++at) EXPECT_EQ(all[at].tag, order[group]) << all[at].label;
    }

    EXPECT_EQ(all[3].label, "Workspace: Expanded Mode");
    EXPECT_EQ(all[4].label, "Workspace: RV8 Dual-Column");
    EXPECT_EQ(all[6].label, "Open / Focus Optimize");
    // A panel with a shortcut names it in its description; one without, such as Align below, has
    // no empty brackets.
    EXPECT_EQ(all[6].description, "Open or focus panel (F6)");
    EXPECT_EQ(all[8].label, "Open / Focus Align");
    EXPECT_EQ(all[8].description, "Open or focus panel");
    EXPECT_EQ(all[14].label, "Open / Focus Color Palette");
    EXPECT_EQ(all[27].label, "Filter: Drop Shadow");
    EXPECT_EQ(all[33].label, "Filter: Brightness / Contrast");
    EXPECT_EQ(all[38].label, "Insert Primary Button");
    EXPECT_EQ(all[47].label, "Insert Badge Pill");
    EXPECT_EQ(all[48].label, "document.new");
    EXPECT_EQ(all[48].description, COMMAND_CATALOG.front().description);
    EXPECT_EQ(palette_tag_text(all[48].tag), "[Cmd]");
}

TEST_F(CommandPalette, QueriesKeepWhatTheirLabelDescriptionOrTagHolds) {
    std::vector<std::string> layer = labels("layer");
    EXPECT_TRUE(contains(layer, "Open / Focus Layers"));
    EXPECT_TRUE(contains(layer, "layer.add"));
    EXPECT_FALSE(contains(layer, "document.new"));

    // Objects by name in any letter case. One found by its text alone is
    // made, but its label, description and tag do not hold the query, so
    // the filter drops it ("find:" keeps it).
    std::vector<PaletteEntry> logo = palette_entries(app, "LoGo");
    ASSERT_EQ(count_tag(logo, PaletteTag::Object), 1u);
    auto object = std::find_if(logo.begin(), logo.end(), [](const PaletteEntry& e) { return e.tag == PaletteTag::Object; });
    EXPECT_EQ(object->label, "Select \"Brand LOGO\"");
    EXPECT_EQ(object->description, "Layer: Layer 1 · Jump & select on canvas");
    EXPECT_EQ(count_tag(palette_entries(app, "caption"), PaletteTag::Object), 0u);
    EXPECT_EQ(count_tag(palette_entries(app, "find:caption"), PaletteTag::Object), 1u);
    // A query that the description holds keeps every object it finds.
    EXPECT_EQ(count_tag(palette_entries(app, "l"), PaletteTag::Object), 3u);

    // The query matches the tag's text without regard to letter case. The total equals the panel
    // count of the build order, so no entry of another group slips in.
    std::vector<PaletteEntry> panels = palette_entries(app, "[panel]");
    EXPECT_EQ(panels.size(), 21u);
    EXPECT_EQ(count_tag(panels, PaletteTag::Panel), 21u);

    EXPECT_TRUE(labels("no such thing anywhere").empty());
}

TEST_F(CommandPalette, ReplaceAndFindPrefixes) {
    struct Case {
        const char* query;
        std::vector<std::string> expected;  // the whole list
    };
    // Spaces around the query and around both parts are dropped, and the first arrow splits them,
    // so "a -> b -> c" looks for "a" and puts in "b -> c". An empty replacement is allowed, but an
    // empty search text or a missing arrow yields no entry. The prefix is taken as "replace:" or
    // "Replace:" but not in capitals, whereas "FIND:" works. A search with nothing after the
    // prefix lists nothing instead of matching everything.
    const Case cases[] = {
        {"replace:foo->bar", {"Replace \"foo\" -> \"bar\""}},
        {"  Replace: Foo  ->  ", {"Replace \"Foo\" -> \"\""}},
        {"replace: a -> b -> c", {"Replace \"a\" -> \"b -> c\""}},
        {"replace:->bar", {}},
        {"REPLACE:foo->bar", {}},
        {"replace:foo", {}},
        {"find:logo", {"Select \"Brand LOGO\"", "Select \"Headline\""}},
        {"FIND:  caption ", {"Select \"Headline\""}},
        {"find:", {}},
        {"find:   ", {}},
        {"find:nothing", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(labels(c.query), c.expected) << c.query;

    const PaletteEntry& replace = entry("replace:foo->bar", "Replace \"foo\" -> \"bar\"");
    EXPECT_EQ(replace.description, "Replace across all object names and text on page");
    EXPECT_EQ(palette_tag_text(replace.tag), "[Replace]");
}

TEST_F(CommandPalette, TheObjectSearchReadsTheCurrentPageOnly) {
    app.doc.pages.push_back(new_page("Page 2", 100, 100));
    app.doc.current_page = 7;  // clamped to the last page, which has no logo
    EXPECT_TRUE(labels("find:logo").empty());
    // Going back to the first page finds both objects again, so the empty result above came from
    // the page and not from the query.
    app.doc.current_page = 0;
    EXPECT_EQ(labels("find:logo").size(), 2u);
    app.doc.pages.clear();
    EXPECT_TRUE(labels("find:logo").empty()) << "a document without pages has nothing to find";
}

TEST(CommandPaletteKeys, OneStepPerFrameAndAlwaysInsideTheList) {
    struct Case {
        std::size_t selection, count;
        bool down, up;
        std::size_t expected;
    };
    // Covers the ends of the list, where a step stays put instead of wrapping round; both keys at
    // once, which cancel out; and a selection left over from a longer list, which is pulled in
    // even without a key: 9 of 3 becomes 2. With an empty list the result is 0, so a caller must
    // still check the count before using it as an index.
    const Case cases[] = {
        {0, 3, true, false, 1}, {2, 3, true, false, 2}, {0, 3, false, true, 0}, {2, 3, false, true, 1},
        {1, 3, true, true, 1},  {9, 3, false, false, 2}, {5, 0, true, false, 0}, {0, 0, false, true, 0},
        {4, 1, false, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(palette_keyboard_step(c.selection, c.count, c.down, c.up), c.expected)
            << c.selection << " of " << c.count;
    }
    // Five frames of ArrowDown with three entries stop on the third.
    std::size_t selection = 0;
    for (int frame = 0; frame < 5; ++frame) selection = palette_keyboard_step(selection, 3, true, false);
    EXPECT_EQ(selection, 2u);
}

TEST_F(CommandPalette, EachActionRunsItsOperation) {
    // A command reports the dispatcher's text; an unknown id changes nothing.
    run_palette_action(app, PaletteCmd{"layer.add"});
    EXPECT_EQ(app.status, "Added Layer 3");
    run_palette_action(app, PaletteCmd{"no.such"});
    EXPECT_EQ(app.status, "Added Layer 3");

    // A panel leaves full-screen mode for the right dock only.
    run_palette_action(app, PaletteFullScreen{});
    // The panel step below proves something only if the panels really are hidden first, hence an
    // assertion that ends the test.
    ASSERT_TRUE(app.panels_hidden);
    run_palette_action(app, PalettePanel{PanelKind::Layers});
    EXPECT_FALSE(app.panels_hidden);
    EXPECT_TRUE(app.show_right_dock);
    EXPECT_FALSE(app.show_tools);
    EXPECT_FALSE(app.show_inspector);
    EXPECT_FALSE(app.show_main_toolbar);
    EXPECT_EQ(app.status, "Focused Layers panel");

    // Has to follow the panel step, which left three of these four parts switched off; otherwise
    // the reset would have nothing to bring back.
    run_palette_action(app, PaletteResetWorkspace{});
    EXPECT_TRUE(app.show_tools && app.show_inspector && app.show_main_toolbar && app.show_right_dock);
    EXPECT_EQ(app.workspace_preset, "Expanded Mode");

    // Runs the action carried by the listed entry, so the link from label to action is tested too.
    // The stored preset name is shorter than the label.
    run_palette_action(app, entry("dual", "Workspace: RV8 Dual-Column").action);
    EXPECT_EQ(app.workspace_preset, "Dual-Column");

    run_palette_action(app, PaletteFindReplace{});
    EXPECT_TRUE(app.find_replace_visible);

    // Starts from another layer so that the jump to layer 0 shows. The pair below is the layer
    // index followed by the object index on that layer, and the selection holds indices on the
    // active layer.
    app.active_layer = 1;
    run_palette_action(app, PaletteObject{0, 1});
    EXPECT_EQ(app.active_layer, 0u);
    EXPECT_EQ(app.primary_selection, 1u);
    EXPECT_EQ(app.selection, std::vector<std::size_t>{1});
    EXPECT_EQ(app.status, "Selected object from search");

    // The step above made layer 0 active, and that is where the widget is expected.
    std::size_t before = current_page_ref(app.doc).layers[0].objects.size();
    run_palette_action(app, PaletteWidget{"Toggle Switch"});
    EXPECT_EQ(current_page_ref(app.doc).layers[0].objects.size(), before + 1);
    EXPECT_EQ(app.status, "Inserted Common Library widget: Toggle Switch");
}

TEST_F(CommandPalette, ReplaceWorksOnTextAndNamesWhateverScopeWasLeftChosen) {
    // A colour scope left chosen in Find and Replace would recolour objects
    // instead of replacing the text the entry names.
    app.find_scope = kFindScopeFill;
    app.search_color = opaque(255, 0, 0);
    app.replacement_color = opaque(0, 0, 255);
    run_palette_action(app, entry("replace:Logo->Mark", "Replace \"Logo\" -> \"Mark\"").action);
    const Layer& layer = current_page_ref(app.doc).layers[0];
    EXPECT_EQ(std::get<Text>(layer.objects[1].kind).text, "Mark caption");
    // The rectangle's fill equals the colour searched for, so a replacement under the old scope
    // would have turned it blue.
    EXPECT_EQ(layer.objects[0].fill, opaque(255, 0, 0)) << "no colour replaced";
    // The action leaves its two texts and the text scope behind in the Find and Replace state,
    // overwriting what was chosen there before.
    EXPECT_EQ(app.find_text, "Logo");
    EXPECT_EQ(app.replace_text, "Mark");
    EXPECT_EQ(app.find_scope, kFindScopeText);
    EXPECT_TRUE(app.doc.dirty);
    ASSERT_FALSE(app.undo_stack.empty());
}

TEST_F(CommandPalette, FiltersAddTheirOwnParametersStoredPremultiplied) {
    struct Case {
        const char* key;
        LiveEffect effect;
    };
    // Colours are written as stored, with the channels already multiplied by alpha: the bevel's
    // highlight, white at alpha 180, is 180 in all four places. Writing 255 there would not match.
    const Case cases[] = {
        {"drop_shadow", DropShadow{6, 45, 8, Rgba{0, 0, 0, 128}, true}},
        {"inner_shadow", InnerShadow{4, 6, Rgba{0, 0, 0, 110}, true}},
        {"outer_glow", Glow{8, Rgba{244, 185, 66, 255}, false, true}},
        {"inner_glow", Glow{6, Rgba{255, 224, 140, 255}, true, true}},
        {"inner_bevel", Bevel{4, Rgba{180, 180, 180, 180}, Rgba{0, 0, 0, 140}, true}},
        {"gaussian_blur", GaussianBlur{4, true}},
        {"brightness", ColorAdjust{0.12f, 0.1f, 1.0f, true}},
    };
    select_only(app, 0);
    for (const Case& c : cases) {
        ASSERT_EQ(palette_filter_effect(c.key), c.effect) << c.key;
        run_palette_action(app, PaletteFilter{c.key});
        // A new filter goes to the end of the object's list and leaves the earlier ones in place,
        // so the last one is the one just run and the size after the loop equals the number of
        // cases.
        EXPECT_EQ(current_page_ref(app.doc).layers[0].objects[0].effects.back(), c.effect) << c.key;
    }
    EXPECT_EQ(current_page_ref(app.doc).layers[0].objects[0].effects.size(), std::size(cases));
    // The first four keys are handled by the palette but are not live effects with parameters, so
    // they give no effect, just as an unknown key does.
    for (const char* key : {"sharpen", "dodge", "burn", "clear", "anything"}) {
        EXPECT_FALSE(palette_filter_effect(key)) << key;
    }

    run_palette_action(app, PaletteFilter{"clear"});
    EXPECT_TRUE(current_page_ref(app.doc).layers[0].objects[0].effects.empty());
    EXPECT_EQ(app.status, "Cleared live filters on selection");

    // Burn darkens an object that is not a bitmap.
    Rgba fill = *current_page_ref(app.doc).layers[0].objects[0].fill;
    run_palette_action(app, PaletteFilter{"burn"});
    EXPECT_LT(current_page_ref(app.doc).layers[0].objects[0].fill->r, fill.r);

    clear_selection(app);
    run_palette_action(app, PaletteFilter{"dodge"});
    EXPECT_EQ(app.status, "Select an object first");
}
