#pragma once

// Operations that only the menus run: rows that combine editing operations
// or report in their own words. Each reports through `status`.

#include <cstddef>
#include <string>
#include <string_view>

#include "app/theme.h"
#include "app/workspace/panel_groups.h"
#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// ---- File ----

// Stores the working copy into its tab and saves the active document when it
// has a path: "Saved active document ({}/{} open tabs clean)". A failed save
// keeps its "Save failed: {}"; without a path nothing is written and the
// status says so with the same counts.
void save_all_from_menu(EditorApp& app);

// The file browser in Export mode with "index" and the HTML extension proposed.
void export_html_from_menu(EditorApp& app);

// The saved file opened again as a new tab.
void revert_document(EditorApp& app);

// ---- Edit and Select ----

// The page cropped to the primary object's bounds (each side at least 16 px).
void crop_document_to_selection(EditorApp& app);

// Counts the objects of the active layer of the primary object's kind:
// "Found {} '{}' object(s) on active layer". The selection is not changed.
void select_similar(EditorApp& app);

// Empties every selection list: "Deselected"; no undo step.
void deselect(EditorApp& app);

// ---- Commands ----

// Both centres of the selection aligned to the page, however many objects
// take part; the Align panel's own mode is left as it was.
void center_selection_on_canvas(EditorApp& app);

// ---- Text ----

// Sizes offered by the Text menu are applied within these limits.
inline constexpr float kMinMenuTextSize = 6.0f;
inline constexpr float kMaxMenuTextSize = 240.0f;
void apply_menu_text_size(EditorApp& app, float size);

// Counts the text objects directly in the current page's layers and says that
// no spelling check is done.
void check_spelling(EditorApp& app);

// ---- Filters ----

// Adds the last added live filter again.
void repeat_last_filter(EditorApp& app);

// A colour-adjust live filter, then the brightening pass.
void brightness_contrast(EditorApp& app);

// Sharpens a bitmap; another kind of object is left alone with a message
// saying that the filter needs a bitmap.
void unsharp_mask(EditorApp& app);

// Removes the effect at `index` from every selected object (active layer and
// cross-layer) that has one there, as one undo step "Remove Live Effect". When
// no object has an effect there, nothing is recorded and the status stays.
void remove_live_filter(EditorApp& app, std::size_t index);

// ---- Window ----

// Ticked when the right dock is shown and some group holds the kind.
bool panel_shown_in_menu(const EditorApp& app, PanelKind kind);

// Leaves full-screen canvas mode, shows the right dock, then focuses or opens
// the panel.
void open_panel_from_menu(EditorApp& app, PanelKind kind);

// Every part of the window shown and expanded, the Expanded Mode layout:
// "Workspace layout reset to RV8 Expanded Mode".
void reset_workspace_layout(EditorApp& app);

// ---- Help ----

void check_for_updates_from_menu(EditorApp& app);

}  // namespace tavorline
