/*
 * Tests find and replace from a single string up to the whole document. replace_all_in_text is
 * tried alone, then object_matches_search, which decides whether an object is a hit, then
 * replace_all_matches and find_next, which go through pages and layers. Searches are driven by
 * fields of EditorApp such as find_text, find_match_case, find_scope and the colors, so a test
 * sets these before it calls. Results are read back from the status text, the selection, the undo
 * stack and the document itself.
 */
#include <gtest/gtest.h>

#include "app/edit/history.h"
#include "app/find_replace/find_replace.h"
#include "app/find_replace/find_replace_window.h"
#include "edit_fixture.h"

using namespace tavorline;
using tavorline::testing::app_with_rects;
using tavorline::testing::layer_objects;
using tavorline::testing::rect_at;
using tavorline::testing::state_in_sync;

namespace {

// One call of replace_all_in_text: expected is the text left in place afterwards, count the
// returned number of replacements.
struct TextCase {
    const char* text;
    const char* find;
    const char* replacement;
    bool match_case;
    const char* expected;
    std::size_t count;
};

// Both parameters are strings and both are searched, so a swapped call would compile and still
// match: the name comes first, then the text.
Obj text_object(std::string name, std::string text) {
    Obj object = new_object(Text{{0, 20}, std::move(text), 24.0f, false, false, "Sans"}, opaque(0, 0, 0), std::nullopt);
    object.name = std::move(name);
    return object;
}

// A document of three pages whose first layers hold the given objects.
EditorApp three_pages(std::vector<Obj> first, std::vector<Obj> second, std::vector<Obj> third) {
    EditorApp app = app_with_rects(0);
    app.doc.pages.push_back(new_page("Page 2", 800, 600));
    app.doc.pages.push_back(new_page("Page 3", 800, 600));
    // Pointers let the loop move each list out of its parameter; an array of vectors built from
    // the names would copy them.
    std::vector<Obj>* lists[] = {&first, &second, &third};
    for (std::size_t p = 0; p < 3; ++p) {
        app.doc.pages[p].layers[0].objects = std::move(*lists[p]);
        // A page holds its layers a second time in its current state, so the copy is refreshed
        // after the objects were put in directly.
        sync_current_state(app.doc.pages[p]);
    }
    return app;
}

}  // namespace

TEST(ReplaceAllInText, ReplacesEveryOccurrenceOnce) {
    // The scan continues behind the inserted text, so replacing a by aa stops after the two
    // original letters. Matches are taken from the left and do not overlap: aaa holds one aa and
    // its last a stays. An empty search text finds nothing, not the gaps between characters.
    const TextCase cases[] = {
        {"aa", "a", "aa", true, "aaaa", 2},
        {"aaaa", "aa", "b", true, "bb", 2},
        {"aaa", "aa", "b", true, "ba", 1},
        {"Logo LOGO logo", "logo", "Mark", false, "Mark Mark Mark", 3},
        {"Logo LOGO logo", "logo", "Mark", true, "Logo LOGO Mark", 1},
        {"x-y-z", "-", "", true, "xyz", 2},
        {"abc", "", "X", true, "abc", 0},
        {"abc", "d", "X", false, "abc", 0},
        // Unmatched characters keep their case.
        {"Hello WORLD", "o w", "_", false, "Hell_ORLD", 1},
        // Final sigma: the capital at the end of a word lowers to ς, so σ does not find it.
        {"\u039F\u0394\u039F\u03A3", "\u03BF\u03B4\u03BF\u03C3", "road", false, "\u039F\u0394\u039F\u03A3", 0},
        {"\u039F\u0394\u039F\u03A3", "\u03BF\u03B4\u03BF\u03C2", "road", false, "road", 1},
        {"\u039F\u0394\u039F\u03A3", "\u03BF\u03B4\u03BF\u03C2", "road", true, "\u039F\u0394\u039F\u03A3", 0},
        {"\u03A3\u039F x", "\u03C3", "s", false, "s\u039F x", 1},
        // Sharp s is not folded to ss.
        {"Stra\u00DFe", "STRASSE", "x", false, "Stra\u00DFe", 0},
        // Characters whose lower case has another length are never split.
        {"\u0130stanbul", "i\u0307stanbul", "City", false, "City", 1},
        {"\u0130stanbul", "i", "_", false, "\u0130stanbul", 0},
        {"KELVIN \u212A", "k", "k", false, "kELVIN k", 2},
    };
    // U+0130 lowers to two code points, i and a combining dot. Searching for both finds the one
    // character; searching for i alone would end in its middle and counts 0. The Kelvin sign
    // U+212A goes the other way, from three bytes to the single byte k, so offsets in the lowered
    // text do not fit the original.
    for (const TextCase& c : cases) {
        // The text is changed in place, so a case needs its own copy, and the result is checked
        // besides the returned count.
        std::string text = c.text;
        EXPECT_EQ(replace_all_in_text(text, c.find, c.replacement, c.match_case), c.count) << c.text << " / " << c.find;
        EXPECT_EQ(text, c.expected) << c.text << " / " << c.find;
    }
}

TEST(FindReplace, TextPredicateCoversNamesAndTextsOnly) {
    EditorApp app = app_with_rects(0);
    app.find_text = "logo";
    app.find_match_case = false;
    EXPECT_TRUE(object_matches_search(app, text_object("Title", "Our LOGO")));
    EXPECT_TRUE(object_matches_search(app, rect_at(0, 0, "Logo card")));
    // The word is on the child, and the group does not match on its behalf.
    Obj group = new_object(Group{{rect_at(0, 0, "logo")}}, std::nullopt, std::nullopt);
    EXPECT_FALSE(object_matches_search(app, group));
    app.find_match_case = true;
    EXPECT_FALSE(object_matches_search(app, rect_at(0, 0, "Logo card")));
    // An empty search text matches no object rather than all of them.
    app.find_text.clear();
    EXPECT_FALSE(object_matches_search(app, rect_at(0, 0, "Logo card")));
}

TEST(FindReplace, ColorPredicateFollowsTheScope) {
    EditorApp app = app_with_rects(0);
    const Rgba amber = opaque(232, 163, 61);
    app.search_color = amber;
    Obj filled = rect_at(0, 0);
    filled.fill = amber;
    Obj stroked = rect_at(0, 0);
    stroked.stroke = amber;
    Obj gradient = rect_at(0, 0);
    gradient.gradient = GradientFill{opaque(1, 2, 3), amber, {}, {}};
    Obj shadowed = rect_at(0, 0);
    shadowed.effects.push_back(DropShadow{5, 45, 5, amber, false});
    Obj translucent = rect_at(0, 0);
    translucent.fill = Rgba{232, 163, 61, 128};

    struct Row {
        std::size_t scope;
        bool filled, stroked, gradient, shadowed;
    };
    // Scope 1 looks at fills, where a gradient matches by its second color, scope 2 at strokes,
    // and scope 3 at both and at the colors of effects.
    for (Row row : {Row{1, true, false, true, false}, Row{2, false, true, false, false}, Row{3, true, true, true, true}}) {
        app.find_scope = row.scope;
        EXPECT_EQ(object_matches_search(app, filled), row.filled) << row.scope;
        EXPECT_EQ(object_matches_search(app, stroked), row.stroked) << row.scope;
        EXPECT_EQ(object_matches_search(app, gradient), row.gradient) << row.scope;
        EXPECT_EQ(object_matches_search(app, shadowed), row.shadowed) << row.scope;
        EXPECT_FALSE(object_matches_search(app, translucent)) << "alpha is compared too";
    }
}

TEST(FindReplace, ReplaceAllTextAcrossPagesIsUndoneOnEveryPage) {
    Obj hidden = rect_at(0, 0, "logo hidden");
    // Neither being hidden nor being locked keeps an object out of the replacement.
    hidden.visible = false;
    hidden.locked = true;
    EditorApp app = three_pages({rect_at(0, 0, "Logo")}, {rect_at(0, 0, "plain")},
                                {hidden, text_object("logo title", "a logo here")});
    app.find_text = "logo";
    app.replace_text = "Mark";
    app.find_match_case = false;
    // Cleared so that the flag seen after the run was set by the run.
    app.doc.dirty = false;
    const std::vector<Page> before = app.doc.pages;

    replace_all_matches(app);
    // The 4 are Logo, logo hidden, and both the name and the text of the last object. The 3 counts
    // the pages of the document, not those with a hit, as the second page has none.
    EXPECT_EQ(app.status, "Replaced 4 text/name occurrence(s) of 'logo' across 3 page(s)");
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_EQ(app.doc.pages[0].layers[0].objects[0].name, "Mark");
    EXPECT_EQ(app.doc.pages[2].layers[0].objects[0].name, "Mark hidden");
    EXPECT_EQ(std::get<Text>(app.doc.pages[2].layers[0].objects[1].kind).text, "a Mark here");
    // The replacement has to reach the copy in the current state as well, or page and state would
    // disagree.
    for (const Page& page : app.doc.pages) EXPECT_EQ(page.states[page.current_state].layers, page.layers);
    // A single entry covers all three pages, so one undo takes the whole run back.
    ASSERT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.undo_stack.back().label, "Find and Replace");

    const std::vector<Page> after = app.doc.pages;
    undo(app);
    EXPECT_EQ(app.doc.pages, before);
    redo(app);
    EXPECT_EQ(app.doc.pages, after);
    // Undoing once more shows that redo put a working entry back on the stack.
    undo(app);
    EXPECT_EQ(app.doc.pages, before);
}

TEST(FindReplace, UndoFollowsPagesMovedAfterTheReplace) {
    EditorApp app = three_pages({}, {rect_at(0, 0, "gone")}, {rect_at(0, 0, "kept")});
    app.find_text = "e";
    app.replace_text = "E";
    replace_all_matches(app);
    app.doc.pages.erase(app.doc.pages.begin() + 1);
    // Erasing from the vector does not reach the history by itself, so the removal is reported
    // with the index the page had.
    history_page_removed(app, 1);
    undo(app);
    // The run had made kEpt of kept on the third page. That page now has index 1, and the undo has
    // to find it there; the change to gone has no page left to return to.
    EXPECT_EQ(app.doc.pages[1].layers[0].objects[0].name, "kept");
}

TEST(FindReplace, ReplaceAllColorsCountsObjectsAndReportsHex) {
    const Rgba amber = opaque(232, 163, 61);
    Obj both = rect_at(0, 0);
    both.fill = amber;
    both.stroke = amber;
    Obj glow = rect_at(0, 0);
    glow.effects.push_back(Glow{6, amber, false, false});
    Obj grouped = new_object(Group{{both}}, std::nullopt, std::nullopt);
    EditorApp app = three_pages({}, {both, grouped}, {glow});
    app.find_scope = 3;

    replace_all_matches(app);
    // The bytes 232, 163 and 61 are E8, A3 and 3D in hex. Objects are counted, not colors: the one
    // with a matching fill and stroke counts once, and the glow makes 2.
    EXPECT_EQ(app.status, "Replaced #E8A33D with #3898FF in 2 object(s) across 3 page(s)");
    const Obj& changed = app.doc.pages[1].layers[0].objects[0];
    EXPECT_EQ(changed.fill, app.replacement_color);
    EXPECT_EQ(changed.stroke, app.replacement_color);
    EXPECT_EQ(std::get<Glow>(app.doc.pages[2].layers[0].objects[0].effects[0]).color, app.replacement_color);
    EXPECT_EQ(std::get<Group>(app.doc.pages[1].layers[0].objects[1].kind).children[0].fill, amber)
        << "group members are not searched";

    undo(app);
    EXPECT_EQ(app.doc.pages[1].layers[0].objects[0].fill, amber);
    EXPECT_EQ(std::get<Glow>(app.doc.pages[2].layers[0].objects[0].effects[0]).color, amber);
}

TEST(FindReplace, ReplaceAllRefusalsAndEmptyRuns) {
    EditorApp app = app_with_rects(2);
    replace_all_matches(app);
    EXPECT_EQ(app.status, "Enter text to replace first");
    // A refused run ends before an undo entry is made.
    EXPECT_TRUE(app.undo_stack.empty());

    app.find_scope = 2;
    // The stroke set next does have the searched color, but the replacement is the same color, so
    // nothing changes and the run reports no match.
    app.search_color = app.replacement_color;
    layer_objects(app).write(0).stroke = app.search_color;
    replace_all_matches(app);
    EXPECT_EQ(app.status, "No stroke colors matched #3898FF — nothing replaced");
    // Unlike the refusal above, this run went ahead, so its entry is on the stack although no
    // color changed.
    ASSERT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.undo_stack.back().label, "Replace Color");
    EXPECT_TRUE(state_in_sync(app));
}

TEST(FindNext, CyclesThroughMatchesInDocumentOrder) {
    EditorApp app = app_with_rects(0);
    for (const char* name : {"Logo a", "other", "LOGO b", "logo c"}) layer_objects(app).push_back(rect_at(0, 0, name));
    app.find_text = "logo";
    app.find_match_case = false;
    EXPECT_EQ(find_match_summary_text(app), "3 matching object(s) across 1 page(s)");

    const char* expected[] = {"Match 1/3 selected", "Match 2/3 selected", "Match 3/3 selected", "Match 1/3 selected"};
    // The object at index 1 is no match and is passed over; the fourth step wraps round to the
    // first match.
    const std::size_t objects[] = {0, 2, 3, 0};
    for (int step = 0; step < 4; ++step) {
        find_next(app);
        EXPECT_EQ(app.status, expected[step]);
        EXPECT_EQ(app.primary_selection, objects[step]);
        // The new match replaces the selection instead of being added to it.
        EXPECT_EQ(app.selection, std::vector<std::size_t>{objects[step]});
    }
    // A hand-picked object that is not a match restarts the cycle.
    app.primary_selection = 1;
    find_next(app);
    EXPECT_EQ(app.status, "Match 1/3 selected");
    // Stepping through matches moves the selection and leaves no undo entry.
    EXPECT_TRUE(app.undo_stack.empty());
}

TEST(FindNext, JumpsBetweenPagesAndLayers) {
    EditorApp app = three_pages({rect_at(0, 0, "hit")}, {rect_at(0, 0, "miss")}, {});
    // Placed on the second layer of the third page, so the second step has to switch both the page
    // and the active layer.
    app.doc.pages[2].layers[1].objects.push_back(rect_at(0, 0, "hit"));
    app.find_text = "hit";
    find_next(app);
    // With several pages the message names the page too; the total is taken over the whole
    // document.
    EXPECT_EQ(app.status, "Match 1/2 · page 1/3 selected");
    find_next(app);
    EXPECT_EQ(app.status, "Match 2/2 · page 3/3 selected");
    EXPECT_EQ(app.doc.current_page, 2u);
    EXPECT_EQ(app.active_layer, 1u);
    find_next(app);
    EXPECT_EQ(app.status, "Match 1/2 · page 1/3 selected");
    EXPECT_EQ(app.doc.current_page, 0u);
    EXPECT_EQ(app.active_layer, 0u);
}

TEST(FindNext, RefusesEmptySearchesAndMisses) {
    EditorApp app = app_with_rects(1);
    find_next(app);
    EXPECT_EQ(app.status, "Enter text to find first");
    // The count is 0 for an empty search text as well, even though the document holds an object.
    EXPECT_EQ(find_match_count(app), 0u);
    app.find_text = "zzz";
    find_next(app);
    EXPECT_EQ(app.status, "No matches found");
    EXPECT_FALSE(app.primary_selection);
}

TEST(FindReplace, MatchWithTheCaseIgnored) {
    EditorApp app = test_app_state();
    app.find_match_case = false;
    struct Case {
        const char* name;
        const char* find;
        bool matches;
    };
    // Ignoring the case does not strip accents, so lögo does not find Logo. The Kelvin sign and
    // the final sigma have to behave as they do in replace_all_in_text, or the search would select
    // objects in which nothing gets replaced.
    for (Case test : {Case{"Hero LOGO", "logo", true}, Case{"Hero LOGO", "LoGo", true},
                      Case{"Logo", "logos", false}, Case{"Logo", "lögo", false},
                      Case{"Kelvin \u212A", "k", true},           // the sign lowers to an ASCII k
                      Case{"ÄRGER", "ärger", true}, Case{"ΟΔΟΣ", "οδος", true}, Case{"ΟΔΟΣ", "οδοσ", false}}) {
        app.find_text = test.find;
        EXPECT_EQ(object_matches_search(app, rect_at(0, 0, test.name)), test.matches) << test.name << " / " << test.find;
    }
}
