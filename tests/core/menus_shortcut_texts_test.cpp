/*
 * Shortcut texts shown in the menus are checked against a hand-written copy of the key bindings.
 * One table maps a key text to an action word, a second maps a row label to the action word
 * expected of it, and a shown key passes when both words agree. Key texts without a binding are
 * collected during the walk and must equal a fixed list at the end. The second test covers the
 * opposite case, rows that must show no shortcut. Changing a binding, a label or a shortcut text
 * therefore means updating the matching table here.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/menus/filters_menu.h"
#include "app/menus/menu_rows.h"

using namespace tavorline;

namespace {

// The keyboard shortcut handler's table, written as the menus spell keys,
// each with what the key does.
const std::map<std::string, std::string>& bound_keys() {
    // The map is built on the first call and returned by reference, so the iterators from find()
    // and end() in separate calls belong to the same container. Lookup is by exact text, so
    // modifiers must be written in the order Ctrl, Alt, Shift. Several keys may share an action
    // word: Ctrl+D and Ctrl+Alt+D both say "duplicate".
    static const std::map<std::string, std::string> keys = {
        {"Ctrl+Right", "next object"}, {"Ctrl+Left", "previous object"},
        {"Ctrl+Up", "forward"}, {"Ctrl+Down", "backward"},
        {"Ctrl+Shift+Up", "front"}, {"Ctrl+Shift+Down", "back"},
        {"Backspace", "delete"}, {"Ctrl+-", "zoom out"}, {"Ctrl++", "zoom in"},
        {"Ctrl+;", "guides"}, {"Ctrl+0", "fit in window"},
        {"Ctrl+1", "zoom 100"}, {"Ctrl+2", "zoom 200"}, {"Ctrl+5", "zoom 50"},
        {"Ctrl+A", "select all"}, {"Ctrl+Shift+A", "deselect"},
        {"Ctrl+B", "bold"}, {"Ctrl+I", "italic"},
        {"Ctrl+C", "copy"}, {"Ctrl+Alt+C", "copy css"},
        {"Ctrl+D", "duplicate"}, {"Ctrl+Alt+D", "duplicate"}, {"Ctrl+Shift+D", "clone"},
        {"Ctrl+E", "flatten"}, {"Ctrl+Alt+Shift+Z", "flatten"},
        {"Ctrl+F", "find"}, {"Ctrl+Shift+F", "infinite canvas"}, {"Ctrl+Alt+F", "fit canvas"},
        {"Ctrl+G", "group"}, {"Ctrl+Shift+G", "ungroup"}, {"Ctrl+Alt+G", "grid"},
        {"Ctrl+Shift+I", "invert selection"}, {"Ctrl+Alt+I", "intelligence"},
        {"Ctrl+J", "join"}, {"Ctrl+Shift+J", "split"},
        {"Ctrl+K", "palette"}, {"Ctrl+Shift+K", "palette"}, {"Ctrl+P", "palette"}, {"Ctrl+Shift+P", "palette"},
        {"Ctrl+Alt+L", "lock"}, {"Ctrl+N", "new"}, {"Ctrl+O", "open"}, {"Ctrl+Alt+O", "open"},
        {"Ctrl+Q", "quit"}, {"Ctrl+R", "import"}, {"Ctrl+Shift+R", "export"}, {"Ctrl+Alt+R", "rulers"},
        {"Ctrl+S", "save"}, {"Ctrl+Shift+S", "save as"}, {"Ctrl+V", "paste"}, {"Ctrl+W", "close"},
        {"Ctrl+X", "cut"}, {"Ctrl+Shift+X", "2-up"}, {"Ctrl+Y", "redo"}, {"Ctrl+Z", "undo"},
        {"F1", "about"}, {"F2", "panels dock"}, {"Shift+F2", "panels dock"}, {"F5", "panels dock"},
        {"F6", "panels dock"}, {"F7", "panels dock"}, {"Ctrl+F7", "panels dock"}, {"Shift+F9", "panels dock"},
        {"Ctrl+F9", "panels dock"}, {"Shift+F10", "panels dock"}, {"Ctrl+F11", "panels dock"},
        {"Alt+Shift+F12", "panels dock"}, {"Ctrl+F2", "tools"}, {"Ctrl+F3", "inspector"},
        {"F4", "hide panels"}, {"Tab", "hide panels"}, {"F8", "symbol"}, {"Alt+Shift+F8", "tween"},
        {"F11", "window full screen"},
    };
    return keys;
}

// What each row with a shortcut text does, in the words of the table above.
const std::map<std::string, std::string>& row_actions() {
    // Rows are keyed by label without their menu, so rows with the same label in two menus must do
    // the same thing. Some action words, such as "feather" or "spelling", have no counterpart
    // among the bound keys; those rows pass as long as their key texts stay unbound.
    static const std::map<std::string, std::string> rows = {
        {"New…", "new"}, {"Open…", "open"}, {"Close", "close"}, {"Save", "save"}, {"Save As…", "save as"},
        {"Import…", "import"}, {"Export…", "export"}, {"Image Preview (2-Up)…", "2-up"},
        {"Preview in Browser", "browser preview"}, {"Exit", "quit"},
        {"Undo", "undo"}, {"Redo", "redo"}, {"Insert New Symbol…", "symbol"}, {"Find and Replace…", "find"},
        {"Cut", "cut"}, {"Copy", "copy"}, {"Copy HTML / CSS Code…", "copy css"}, {"Paste", "paste"},
        {"Paste Attributes", "paste attributes"}, {"Clear", "delete"}, {"Duplicate", "duplicate"},
        {"Clone", "clone"}, {"Keyboard Shortcuts…", "about"},
        {"Zoom In", "zoom in"}, {"Zoom Out", "zoom out"}, {"Magnification 100%", "zoom 100"},
        {"Magnification 50%", "zoom 50"}, {"Magnification 200%", "zoom 200"}, {"Fit All in Window", "fit in window"},
        {"Full Screen / Hide Panels", "hide panels"}, {"Rulers", "rulers"}, {"Grid", "grid"},
        {"Snap to Grid", "snap to grid"}, {"Guides", "guides"},
        {"Select All", "select all"}, {"Deselect", "deselect"}, {"Superselect / Next Object", "next object"},
        {"Subselect / Previous Object", "previous object"}, {"Select Inverse", "invert selection"},
        {"Feather Edge…", "feather"},
        {"Fit Canvas", "fit canvas"}, {"Animate Selection (3-Step Tween)…", "tween"}, {"Convert to Symbol…", "symbol"},
        {"Lock / Unlock Selection", "lock"}, {"Flatten Selection", "flatten"}, {"Merge Down", "flatten"},
        {"Bring to Front", "front"}, {"Bring Forward", "forward"}, {"Send Backward", "backward"},
        {"Send to Back", "back"}, {"Rotate 90° CW", "rotate cw"}, {"Rotate 90° CCW", "rotate ccw"},
        {"Join Paths", "join"}, {"Split Paths", "split"}, {"Group", "group"}, {"Ungroup", "ungroup"},
        {"Bold", "bold"}, {"Italic", "italic"}, {"Check Spelling…", "spelling"},
        {"Command Palette…", "palette"},
        {"Hide Panels", "hide panels"}, {"Tools", "tools"}, {"Properties", "inspector"},
        {"Application Full Screen", "window full screen"},
        // The panel keys show the Panels Dock.
        {"Optimize", "panels dock"}, {"History", "panels dock"}, {"Pages", "panels dock"},
        {"States", "panels dock"}, {"Layers", "panels dock"}, {"Styles", "panels dock"},
        {"Color Mixer", "panels dock"}, {"Swatches", "panels dock"}, {"Info", "panels dock"},
        {"Common Library", "panels dock"}, {"CSS Properties", "panels dock"}, {"URL", "panels dock"},
        {"Behaviors", "panels dock"},
        {"Tavorline Help & Keyboard Shortcuts…", "about"},
    };
    return rows;
}

// Texts the menus show that no key is bound to (listed in the closing note).
const std::set<std::string> kUnboundTexts = {
    "F12", "Ctrl+Alt+Shift+V", "Ctrl+Alt+Shift+G", "Ctrl+Alt+Shift+D", "Ctrl+9", "Ctrl+7", "Shift+F7",
    "Alt+Shift+F10", "Shift+F3", "Ctrl+Alt+Shift+X", "Ctrl+Alt+Shift+I",
};

// "Tab / F4" names two keys.
std::vector<std::string> key_texts(std::string_view shortcut) {
    // For "Tab / F4" the first search finds the separator at 3, giving "Tab" and a new start of 6.
    // The second search finds nothing and the rest, "F4", becomes the last part. A text without a
    // separator comes back as one part.
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t split = shortcut.find(" / ", start);
        // On the last part split is npos, so the length is a huge number; substr cuts it off at
        // the end of the text.
        parts.emplace_back(shortcut.substr(start, split - start));
        if (split == std::string_view::npos) break;
        // The step of 3 is the length of the separator " / " and has to change along with it.
        start = split + 3;
    }
    return parts;
}

void check_shortcut(const std::string& label, std::string_view shortcut, std::set<std::string>& unbound_seen) {
    auto action = row_actions().find(label);
    // A fatal assertion returns from this helper but not from the calling test, so one unknown
    // label is reported and the remaining rows are still checked. It also protects the use of
    // action further down, and it is why the helper returns void.
    ASSERT_NE(action, row_actions().end()) << "no expectation for the row " << label;
    for (const std::string& key : key_texts(shortcut)) {
        auto bound = bound_keys().find(key);
        if (bound == bound_keys().end()) {
            EXPECT_TRUE(kUnboundTexts.count(key)) << label << " shows " << key << ", which no key table row has";
            // The key is recorded even when the expectation above failed, so an unlisted text also
            // appears in the final set comparison.
            unbound_seen.insert(key);
        } else {
            EXPECT_EQ(bound->second, action->second) << label << " shows " << key;
        }
    }
}

}  // namespace

TEST(MenuShortcutTexts, NameTheKeysThatDoWhatTheRowDoes) {
    std::set<std::string> unbound_seen;
    for (std::size_t menu = 0; menu < kMenuCount; ++menu) {
        for (const MenuRow& row : menu_rows(menu)) {
            // Rows without a shortcut need no entry in the action table, so they must be skipped
            // before the label is looked up.
            if (row.shortcut.empty()) continue;
            check_shortcut(std::string(row.label), row.shortcut, unbound_seen);
        }
    }
    // The Filters menu's repeat row and the Invert row's hover text.
    unbound_seen.insert(std::string(kRepeatFilterShortcut));
    for (const FilterCategory& category : filter_categories()) {
        for (const FilterRow& row : category.rows) {
            // A tooltip is taken whole as a key text. Giving a filter row a tooltip that is not in
            // kUnboundTexts makes the comparison below fail.
            if (!row.tooltip.empty()) unbound_seen.insert(std::string(row.tooltip));
        }
    }
    // Equality works in both directions: a new unbound text fails, and so does a listed one that
    // the menus have stopped showing.
    EXPECT_EQ(unbound_seen, kUnboundTexts);
}

TEST(MenuShortcutTexts, RowsWhoseKeyDoesSomethingElseShowNone) {
    // Ctrl+Shift+P opens the Command Palette and F11 the window's full screen.
    const std::set<std::string_view> keyless = {"Convert to Path", "Convert Text to Path", "Document Library"};
    std::size_t found = 0;
    for (std::size_t menu = 0; menu < kMenuCount; ++menu) {
        for (const MenuRow& row : menu_rows(menu)) {
            if (!keyless.count(row.label)) continue;
            ++found;
            EXPECT_EQ(row.shortcut, "") << row.label;
        }
    }
    // Without this count, a renamed label would let the loop pass with nothing checked. The three
    // labels must be met exactly three times, so one appearing in two menus fails too.
    EXPECT_EQ(found, keyless.size());
}
