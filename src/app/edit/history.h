#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "doc/model.h"

namespace tavorline {

struct EditorApp;

inline constexpr std::size_t kUndoLimit = 32;

// The working layers of a further page that a step restores.
struct PageLayers {
    std::size_t page_index = 0;
    std::vector<Layer> layers;
};

// A page's background as a step restores it.
struct PageBackground {
    Rgba color;
    bool transparent = false;
    friend bool operator==(const PageBackground&, const PageBackground&) = default;
};

// How long one animation state of the page is shown, as a step restores it.
struct StateDelay {
    std::size_t state = 0;
    std::uint32_t delay_cs = 0;
};

// One undo or redo step: the working layers of one page with its size and
// the animation state they belong to (so that a step never lands in another
// page or state), and those of any other pages the edit changed (Replace All
// reaches every page). A step of an edit that changed the page's background,
// the document's matte colour or resolution, or a state's delay, holds that
// as it was, too; other steps leave them alone.
struct UndoSnapshot {
    std::string label;
    std::vector<Layer> layers;
    std::size_t page_index = 0;  // current_page when taken, as stored
    Vec2f page_size;
    std::size_t state_index = 0;  // the page's current_state when taken
    std::vector<PageLayers> other_pages;
    std::optional<PageBackground> background;
    std::optional<Rgba> matte;
    std::optional<std::uint32_t> resolution;
    std::optional<StateDelay> state_delay;
};

UndoSnapshot make_undo_snapshot(const Document& doc, std::string label);

// Records a step before an edit: at most 32 are kept, the redo stack empties.
void push_history(EditorApp& app, std::string label);

// Adds a page other than the current one, as it was before the edit, to the
// step pushed last, so that undoing the step restores that page too.
void add_page_to_last_history(EditorApp& app, std::size_t page_index, std::vector<Layer> layers);

// Removes the step pushed last (an operation that found nothing to do after
// recording its step takes it back, so no empty step is left behind).
void pop_last_history(EditorApp& app);

void undo(EditorApp& app);
void redo(EditorApp& app);

// Keeps history steps on their page when pages are inserted or removed: steps
// of a removed page are dropped, the others follow their page's new index.
void history_page_removed(EditorApp& app, std::size_t page_index);
void history_page_inserted(EditorApp& app, std::size_t page_index);

// Clamps the selection to the objects of the active layer (after a restore).
void clamp_selection_to_active_layer(EditorApp& app);

}  // namespace tavorline
