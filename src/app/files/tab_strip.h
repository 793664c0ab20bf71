#pragma once

// The document tab strip without its drawing: which documents have a tab
// and how wide the tabs are, the labels, the wheel and the pointer rules,
// the tab context menu and the overflow list, and the requests the strip
// collects while it draws and carries out after its last widget, in a fixed
// order. The drawing is in src/canvas/document_tabs.cpp.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// What the strip's widgets asked for in one frame; a later request of a kind
// replaces an earlier one.
struct TabStripRequests {
    std::optional<std::size_t> switch_to;
    std::optional<std::size_t> close_one;
    std::optional<std::vector<std::size_t>> close_many;
    std::optional<std::pair<std::size_t, std::size_t>> swap;  // (from, to)
    std::optional<std::size_t> float_doc;
    std::optional<std::pair<std::size_t, float>> drag_reorder;  // (dragged document, pointer x)
};

// The open documents that are not floating, ascending.
std::vector<std::size_t> docked_documents(const EditorApp& app);

inline constexpr float kTabHeight = 21.0f;
inline constexpr float kTabSpacing = 2.0f;

struct TabStripLayout {
    float reserve = 60.0f;  // room for the buttons after the tabs: 60, or 142 while any document floats
    float w = 64.0f;        // max(available − reserve, 64)
    std::size_t slots = 1;  // tabs that fit, one less when the "…" button needs a slot
    bool overflows = false;
    std::vector<std::size_t> shown;  // documents with a tab, ascending
    std::size_t hidden = 0;          // docked documents without a tab
    float tab_width = 58.0f;         // clamp((w − 26 if overflowing) / shown − 2, 58, 210)
    bool narrow = false;             // tab_width < 96
    float pad = 8.0f;                // label inset: 8, narrow 5
    float close_half = 7.0f;         // half side of the close button: 7, narrow 6
    float label_size = 11.0f;        // 11, narrow 10.5
};

// The shown set: the active document, then `tab_history` from the front,
// then the docked documents in index order, at most `slots` of them.
TabStripLayout tab_strip_layout(const EditorApp& app, float available_width);

// "*" and the name for a dirty document, else the name, with its control
// characters escaped as the command line prints them (terminal_safe); the
// working copy stands in for the active document.
std::string tab_label(const EditorApp& app, std::size_t index);

// The label cut to what a tab of the width shows: at most max(floor(max(avail,
// 24) / 6), 4 when below 5) characters, with avail = width − 2·close_half − 3
// − pad − 4; a longer one keeps max − 1 characters and "…".
std::string shortened_tab_label(const std::string& label, const TabStripLayout& layout);

// The document the wheel switches to: with at least 2 docked documents and
// the chosen sum (vertical, unless the horizontal one is larger) beyond 0.5,
// one position left for a positive sum, else right, wrapping.
std::optional<std::size_t> wheel_switch_target(const EditorApp& app, float wheel_x, float wheel_y);

// A drag of a tab while the button is held: nothing below 7 px from the
// press (when it is known), a float once the pointer is more than 20 px above
// the tab's top or below its bottom, else a reorder.
enum class TabDragGhost : std::uint8_t { None, Reorder, Float };
TabDragGhost tab_drag_ghost(std::optional<Vec2f> press, Vec2f pointer, float tab_top, float tab_bottom);

// A drag released within 8 px of its press counts as a click.
bool tab_drag_is_click(Vec2f press, Vec2f release);

// One tab as drawn in this frame, left to right.
struct DrawnTab {
    std::size_t index = 0;
    float left = 0.0f;
    float right = 0.0f;
};

// The exchange a drag asks for: the first drawn tab (left to right, the
// dragged one skipped) before the dragged one whose centre lies right of the
// pointer, or after it whose centre lies left of it.
std::optional<std::pair<std::size_t, std::size_t>> reorder_swap(const std::vector<DrawnTab>& drawn,
                                                                std::size_t dragged, float pointer_x);

// "+": a new 1920 × 1080 document "Untitled-{}.lx.png" (all open documents
// + 1) becomes active, with a fresh history and selection: "New document tab: {}".
void add_document_tab(EditorApp& app);

// "Dock All ({})": every floating document back in the strip, no status.
void dock_all_documents(EditorApp& app);

// The frame's requests in order: drag, swap, float, switch, close. A swap
// renumbers the later requests with it, as it does every held tab index.
void process_tab_requests(EditorApp& app, TabStripRequests requests, const std::vector<DrawnTab>& drawn,
                          bool separate_windows);

// ---- Tab context menu and overflow list ----

enum class TabMenuCommand : std::uint8_t {
    CloseTab, CloseOthers, CloseLeft, CloseRight, CloseAll, MoveLeft, MoveRight, Float,
};

struct TabMenuItem {
    TabMenuCommand command = TabMenuCommand::CloseTab;
    const char* label = "";
    bool enabled = true;
    bool separator_before = false;
};

// The entries of the tab's context menu with their enabling, top to bottom.
std::vector<TabMenuItem> tab_context_menu(const EditorApp& app, std::size_t index, bool separate_windows);

// Writes what the entry asks for; moves work on places in the open-document
// list, floating documents included.
void choose_tab_menu_command(const EditorApp& app, std::size_t index, TabMenuCommand command,
                             TabStripRequests& requests);

// "Open Documents ({})" with every open document counted.
std::string overflow_heading(const EditorApp& app);

// "{}  [{}]": the tab's label, unshortened, and its place from 1.
std::string overflow_row_label(const EditorApp& app, std::size_t index);

}  // namespace tavorline
