#pragma once

// What a keyboard shortcut does, as a value: the key table
// (src/layout/shortcuts.cpp) turns the frame's key presses into one
// `ShortcutAction`, and `run_shortcut_action` carries it out on the state.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "app/options.h"
#include "app/tools.h"
#include "app/workspace/panel_groups.h"

namespace tavorline {

struct EditorApp;

namespace shortcut {

// Actions without a payload compare equal to their own kind.
struct NoPayload {
    bool operator==(const NoPayload&) const = default;
};

struct Nudge {
    float dx = 0, dy = 0;
    bool operator==(const Nudge&) const = default;
};
struct SelectNext {
    bool forward = true;
    bool operator==(const SelectNext&) const = default;
};
struct ReorderOneLevel {
    bool up = true;
    bool operator==(const ReorderOneLevel&) const = default;
};
struct ReorderToEnd {
    bool front = true;
    bool operator==(const ReorderToEnd&) const = default;
};
struct DeleteSelection : NoPayload {};
struct FitInWindow : NoPayload {};
struct FirstState : NoPayload {};
struct LastState : NoPayload {};
struct SwitchPage {
    std::int64_t step = 1;
    bool operator==(const SwitchPage&) const = default;
};
struct SwitchState {
    std::int64_t step = 1;
    bool operator==(const SwitchState&) const = default;
};
struct BrushSize {
    float delta = 1;
    bool operator==(const BrushSize&) const = default;
};
struct ZoomBy {
    float factor = 1;
    bool operator==(const ZoomBy&) const = default;
};
struct SetZoom {
    float zoom = 1;
    bool operator==(const SetZoom&) const = default;
};
struct ToggleGuides : NoPayload {};
struct ToggleGrid : NoPayload {};
struct ToggleRulers : NoPayload {};
struct SelectAll : NoPayload {};
struct Deselect : NoPayload {};
struct InvertSelection : NoPayload {};
struct ToggleBold : NoPayload {};
struct ToggleItalic : NoPayload {};
struct Copy : NoPayload {};
struct Cut : NoPayload {};
// `text`: the toolkit's paste event text; none reads the system clipboard.
struct Paste {
    std::optional<std::string> text;
    bool operator==(const Paste&) const = default;
};
struct CopyCss : NoPayload {};
struct Duplicate : NoPayload {};
struct CloneInPlace : NoPayload {};
struct Flatten : NoPayload {};
struct OpenFindReplace : NoPayload {};
struct ToggleInfiniteCanvas : NoPayload {};
struct FitCanvas : NoPayload {};
struct GroupSelection : NoPayload {};
struct UngroupSelection : NoPayload {};
struct IntelligenceInspector : NoPayload {};
// `operation`: "join" or "split".
struct CombinePaths {
    std::string_view operation;
    bool operator==(const CombinePaths&) const = default;
};
struct ToggleCommandPalette : NoPayload {};
struct ToggleLock : NoPayload {};
struct NewDocument : NoPayload {};
struct OpenBrowser {
    BrowserMode mode = BrowserMode::Open;
    bool operator==(const OpenBrowser&) const = default;
};
struct Quit : NoPayload {};
struct Save : NoPayload {};
struct CloseTab : NoPayload {};
struct ToggleTwoUp : NoPayload {};
struct Redo : NoPayload {};
struct Undo : NoPayload {};
// File 0, Edit 1, View 2, Select 3, Modify 4, Text 5, Commands 6, Filters 7, Window 8, Help 9.
struct TopMenu {
    std::size_t index = 0;
    bool operator==(const TopMenu&) const = default;
};
struct DefaultColors : NoPayload {};
struct SwapColors : NoPayload {};
struct PreviousTool : NoPayload {};
// The letter's tool; the four cycling letters move on when it is current.
struct ToolByLetter {
    Tool tool = Tool::Pointer;
    bool operator==(const ToolByLetter&) const = default;
};
struct ToggleAbout : NoPayload {};
// A panel key: shows the Panels Dock and stores its (slot, mode) pair.
struct ShowPanels {
    std::size_t slot = 0, mode = 0;
    bool operator==(const ShowPanels&) const = default;
};
struct ToggleToolPalette : NoPayload {};
struct ToggleInspector : NoPayload {};
struct FullScreenCanvas : NoPayload {};
struct ConvertToSymbol : NoPayload {};
struct TweenStates : NoPayload {};
struct WindowFullscreen : NoPayload {};
// Keys that run what their menu row runs.
struct RotateSelection {
    bool clockwise = true;
    bool operator==(const RotateSelection&) const = default;
};
struct FeatherEdge : NoPayload {};
struct PasteAttributes : NoPayload {};
struct ToggleSnapToGrid : NoPayload {};
struct CheckSpelling : NoPayload {};
struct PreviewInBrowser : NoPayload {};
struct RepeatFilter : NoPayload {};
struct InvertColors : NoPayload {};
// Opens or brings forward the panel, as its Window menu row does.
struct OpenPanel {
    PanelKind kind = PanelKind::Layers;
    bool operator==(const OpenPanel&) const = default;
};

// The fixed tests that run before the table.
struct PenEscape : NoPayload {};  // finishes the Pen path alone
struct Escape : NoPayload {};
struct PenEnter : NoPayload {};
struct TogglePanels : NoPayload {};  // Shift+Tab

}  // namespace shortcut

using ShortcutAction = std::variant<
    shortcut::Nudge, shortcut::SelectNext, shortcut::ReorderOneLevel, shortcut::ReorderToEnd,
    shortcut::DeleteSelection, shortcut::FitInWindow, shortcut::FirstState, shortcut::LastState, shortcut::SwitchPage,
    shortcut::SwitchState, shortcut::BrushSize, shortcut::ZoomBy, shortcut::SetZoom, shortcut::ToggleGuides,
    shortcut::ToggleGrid, shortcut::ToggleRulers, shortcut::SelectAll, shortcut::Deselect, shortcut::InvertSelection,
    shortcut::ToggleBold, shortcut::ToggleItalic, shortcut::Copy, shortcut::Cut, shortcut::Paste, shortcut::CopyCss,
    shortcut::Duplicate, shortcut::CloneInPlace, shortcut::Flatten, shortcut::OpenFindReplace,
    shortcut::ToggleInfiniteCanvas, shortcut::FitCanvas, shortcut::GroupSelection, shortcut::UngroupSelection,
    shortcut::IntelligenceInspector, shortcut::CombinePaths, shortcut::ToggleCommandPalette, shortcut::ToggleLock,
    shortcut::NewDocument, shortcut::OpenBrowser, shortcut::Quit, shortcut::Save, shortcut::CloseTab,
    shortcut::ToggleTwoUp, shortcut::Redo, shortcut::Undo, shortcut::TopMenu, shortcut::DefaultColors,
    shortcut::SwapColors, shortcut::PreviousTool, shortcut::ToolByLetter, shortcut::ToggleAbout,
    shortcut::ShowPanels, shortcut::ToggleToolPalette, shortcut::ToggleInspector, shortcut::FullScreenCanvas,
    shortcut::ConvertToSymbol, shortcut::TweenStates, shortcut::WindowFullscreen, shortcut::RotateSelection,
    shortcut::FeatherEdge, shortcut::PasteAttributes, shortcut::ToggleSnapToGrid, shortcut::CheckSpelling,
    shortcut::PreviewInBrowser, shortcut::RepeatFilter, shortcut::InvertColors, shortcut::OpenPanel,
    shortcut::PenEscape, shortcut::Escape, shortcut::PenEnter, shortcut::TogglePanels>;

// The tool a letter gives: Marquee Select and Lasso Select, Brush and Pencil,
// Gradient and Paint Bucket alternate; Rectangle runs through the five
// shape tools. Any other letter gives its tool.
Tool tool_for_letter(Tool letter_tool, Tool current);

// Escape's duties: the AI endpoint window, when open and no menu is over
// it, closes alone; else closes every window it closes (with the resets
// their Cancel does) and the welcome screen with them; else the welcome
// screen; else abandons the gesture in progress and returns to the Pointer.
void escape_duties(EditorApp& app);

// Ctrl+Shift+A: nothing selected, the context menu and the welcome screen closed.
void deselect_all(EditorApp& app);

// Runs the action. True only for the close-tab shortcut in a floating
// document window, which closes that window and no tab.
bool run_shortcut_action(EditorApp& app, const ShortcutAction& action, bool from_floating_window);

}  // namespace tavorline
