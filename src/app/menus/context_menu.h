#pragma once

// The canvas context menu as data: what the right-clicked spot is, which rows
// the menu shows for it (label, shortcut text, shown and enabled tests,
// action), its three submenus' rows, and where the menu goes on the screen.
// The window code (src/menus/context_menu.*) draws from these; tests read
// them without a window. Every test is computed when asked, so the rows follow
// the state in the frame they are drawn.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "app/layout/keys.h"
#include "geometry/geometry.h"

namespace tavorline {

struct EditorApp;

// The facts about the primary selection that decide the rows. All but
// `multiple` are false when `has_object` is.
struct ContextMenuTarget {
    bool has_object = false;  // the primary selection names an object of the active layer
    bool multiple = false;    // two or more entries in the selection list
    bool is_group = false;
    bool is_text = false;
    bool is_bitmap = false;
    bool is_slice = false;
    bool is_path = false;
    bool is_locked = false;
    friend bool operator==(const ContextMenuTarget&, const ContextMenuTarget&) = default;
};

ContextMenuTarget context_menu_target(const EditorApp& app);

enum class ContextRowKind : std::uint8_t { Item, Separator, Submenu };
enum class ContextSubmenu : std::uint8_t { None, CombinePaths, AlignSelection, InsertShape };

struct ContextMenuRow {
    ContextRowKind kind = ContextRowKind::Item;
    std::string_view label;
    ShortcutKeys shortcut;  // the keys shown; what they do is the key table's
    bool (*shown)(const ContextMenuTarget&, const EditorApp&) = nullptr;    // none: always
    bool (*enabled)(const ContextMenuTarget&, const EditorApp&) = nullptr;  // none: always
    void (*action)(EditorApp&) = nullptr;
    ContextSubmenu submenu = ContextSubmenu::None;
    // Labels that follow the state ("Unlock Selection", "✓ Rulers"); none: `label`.
    std::string_view (*label_for)(const ContextMenuTarget&, const EditorApp&) = nullptr;
};

// Every row in menu order: the head rows, the object rows (shown only with an
// object) and the canvas rows (shown only without one).
std::span<const ContextMenuRow> context_menu_table();

bool context_row_shown(const ContextMenuRow& row, const ContextMenuTarget& target, const EditorApp& app);
bool context_row_enabled(const ContextMenuRow& row, const ContextMenuTarget& target, const EditorApp& app);
std::string_view context_row_label(const ContextMenuRow& row, const ContextMenuTarget& target, const EditorApp& app);

// The rows the menu shows for the target, in order; hidden rows leave no gap.
struct ShownContextRow {
    const ContextMenuRow* row = nullptr;
    std::string_view label;
    bool enabled = true;
};
std::vector<ShownContextRow> context_menu_rows(const ContextMenuTarget& target, const EditorApp& app);

// ---- Rows with steps of their own ----

// Deletes only once the copy filled the internal clipboard, then reports
// "Cut {} object(s) to clipboard".
void context_menu_cut(EditorApp& app);
// The Subselection tool, remembering the tool before it and finishing a pen
// path in progress; the status is left alone.
void edit_path_points(EditorApp& app);
// The zoom to 100 % with the pan left as it is: "Zoom: 100%".
void context_menu_zoom_100(EditorApp& app);

// ---- Submenus ----

struct InsertElementRow {
    std::string_view label;
    void (*action)(EditorApp&);
};
extern const std::array<InsertElementRow, 5> INSERT_ELEMENT_ROWS;

struct AlignSelectionRow {
    std::string_view edge;  // passed to `align_selection`
    std::string_view label;
};
extern const std::array<AlignSelectionRow, 6> ALIGN_SELECTION_ROWS;

struct CombinePathsRow {
    std::string_view label;
    std::string_view operation;  // passed to `combine_paths`
    bool needs_two_objects = false;
};
extern const std::array<CombinePathsRow, 6> COMBINE_PATHS_ROWS;

inline constexpr std::string_view kCombinePathsLabel = "  Combine Paths  ▸";
inline constexpr std::string_view kAlignSelectionLabel = "  Align Selection  ▸";
inline constexpr std::string_view kInsertShapeLabel = "  Insert Shape / Element  ▸";

bool combine_paths_row_enabled(const CombinePathsRow& row, bool multiple);
void run_align_selection_row(EditorApp& app, const AlignSelectionRow& row);
void run_combine_paths_row(EditorApp& app, const CombinePathsRow& row);

// ---- Size and placement ----

// The layout the window code draws with, so that the size is known before
// the first frame draws the menu.
inline constexpr float kContextRowHeight = 22.0f;
inline constexpr float kContextSubmenuRowHeight = 20.0f;
inline constexpr float kContextRowGap = 1.0f;
inline constexpr float kContextMenuPadding = 4.0f;
inline constexpr float kContextMenuBodyWidth = 256.0f;
// The boxes the menu is at least given when it is placed, with and without an object.
inline constexpr Vec2f kContextMenuBoxWithObject{250.0f, 440.0f};
inline constexpr Vec2f kContextMenuBoxCanvas{250.0f, 290.0f};
inline constexpr float kContextMenuMargin = 4.0f;

// The window's size for these rows, padding included, without scrolling.
Vec2f context_menu_size(std::span<const ShownContextRow> rows);

struct ContextMenuPlacement {
    Vec2f position;    // top-left corner
    float max_height;  // the body scrolls beyond it
};

// The menu for a right-click at `at` within `content` (the window's area):
// kept 4 px inside every edge, sized by `menu_size` but never by less than
// the box for the target, corners on 1/32 px. A menu taller than the area
// goes 4 px from the top and scrolls. `at` itself is not changed.
ContextMenuPlacement place_context_menu(Vec2f at, Bounds content, Vec2f menu_size, bool has_object);

}  // namespace tavorline
