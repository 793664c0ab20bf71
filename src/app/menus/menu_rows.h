#pragma once

// The rows of the top menus as data: what each row reads, when it is enabled
// or ticked, and the operation it runs. The menu bar draws them; tests read
// them without a window. Every enabled state and tick is computed from the
// state when asked, so a row follows the state in the frame it is drawn.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "app/layout/keys.h"

namespace tavorline {

struct EditorApp;
struct Obj;

inline constexpr std::size_t kMenuCount = 10;

struct MenuTitle {
    std::string_view title;
    std::size_t mnemonic = 0;  // position of the underlined letter
};

inline constexpr std::array<MenuTitle, kMenuCount> MENU_TITLES = {{
    {"File", 0}, {"Edit", 0}, {"View", 0}, {"Select", 0}, {"Modify", 0},
    {"Text", 0}, {"Commands", 0}, {"Filters", 2}, {"Window", 0}, {"Help", 0},
}};

inline constexpr std::size_t kTextMenuIndex = 5;
inline constexpr std::size_t kFiltersMenuIndex = 7;

enum class MenuRowKind : std::uint8_t {
    Item,       // a command row with an optional shortcut text
    Check,      // a row with a tick; the action runs on every click
    Separator,
    Submenu,    // opens a submenu on a click (not counted by the keyboard)
};

enum class MenuSubmenu : std::uint8_t { None, OpenRecent };

struct MenuRow {
    MenuRowKind kind = MenuRowKind::Item;
    std::string_view label;
    ShortcutKeys shortcut;  // the keys shown; what they do is the key table's
    bool (*enabled)(const EditorApp&) = nullptr;  // none: always enabled
    bool (*ticked)(const EditorApp&) = nullptr;   // Check rows
    void (*action)(EditorApp&) = nullptr;         // none: the row does nothing
    MenuSubmenu submenu = MenuSubmenu::None;
};

// The rows of a menu drawn from the table: File, Edit, View, Select, Modify,
// Commands, Window and Help (any index above 8). The Text and Filters menus
// build parts of their bodies from the document each frame: for them this
// gives the fixed rows (Text: Bold … Check Spelling; Filters: none).
std::span<const MenuRow> menu_rows(std::size_t menu_index);

bool row_enabled(const MenuRow& row, const EditorApp& app);
bool row_ticked(const MenuRow& row, const EditorApp& app);

// "Something is selected": the primary selection is set or the selection list
// is not empty; the cross-layer selection alone does not count.
bool something_selected(const EditorApp& app);

// The object `primary_selection` names in the active layer of the current
// page, when both exist.
const Obj* menu_primary_object(const EditorApp& app);

}  // namespace tavorline
