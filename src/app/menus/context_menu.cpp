/*
 * Describes the context menu as a table and turns it into the rows to show. A target summarises
 * the primary object, and the table's tests read that target, and in places the app, to decide
 * which rows appear, which are enabled and how they are labelled. The resulting rows give the
 * menu's size, which the placement uses to keep the menu inside the content area. Submenu rows
 * name one of the smaller tables further down, whose rows have their own actions.
 */
#include "app/menus/context_menu.h"

#include <algorithm>
#include <cmath>

#include "app/arrange/align.h"
#include "app/arrange/arrange.h"
#include "app/demo.h"
#include "app/dialogs/canvas_size_dialog.h"
#include "app/edit/clipboard.h"
#include "app/edit/history.h"
#include "app/edit/object_ops.h"
#include "app/edit/selection.h"
#include "app/edit/targets.h"
#include "app/editor_app.h"
#include "app/files/file_browser_request.h"
#include "app/menus/menu_rows.h"
#include "app/object/combine_paths.h"
#include "app/object/insert_shapes.h"
#include "app/object/live_filters.h"
#include "app/object/pages.h"
#include "app/object/path_edit.h"
#include "app/properties.h"
#include "app/tools.h"
#include "app/tools/retouch.h"
#include "app/view.h"
#include "app/workspace/panel_groups.h"
#include "doc/document.h"

namespace tavorline {

// Takes a snapshot, so it has to be built again after the selection or the object changes.
// Visibility, labels and enabled states agree with each other when they are worked out from the
// same target.
ContextMenuTarget context_menu_target(const EditorApp& app) {
    ContextMenuTarget target;
    // Set before the early return, so it reflects the selection's size even when there is no
    // primary object. That is why the tests below check `has_object` along with it.
    target.multiple = app.selection.size() >= 2;
    const Obj* object = menu_primary_object(app);
    if (!object) return target;
    target.has_object = true;
    // A variant holds one alternative at a time, so at most one of these kind flags is true. The
    // lock flag is independent of them.
    target.is_group = std::holds_alternative<Group>(object->kind);
    target.is_text = std::holds_alternative<Text>(object->kind);
    target.is_bitmap = std::holds_alternative<Bitmap>(object->kind);
    target.is_slice = std::holds_alternative<Slice>(object->kind);
    target.is_path = std::holds_alternative<Path>(object->kind);
    target.is_locked = object->locked;
    return target;
}

void context_menu_cut(EditorApp& app) { cut_selection(app); }

void edit_path_points(EditorApp& app) { set_tool(app, Tool::Subselection); }

// A table row's action receives nothing but the app, so the zoom value is bound here.
void context_menu_zoom_100(EditorApp& app) { set_zoom(app, 1.0f); }

namespace {

using Kind = ContextRowKind;
using namespace chord;
using Target = ContextMenuTarget;

// ---- Tests ----

bool with_object(const Target& t, const EditorApp&) { return t.has_object; }
// The exact opposite of `with_object`. Each row below the head rows requires either an object or
// its absence, so the object section and the canvas section never appear together.
bool without_object(const Target& t, const EditorApp&) { return !t.has_object; }
bool object_and_multiple(const Target& t, const EditorApp&) { return t.has_object && t.multiple; }
bool object_is_group(const Target& t, const EditorApp&) { return t.has_object && t.is_group; }
bool object_is_text(const Target& t, const EditorApp&) { return t.has_object && t.is_text; }
bool object_is_bitmap(const Target& t, const EditorApp&) { return t.has_object && t.is_bitmap; }
bool object_is_slice(const Target& t, const EditorApp&) { return t.has_object && t.is_slice; }
bool object_is_path(const Target& t, const EditorApp&) { return t.has_object && t.is_path; }
// A single path is enough because joining and splitting work without a second object; the submenu
// disables the operations that need two.
bool object_path_or_multiple(const Target& t, const EditorApp&) { return t.has_object && (t.is_path || t.multiple); }
// The copied attributes belong to the app and not to the target, so this test reads both. Used as
// the shown test, it hides the row, rather than greying it, while there is no source.
bool object_with_attributes(const Target& t, const EditorApp& app) {
    return t.has_object && app.attribute_source.has_value();
}
// Serves as an enabled test on a row that `with_object` already guards, so it does not check for
// an object itself.
bool not_a_path(const Target& t, const EditorApp&) { return !t.is_path; }

// The lock state comes from the primary object alone, so in a mixed selection the label follows
// that object. The row's action is `toggle_lock` under either label.
std::string_view lock_label(const Target& t, const EditorApp&) {
    return t.is_locked ? "Unlock Selection" : "Lock Selection";
}

// The flag is a template argument, not a function parameter, so the lambda can name it without a
// capture. A lambda with a capture could not become the plain function pointer that a constexpr
// row stores.
template <bool EditorApp::*flag>
constexpr ContextMenuRow view_toggle_row(std::string_view name, ShortcutKeys shortcut,
                                         std::string_view (*label_for)(const Target&, const EditorApp&)) {
    // `name` is the row's fixed label; the text shown comes from `label_for`, which adds the tick.
    return {Kind::Item, name, shortcut, without_object, nullptr, [](EditorApp& app) { app.*flag = !(app.*flag); },
            ContextSubmenu::None, label_for};
}

// The tick and one space, or two spaces, so that the names line up.
template <bool EditorApp::*flag>
std::string_view ticked(std::string_view on, std::string_view off, const EditorApp& app) {
    // Both texts are passed in complete, so the view returned refers to a literal and no string
    // has to be built or kept alive.
    return app.*flag ? on : off;
}

// Each section's separators carry the section's own test, so they vanish together with its rows
// and leave no stray line. The same constant is copied into the table at each place it is needed.
constexpr ContextMenuRow kObjectSeparator{Kind::Separator, "", {}, with_object};
constexpr ContextMenuRow kCanvasSeparator{Kind::Separator, "", {}, without_object};

// The fields run: kind, label, keys, shown test, enabled test, action, submenu, label function. A
// null test passes, so the fourth field decides whether a row is there and the fifth whether it is
// greyed; putting a test in the wrong one changes that behaviour. Undo with an empty stack stays
// visible but disabled, while Ungroup is absent unless the primary object is a group. Submenu rows
// have no action and name their submenu instead. The order here is the order on screen.
const ContextMenuRow kRows[] = {
    // Head rows, always shown.
    {Kind::Item, "Undo", ctrl(Key::Z), nullptr, [](const Target&, const EditorApp& app) { return !app.undo_stack.empty(); },
     undo},
    {Kind::Item, "Redo", ctrl(Key::Y), nullptr, [](const Target&, const EditorApp& app) { return !app.redo_stack.empty(); },
     redo},
    {Kind::Separator, "", {}},
    {Kind::Item, "Cut", ctrl(Key::X), nullptr, with_object, context_menu_cut},
    {Kind::Item, "Copy", ctrl(Key::C), nullptr, with_object, copy_selection},
    // Ctrl+Alt+C is the key that copies the CSS rules.
    {Kind::Item, "Copy CSS Properties", ctrl_alt(Key::C), nullptr, with_object, copy_css_rules},
    {Kind::Item, "Paste", ctrl(Key::V), nullptr, nullptr, [](EditorApp& app) { paste_from_clipboard(app, std::nullopt); }},

    // The object under the pointer.
    {Kind::Item, "Paste Attributes", ctrl_alt_shift(Key::V), object_with_attributes, nullptr, paste_attributes},
    {Kind::Item, "Duplicate", ctrl(Key::D), with_object, nullptr, duplicate_selection},
    {Kind::Item, "Clone in Place", ctrl_shift(Key::D), with_object, nullptr, clone_in_place},
    {Kind::Item, "Delete", plain(Key::Delete), with_object, nullptr, delete_selection},
    kObjectSeparator,
    {Kind::Item, "Group Objects", ctrl(Key::G), object_and_multiple, nullptr, group_selection},
    {Kind::Item, "Ungroup", ctrl_shift(Key::G), object_is_group, nullptr, ungroup_selection},
    {Kind::Item, "Bring to Front", ctrl_shift(Key::ArrowUp), with_object, nullptr,
     [](EditorApp& app) { reorder_to_front_or_back(app, true); }},
    {Kind::Item, "Bring Forward", ctrl(Key::ArrowUp), with_object, nullptr, [](EditorApp& app) { reorder_one_level(app, true); }},
    {Kind::Item, "Send Backward", ctrl(Key::ArrowDown), with_object, nullptr, [](EditorApp& app) { reorder_one_level(app, false); }},
    {Kind::Item, "Send to Back", ctrl_shift(Key::ArrowDown), with_object, nullptr,
     [](EditorApp& app) { reorder_to_front_or_back(app, false); }},
    kObjectSeparator,
    {Kind::Item, "Toggle Bold", ctrl(Key::B), object_is_text, nullptr, toggle_text_bold},
    {Kind::Item, "Toggle Italic", ctrl(Key::I), object_is_text, nullptr, toggle_text_italic},
    {Kind::Item, "Sharpen Bitmap", {}, object_is_bitmap, nullptr, [](EditorApp& app) { retouch_with_tool(app, Tool::Sharpen); }},
    {Kind::Item, "Blur Bitmap", {}, object_is_bitmap, nullptr, [](EditorApp& app) { retouch_with_tool(app, Tool::Blur); }},
    {Kind::Item, "Assign URL…", {}, object_is_slice, nullptr, [](EditorApp& app) { open_or_focus_panel(app, PanelKind::Url); }},
    {Kind::Item, "Attach Behavior…", shift(Key::F3), object_is_slice, nullptr,
     [](EditorApp& app) { open_or_focus_panel(app, PanelKind::Behaviors); }},
    {Kind::Item, "Flip Horizontal", {}, with_object, nullptr, [](EditorApp& app) { flip_selection(app, true); }},
    {Kind::Item, "Flip Vertical", {}, with_object, nullptr, [](EditorApp& app) { flip_selection(app, false); }},
    {Kind::Item, "Rotate 90° CW", {}, with_object, nullptr, rotate_selection_cw},
    kObjectSeparator,
    {Kind::Item, "Edit Path Points (Subselect)", plain(Key::A), object_is_path, nullptr, edit_path_points},
    {Kind::Item, "Convert to Path", {}, with_object, not_a_path, convert_to_path},
    {Kind::Submenu, kCombinePathsLabel, {}, object_path_or_multiple, nullptr, nullptr, ContextSubmenu::CombinePaths},
    {Kind::Submenu, kAlignSelectionLabel, {}, object_and_multiple, nullptr, nullptr, ContextSubmenu::AlignSelection},
    {Kind::Item, "Snap To Pixel", {}, with_object, nullptr, snap_to_pixel},
    {Kind::Item, "Flatten Selection", ctrl_alt_shift(Key::Z), with_object, nullptr, flatten_selection},
    {Kind::Item, "Convert to Symbol…", plain(Key::F8), with_object, nullptr, convert_to_symbol},
    {Kind::Item, "Add Live Drop Shadow", {}, with_object, nullptr,
     [](EditorApp& app) { add_live_filter(app, live_filter_presets::kDropShadow); }},
    {Kind::Item, "Insert Web Slice", {}, with_object, nullptr, [](EditorApp& app) { add_web_slice(app, false); }},
    // Ctrl+Alt+L is the key that locks; Ctrl+L does nothing.
    {Kind::Item, "Lock Selection", ctrl_alt(Key::L), with_object, nullptr, toggle_lock, ContextSubmenu::None, lock_label},

    // The canvas, when no object is the primary selection.
    kCanvasSeparator,
    {Kind::Item, "Select All", ctrl(Key::A), without_object, nullptr, select_all},
    {Kind::Submenu, kInsertShapeLabel, {}, without_object, nullptr, nullptr, ContextSubmenu::InsertShape},
    {Kind::Item, "New Layer", {}, without_object, nullptr, add_layer},
    {Kind::Item, "Import Image / SVG…", ctrl(Key::R), without_object, nullptr,
     [](EditorApp& app) { open_file_browser(app, BrowserMode::Import); }},
    {Kind::Item, "Export Document…", ctrl_shift(Key::R), without_object, nullptr,
     [](EditorApp& app) { open_file_browser(app, BrowserMode::Export); }},
    kCanvasSeparator,
    {Kind::Item, "Canvas Size…", {}, without_object, nullptr, open_canvas_size_dialog},
    {Kind::Item, "Fit Canvas to Contents", ctrl_alt(Key::F), without_object, nullptr, fit_canvas},
    {Kind::Item, "Fit in Window", {plain(Key::Insert), ctrl(Key::Num0)}, without_object, nullptr, fit_in_window},
    {Kind::Item, "Zoom 100%", ctrl(Key::Num1), without_object, nullptr, context_menu_zoom_100},
    kCanvasSeparator,
    view_toggle_row<&EditorApp::show_rulers>(
        "Rulers", ctrl_alt(Key::R),
        [](const Target&, const EditorApp& app) { return ticked<&EditorApp::show_rulers>("✓ Rulers", "  Rulers", app); }),
    view_toggle_row<&EditorApp::show_grid>(
        "Grid", ctrl_alt(Key::G),
        [](const Target&, const EditorApp& app) { return ticked<&EditorApp::show_grid>("✓ Grid", "  Grid", app); }),
    view_toggle_row<&EditorApp::show_guides>(
        "Guides", ctrl(Key::Semicolon),
        [](const Target&, const EditorApp& app) { return ticked<&EditorApp::show_guides>("✓ Guides", "  Guides", app); }),
    kCanvasSeparator,
    {Kind::Item, "Load Tavorline Demo", {}, without_object, nullptr, build_demo_showcase},
};

float to_32nds(float v) { return std::round(v * 32.0f) / 32.0f; }

// Catches NaN and both infinities before they reach the minimum and maximum calls, where a NaN
// could come out as the result.
float finite_or(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

// `value` held to [low, high]; `low` wins when the range is empty.
float clamp_low_first(float value, float low, float high) { return std::max(low, std::min(value, high)); }

}  // namespace

// The table has static storage, so the span and pointers to its rows stay valid while the program
// runs.
std::span<const ContextMenuRow> context_menu_table() { return kRows; }

// The null check comes first because the head rows have no shown test.
bool context_row_shown(const ContextMenuRow& row, const ContextMenuTarget& target, const EditorApp& app) {
    return !row.shown || row.shown(target, app);
}

// Independent of `context_row_shown`: a hidden row can still count as enabled here, so ask for
// both or use `context_menu_rows`.
bool context_row_enabled(const ContextMenuRow& row, const ContextMenuTarget& target, const EditorApp& app) {
    return !row.enabled || row.enabled(target, app);
}

std::string_view context_row_label(const ContextMenuRow& row, const ContextMenuTarget& target, const EditorApp& app) {
    return row.label_for ? row.label_for(target, app) : row.label;
}

// Hidden rows are dropped and disabled ones are kept with their flag. Without an object the list
// has 24 rows: 7 head rows and 17 canvas rows.
std::vector<ShownContextRow> context_menu_rows(const ContextMenuTarget& target, const EditorApp& app) {
    std::vector<ShownContextRow> rows;
    for (const ContextMenuRow& row : kRows) {
        if (!context_row_shown(row, target, app)) continue;
        // Stores a pointer to the table's row, not a copy, so the action, keys and submenu are
        // read from the table itself.
        rows.push_back({&row, context_row_label(row, target, app), context_row_enabled(row, target, app)});
    }
    return rows;
}

// Web Slice and Hotspot share one function, and its flag tells them apart. The main table's
// "Insert Web Slice" makes the same call as Web Slice here.
const std::array<InsertElementRow, 5> INSERT_ELEMENT_ROWS = {{
    {"Rounded Rectangle", [](EditorApp& app) { insert_auto_shape(app, AutoShapeKind::RoundedRectangle); }},
    {"Star", [](EditorApp& app) { insert_auto_shape(app, AutoShapeKind::Star); }},
    {"Primary Button", [](EditorApp& app) { insert_common_widget(app, "Primary Button"); }},
    {"Web Slice", [](EditorApp& app) { add_web_slice(app, false); }},
    {"Hotspot", [](EditorApp& app) { add_web_slice(app, true); }},
}};

// The first text is the edge handed to `align_selection` as it stands, and the second is the
// label. Reword the label freely, but keep the edge in step with that function.
const std::array<AlignSelectionRow, 6> ALIGN_SELECTION_ROWS = {{
    {"left", "Align Left"},
    {"center_x", "Align Horizontal Center"},
    {"right", "Align Right"},
    {"top", "Align Top"},
    {"center_y", "Align Vertical Center"},
    {"bottom", "Align Bottom"},
}};

// The flag marks operations that need two objects. The middle text goes to `combine_paths`
// unchanged.
const std::array<CombinePathsRow, 6> COMBINE_PATHS_ROWS = {{
    {"Union", "union", true},
    {"Intersect", "intersect", true},
    {"Punch", "punch", true},
    {"Crop", "crop", true},
    {"Join Endpoints", "join", false},
    {"Split Path", "split", false},
}};

// With a single path selected, Join Endpoints and Split Path stay enabled and the other four are
// greyed. With two or more objects all six are enabled.
bool combine_paths_row_enabled(const CombinePathsRow& row, bool multiple) { return !row.needs_two_objects || multiple; }

void run_align_selection_row(EditorApp& app, const AlignSelectionRow& row) { align_selection(app, row.edge); }

void run_combine_paths_row(EditorApp& app, const CombinePathsRow& row) { combine_paths(app, row.operation); }

// Adds up the rows exactly as listed, so pass the list that will be drawn. The full canvas list of
// 24 rows gives 18 item heights, 1 submenu height and 23 gaps, plus the padding above and below.
// An empty list gives just the padding.
Vec2f context_menu_size(std::span<const ShownContextRow> rows) {
    float height = 0.0f;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The gap precedes each row but the first, so n rows have n - 1 gaps. A separator adds no
        // height of its own but still brings its gap, which leaves two gaps between its
        // neighbours.
        if (i > 0) height += kContextRowGap;
        switch (rows[i].row->kind) {
            case ContextRowKind::Item: height += kContextRowHeight; break;
            case ContextRowKind::Submenu: height += kContextSubmenuRowHeight; break;
            case ContextRowKind::Separator: break;  // a line in the gap
        }
    }
    return {kContextMenuBodyWidth + 2.0f * kContextMenuPadding, height + 2.0f * kContextMenuPadding};
}

// Moves the menu the least that keeps it within the margins. For content from 0 to 800 in height,
// a margin m of at most 250 and a height of 300, a pointer at 700 puts the top at 500 - m and
// leaves a maximum height of 300.
ContextMenuPlacement place_context_menu(Vec2f at, Bounds content, Vec2f menu_size, bool has_object) {
    // The box is a minimum extent to reserve: a smaller menu is placed as if it filled the box,
    // and a larger one uses its own size.
    Vec2f box = has_object ? kContextMenuBoxWithObject : kContextMenuBoxCanvas;
    // A size that is not finite counts as 0, so the box decides.
    float width = std::max(box.x, finite_or(menu_size.x, 0.0f));
    float height = std::max(box.y, finite_or(menu_size.y, 0.0f));
    float left = to_32nds(content.min.x) + kContextMenuMargin;
    float top = to_32nds(content.min.y) + kContextMenuMargin;
    // `right` and `bottom` limit the menu's top-left corner, not its far edges, so the width and
    // height are already taken off. When the menu is larger than the room they fall below `left`
    // and `top`, and `clamp_low_first` then pins the menu to the left or top margin.
    float right = to_32nds(content.max.x) - kContextMenuMargin - width;
    float bottom_edge = to_32nds(content.max.y) - kContextMenuMargin;
    float bottom = bottom_edge - height;
    ContextMenuPlacement placement;
    // A pointer coordinate that is not finite is replaced by the margin on its own axis; the other
    // axis keeps its value.
    placement.position.x = clamp_low_first(finite_or(at.x, left), left, right);
    placement.position.y = clamp_low_first(finite_or(at.y, top), top, bottom);
    // Measured from the final position, so it must follow the clamping. A menu too tall for the
    // room starts at the top margin and gets the height between the margins, and the lower bound
    // of 1 keeps the result positive in a tiny window.
    placement.max_height = std::max(bottom_edge - placement.position.y, 1.0f);
    return placement;
}

}  // namespace tavorline
