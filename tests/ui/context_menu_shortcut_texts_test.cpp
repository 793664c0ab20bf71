/*
 * Cross-checks the shortcut texts in the context menu against the key table. A row's text is split
 * into single keys, respelled as the table writes them and looked up; the action found must equal
 * the one expected for the row's label. Texts without a key are collected and compared with a
 * fixed list at the end, so the list cannot go stale unnoticed.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/layout/shortcut_actions.h"
#include "app/menus/context_menu.h"
#include "layout/shortcuts.h"

using namespace tavorline;
namespace sc = tavorline::shortcut;

namespace {

// What each context menu row with a shortcut text does, as a key would do it.
const std::map<std::string_view, ShortcutAction>& row_actions() {
    // The map is static, so the returned reference and iterators into it stay valid. Its
    // string_view keys point at literals, which live as long as the program.
    static const std::map<std::string_view, ShortcutAction> rows = {
        {"Undo", sc::Undo{}}, {"Redo", sc::Redo{}}, {"Cut", sc::Cut{}}, {"Copy", sc::Copy{}},
        {"Copy CSS Properties", sc::CopyCss{}}, {"Paste", sc::Paste{}}, {"Duplicate", sc::Duplicate{}},
        {"Clone in Place", sc::CloneInPlace{}}, {"Delete", sc::DeleteSelection{}},
        {"Group Objects", sc::GroupSelection{}}, {"Ungroup", sc::UngroupSelection{}},
        {"Bring to Front", sc::ReorderToEnd{true}}, {"Bring Forward", sc::ReorderOneLevel{true}},
        {"Send Backward", sc::ReorderOneLevel{false}}, {"Send to Back", sc::ReorderToEnd{false}},
        {"Toggle Bold", sc::ToggleBold{}}, {"Toggle Italic", sc::ToggleItalic{}},
        {"Edit Path Points (Subselect)", sc::ToolByLetter{Tool::Subselection}}, {"Flatten Selection", sc::Flatten{}},
        {"Convert to Symbol…", sc::ConvertToSymbol{}}, {"Lock Selection", sc::ToggleLock{}},
        {"Select All", sc::SelectAll{}}, {"Import Image / SVG…", sc::OpenBrowser{BrowserMode::Import}},
        {"Export Document…", sc::OpenBrowser{BrowserMode::Export}}, {"Fit Canvas to Contents", sc::FitCanvas{}},
        {"Fit in Window", sc::FitInWindow{}}, {"Zoom 100%", sc::SetZoom{1.0f}}, {"Rulers", sc::ToggleRulers{}},
        {"Grid", sc::ToggleGrid{}}, {"Guides", sc::ToggleGuides{}},
    };
    return rows;
}

// Texts the menu shows that no key is bound to (listed in the closing note).
const std::set<std::string> kUnboundTexts = {"Ctrl+Alt+Shift+V", "Shift+F3"};

// The menu writes arrows and "Del" where the key table says "Up", "Down" and "Delete".
std::string table_spelling(std::string text) {
    for (auto [shown, table] : {std::pair<std::string, std::string>{"↑", "Up"}, {"↓", "Down"}}) {
        // Searches from the start again after a replacement. It ends because neither "Up" nor
        // "Down" contains an arrow. "Ctrl+↑" becomes "Ctrl+Up".
        for (std::size_t at = text.find(shown); at != std::string::npos; at = text.find(shown)) {
            text.replace(at, shown.size(), table);
        }
    }
    // Only a text that is exactly "Del" is respelled; with a modifier in front it stays as it is.
    return text == "Del" ? "Delete" : text;
}

// Splits at a slash with a space on both sides, so "A / B" gives "A" and "B" while a slash that is
// itself a key stays whole. A text without the separator gives one part.
std::vector<std::string> key_texts(std::string_view shortcut) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t split = shortcut.find(" / ", start);
        // On the last part split is npos, and the huge count that results makes substr take the
        // rest of the text.
        parts.push_back(table_spelling(std::string(shortcut.substr(start, split - start))));
        if (split == std::string_view::npos) break;
        start = split + 3;
    }
    return parts;
}

}  // namespace

TEST(ContextMenuShortcutTexts, NameTheKeysThatDoWhatTheRowDoes) {
    std::set<std::string> unbound_seen;
    std::size_t checked = 0;
    for (const ContextMenuRow& row : context_menu_table()) {
        if (row.shortcut.empty()) continue;
        for (const std::string& key : key_texts(row.shortcut)) {
            std::optional<ShortcutAction> bound;
            for (const ShortcutRow& table_row : shortcut_table()) {
                // The scan does not stop at a match, so if two table rows share a text the later
                // one decides.
                if (shortcut_text(table_row.key, table_row.modifiers) == key) bound = table_row.action;
            }
            if (!bound) {
                EXPECT_TRUE(kUnboundTexts.count(key)) << row.label << " shows " << key << ", which no key has";
                unbound_seen.insert(key);
                continue;
            }
            auto expected = row_actions().find(row.label);
            // Stops the test before the end iterator is read below.
            ASSERT_NE(expected, row_actions().end()) << "no expectation for " << row.label;
            EXPECT_TRUE(*bound == expected->second) << row.label << " shows " << key;
            ++checked;
        }
    }
    // Equality works both ways: a new unbound text fails, and so does a listed one that has gained
    // a key or left the menu.
    EXPECT_EQ(unbound_seen, kUnboundTexts);
    // The map has 30 entries, so 31 comparisons are expected. A label that disappears from the
    // menu, or loses its shortcut text, lowers the count and shows up here.
    EXPECT_EQ(checked, row_actions().size() + 1) << "Fit in Window names two keys";
}
