#pragma once

// The open document tabs. The active document is edited in `doc`; each tab of
// `documents` keeps a stored copy. Whatever reads `documents` or makes another
// tab active first stores the working copy back into its tab.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace tavorline {

struct Document;
struct EditorApp;

// The document of a tab as it stands: the working copy `doc` for the active
// tab, else the tab's stored copy. The index names a tab or is the active one.
const Document& tab_document(const EditorApp& app, std::size_t index);
// The file a tab's document saves to: `current_file_path` for the active
// tab, else the tab's own path.
const std::optional<std::string>& tab_file_path(const EditorApp& app, std::size_t index);

// Copies `doc` into its tab when the active index names one.
void store_back(EditorApp& app);

// Makes `doc` a copy of the tab and `current_file_path` its path.
void load_tab(EditorApp& app, std::size_t index);

// Drops what belongs to the working copy: selection, history, textures.
void reset_working_state(EditorApp& app);

// Puts the index first in the tab history, dropping it and indices of tabs
// that no longer exist from the rest.
void note_tab_activated(EditorApp& app, std::size_t index);

bool is_floating_document(const EditorApp& app, std::size_t index);

// Gives every open document without an open id (or with one an earlier tab
// holds) a new one, and the working copy its tab's.
void ensure_document_ids(EditorApp& app);

// "Switched to {}". An index past the last tab does nothing. The document
// left keeps its working state parked, and a document with a parked state
// takes it back; the active tab is reloaded and keeps its own.
void switch_document(EditorApp& app, std::size_t index);

// Discards the tab unsaved, with its working state; the last tab is replaced
// by a new document. An index naming no tab does nothing.
void close_document_tab(EditorApp& app, std::size_t index);

// Exchanges two tabs' places; the active document stays active.
void swap_document_tabs(EditorApp& app, std::size_t a, std::size_t b);

// A tab's new index after tabs moved, or nothing when it is gone.
using TabIndexMap = std::function<std::optional<std::size_t>(std::size_t)>;

// Renumbers every tab index the state holds besides the active one: the
// floating canvases, the tab history, the close queue, the tab waiting for
// the Save Changes? answer and the one waiting to close after its save.
// Whatever moves or removes tabs calls this.
void remap_held_tab_indices(EditorApp& app, const TabIndexMap& map);

// Drops every tab and starts over with one new 1920 × 1080 document.
void close_document(EditorApp& app);

}  // namespace tavorline
