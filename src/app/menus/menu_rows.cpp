/*
 * Defines the fixed rows of the main menus as compile-time tables and answers questions about
 * them. A row holds a label, shortcut keys, optional enabled and ticked tests, and an action;
 * tests and actions are plain function pointers that receive the editor, so the tables keep no
 * state of their own. A caller picks a table by menu number through `menu_rows`, then asks
 * `row_enabled` and `row_ticked` with the current editor. Rows that differ only in one constant
 * come from small templates. The two selection helpers at the top also serve the other menu code.
 */
#include "app/menus/menu_rows.h"

#include <fmt/format.h>
#include <utility>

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
#include "app/files/document_files.h"
#include "app/files/file_browser_request.h"
#include "app/files/new_documents.h"
#include "app/files/print_preview.h"
#include "app/files/tab_close_queue.h"
#include "app/menus/menu_actions.h"
#include "app/object/combine_paths.h"
#include "app/object/insert_shapes.h"
#include "app/object/live_filters.h"
#include "app/object/pages.h"
#include "app/object/path_edit.h"
#include "app/properties.h"
#include "app/theme.h"
#include "app/view.h"
#include "doc/document.h"

namespace tavorline {

// Either the primary index or the list is enough. The index is not checked against the layer here:
// with a primary index of 5 and three objects this returns true, while `menu_primary_object`
// returns null. An enabled row therefore does not promise an object, and actions that need one
// must test for it.
bool something_selected(const EditorApp& app) { return app.primary_selection || !app.selection.empty(); }

// Turns the primary index into a pointer into the active layer. The layer keeps ownership, so the
// pointer holds only until its object list changes; fetch it again after an edit.
const Obj* menu_primary_object(const EditorApp& app) {
    const Layer* layer = exact_active_layer(app);
    // The order matters: the layer and the optional index are tested before they are dereferenced.
    // In a layer with three objects the indices 0 to 2 pass and 3 gives null, so a stale index
    // ends here and not in a read past the end.
    if (!layer || !app.primary_selection || *app.primary_selection >= layer->objects.size()) return nullptr;
    return &layer->objects[*app.primary_selection];
}

namespace {

using Kind = MenuRowKind;
using namespace chord;
// The values in a row are matched by position: kind, label, keys, enabled test, ticked test,
// action, submenu. Those left out at the end keep their defaults, so a separator has neither tests
// nor action. Since `row_enabled` takes a missing test as true, a caller has to look at the kind
// before it treats a row as something to run.
constexpr MenuRow kSeparator{Kind::Separator, "", {}};

// The enabled test for rows that work on any selection, under a name short enough for the tables.
// It has the signature of the row's test pointer, so it can be listed there directly.
bool selected(const EditorApp& app) { return something_selected(app); }

// ---- File ----

constexpr MenuRow kFileRows[] = {
    {Kind::Item, "New…", ctrl(Key::N), nullptr, nullptr, new_document_from_clipboard_size},
    {Kind::Item, "New from Template…", {}, nullptr, nullptr,
     [](EditorApp& app) { new_document_from_template(app, "Full_HD_1080p_Showcase", 1920.0f, 1080.0f); }},
    {Kind::Item, "Open…", ctrl(Key::O), nullptr, nullptr, [](EditorApp& app) { open_file_browser(app, BrowserMode::Open); }},
    {Kind::Submenu, "Open Recent", {}, nullptr, nullptr, nullptr, MenuSubmenu::OpenRecent},
    {Kind::Item, "Browse in Pierwalk… (not available)", {}, [](const EditorApp&) { return false; }},
    kSeparator,
    {Kind::Item, "Close", ctrl(Key::W), nullptr, nullptr, [](EditorApp& app) { run_file_action(app, CloseTabAction{}); }},
    {Kind::Item, "Close All", {}, [](const EditorApp& app) { return app.documents.size() >= 2; }, nullptr,
     close_all_tabs},
    kSeparator,
    {Kind::Item, "Save", ctrl(Key::S), nullptr, nullptr, save_document},
    {Kind::Item, "Save As…", ctrl_shift(Key::S), nullptr, nullptr,
     [](EditorApp& app) { open_file_browser(app, BrowserMode::Save); }},
    {Kind::Item, "Save a Copy…", {}, nullptr, nullptr, [](EditorApp& app) { open_file_browser(app, BrowserMode::Save); }},
    {Kind::Item, "Save All", {}, nullptr, nullptr, save_all_from_menu},
    {Kind::Item, "Revert", {}, [](const EditorApp& app) { return app.current_file_path.has_value(); }, nullptr,
     revert_document},
    kSeparator,
    {Kind::Item, "Import…", ctrl(Key::R), nullptr, nullptr, [](EditorApp& app) { open_file_browser(app, BrowserMode::Import); }},
    {Kind::Item, "Export…", ctrl_shift(Key::R), nullptr, nullptr,
     [](EditorApp& app) { open_file_browser(app, BrowserMode::Export); }},
    {Kind::Item, "Image Preview (2-Up)…", ctrl_shift(Key::X), nullptr, nullptr,
     [](EditorApp& app) {
         // Writes the same field as the View menu's 2-Up row, so that row shows its tick
         // afterwards. Choosing this one again keeps the mode; it does not switch back.
         app.view_mode = ViewMode::TwoUp;
         app.status = "2-Up Image Preview enabled";
     }},
    {Kind::Item, "Export HTML5 + CSS…", {}, nullptr, nullptr, export_html_from_menu},
    {Kind::Item, "HTML Setup…", {}, nullptr, nullptr, [](EditorApp& app) { app.html_setup_visible = true; }},
    {Kind::Item, "Preview in Browser", plain(Key::F12), nullptr, nullptr, preview_in_browser},
    kSeparator,
    {Kind::Item, "Page Setup…", {}, nullptr, nullptr, [](EditorApp& app) { app.page_setup_visible = true; }},
    {Kind::Item, "Print…", {}, nullptr, nullptr, print_document},
    kSeparator,
    {Kind::Item, "Batch Process / MCP Console…", {}, nullptr, nullptr, [](EditorApp& app) { app.mcp_console_visible = true; }},
    {Kind::Item, "Canvas Size…", {}, nullptr, nullptr, open_canvas_size_dialog},
    {Kind::Item, "Welcome Screen…", {}, nullptr, nullptr, [](EditorApp& app) { app.welcome_visible = true; }},
    kSeparator,
    // As Ctrl+Q: the Unsaved Changes window asks first when anything is dirty.
    {Kind::Item, "Exit", ctrl(Key::Q), nullptr, nullptr, [](EditorApp& app) { run_file_action(app, QuitAction{}); }},
};

// ---- Edit ----

constexpr MenuRow kEditRows[] = {
    {Kind::Item, "Undo", ctrl(Key::Z), [](const EditorApp& app) { return !app.undo_stack.empty(); }, nullptr, undo},
    {Kind::Item, "Redo", ctrl(Key::Y), [](const EditorApp& app) { return !app.redo_stack.empty(); }, nullptr, redo},
    kSeparator,
    {Kind::Item, "Insert New Layer", {}, nullptr, nullptr, add_layer},
    {Kind::Item, "Insert New Page", {}, nullptr, nullptr, add_page},
    {Kind::Item, "Insert New Animation State", {}, nullptr, nullptr, add_state},
    {Kind::Item, "Insert New Symbol…", plain(Key::F8), selected, nullptr, convert_to_symbol},
    {Kind::Item, "Insert Rectangular Slice", {}, nullptr, nullptr, [](EditorApp& app) { add_web_slice(app, false); }},
    {Kind::Item, "Insert Hotspot", {}, nullptr, nullptr, [](EditorApp& app) { add_web_slice(app, true); }},
    {Kind::Item, "Find and Replace…", ctrl(Key::F), nullptr, nullptr, [](EditorApp& app) { app.find_replace_visible = true; }},
    kSeparator,
    {Kind::Item, "Cut", ctrl(Key::X), selected, nullptr, cut_selection},
    {Kind::Item, "Copy", ctrl(Key::C), selected, nullptr, copy_selection},
    {Kind::Item, "Copy HTML / CSS Code…", ctrl_alt(Key::C), selected, nullptr, copy_css_rules},
    {Kind::Item, "Paste", ctrl(Key::V), nullptr, nullptr, [](EditorApp& app) { paste_from_clipboard(app, std::nullopt); }},
    {Kind::Item, "Paste Attributes", ctrl_alt_shift(Key::V),
     [](const EditorApp& app) { return selected(app) && (app.attribute_source || !app.clipboard.empty()); }, nullptr,
     paste_attributes},
    {Kind::Item, "Clear", plain(Key::Backspace), selected, nullptr, delete_selection},
    kSeparator,
    {Kind::Item, "Duplicate", ctrl(Key::D), selected, nullptr, duplicate_selection},
    {Kind::Item, "Clone", ctrl_shift(Key::D), selected, nullptr, clone_in_place},
    kSeparator,
    {Kind::Item, "Crop Document to Selection", {}, selected, nullptr, crop_document_to_selection},
    {Kind::Item, "Keyboard Shortcuts…", plain(Key::F1), nullptr, nullptr, [](EditorApp& app) { app.about_visible = true; }},
};

// ---- View ----

template <ViewMode mode>
constexpr MenuRow view_mode_row(std::string_view label) {
    // The mode is a template argument because the row stores plain function pointers, and only a
    // lambda without captures converts to one. All rows made here compare against the single
    // `view_mode` field, so they behave as a radio group: choosing Preview ticks that row and
    // clears the tick of the one before it, with no code to untick anything.
    return {Kind::Check, label, {}, nullptr, [](const EditorApp& app) { return app.view_mode == mode; },
            [](EditorApp& app) { app.view_mode = mode; }};
}

// Indexed by the numeric value of `RulerUnits`, so the order here must follow the enum. A unit
// added to the enum needs its name at the matching position; otherwise the status names the wrong
// unit or the lookup runs past the end.
constexpr std::string_view kRulerUnitNames[] = {"Pixels (px)", "Inches (Imperial)", "Centimeters (Metric)",
                                                "Millimeters (Metric)"};

template <RulerUnits unit>
constexpr MenuRow ruler_unit_row(std::string_view label) {
    // The tick shows which unit is set, whether or not the rulers are visible, so one unit row can
    // be ticked while the Rulers row is not.
    return {Kind::Check, label, {}, nullptr, [](const EditorApp& app) { return app.ruler_units == unit; },
            [](EditorApp& app) {
                app.ruler_units = unit;
                // Choosing a unit also turns the rulers on, so the choice can be seen at once.
                // Choosing the unit that is already set is therefore still useful: it brings
                // hidden rulers back.
                app.show_rulers = true;
                app.status = fmt::format("Ruler units: {}", kRulerUnitNames[static_cast<std::size_t>(unit)]);
            }};
}

// The template argument is a pointer to a bool member of the editor, so one template serves every
// plain on/off row, and the tick and the action cannot drift to different flags. It suits only
// flags that need no further work when they change; Hide Panels, for one, has a written-out row
// because its action is `toggle_full_screen_canvas`.
template <bool EditorApp::*flag>
constexpr MenuRow flag_row(std::string_view label, ShortcutKeys shortcut) {
    // The action inverts the value it finds when it runs, not the one last drawn. With `show_grid`
    // true, the first click stores false and a second stores true again. No status text is set.
    return {Kind::Check, label, shortcut, nullptr, [](const EditorApp& app) { return app.*flag; },
            [](EditorApp& app) { app.*flag = !(app.*flag); }};
}

// The zoom factors 1.25 and 0.8 are reciprocals (1.25 × 0.8 = 1), so as multipliers a step in
// followed by a step out cancel each other. Change them as a pair. The magnification rows instead
// pass an absolute scale, where 1.0 stands for 100%.
constexpr MenuRow kViewRows[] = {
    {Kind::Item, "Zoom In", ctrl(Key::Plus), nullptr, nullptr, [](EditorApp& app) { zoom_by(app, 1.25f); }},
    {Kind::Item, "Zoom Out", ctrl(Key::Minus), nullptr, nullptr, [](EditorApp& app) { zoom_by(app, 0.8f); }},
    {Kind::Item, "Magnification 100%", ctrl(Key::Num1), nullptr, nullptr, [](EditorApp& app) { set_zoom(app, 1.0f); }},
    {Kind::Item, "Magnification 50%", ctrl(Key::Num5), nullptr, nullptr, [](EditorApp& app) { set_zoom(app, 0.5f); }},
    {Kind::Item, "Magnification 200%", ctrl(Key::Num2), nullptr, nullptr, [](EditorApp& app) { set_zoom(app, 2.0f); }},
    {Kind::Item, "Fit All in Window", ctrl(Key::Num0), nullptr, nullptr, fit_in_window},
    {Kind::Item, "Full Screen / Hide Panels", {plain(Key::Tab), plain(Key::F4)}, nullptr, nullptr, toggle_full_screen_canvas},
    kSeparator,
    view_mode_row<ViewMode::Original>("Original View"),
    view_mode_row<ViewMode::Preview>("Preview View"),
    view_mode_row<ViewMode::TwoUp>("2-Up Split View"),
    view_mode_row<ViewMode::FourUp>("4-Up Compare View"),
    kSeparator,
    flag_row<&EditorApp::show_rulers>("Rulers", ctrl_alt(Key::R)),
    ruler_unit_row<RulerUnits::Px>("  Unit: Pixels (px)"),
    ruler_unit_row<RulerUnits::In>("  Unit: Inches (Imperial)"),
    ruler_unit_row<RulerUnits::Cm>("  Unit: Centimeters (Metric)"),
    ruler_unit_row<RulerUnits::Mm>("  Unit: Millimeters (Metric)"),
    flag_row<&EditorApp::show_grid>("Grid", ctrl_alt(Key::G)),
    flag_row<&EditorApp::snap_to_grid>("Snap to Grid", ctrl_alt_shift(Key::G)),
    flag_row<&EditorApp::snap_to_guides>("Snap to Guides & Canvas", {}),
    flag_row<&EditorApp::snap_to_objects>("Snap to Objects (Smart Guides)", {}),
    flag_row<&EditorApp::show_guides>("Guides", ctrl(Key::Semicolon)),
    flag_row<&EditorApp::show_web_layers>("Slice Guides & Overlay", {}),
    flag_row<&EditorApp::onion_skin>("Onion Skinning", {}),
};

// ---- Select ----

constexpr MenuRow kSelectRows[] = {
    {Kind::Item, "Select All", ctrl(Key::A), nullptr, nullptr, select_all},
    // Ctrl+D duplicates; Ctrl+Shift+A is the deselect key.
    {Kind::Item, "Deselect", ctrl_shift(Key::A), selected, nullptr, deselect},
    {Kind::Item, "Superselect / Next Object", ctrl(Key::ArrowRight), nullptr, nullptr,
     [](EditorApp& app) { select_next_object(app, true); }},
    {Kind::Item, "Subselect / Previous Object", ctrl(Key::ArrowLeft), nullptr, nullptr,
     [](EditorApp& app) { select_next_object(app, false); }},
    kSeparator,
    {Kind::Item, "Select Similar", {}, selected, nullptr, select_similar},
    {Kind::Item, "Select Inverse", ctrl_shift(Key::I), nullptr, nullptr, invert_selection},
    {Kind::Item, "Feather Edge…", ctrl_alt_shift(Key::D), selected, nullptr,
     [](EditorApp& app) { add_live_filter(app, live_filter_presets::kFeatherEdge); }},
    kSeparator,
    {Kind::Item, "Expand Marquee (+4 px)…", {}, selected, nullptr, [](EditorApp& app) { alter_path_bounds(app, 4.0f); }},
    {Kind::Item, "Contract Marquee (-4 px)…", {}, selected, nullptr,
     [](EditorApp& app) { alter_path_bounds(app, -4.0f); }},
    {Kind::Item, "Convert Marquee to Path", {}, selected, nullptr, convert_to_path},
};

// ---- Modify ----

bool two_in_list(const EditorApp& app) { return app.selection.size() >= 2; }

// Only the primary object decides. With a group and a rectangle selected, Ungroup is enabled when
// the group is the primary one and disabled when the rectangle is, even though the list holds the
// same two entries.
bool primary_is_group(const EditorApp& app) {
    const Obj* object = menu_primary_object(app);
    return object && std::holds_alternative<Group>(object->kind);
}

// Three tests are used here, from loose to strict. `selected` accepts a primary index with an
// empty list; `two_in_list` looks at the list alone, so a lone primary index does not satisfy it;
// `primary_is_group` looks at the object itself. Path operations that combine shapes, and Group,
// take the second, while Join and Split need only a selection. The strings given to
// `combine_paths` select the operation and are separate from the labels, so a label can be
// reworded without touching them.
constexpr MenuRow kModifyRows[] = {
    {Kind::Item, "Canvas Size…", {}, nullptr, nullptr, open_canvas_size_dialog},
    {Kind::Item, "Fit Canvas", ctrl_alt(Key::F), nullptr, nullptr, fit_canvas},
    {Kind::Item, "Rotate Canvas 90° CW", {}, nullptr, nullptr, rotate_canvas_90},
    {Kind::Item, "Animate Selection (3-Step Tween)…", alt_shift(Key::F8), selected, nullptr, tween_three_states},
    {Kind::Item, "Convert to Symbol…", plain(Key::F8), selected, nullptr, convert_to_symbol},
    kSeparator,
    {Kind::Item, "Lock / Unlock Selection", ctrl_alt(Key::L), selected, nullptr, toggle_lock},
    {Kind::Item, "Flatten Selection", ctrl_alt_shift(Key::Z), selected, nullptr, flatten_selection},
    {Kind::Item, "Merge Down", ctrl(Key::E), selected, nullptr, flatten_selection},
    kSeparator,
    {Kind::Item, "Bring to Front", ctrl_shift(Key::ArrowUp), selected, nullptr,
     [](EditorApp& app) { reorder_to_front_or_back(app, true); }},
    {Kind::Item, "Bring Forward", ctrl(Key::ArrowUp), selected, nullptr, [](EditorApp& app) { reorder_one_level(app, true); }},
    {Kind::Item, "Send Backward", ctrl(Key::ArrowDown), selected, nullptr, [](EditorApp& app) { reorder_one_level(app, false); }},
    {Kind::Item, "Send to Back", ctrl_shift(Key::ArrowDown), selected, nullptr,
     [](EditorApp& app) { reorder_to_front_or_back(app, false); }},
    kSeparator,
    {Kind::Item, "Rotate 90° CW", ctrl(Key::Num9), selected, nullptr, rotate_selection_cw},
    {Kind::Item, "Rotate 90° CCW", ctrl(Key::Num7), selected, nullptr, rotate_selection_ccw},
    {Kind::Item, "Flip Horizontal", {}, selected, nullptr, [](EditorApp& app) { flip_selection(app, true); }},
    {Kind::Item, "Flip Vertical", {}, selected, nullptr, [](EditorApp& app) { flip_selection(app, false); }},
    kSeparator,
    // Ctrl+Shift+P opens the Command Palette, so the row shows no key.
    {Kind::Item, "Convert to Path", {}, selected, nullptr, convert_to_path},
    {Kind::Item, "Join Paths", ctrl(Key::J), selected, nullptr, [](EditorApp& app) { combine_paths(app, "join"); }},
    {Kind::Item, "Split Paths", ctrl_shift(Key::J), selected, nullptr, [](EditorApp& app) { combine_paths(app, "split"); }},
    {Kind::Item, "Union Paths", {}, two_in_list, nullptr, [](EditorApp& app) { combine_paths(app, "union"); }},
    {Kind::Item, "Intersect Paths", {}, two_in_list, nullptr, [](EditorApp& app) { combine_paths(app, "intersect"); }},
    {Kind::Item, "Punch Paths", {}, two_in_list, nullptr, [](EditorApp& app) { combine_paths(app, "punch"); }},
    {Kind::Item, "Crop Paths", {}, two_in_list, nullptr, [](EditorApp& app) { combine_paths(app, "crop"); }},
    {Kind::Item, "Snap To Pixel", {}, selected, nullptr, snap_to_pixel},
    kSeparator,
    {Kind::Item, "Group", ctrl(Key::G), two_in_list, nullptr, group_selection},
    {Kind::Item, "Ungroup", ctrl_shift(Key::G), primary_is_group, nullptr, ungroup_selection},
};

// ---- Text (the fixed rows after the captions and submenus) ----

constexpr MenuRow kTextRows[] = {
    {Kind::Item, "Bold", ctrl(Key::B), nullptr, nullptr, toggle_text_bold},
    {Kind::Item, "Italic", ctrl(Key::I), nullptr, nullptr, toggle_text_italic},
    kSeparator,
    {Kind::Item, "Convert Text to Path", {}, nullptr, nullptr, convert_to_path},
    {Kind::Item, "Check Spelling…", shift(Key::F7), nullptr, nullptr, check_spelling},
};

// ---- Commands ----

constexpr MenuRow kCommandsRows[] = {
    {Kind::Item, "Command Palette…", ctrl(Key::K), nullptr, nullptr, [](EditorApp& app) { app.command_palette_visible = true; }},
    {Kind::Item, "MCP & Headless CLI Console…", {}, nullptr, nullptr, [](EditorApp& app) { app.mcp_console_visible = true; }},
    {Kind::Item, "Manage Saved Commands…", {}, nullptr, nullptr, [](EditorApp& app) { app.saved_commands_visible = true; }},
    {Kind::Item, "Run Script / Replay History Steps", {}, nullptr, nullptr, replay_last_step},
    kSeparator,
    {Kind::Item, "Creative ▸ Add Picture Frame", {}, nullptr, nullptr, add_picture_frame},
    {Kind::Item, "Creative ▸ Add Drop Shadow Card", {}, nullptr, nullptr, add_shadow_card},
    {Kind::Item, "Creative ▸ Convert to Grayscale", {}, nullptr, nullptr, [](EditorApp& app) { adjust_color(app, "grayscale"); }},
    {Kind::Item, "Creative ▸ Convert to Sepia Tone", {}, nullptr, nullptr, [](EditorApp& app) { adjust_color(app, "sepia"); }},
    kSeparator,
    {Kind::Item, "Document ▸ Center Selection on Canvas", {}, nullptr, nullptr, center_selection_on_canvas},
    {Kind::Item, "Document ▸ Distribute 3×3 Guides", {}, nullptr, nullptr, add_thirds_guides},
    {Kind::Item, "Web ▸ Create Slice from Selection", {}, nullptr, nullptr, [](EditorApp& app) { add_web_slice(app, false); }},
    {Kind::Item, "Web ▸ Copy CSS3 Rules to Clipboard", {}, nullptr, nullptr, copy_css_rules},
};

// ---- Window ----

constexpr std::pair<std::string_view, ShortcutKeys> kPanelRows[kPanelKindCount] = {
    {"Optimize", plain(Key::F6)},
    {"History", shift(Key::F10)},
    {"Align", {}},
    {"Path", {}},
    {"Pages", plain(Key::F5)},
    {"States", shift(Key::F2)},
    {"Layers", plain(Key::F2)},
    {"Styles", ctrl(Key::F11)},
    {"Color Palette", {}},
    {"Color Mixer", shift(Key::F9)},
    {"Swatches", ctrl(Key::F9)},
    {"Info", alt_shift(Key::F12)},
    {"Special Characters", {}},
    {"Image Editing", {}},
    {"Auto Shapes", {}},
    {"Auto Shape Properties", {}},
    // F11 is the application's full-screen key, so the row shows none.
    {"Document Library", {}},
    {"Common Library", plain(Key::F7)},
    {"CSS Properties", ctrl(Key::F7)},
    {"URL", alt_shift(Key::F10)},
    {"Behaviors", shift(Key::F3)},
};

// `K` is used twice: as the position in `kPanelRows` and, through the cast, as the `PanelKind`
// value. The name table must therefore follow the enum's order. Swapping two entries there would
// still compile, but each of the two rows would then open the other's panel. Too few entries also
// compile and leave rows with an empty label at the end; too many do not.
template <std::size_t K>
constexpr MenuRow panel_row() {
    // Unlike a flag row, the action does not reverse the tick. Choosing a panel that is already
    // ticked runs the same open-or-focus step again and does not close it. The tick is worked out
    // from the dock and its groups at each call, so it needs no update when a panel is moved or
    // closed elsewhere.
    return {Kind::Check, kPanelRows[K].first, kPanelRows[K].second, nullptr,
            [](const EditorApp& app) { return panel_shown_in_menu(app, static_cast<PanelKind>(K)); },
            [](EditorApp& app) { open_panel_from_menu(app, static_cast<PanelKind>(K)); }};
}

template <ThemeMode mode>
constexpr MenuRow theme_row(std::string_view label) {
    // The tick reads `theme_mode` directly, but the change goes through `set_theme_mode` and not a
    // plain assignment as in the view mode rows. Keep it that way, so that whatever the setter
    // does along with the change is not skipped.
    return {Kind::Check, label, {}, nullptr, [](const EditorApp& app) { return app.theme_mode == mode; },
            [](EditorApp& app) { set_theme_mode(app, mode); }};
}

// The Window menu is the one table made by a function, because its panel rows come from a
// parameter pack. For indices 0, 1, 2 the expansion writes `panel_row<0>()`, `panel_row<1>()`,
// `panel_row<2>()` in that order, between two separators.
template <std::size_t... K>
constexpr auto window_rows(std::index_sequence<K...>) {
    // The size is spelled out block by block: five window rows, a separator, the panels, a
    // separator, five theme rows, a separator and the reset row. With 21 panels that makes 5 + 1 +
    // 21 + 1 + 5 + 1 + 1 = 35. A row added to a block must raise its number. If the sum is too
    // small the code does not compile; if it is too large, a default row is left at the end of the
    // menu.
    return std::array<MenuRow, 5 + 1 + sizeof...(K) + 1 + 5 + 1 + 1>{{
        {Kind::Check, "Hide Panels", {plain(Key::F4), plain(Key::Tab)}, nullptr, [](const EditorApp& app) { return app.panels_hidden; },
         toggle_full_screen_canvas},
        flag_row<&EditorApp::show_main_toolbar>("Main Toolbar", {}),
        flag_row<&EditorApp::show_tools>("Tools", ctrl(Key::F2)),
        flag_row<&EditorApp::show_inspector>("Properties", ctrl(Key::F3)),
        {Kind::Check, "Application Full Screen", plain(Key::F11), nullptr,
         [](const EditorApp& app) { return app.window_fullscreen; }, toggle_window_fullscreen},
        kSeparator,
        panel_row<K>()...,
        kSeparator,
        theme_row<ThemeMode::Dark>("Dark (RV8 Charcoal)"),
        theme_row<ThemeMode::Light>("Light (RV8 Classic)"),
        theme_row<ThemeMode::System>("System Theme"),
        theme_row<ThemeMode::Custom>("Custom"),
        {Kind::Item, "Customize Theme…", {}, nullptr, nullptr, [](EditorApp& app) { app.custom_theme_visible = true; }},
        kSeparator,
        {Kind::Item, "Reset Workspace Layout", {}, nullptr, nullptr, reset_workspace_layout},
    }};
}

// Built at compile time from the indices 0 up to `kPanelKindCount` - 1. It has static storage, as
// the other tables do, which is what lets `menu_rows` return a view of it.
constexpr auto kWindowRows = window_rows(std::make_index_sequence<kPanelKindCount>());

// ---- Help ----

constexpr MenuRow kHelpRows[] = {
    {Kind::Item, "Tavorline Help & Keyboard Shortcuts…", plain(Key::F1), nullptr, nullptr,
     [](EditorApp& app) { app.about_visible = true; }},
    {Kind::Item, "Welcome Screen…", {}, nullptr, nullptr, [](EditorApp& app) { app.welcome_visible = true; }},
    {Kind::Item, "Tavorline Exchange (MCP / CLI)…", {}, nullptr, nullptr, [](EditorApp& app) { app.mcp_console_visible = true; }},
    {Kind::Item, "Load Tavorline Demo", {}, nullptr, nullptr, build_demo_showcase},
    kSeparator,
    {Kind::Item, "Check for Updates…", {}, nullptr, nullptr, check_for_updates_from_menu},
    {Kind::Item, "About Tavorline…", {}, nullptr, nullptr, [](EditorApp& app) { app.about_visible = true; }},
};

}  // namespace

// The returned span points at static tables, so it stays valid for the whole run and may be kept
// by the caller. The numbers are positions in the menu bar, so moving a menu means changing its
// case here as well. The two named constants must not equal any of the literal cases, or the
// switch does not compile.
std::span<const MenuRow> menu_rows(std::size_t menu_index) {
    switch (menu_index) {
        case 0: return kFileRows;
        case 1: return kEditRows;
        case 2: return kViewRows;
        case 3: return kSelectRows;
        case 4: return kModifyRows;
        case kTextMenuIndex: return kTextRows;
        case 6: return kCommandsRows;
        // Empty on purpose: the Filters menu has rows grouped in categories and others that depend
        // on the primary object's effects, which a flat constant table cannot express. Its content
        // comes from `filter_categories` and the functions beside it.
        case kFiltersMenuIndex: return {};
        case 8: return kWindowRows;
        // Help is the last menu and also the fallback: 9 gives these rows, and so does any larger
        // number. An index that is out of range is therefore not reported, it just shows Help.
        default: return kHelpRows;
    }
}

// A missing test means enabled, so rows that can be used at any time leave it null. The null test
// has to come first, as the pointer is called right after it. The result is not stored; ask again
// whenever the selection or the undo stacks may have changed.
bool row_enabled(const MenuRow& row, const EditorApp& app) { return !row.enabled || row.enabled(app); }

// The opposite default to `row_enabled`: without a test a row is not ticked. Plain items thus need
// nothing here, while a Check row that leaves out its test would never show a tick.
bool row_ticked(const MenuRow& row, const EditorApp& app) { return row.ticked && row.ticked(app); }

}  // namespace tavorline
