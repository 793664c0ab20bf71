/*
 * Cross-checks the shortcut texts printed in the menus against the keys that are really bound. The
 * shortcut table is turned into a map from printed text to action, each menu row's text is split
 * into single keys, and each key's action is compared with the one expected for the row's label.
 * Texts without a binding are collected on the way and must match a fixed list exactly. A second
 * test names rows that must print no shortcut. Adding or renaming a menu row with a shortcut, or
 * rebinding a key, usually means updating the lists here.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/layout/shortcut_actions.h"
#include "app/menus/filters_menu.h"
#include "app/menus/menu_rows.h"
#include "layout/shortcuts.h"

using namespace tavorline;
namespace sc = tavorline::shortcut;

namespace {

// What each row with a shortcut text does, as a key of the shortcut table
// would do it. Rows whose key no table row has are listed as unbound.
const std::map<std::string_view, ShortcutAction>& row_actions() {
    // Labels are matched byte for byte, including the single "…" character, and rows with the same
    // label in different menus share one entry. The string views point at literals, so they stay
    // valid for the whole run.
    static const std::map<std::string_view, ShortcutAction> rows = {
        {"New…", sc::NewDocument{}}, {"Open…", sc::OpenBrowser{BrowserMode::Open}}, {"Close", sc::CloseTab{}},
        {"Save", sc::Save{}}, {"Save As…", sc::OpenBrowser{BrowserMode::Save}},
        {"Import…", sc::OpenBrowser{BrowserMode::Import}}, {"Export…", sc::OpenBrowser{BrowserMode::Export}},
        {"Image Preview (2-Up)…", sc::ToggleTwoUp{}}, {"Exit", sc::Quit{}},
        {"Undo", sc::Undo{}}, {"Redo", sc::Redo{}}, {"Insert New Symbol…", sc::ConvertToSymbol{}},
        {"Find and Replace…", sc::OpenFindReplace{}}, {"Cut", sc::Cut{}}, {"Copy", sc::Copy{}},
        {"Copy HTML / CSS Code…", sc::CopyCss{}}, {"Paste", sc::Paste{}}, {"Clear", sc::DeleteSelection{}},
        {"Duplicate", sc::Duplicate{}}, {"Clone", sc::CloneInPlace{}}, {"Keyboard Shortcuts…", sc::ToggleAbout{}},
        {"Zoom In", sc::ZoomBy{1.25f}}, {"Zoom Out", sc::ZoomBy{0.8f}}, {"Magnification 100%", sc::SetZoom{1.0f}},
        {"Magnification 50%", sc::SetZoom{0.5f}}, {"Magnification 200%", sc::SetZoom{2.0f}},
        {"Fit All in Window", sc::FitInWindow{}}, {"Full Screen / Hide Panels", sc::FullScreenCanvas{}},
        {"Rulers", sc::ToggleRulers{}}, {"Grid", sc::ToggleGrid{}}, {"Guides", sc::ToggleGuides{}},
        {"Select All", sc::SelectAll{}}, {"Deselect", sc::Deselect{}},
        {"Superselect / Next Object", sc::SelectNext{true}}, {"Subselect / Previous Object", sc::SelectNext{false}},
        {"Select Inverse", sc::InvertSelection{}},
        {"Fit Canvas", sc::FitCanvas{}}, {"Animate Selection (3-Step Tween)…", sc::TweenStates{}},
        {"Convert to Symbol…", sc::ConvertToSymbol{}}, {"Lock / Unlock Selection", sc::ToggleLock{}},
        {"Flatten Selection", sc::Flatten{}}, {"Merge Down", sc::Flatten{}},
        {"Bring to Front", sc::ReorderToEnd{true}}, {"Bring Forward", sc::ReorderOneLevel{true}},
        {"Send Backward", sc::ReorderOneLevel{false}}, {"Send to Back", sc::ReorderToEnd{false}},
        {"Join Paths", sc::CombinePaths{"join"}}, {"Split Paths", sc::CombinePaths{"split"}},
        {"Group", sc::GroupSelection{}}, {"Ungroup", sc::UngroupSelection{}},
        {"Bold", sc::ToggleBold{}}, {"Italic", sc::ToggleItalic{}}, {"Command Palette…", sc::ToggleCommandPalette{}},
        {"Hide Panels", sc::FullScreenCanvas{}}, {"Tools", sc::ToggleToolPalette{}},
        {"Properties", sc::ToggleInspector{}}, {"Application Full Screen", sc::WindowFullscreen{}},
        {"Tavorline Help & Keyboard Shortcuts…", sc::ToggleAbout{}},
    };
    return rows;
}

// Panel rows: their keys show the Panels Dock.
const std::set<std::string_view> kPanelRows = {"Optimize", "History", "Pages", "States", "Layers", "Styles",
                                               "Color Mixer", "Swatches", "Info", "Common Library",
                                               "CSS Properties", "URL", "Behaviors"};

// Texts the menus show that no key is bound to (listed in the closing note).
const std::set<std::string> kUnboundTexts = {
    "F12", "Ctrl+Alt+Shift+V", "Ctrl+Alt+Shift+G", "Ctrl+Alt+Shift+D", "Ctrl+9", "Ctrl+7", "Shift+F7",
    "Alt+Shift+F10", "Shift+F3", "Ctrl+Alt+Shift+X", "Ctrl+Alt+Shift+I",
};

// Bindings are keyed by the text that shortcut_text makes from them, so a menu has to spell a key
// the same way to find it.
std::map<std::string, ShortcutAction> table_by_text() {
    std::map<std::string, ShortcutAction> keys;
    // emplace keeps the entry already there, so when two table rows print the same text the
    // earlier one counts.
    for (const ShortcutRow& row : shortcut_table()) keys.emplace(shortcut_text(row.key, row.modifiers), row.action);
    // Tab is one of the fixed tests before the table.
    keys.emplace("Tab", sc::FullScreenCanvas{});
    return keys;
}

// "Tab / F4" names two keys.
std::vector<std::string> key_texts(std::string_view shortcut) {
    // For "Tab / F4" the first separator is found at 3, giving "Tab"; the search goes on from 6,
    // finds no more and gives "F4". The spaces belong to the separator, so a text such as "Ctrl+/"
    // stays whole. An empty text comes back as one empty part, not as an empty list.
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t split = shortcut.find(" / ", start);
        // On the last part split is npos, and substr cuts the oversized count down to the end of
        // the text.
        parts.emplace_back(shortcut.substr(start, split - start));
        if (split == std::string_view::npos) break;
        start = split + 3;
    }
    return parts;
}

}  // namespace

TEST(MenuShortcutTexts, NameTheKeysThatDoWhatTheRowDoes) {
    std::map<std::string, ShortcutAction> table = table_by_text();
    std::set<std::string> unbound_seen;
    for (std::size_t menu = 0; menu < kMenuCount; ++menu) {
        for (const MenuRow& row : menu_rows(menu)) {
            // Rows without a text are given an empty list here, because key_texts would return one
            // empty key and that would be reported as unbound.
            for (const std::string& key : row.shortcut.empty() ? std::vector<std::string>{} : key_texts(row.shortcut)) {
                auto bound = table.find(key);
                // The unbound case comes first, so a panel row whose key has no binding is held to
                // the unbound list and not to the ShowPanels check.
                if (bound == table.end()) {
                    EXPECT_TRUE(kUnboundTexts.count(key)) << row.label << " shows " << key << ", which no key has";
                    unbound_seen.insert(key);
                } else if (kPanelRows.count(row.label)) {
                    // Only the kind of action is checked, not which panels the key shows.
                    EXPECT_TRUE(std::holds_alternative<sc::ShowPanels>(bound->second)) << row.label << " shows " << key;
                } else {
                    auto expected = row_actions().find(row.label);
                    // This has to stop the test, since the next line dereferences the iterator.
                    ASSERT_NE(expected, row_actions().end()) << "no expectation for " << row.label;
                    // Equality covers the action's values as well as its kind: "Zoom In" bound to
                    // a factor other than 1.25 fails, and so does SelectNext with the wrong
                    // direction.
                    EXPECT_TRUE(bound->second == expected->second) << row.label << " shows " << key;
                }
            }
        }
    }
    // The Filters menu's repeat row and the Invert row's hover text.
    unbound_seen.insert(std::string(kRepeatFilterShortcut));
    // A filter row's non-empty tooltip is taken as a key text, so an ordinary sentence put there
    // would fail the comparison at the end.
    for (const FilterCategory& category : filter_categories()) {
        for (const FilterRow& row : category.rows) {
            if (!row.tooltip.empty()) {
                EXPECT_FALSE(table.count(std::string(row.tooltip))) << row.tooltip;
                unbound_seen.insert(std::string(row.tooltip));
            }
        }
    }
    EXPECT_FALSE(table.count(std::string(kRepeatFilterShortcut)));
    // Set equality works both ways: a new unbound text fails, and so does a listed text that no
    // menu shows any more.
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
    // Without this count a renamed label would simply never match and the test would pass. It also
    // fails when one of the labels turns up in a second menu.
    EXPECT_EQ(found, keyless.size());
}
