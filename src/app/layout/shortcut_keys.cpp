/*
 * Maps key presses to ShortcutAction values and turns the same bindings into readable text. The
 * table is built once, on first use, and searched in order for both directions: from a chord to
 * its action and from an action to the keys shown for it. key_action asks the fixed keys before
 * the table, so a table row cannot take over plain Escape or Tab. Chords are written and read
 * through the same key names, so text made by shortcut_text can be parsed again by
 * chord_from_text.
 */
#include "app/layout/shortcut_keys.h"

#include <array>
#include <string_view>
#include <utility>

namespace tavorline {

namespace {

using namespace shortcut;
using namespace modifier_sets;

// The order of rows matters. When several chords run the same action, shortcut_text_for shows the
// first one: Redo is shown as Ctrl+Y, although Ctrl+Shift+Z runs it too. A second row for the same
// chord would never be reached by table_action.
std::vector<ShortcutRow> build_table() {
    std::vector<ShortcutRow> rows;
    // Each payload struct converts to the variant at the call, and the variant is then moved into
    // its row.
    auto add = [&rows](Key key, Modifiers modifiers, ShortcutAction action) {
        rows.push_back({key, modifiers, std::move(action)});
    };

    // Letters with Ctrl, Ctrl+Shift and Ctrl+Alt.
    add(Key::A, kCtrl, SelectAll{});
    // Modifiers must match exactly, so each combination that should work has its own row, even
    // where two of them run the same action.
    add(Key::A, kCtrlShift, Deselect{});
    add(Key::B, kCtrl, ToggleBold{});
    add(Key::C, kCtrl, Copy{});
    add(Key::C, kCtrlAlt, CopyCss{});
    add(Key::D, kCtrl, Duplicate{});
    add(Key::D, kCtrlAlt, Duplicate{});
    add(Key::D, kCtrlShift, CloneInPlace{});
    add(Key::E, kCtrl, Flatten{});
    add(Key::F, kCtrl, OpenFindReplace{});
    add(Key::F, kCtrlShift, ToggleInfiniteCanvas{});
    add(Key::F, kCtrlAlt, FitCanvas{});
    add(Key::G, kCtrl, GroupSelection{});
    add(Key::G, kCtrlShift, UngroupSelection{});
    add(Key::G, kCtrlAlt, ToggleGrid{});
    add(Key::I, kCtrl, ToggleItalic{});
    add(Key::I, kCtrlShift, InvertSelection{});
    add(Key::I, kCtrlAlt, IntelligenceInspector{});
    // The payload is a string_view, so it must point at text that lives as long as the table; a
    // string literal does.
    add(Key::J, kCtrl, CombinePaths{"join"});
    add(Key::J, kCtrlShift, CombinePaths{"split"});
    add(Key::K, kCtrl, ToggleCommandPalette{});
    add(Key::K, kCtrlShift, ToggleCommandPalette{});
    add(Key::L, kCtrlAlt, ToggleLock{});
    add(Key::N, kCtrl, NewDocument{});
    add(Key::N, kCtrlShift, NewDocument{});
    add(Key::O, kCtrl, OpenBrowser{BrowserMode::Open});
    add(Key::O, kCtrlAlt, OpenBrowser{BrowserMode::Open});
    add(Key::P, kCtrl, ToggleCommandPalette{});
    add(Key::P, kCtrlShift, ToggleCommandPalette{});
    add(Key::Q, kCtrl, Quit{});
    add(Key::R, kCtrl, OpenBrowser{BrowserMode::Import});
    add(Key::R, kCtrlShift, OpenBrowser{BrowserMode::Export});
    add(Key::R, kCtrlAlt, ToggleRulers{});
    add(Key::S, kCtrl, Save{});
    add(Key::S, kCtrlShift, OpenBrowser{BrowserMode::Save});
    // These rows carry no text. A Paste that holds some compares unequal to them, so
    // shortcut_text_for would find no keys for it.
    add(Key::V, kCtrl, Paste{});
    add(Key::V, kCtrlShift, Paste{});
    add(Key::W, kCtrl, CloseTab{});
    add(Key::W, kCtrlShift, CloseTab{});
    add(Key::X, kCtrl, Cut{});
    add(Key::X, kCtrlShift, ToggleTwoUp{});
    add(Key::Y, kCtrl, Redo{});
    add(Key::Y, kCtrlShift, Redo{});
    add(Key::Z, kCtrl, Undo{});
    add(Key::Z, kCtrlShift, Redo{});
    add(Key::Z, kCtrlAltShift, Flatten{});
    // Keys the menus name for their rows.
    add(Key::D, kCtrlAltShift, FeatherEdge{});
    add(Key::G, kCtrlAltShift, ToggleSnapToGrid{});
    add(Key::I, kCtrlAltShift, InvertColors{});
    add(Key::V, kCtrlAltShift, PasteAttributes{});
    add(Key::X, kCtrlAltShift, RepeatFilter{});

    // Top menus by Alt+letter.
    const std::array<std::pair<Key, std::size_t>, 11> menus = {{{Key::F, 0}, {Key::E, 1}, {Key::V, 2}, {Key::S, 3},
                                                                {Key::M, 4}, {Key::T, 5}, {Key::C, 6}, {Key::I, 7},
                                                                {Key::L, 7}, {Key::W, 8}, {Key::H, 9}}};
    for (const auto& [key, index] : menus) add(key, kAlt, TopMenu{index});

    // Plain letters: colours, the previous tool, and the tools.
    add(Key::D, kNone, DefaultColors{});
    add(Key::X, kNone, SwapColors{});
    add(Key::Q, kShift, PreviousTool{});
    // The size must equal the number of entries. A larger one would be filled up with zero-valued
    // pairs, each of which would become a row of its own.
    const std::array<std::pair<Key, Tool>, 24> tools = {{
        {Key::V, Tool::Pointer},      {Key::A, Tool::Subselection},  {Key::Q, Tool::ScaleTransform},
        {Key::M, Tool::MarqueeSelect}, {Key::O, Tool::OvalMarquee},  {Key::L, Tool::LassoSelect},
        {Key::W, Tool::MagicWand},    {Key::C, Tool::Crop},          {Key::H, Tool::Hand},
        {Key::Z, Tool::Zoom},         {Key::B, Tool::Brush},         {Key::E, Tool::Eraser},
        {Key::S, Tool::RubberStamp},  {Key::R, Tool::ReplaceColor},  {Key::Y, Tool::RedEyeRemoval},
        {Key::N, Tool::Line},         {Key::U, Tool::Rectangle},     {Key::P, Tool::Pen},
        {Key::F, Tool::FreeformPath}, {Key::T, Tool::Text},          {Key::K, Tool::Slice},
        {Key::J, Tool::Hotspot},      {Key::I, Tool::ColorPicker},   {Key::G, Tool::Gradient},
    }};
    // Only the tool bound to the letter is stored; the stepping between related tools happens when
    // the action runs.
    for (const auto& [key, tool] : tools) add(key, kNone, ToolByLetter{tool});

    // Digits.
    add(Key::Num0, kCtrl, FitInWindow{});
    add(Key::Num0, kCtrlShift, FitInWindow{});
    add(Key::Num1, kCtrl, SetZoom{1.0f});
    add(Key::Num2, kCtrl, SetZoom{2.0f});
    add(Key::Num5, kCtrl, SetZoom{0.5f});
    // False turns counter-clockwise and true clockwise.
    add(Key::Num7, kCtrl, RotateSelection{false});
    add(Key::Num9, kCtrl, RotateSelection{true});

    // Function keys.
    add(Key::F1, kNone, ToggleAbout{});
    // The pair is slot, then mode: F2 stores mode 2 in slot 1, Shift+F2 mode 1 and F5 mode 0.
    add(Key::F2, kNone, ShowPanels{1, 2});
    add(Key::F2, kShift, ShowPanels{1, 1});
    add(Key::F2, kCtrl, ToggleToolPalette{});
    add(Key::F3, kShift, OpenPanel{PanelKind::Behaviors});
    add(Key::F3, kCtrl, ToggleInspector{});
    add(Key::F4, kNone, FullScreenCanvas{});
    add(Key::F5, kNone, ShowPanels{1, 0});
    add(Key::F6, kNone, ShowPanels{0, 0});
    add(Key::F7, kNone, ShowPanels{3, 3});
    add(Key::F7, kShift, CheckSpelling{});
    add(Key::F7, kCtrl, ShowPanels{3, 4});
    add(Key::F8, kNone, ConvertToSymbol{});
    add(Key::F8, kAltShift, TweenStates{});
    // For slot 2 the action just brings the dock into view, because store_panel_mode keeps nothing
    // for it.
    add(Key::F9, kShift, ShowPanels{2, 1});
    add(Key::F9, kCtrl, ShowPanels{2, 2});
    add(Key::F10, kShift, ShowPanels{0, 1});
    add(Key::F10, kAltShift, OpenPanel{PanelKind::Url});
    add(Key::F11, kNone, WindowFullscreen{});
    add(Key::F11, kCtrl, ShowPanels{2, 0});
    add(Key::F12, kNone, PreviewInBrowser{});
    add(Key::F12, kAltShift, ShowPanels{2, 3});

    // Arrows.
    add(Key::ArrowLeft, kNone, Nudge{-1, 0});
    add(Key::ArrowRight, kNone, Nudge{1, 0});
    add(Key::ArrowUp, kNone, Nudge{0, -1});
    add(Key::ArrowDown, kNone, Nudge{0, 1});
    add(Key::ArrowLeft, kShift, Nudge{-10, 0});
    add(Key::ArrowRight, kShift, Nudge{10, 0});
    add(Key::ArrowUp, kShift, Nudge{0, -10});
    add(Key::ArrowDown, kShift, Nudge{0, 10});
    add(Key::ArrowLeft, kCtrl, SelectNext{false});
    add(Key::ArrowRight, kCtrl, SelectNext{true});
    add(Key::ArrowUp, kCtrl, ReorderOneLevel{true});
    add(Key::ArrowDown, kCtrl, ReorderOneLevel{false});
    add(Key::ArrowUp, kCtrlShift, ReorderToEnd{true});
    add(Key::ArrowDown, kCtrlShift, ReorderToEnd{false});

    // Editing and navigation keys.
    add(Key::Backspace, kNone, DeleteSelection{});
    add(Key::Backspace, kShift, DeleteSelection{});
    add(Key::Insert, kNone, FitInWindow{});
    add(Key::Delete, kNone, DeleteSelection{});
    add(Key::Delete, kShift, DeleteSelection{});
    add(Key::Home, kNone, FirstState{});
    add(Key::End, kNone, LastState{});
    add(Key::PageUp, kNone, SwitchPage{-1});
    add(Key::PageDown, kNone, SwitchPage{1});

    // Punctuation.
    add(Key::Comma, kNone, SwitchState{-1});
    add(Key::Period, kNone, SwitchState{1});
    // The factors undo each other, as 0.8 times 1.25 is 1, so one step out and one step in cancel
    // out. Equals zooms in like Plus, so the key works whichever of the two the press is reported
    // as.
    for (Modifiers modifiers : {kNone, kCtrl, kCtrlShift}) {
        add(Key::Minus, modifiers, ZoomBy{0.8f});
        add(Key::Plus, modifiers, ZoomBy{1.25f});
        add(Key::Equals, modifiers, ZoomBy{1.25f});
    }
    add(Key::Semicolon, kCtrl, ToggleGuides{});
    add(Key::OpenBracket, kNone, BrushSize{-1});
    add(Key::CloseBracket, kNone, BrushSize{1});
    return rows;
}

// The ranges below rely on the order of the Key values: letters, digits and function keys must
// each be contiguous. Names must also differ from one another, since chord_from_text takes the
// first key whose name matches.
std::string key_name(Key key) {
    auto index = static_cast<int>(key);
    // The raw value is added to 'A', so Key::A has to be 0; value 2 gives "C".
    if (key >= Key::A && key <= Key::Z) return std::string(1, static_cast<char>('A' + index));
    if (key >= Key::Num0 && key <= Key::Num9) return std::string(1, static_cast<char>('0' + index - static_cast<int>(Key::Num0)));
    // The offset starts at one: F5 lies four after F1, which gives "F5".
    if (key >= Key::F1 && key <= Key::F12) return "F" + std::to_string(index - static_cast<int>(Key::F1) + 1);
    switch (key) {
        case Key::ArrowLeft: return "Left";
        case Key::ArrowRight: return "Right";
        case Key::ArrowUp: return "Up";
        case Key::ArrowDown: return "Down";
        case Key::Escape: return "Esc";
        case Key::Tab: return "Tab";
        case Key::Backspace: return "Backspace";
        case Key::Enter: return "Enter";
        case Key::Space: return "Space";
        case Key::Insert: return "Insert";
        case Key::Delete: return "Delete";
        case Key::Home: return "Home";
        case Key::End: return "End";
        case Key::PageUp: return "PageUp";
        case Key::PageDown: return "PageDown";
        case Key::Comma: return ",";
        case Key::Period: return ".";
        case Key::Minus: return "-";
        case Key::Plus: return "+";
        case Key::Equals: return "=";
        case Key::Semicolon: return ";";
        case Key::OpenBracket: return "[";
        case Key::CloseBracket: return "]";
        // A new key without a case above would show as a question mark in shortcut texts.
        default: return "?";
    }
}

}  // namespace

// The static local is filled on the first call and then kept, so callers may hold on to the
// reference and to its rows.
const std::vector<ShortcutRow>& shortcut_table() {
    static const std::vector<ShortcutRow> table = build_table();
    return table;
}

// The first row with the same key and exactly the same modifiers wins. Ctrl+Shift+B gives nothing,
// although Ctrl+B and plain B both have rows. The action is returned as a copy.
std::optional<ShortcutAction> table_action(Key key, Modifiers modifiers) {
    for (const ShortcutRow& row : shortcut_table()) {
        if (row.key == key && row.modifiers == modifiers) return row.action;
    }
    return std::nullopt;
}

// The order Ctrl, Alt, Shift is fixed, and chord_from_text expects the same one.
std::string shortcut_text(Key key, Modifiers modifiers) {
    std::string text;
    if (modifiers.ctrl) text += "Ctrl+";
    if (modifiers.alt) text += "Alt+";
    if (modifiers.shift) text += "Shift+";
    return text + key_name(key);
}

std::string shortcut_text(KeyChord chord) { return shortcut_text(chord.key, chord.modifiers); }

// Joins alternatives with a slash, as in "Ctrl+Y / Ctrl+Shift+Z"; an empty list gives an empty
// text.
std::string shortcut_text(const ShortcutKeys& keys) {
    std::string text;
    for (const KeyChord& chord : keys) {
        if (!text.empty()) text += " / ";
        text += shortcut_text(chord);
    }
    return text;
}

// Reads one chord, not a slash-joined list, and the spelling must match exactly, including upper
// and lower case. "Shift+Ctrl+A" fails: Ctrl is tested first and is not at the front, so after
// Shift is removed "Ctrl+A" remains, which is no key name.
std::optional<KeyChord> chord_from_text(std::string_view text) {
    Modifiers modifiers;
    for (auto [prefix, flag] : {std::pair<std::string_view, bool Modifiers::*>{"Ctrl+", &Modifiers::ctrl},
                                {"Alt+", &Modifiers::alt}, {"Shift+", &Modifiers::shift}}) {
        // A prefix is taken off only if something follows it. "Ctrl++" therefore leaves "+", the
        // Plus key.
        if (text.starts_with(prefix) && text.size() > prefix.size()) {
            modifiers.*flag = true;
            text.remove_prefix(prefix.size());
        }
    }
    // Tries each value from 0 to CloseBracket, so CloseBracket has to stay the last key; one added
    // after it would not be found.
    for (int index = 0; index <= static_cast<int>(Key::CloseBracket); ++index) {
        auto key = static_cast<Key>(index);
        if (key_name(key) == text) return KeyChord{key, modifiers};
    }
    return std::nullopt;
}

// With Ctrl or Alt held there is no fixed action, and key_action goes on to the table.
// Shift+Escape has none either.
std::optional<ShortcutAction> fixed_key_action(KeyChord chord) {
    if (chord.modifiers.ctrl || chord.modifiers.alt) return std::nullopt;
    if (chord.key == Key::Escape && !chord.modifiers.shift) return Escape{};
    // The first arm is wrapped in the variant because the two structs share no common type for the
    // conditional.
    if (chord.key == Key::Tab) return chord.modifiers.shift ? ShortcutAction{TogglePanels{}} : FullScreenCanvas{};
    return std::nullopt;
}

std::optional<ShortcutAction> key_action(KeyChord chord) {
    if (auto fixed = fixed_key_action(chord)) return fixed;
    return table_action(chord.key, chord.modifiers);
}

// Compares the payload as well as the kind, so ToggleGrid finds Ctrl+Alt+G, while a ToolByLetter
// for the Pencil finds nothing. The fixed keys are not searched: FullScreenCanvas gives "F4", not
// "Tab", and Escape gives no text.
std::optional<std::string> shortcut_text_for(const ShortcutAction& action) {
    for (const ShortcutRow& row : shortcut_table()) {
        if (row.action == action) return shortcut_text(row.key, row.modifiers);
    }
    return std::nullopt;
}

}  // namespace tavorline
