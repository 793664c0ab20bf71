/*
 * Carries out the menu commands that need more than one call into the editing code. Each function
 * takes the editor state, checks what it needs (a path, a primary object, an effect at an index),
 * and returns early when that is missing. The real work is passed on to the file, alignment,
 * filter and workspace operations, and many commands then write their own text to `status`. Where
 * a helper may also touch the state, the order of steps matters: values are copied before the call
 * and flags are put back after it.
 */
#include "app/menus/menu_actions.h"

#include <algorithm>
#include <fmt/format.h>

#include "app/arrange/align.h"
#include "app/edit/history.h"
#include "app/edit/selection.h"
#include "app/edit/targets.h"
#include "app/editor_app.h"
#include "app/files/disk_changes.h"
#include "app/files/document_files.h"
#include "app/files/document_tabs.h"
#include "app/files/file_browser_request.h"
#include "app/menus/menu_rows.h"
#include "app/object/live_filters.h"
#include "app/object/pages.h"
#include "app/properties.h"
#include "app/workspace/presets.h"
#include "app/tools/retouch.h"
#include "doc/document.h"
#include "geometry/geometry.h"
#include "app/automation/update_window.h"

namespace tavorline {

namespace {

// With three tabs of which one is dirty, this gives "2/3 open tabs clean".
std::string clean_tab_count(const EditorApp& app) {
    auto clean = std::count_if(app.documents.begin(), app.documents.end(), [](const Document& d) { return !d.dirty; });
    return fmt::format("{}/{} open tabs clean", clean, app.documents.size());
}

}  // namespace

void save_all_from_menu(EditorApp& app) {
    // Comes first, so that both the tab counts and the save see the current edits and not the
    // tab's older contents.
    store_back(app);
    if (!app.current_file_path) {
        app.status = fmt::format("Save All: the active document has no file yet ({})", clean_tab_count(app));
        return;
    }
    std::string path = *app.current_file_path;
    // A file that holds only part of the document, or holds it layered under
    // a picture's name: Save asks for a new name.
    if (ask_layered_name_instead(app, path)) return;
    // Like the test before it, a true result ends the command here, before anything is written.
    if (ask_before_writing_over_change(app, path)) return;
    auto saved = save_document_to_path(app, path);
    if (!saved.ok()) {
        app.status = fmt::format("Save failed: {}", saved.error());
        return;
    }
    // A flattened picture saved nothing of the layers: its status says so.
    if (saved.value() == SaveKept::WholeDocument) {
        app.status = fmt::format("Saved active document ({})", clean_tab_count(app));
    }
}

void export_html_from_menu(EditorApp& app) {
    open_file_browser(app, BrowserMode::Export);
    // Set after the browser is opened, so this name stands whatever the call itself proposed.
    app.browser_file_name = "index" + app.html_setup.extension;
}

void revert_document(EditorApp& app) {
    if (!app.current_file_path) return;
    // A copy of its own, because opening the document receives the whole editor and may replace
    // `current_file_path`.
    std::string path = *app.current_file_path;
    (void)open_document_path(app, path);  // reports through the status
}

void crop_document_to_selection(EditorApp& app) {
    const Obj* object = menu_primary_object(app);
    if (!object) return;
    std::optional<Bounds> bounds = object_bounds(*object);
    if (!bounds) return;
    crop_canvas(app, bounds->min.x, bounds->min.y, bounds->max.x, bounds->max.y);
}

void select_similar(EditorApp& app) {
    const Obj* primary = menu_primary_object(app);
    if (!primary) return;
    std::string_view kind = object_kind_name(primary->kind);
    // Needs no null test: a primary object is found only when there is an active layer.
    const Layer& layer = *exact_active_layer(app);
    // The primary object is counted too, so the result is at least 1. Objects inside groups are
    // not visited.
    auto count = std::count_if(layer.objects.begin(), layer.objects.end(),
                               [&](const Obj& object) { return object_kind_name(object.kind) == kind; });
    app.status = fmt::format("Found {} '{}' object(s) on active layer", count, kind);
}

void deselect(EditorApp& app) {
    clear_selection(app);
    app.status = "Deselected";
}

void center_selection_on_canvas(EditorApp& app) {
    // `align_selection` reads its mode from the editor, so the flag is forced on for both calls
    // and restored afterwards. An early return added between them would leave the user's mode
    // changed.
    bool relative_to_canvas = app.align_to_canvas;
    app.align_to_canvas = true;
    align_selection(app, "center_x");
    align_selection(app, "center_y");
    app.align_to_canvas = relative_to_canvas;
}

void apply_menu_text_size(EditorApp& app, float size) {
    // A size of 300 is applied as 240 and a size of 2 as 6.
    edit_page_layers(app, "Text Size", [&] { set_text_size(app, std::clamp(size, kMinMenuTextSize, kMaxMenuTextSize)); });
}

void check_spelling(EditorApp& app) {
    std::size_t count = 0;
    for (const Layer& layer : current_page_ref(app.doc).layers) {
        count += static_cast<std::size_t>(std::count_if(layer.objects.begin(), layer.objects.end(), [](const Obj& o) {
            return std::holds_alternative<Text>(o.kind);
        }));
    }
    app.status = fmt::format("Spell checking is not available ({} text object(s) on this page)", count);
}

void repeat_last_filter(EditorApp& app) {
    if (!app.last_live_filter) return;
    // Copied first, because adding a filter may overwrite `last_live_filter` while it is still
    // being read.
    LiveEffect effect = *app.last_live_filter;
    add_live_filter(app, effect);
}

void brightness_contrast(EditorApp& app) {
    add_live_filter(app, live_filter_presets::kBrightnessContrast);
    adjust_color(app, "brighten");
}

void unsharp_mask(EditorApp& app) {
    const Obj* primary = menu_primary_object(app);
    // Only a primary object of another kind stops here; with no primary object the call goes on to
    // the retouch tool.
    if (primary && !std::holds_alternative<Bitmap>(primary->kind)) {
        app.status = fmt::format("Unsharp Mask works on bitmaps only; the {} was left unchanged",
                                 object_kind_name(primary->kind));
        return;
    }
    retouch_with_tool(app, Tool::Sharpen);
}

void remove_live_filter(EditorApp& app, std::size_t index) {
    // An object with two effects has one at index 1 but none at index 2; the erase below relies on
    // this test to stay in range.
    auto has_effect_there = [index](const Obj* object) { return object->effects.size() > index; };
    std::vector<const Obj*> targets = selected_objects(app);
    // Tested on read-only pointers before the history step, so a call that changes nothing leaves
    // no empty undo entry.
    if (std::none_of(targets.begin(), targets.end(), has_effect_there)) return;
    push_history(app, "Remove Live Effect");
    // The objects are fetched again for writing after the history step. Erasing moves later
    // effects down by one, so an index taken before this call no longer fits them.
    for (Obj* object : write_selected_objects(app)) {
        if (has_effect_there(object)) object->effects.erase(object->effects.begin() + static_cast<std::ptrdiff_t>(index));
    }
    mark_page_edited(app);
    app.texture_cache.clear();
    app.status = "Removed live effect";
}

bool panel_shown_in_menu(const EditorApp& app, PanelKind kind) {
    if (!app.show_right_dock) return false;
    return std::any_of(app.panel_groups.begin(), app.panel_groups.end(), [kind](const PanelGroup& group) {
        return std::find(group.tabs.begin(), group.tabs.end(), kind) != group.tabs.end();
    });
}

void open_panel_from_menu(EditorApp& app, PanelKind kind) {
    app.panels_hidden = false;
    app.show_right_dock = true;
    open_or_focus_panel(app, kind);
}

void reset_workspace_layout(EditorApp& app) {
    app.panels_hidden = false;
    app.show_main_toolbar = app.show_tools = app.show_right_dock = app.show_inspector = true;
    app.tools_collapsed = app.bottom_collapsed = false;
    // The flags are set before the preset is applied, and the status after it, so the message
    // below is the one that remains.
    apply_workspace_preset(app, "Expanded Mode");
    app.status = "Workspace layout reset to RV8 Expanded Mode";
}

void check_for_updates_from_menu(EditorApp& app) {
    app.update_check_visible = true;
    check_for_updates(app);
}

}  // namespace tavorline
