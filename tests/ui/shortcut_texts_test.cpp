// Every place that shows a shortcut names keys the key table binds to what
// that place does: the top menus, the Filters menu, the canvas context menu,
// the toolbar and application bar tooltips, the tool palette, the quick
// action and path buttons, the welcome screen and the Command Palette.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/automation/command_palette.h"
#include "app/inspector/path_actions.h"
#include "app/layout/chrome/welcome.h"
#include "app/layout/shortcut_keys.h"
#include "app/menus/app_bar.h"
#include "app/menus/context_menu.h"
#include "app/menus/filters_menu.h"
#include "app/menus/menu_rows.h"
#include "app/panels/quick_actions.h"
#include "app/tools/palette.h"
#include "layout/chrome/toolbar.h"
#include "../support/states.h"

using namespace tavorline;
namespace sc = tavorline::shortcut;

namespace {

// What a place does, asked of the action its key runs.
using Does = std::function<bool(const ShortcutAction&)>;

// The expected action is copied into the returned function, so a temporary may be passed. Equality
// covers the action's values as well as its type: is(ZoomBy{1.25f}) rejects ZoomBy{0.8f}, which
// tells Zoom In from Zoom Out.
Does is(ShortcutAction expected) {
    return [expected](const ShortcutAction& bound) { return bound == expected; };
}

// A panel key shows the Panels Dock; the keys added for the URL and
// Behaviors rows open their panel.
Does shows_panel(PanelKind kind) {
    // ShowPanels is accepted whatever panel was asked for, while OpenPanel has to carry exactly
    // this kind. Rows that must open their own panel, such as URL and Behaviors, therefore use
    // is() with OpenPanel instead.
    return [kind](const ShortcutAction& bound) {
        return std::holds_alternative<sc::ShowPanels>(bound) || bound == ShortcutAction{sc::OpenPanel{kind}};
    };
}

// A tool's letter gives it, or gives it when pressed again (B on Brush gives Pencil).
Does gives_tool(Tool tool) {
    // Actions other than a tool letter give a null pointer and fail. The second comparison asks
    // what the letter gives while its own tool is already active: for Pencil, the key is bound to
    // Brush, so the first comparison fails and the second one matches.
    return [tool](const ShortcutAction& bound) {
        const auto* letter = std::get_if<sc::ToolByLetter>(&bound);
        return letter && (letter->tool == tool || tool_for_letter(letter->tool, letter->tool) == tool);
    };
}

// The rows of the top menus and the context menu with keys, by label.
const std::map<std::string_view, Does>& row_actions() {
    // Built on the first call and kept for the whole run, so pointers that find_in takes into it
    // stay valid. Labels have to match to the last character, including the ellipsis. A label used
    // by both a top menu and the context menu shares one entry and so must mean the same in both.
    // A row that shows keys but is not listed here makes the test fail, so new shortcuts have to
    // be added.
    static const std::map<std::string_view, Does> rows = {
        {"New…", is(sc::NewDocument{})}, {"Open…", is(sc::OpenBrowser{BrowserMode::Open})},
        {"Close", is(sc::CloseTab{})}, {"Save", is(sc::Save{})}, {"Save As…", is(sc::OpenBrowser{BrowserMode::Save})},
        {"Import…", is(sc::OpenBrowser{BrowserMode::Import})}, {"Export…", is(sc::OpenBrowser{BrowserMode::Export})},
        {"Image Preview (2-Up)…", is(sc::ToggleTwoUp{})}, {"Preview in Browser", is(sc::PreviewInBrowser{})},
        {"Exit", is(sc::Quit{})}, {"Undo", is(sc::Undo{})}, {"Redo", is(sc::Redo{})},
        {"Insert New Symbol…", is(sc::ConvertToSymbol{})}, {"Find and Replace…", is(sc::OpenFindReplace{})},
        {"Cut", is(sc::Cut{})}, {"Copy", is(sc::Copy{})}, {"Copy HTML / CSS Code…", is(sc::CopyCss{})},
        {"Paste", is(sc::Paste{})}, {"Paste Attributes", is(sc::PasteAttributes{})},
        {"Clear", is(sc::DeleteSelection{})}, {"Duplicate", is(sc::Duplicate{})}, {"Clone", is(sc::CloneInPlace{})},
        {"Keyboard Shortcuts…", is(sc::ToggleAbout{})}, {"Zoom In", is(sc::ZoomBy{1.25f})},
        {"Zoom Out", is(sc::ZoomBy{0.8f})}, {"Magnification 100%", is(sc::SetZoom{1.0f})},
        {"Magnification 50%", is(sc::SetZoom{0.5f})}, {"Magnification 200%", is(sc::SetZoom{2.0f})},
        {"Fit All in Window", is(sc::FitInWindow{})}, {"Full Screen / Hide Panels", is(sc::FullScreenCanvas{})},
        {"Rulers", is(sc::ToggleRulers{})}, {"Grid", is(sc::ToggleGrid{})},
        {"Snap to Grid", is(sc::ToggleSnapToGrid{})}, {"Guides", is(sc::ToggleGuides{})},
        {"Select All", is(sc::SelectAll{})}, {"Deselect", is(sc::Deselect{})},
        {"Superselect / Next Object", is(sc::SelectNext{true})},
        {"Subselect / Previous Object", is(sc::SelectNext{false})}, {"Select Inverse", is(sc::InvertSelection{})},
        {"Feather Edge…", is(sc::FeatherEdge{})}, {"Fit Canvas", is(sc::FitCanvas{})},
        {"Animate Selection (3-Step Tween)…", is(sc::TweenStates{})}, {"Convert to Symbol…", is(sc::ConvertToSymbol{})},
        {"Lock / Unlock Selection", is(sc::ToggleLock{})}, {"Flatten Selection", is(sc::Flatten{})},
        {"Merge Down", is(sc::Flatten{})}, {"Bring to Front", is(sc::ReorderToEnd{true})},
        {"Bring Forward", is(sc::ReorderOneLevel{true})}, {"Send Backward", is(sc::ReorderOneLevel{false})},
        {"Send to Back", is(sc::ReorderToEnd{false})}, {"Rotate 90° CW", is(sc::RotateSelection{true})},
        {"Rotate 90° CCW", is(sc::RotateSelection{false})}, {"Join Paths", is(sc::CombinePaths{"join"})},
        {"Split Paths", is(sc::CombinePaths{"split"})}, {"Group", is(sc::GroupSelection{})},
        {"Ungroup", is(sc::UngroupSelection{})}, {"Bold", is(sc::ToggleBold{})}, {"Italic", is(sc::ToggleItalic{})},
        {"Check Spelling…", is(sc::CheckSpelling{})}, {"Command Palette…", is(sc::ToggleCommandPalette{})},
        {"Hide Panels", is(sc::FullScreenCanvas{})}, {"Tools", is(sc::ToggleToolPalette{})},
        {"Properties", is(sc::ToggleInspector{})}, {"Application Full Screen", is(sc::WindowFullscreen{})},
        {"Tavorline Help & Keyboard Shortcuts…", is(sc::ToggleAbout{})},
        // Window menu panel rows.
        {"Optimize", shows_panel(PanelKind::Optimize)}, {"History", shows_panel(PanelKind::History)},
        {"Pages", shows_panel(PanelKind::Pages)}, {"States", shows_panel(PanelKind::States)},
        {"Layers", shows_panel(PanelKind::Layers)}, {"Styles", shows_panel(PanelKind::Styles)},
        {"Color Mixer", shows_panel(PanelKind::ColorMixer)}, {"Swatches", shows_panel(PanelKind::Swatches)},
        {"Info", shows_panel(PanelKind::Info)}, {"Common Library", shows_panel(PanelKind::CommonLibrary)},
        {"CSS Properties", shows_panel(PanelKind::CssProperties)}, {"URL", is(sc::OpenPanel{PanelKind::Url})},
        {"Behaviors", is(sc::OpenPanel{PanelKind::Behaviors})},
        // The context menu's own labels.
        {"Copy CSS Properties", is(sc::CopyCss{})}, {"Clone in Place", is(sc::CloneInPlace{})},
        {"Delete", is(sc::DeleteSelection{})}, {"Group Objects", is(sc::GroupSelection{})},
        {"Toggle Bold", is(sc::ToggleBold{})}, {"Toggle Italic", is(sc::ToggleItalic{})},
        {"Attach Behavior…", is(sc::OpenPanel{PanelKind::Behaviors})},
        {"Edit Path Points (Subselect)", gives_tool(Tool::Subselection)}, {"Lock Selection", is(sc::ToggleLock{})},
        {"Import Image / SVG…", is(sc::OpenBrowser{BrowserMode::Import})},
        {"Export Document…", is(sc::OpenBrowser{BrowserMode::Export})},
        {"Fit Canvas to Contents", is(sc::FitCanvas{})}, {"Fit in Window", is(sc::FitInWindow{})},
        {"Zoom 100%", is(sc::SetZoom{1.0f})},
    };
    return rows;
}

// Texts that name their keys in brackets, by the whole text.
const std::map<std::string_view, Does>& text_actions() {
    // The key is the whole text, so changing either the wording or the keys of a tooltip means
    // changing its entry too; otherwise the lookup finds nothing and the test fails. Texts that
    // name no keys need no entry, because they are never looked up.
    static const std::map<std::string_view, Does> texts = {
        // Toolbar.
        {"New Document (Ctrl+N)", is(sc::NewDocument{})}, {"Open Document (Ctrl+O)", is(sc::OpenBrowser{})},
        {"Save Document (Ctrl+S)", is(sc::Save{})}, {"Import (Ctrl+R)", is(sc::OpenBrowser{BrowserMode::Import})},
        {"Export (Ctrl+Shift+R)", is(sc::OpenBrowser{BrowserMode::Export})}, {"Cut (Ctrl+X)", is(sc::Cut{})},
        {"Copy (Ctrl+C)", is(sc::Copy{})}, {"Paste (Ctrl+V)", is(sc::Paste{})},
        {"Duplicate (Ctrl+D)", is(sc::Duplicate{})}, {"Undo (Ctrl+Z)", is(sc::Undo{})},
        {"Redo (Ctrl+Y)", is(sc::Redo{})}, {"Group Selected Objects (Ctrl+G)", is(sc::GroupSelection{})},
        {"Ungroup Selected Group (Ctrl+Shift+G)", is(sc::UngroupSelection{})},
        {"Bring to Front (Ctrl+Shift+Up)", is(sc::ReorderToEnd{true})},
        {"Bring Forward One Level (Ctrl+Up)", is(sc::ReorderOneLevel{true})},
        {"Send Backward One Level (Ctrl+Down)", is(sc::ReorderOneLevel{false})},
        {"Send to Back (Ctrl+Shift+Down)", is(sc::ReorderToEnd{false})},
        // Application bar.
        {kBrowseFilesTip, is(sc::OpenBrowser{})}, {kHandToolTip, gives_tool(Tool::Hand)},
        {kZoomToolTip, gives_tool(Tool::Zoom)}, {kFullScreenCanvasRow, is(sc::FullScreenCanvas{})},
        {kCommandPaletteTip, is(sc::ToggleCommandPalette{})}, {"Full Screen (Tab)", is(sc::FullScreenCanvas{})},
        // Path buttons and the welcome screen.
        {"Join Paths (Ctrl+J)", is(sc::CombinePaths{"join"})},
        {"Split Paths (Ctrl+Shift+J)", is(sc::CombinePaths{"split"})},
        {"Command Palette (Ctrl+K) »", is(sc::ToggleCommandPalette{})},
    };
    return texts;
}

// Catalogue commands whose descriptions name a key.
const std::map<std::string_view, Does>& command_actions() {
    // Looked up by command id, so descriptions can be reworded freely. A command that is not
    // listed fails only when its label or description names a key.
    static const std::map<std::string_view, Does> commands = {
        {"edit.undo", is(sc::Undo{})}, {"edit.redo", is(sc::Redo{})}, {"edit.cut", is(sc::Cut{})},
        {"edit.copy", is(sc::Copy{})}, {"edit.paste", is(sc::Paste{})}, {"edit.duplicate", is(sc::Duplicate{})},
        {"edit.clone", is(sc::CloneInPlace{})}, {"edit.delete", is(sc::DeleteSelection{})},
        {"edit.selectAll", is(sc::SelectAll{})}, {"edit.deselect", is(sc::Deselect{})},
        {"object.group", is(sc::GroupSelection{})}, {"object.ungroup", is(sc::UngroupSelection{})},
        {"object.convertToSymbol", is(sc::ConvertToSymbol{})}, {"view.fitInWindow", is(sc::FitInWindow{})},
    };
    return commands;
}

// A bracketed part that is meant as keys but is not spelled as the key
// table spells them ("Del", "Ctrl+↑").
bool looks_like_keys(std::string_view part) {
    // Asked only about parts that chord_from_text has turned down, so a modifier prefix here means
    // a misspelled chord and not a good one.
    for (std::string_view start : {"Ctrl+", "Alt+", "Shift+"}) {
        if (part.starts_with(start)) return true;
    }
    // F followed by one or two digits: "F5" and "F12" count, while "F" is too short and "Fit"
    // fails at its second letter.
    bool function_key = part.size() >= 2 && part.size() <= 3 && part[0] == 'F' &&
                        part.find_first_not_of("0123456789", 1) == std::string_view::npos;
    return function_key || part == "Del" || part == "Esc";
}

// Collects what the interface shows and compares it with the key table. Rows hand over their
// chords through keys(), prose goes through text(), which first digs the chords out of its
// brackets, and both end in check(). A failed ASSERT leaves only the member function it is in, so
// the remaining places are still examined.
class ShownShortcuts {
public:
    // Keys a row shows as keys.
    void keys(const std::string& where, const ShortcutKeys& keys, const Does* does) {
        // Rows without a shortcut end here, which is why callers may pass a null action for them.
        if (keys.empty()) return;
        ASSERT_NE(does, nullptr) << where << " shows " << shortcut_text(keys) << " but the test knows no action";
        // With several chords, each one has to run the row's action, not just the first.
        for (const KeyChord& chord : keys) check(where, chord, *does);
    }

    // Keys named in brackets inside a text; `does` finds what the text's place does.
    void text(const std::string& where, std::string_view text, const std::function<const Does*()>& does) {
        // Chords from all brackets are gathered first, so the place's action is looked up at most
        // once and only if there is something to compare.
        std::vector<KeyChord> named;
        // The search goes on right after the opening bracket, not after the closing one, so a
        // bracket inside another is looked at as well.
        for (std::size_t open = text.find('('); open != std::string_view::npos; open = text.find('(', open + 1)) {
            std::size_t close = text.find(')', open);
            // An opening bracket that is never closed ends the scan; chords found before it are
            // still checked.
            if (close == std::string_view::npos) break;
            std::string_view inside = text.substr(open + 1, close - open - 1);
            std::vector<KeyChord> group;
            bool all_keys = true;
            for (std::size_t start = 0;;) {
                std::size_t split = inside.find(" / ", start);
                // For "Insert / Ctrl+0" the separator is at 6, so the first part is "Insert" and
                // the next starts at 9. On the last part split is npos, and substr cuts the
                // oversized length down to the end of the text.
                std::string_view part = inside.substr(start, split - start);
                if (auto chord = chord_from_text(part)) {
                    group.push_back(*chord);
                } else {
                    all_keys = false;
                    // Ordinary words in brackets are fine. Only a part that looks like keys and
                    // still cannot be read is reported, since it would otherwise be passed over
                    // without a check.
                    EXPECT_FALSE(looks_like_keys(part)) << where << ": \"" << text << "\" spells " << part
                                                        << " unlike the key table";
                }
                if (split == std::string_view::npos) break;
                start = split + 3;
            }
            // A bracket counts as a list of keys only if every part is a chord. One that mixes
            // chords with words adds nothing.
            if (all_keys) named.insert(named.end(), group.begin(), group.end());
        }
        // Returning before the lookup lets texts without keys come from places the tables do not
        // know.
        if (named.empty()) return;
        const Does* found = does();
        ASSERT_NE(found, nullptr) << where << ": \"" << text << "\" names keys but the test knows no action";
        for (const KeyChord& chord : named) check(where + ": \"" + std::string(text) + "\"", chord, *found);
    }

    // Number of chords looked up in the key table, for the test to confirm that it compared
    // something at all.
    std::size_t checked = 0;

private:
    // Goes from the shown chord to the action the application would run for it, then lets the
    // place's own predicate judge that action. A chord without an action stops at the ASSERT,
    // before the empty optional could be read.
    void check(const std::string& where, KeyChord chord, const Does& does) {
        ++checked;
        std::optional<ShortcutAction> bound = key_action(chord);
        ASSERT_TRUE(bound) << where << " shows " << shortcut_text(chord) << ", which no key has";
        EXPECT_TRUE(does(*bound)) << where << " shows " << shortcut_text(chord) << ", which does something else";
    }
};

// Returns a pointer into the map, or null when the key is absent. The pointer lasts as long as the
// map, which for the tables above is the whole run.
const Does* find_in(const std::map<std::string_view, Does>& map, std::string_view key) {
    auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

}  // namespace

TEST(ShortcutTexts, EveryShownKeyDoesWhatItsPlaceDoes) {
    ShownShortcuts shown;
    // The same index picks a menu's rows and its title, so the two have to keep one order for
    // failure messages to name the right menu.
    for (std::size_t menu = 0; menu < kMenuCount; ++menu) {
        for (const MenuRow& row : menu_rows(menu)) {
            shown.keys(std::string(MENU_TITLES[menu].title) + " > " + std::string(row.label), row.shortcut,
                       find_in(row_actions(), row.label));
        }
    }
    Does repeat = is(sc::RepeatFilter{});
    shown.keys("Filters > Repeat", kRepeatFilterKeys, &repeat);
    Does invert = is(sc::InvertColors{});
    for (const FilterCategory& category : filter_categories()) {
        for (const FilterRow& row : category.rows) {
            // Invert is the only filter row with a known action. Any other filter that shows a key
            // gets null and fails until its action is added here.
            shown.keys("Filters > " + std::string(row.label), row.keys, row.label == "Invert" ? &invert : nullptr);
        }
    }
    for (const ContextMenuRow& row : context_menu_table()) {
        shown.keys("context menu > " + std::string(row.label), row.shortcut, find_in(row_actions(), row.label));
    }

    // Turns a text into a lookup that runs later. The view is copied into the inner function but
    // not its characters, which is enough because text() calls the function before it returns.
    auto by_text = [](std::string_view text) { return [text] { return find_in(text_actions(), text); }; };
    for (const ToolbarButton& button : toolbar_buttons()) shown.text("toolbar", button.tooltip, by_text(button.tooltip));
    EditorApp app = test_app_state();
    // Set before the mode chooser is asked for its text, which depends on the state of the app.
    // The same app, still with its panels hidden, supplies the Command Palette entries further
    // down.
    app.panels_hidden = true;
    // Kept in a named string because the loop below only holds a view of it.
    std::string mode = mode_chooser_text(app);
    for (std::string_view text : {std::string_view(kBrowseFilesTip), std::string_view(kHandToolTip),
                                  std::string_view(kZoomToolTip), std::string_view(kFullScreenCanvasRow),
                                  std::string_view(kCommandPaletteTip), std::string_view(mode)}) {
        shown.text("application bar", text, by_text(text));
    }
    for (const PathPanelButton& button : path_panel_buttons()) {
        shown.text("path buttons", button.hover_text, by_text(button.hover_text));
    }
    for (const WelcomeEntry& entry : welcome_entries()) shown.text("welcome", entry.text, by_text(entry.text));

    std::vector<Does> tools;
    for (const ToolSection& section : tool_palette()) {
        for (const ToolGroup& group : section.groups) {
            for (const ToolEntry& entry : group.entries) {
                // The Fit in Window button is not a tool but the view command.
                Does does = entry.tool == Tool::FitInWindow ? is(sc::FitInWindow{}) : gives_tool(entry.tool);
                // The function refers to the local predicate and is called before text() returns,
                // so the predicate outlives its use. Tools need no table of texts, since the entry
                // itself says which tool its key must give.
                shown.text("tool palette", entry.tooltip, [&does] { return &does; });
            }
        }
    }
    for (const ImageToolButton& button : image_tool_buttons()) {
        Does does = gives_tool(button.tool);
        shown.text("Image Editing", button.hover, [&does] { return &does; });
    }

    for (const PaletteEntry& entry : palette_entries(app, "")) {
        // Stays empty for entries whose action is not known here. That is no failure in itself:
        // text() asks for the action only once it has found keys in the label or description.
        std::optional<Does> does;
        // The kind of action decides where the expectation comes from: commands are looked up by
        // id, panels follow the dock rule of shows_panel, and the two single-purpose entries name
        // their action directly.
        if (const auto* command = std::get_if<PaletteCmd>(&entry.action)) {
            if (const Does* known = find_in(command_actions(), command->id)) does = *known;
        } else if (const auto* panel = std::get_if<PalettePanel>(&entry.action)) {
            does = shows_panel(panel->kind);
        } else if (std::holds_alternative<PaletteFindReplace>(entry.action)) {
            does = is(sc::OpenFindReplace{});
        } else if (std::holds_alternative<PaletteFullScreen>(entry.action)) {
            does = is(sc::FullScreenCanvas{});
        }
        for (const std::string& text : {entry.label, entry.description}) {
            // Hands out the address of the value inside the optional, or null when there is none,
            // which text() reports if keys are named.
            shown.text("Command Palette", text, [&does] { return does ? &*does : nullptr; });
        }
    }
    // Empty tables, or texts in which no chord is recognised, would let all the loops pass without
    // a single comparison.
    EXPECT_GT(shown.checked, 0u);
}

// Pins the spelling in both directions. The checks on texts above rely on this, because they can
// only recognise a key that chord_from_text reads exactly as shortcut_text writes it.
TEST(ShortcutTexts, OneSpellingFromTheKeyTable) {
    using namespace chord;
    struct Case {
        ShortcutKeys keys;
        std::string_view text;
    };
    // Modifiers come in the order Ctrl, Alt, Shift, arrows are written as words and alternatives
    // are joined by " / ". In "Ctrl++" the first plus separates and the second is the key itself,
    // so a reader must not treat every plus as a separator. No keys give an empty text.
    const Case cases[] = {
        {ctrl_shift(Key::ArrowUp), "Ctrl+Shift+Up"},
        {ctrl(Key::ArrowDown), "Ctrl+Down"},
        {plain(Key::Delete), "Delete"},
        {{plain(Key::Insert), ctrl(Key::Num0)}, "Insert / Ctrl+0"},
        {ctrl_alt_shift(Key::D), "Ctrl+Alt+Shift+D"},
        {ctrl(Key::Plus), "Ctrl++"},
        {ctrl(Key::Semicolon), "Ctrl+;"},
        {{}, ""},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(shortcut_text(test.keys), test.text);
        // Only single chords are read back, since chord_from_text takes one chord at a time;
        // splitting a list at " / " is left to its caller.
        if (test.keys.count == 1) {
            EXPECT_EQ(chord_from_text(test.text), test.keys.chords[0]) << test.text;
        }
    }
    // Each of these is close to a valid spelling: an arrow sign, a shortened name, modifiers
    // without a key, a key with a letter too many, and nothing at all. "Ctrl+" has to fail
    // although "Ctrl++" is valid.
    for (std::string_view other : {"Ctrl+↑", "Del", "Ctrl+", "Ctrl+Shift", "Ctrl+Alt+Shift+DD", ""}) {
        EXPECT_EQ(chord_from_text(other), std::nullopt) << other;
    }
    // The context menu names the arrows as the top menus do.
    for (const ContextMenuRow& row : context_menu_table()) {
        // This row has an arrow in its shortcut, so it shows whether the context menu says "Up" in
        // words.
        if (row.label == "Bring to Front") {
            EXPECT_EQ(shortcut_text(row.shortcut), "Ctrl+Shift+Up");
        }
    }
}
