#pragma once

// What the Command Palette finds and runs. Every frame the window builds the
// whole entry list for the query anew (fixed tables, the command catalogue
// and the objects of the current page), keeps what matches, moves the
// keyboard selection and runs the chosen entry; the drawing is in
// src/dialogs/automation/command_palette_window.cpp.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/workspace/panel_groups.h"
#include "doc/model.h"

namespace tavorline {

struct EditorApp;

enum class PaletteTag : std::uint8_t { Replace, Action, View, Layout, Panel, Filter, Widget, Object, Cmd };

// "[Replace]", "[Action]", … as the rows show them.
std::string_view palette_tag_text(PaletteTag tag);

struct PaletteCmd {
    std::string_view id;
};
struct PalettePanel {
    PanelKind kind;
};
struct PaletteLayout {
    std::string_view preset;
};
struct PaletteFullScreen {};
struct PaletteResetWorkspace {};
struct PaletteFindReplace {};
struct PaletteObject {
    std::size_t layer = 0;
    std::size_t object = 0;
};
struct PaletteReplace {
    std::string find;
    std::string replacement;
};
struct PaletteFilter {
    std::string_view key;
};
struct PaletteWidget {
    std::string_view name;
};

using PaletteAction = std::variant<PaletteCmd, PalettePanel, PaletteLayout, PaletteFullScreen, PaletteResetWorkspace,
                                   PaletteFindReplace, PaletteObject, PaletteReplace, PaletteFilter, PaletteWidget>;

struct PaletteEntry {
    std::string label;
    std::string description;
    PaletteAction action;
    PaletteTag tag = PaletteTag::Cmd;
};

// The entries that the query keeps, in build order: replace, the fixed
// entries, the matching objects of the current page, the catalogue.
std::vector<PaletteEntry> palette_entries(const EditorApp& app, std::string_view query);

// The number of fixed and catalogue entries (what an empty query lists).
std::size_t palette_fixed_entry_count();

// The keyboard selection after this frame's keys: at most one step down and
// one up however many presses arrived, then clamped to the `count` entries
// (0 when there are none).
std::size_t palette_keyboard_step(std::size_t selection, std::size_t count, bool arrow_down, bool arrow_up);

// The live filter a filter key adds; nothing for the keys that retouch or
// clear ("sharpen", "dodge", "burn", "clear" and any other).
std::optional<LiveEffect> palette_filter_effect(std::string_view key);

// Runs the entry's action on the state; it reports through the operation it
// calls.
void run_palette_action(EditorApp& app, const PaletteAction& action);

// Lower-cases for the palette's search: ASCII directly, anything else with
// the full Unicode mapping. `out` is reused.
void lower_for_search(std::string_view text, std::string& out);

}  // namespace tavorline
