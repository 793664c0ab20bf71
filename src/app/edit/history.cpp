/*
 * Keeps the undo and redo stacks of page snapshots. An edit records the page before it changes;
 * undo and redo take the top step of one stack, restore it, and push a step holding the replaced
 * content onto the other. Steps name their page by index, so adding or removing a page has to be
 * followed by an adjustment of both stacks.
 */
#include "app/edit/history.h"

#include <algorithm>
#include <fmt/format.h>

#include "app/editor_app.h"
#include "doc/document.h"

namespace tavorline {

namespace {

// Fills in the parts common to all steps. The optional ones, such as background, matte and
// resolution, stay unset, and restore_step leaves the matching settings alone.
UndoSnapshot snapshot_of_page(const Page& page, std::size_t page_index, std::string label) {
    UndoSnapshot step;
    step.label = std::move(label);
    step.layers = page.layers;
    step.page_index = page_index;
    step.page_size = {page.width, page.height};
    step.state_index = page.current_state;
    return step;
}

}  // namespace

UndoSnapshot make_undo_snapshot(const Document& doc, std::string label) {
    return snapshot_of_page(current_page_ref(doc), doc.current_page, std::move(label));
}

// Must be called before the edit changes the page, since the snapshot is taken from the document
// as it stands.
void push_history(EditorApp& app, std::string label) {
    if (app.undo_stack.size() >= kUndoLimit) {
        // Makes room for the new step by dropping the oldest. At exactly the limit one step goes;
        // with two more than the limit, three go, and the push below brings the stack back to the
        // limit.
        app.undo_stack.erase(app.undo_stack.begin(),
                             app.undo_stack.begin() + static_cast<std::ptrdiff_t>(app.undo_stack.size() - kUndoLimit + 1));
    }
    app.undo_stack.push_back(make_undo_snapshot(app.doc, std::move(label)));
    // The redo steps describe a future that the new edit replaces.
    app.redo_stack.clear();
    // Unlike the stack's size, this count goes on rising once the limit is reached, so a new step
    // can still be noticed then.
    ++app.steps_recorded;
}

// For edits that touch more than the current page, called after push_history. The layers must be
// those from before the edit, because undoing swaps them into the page.
void add_page_to_last_history(EditorApp& app, std::size_t page_index, std::vector<Layer> layers) {
    if (app.undo_stack.empty()) return;
    app.undo_stack.back().other_pages.push_back(PageLayers{page_index, std::move(layers)});
}

void pop_last_history(EditorApp& app) {
    if (app.undo_stack.empty()) return;
    app.undo_stack.pop_back();
    --app.steps_recorded;
}

// Brings the selection back within the active layer after its contents were replaced. With 3
// objects left, a primary index of 5 becomes 2 and a selection of 1 and 4 becomes just 1. If the
// list ends up empty while a primary object remains, that object becomes the selection.
void clamp_selection_to_active_layer(EditorApp& app) {
    if (app.doc.pages.empty()) {
        app.primary_selection.reset();
        app.selection.clear();
        return;
    }
    const Page& page = current_page_ref(app.doc);
    std::size_t count = app.active_layer < page.layers.size() ? page.layers[app.active_layer].objects.size() : 0;
    if (app.primary_selection) {
        if (count > 0) app.primary_selection = std::min(*app.primary_selection, count - 1);
        else app.primary_selection.reset();
    }
    std::erase_if(app.selection, [count](std::size_t index) { return index >= count; });
    if (app.selection.empty() && app.primary_selection) app.selection = {*app.primary_selection};
}

namespace {

// Restores a step into the page and state it names. The reverse step holds
// what that page and state held, so redo undoes exactly this restore.
void restore_step(EditorApp& app, UndoSnapshot step, std::vector<UndoSnapshot>& other_stack,
                  const char* message) {
    if (app.doc.pages.empty()) {
        other_stack.push_back(std::move(step));
        app.texture_cache.clear();
        clamp_selection_to_active_layer(app);
        app.status = fmt::format(fmt::runtime(message), other_stack.back().label);
        return;
    }
    // A step whose page index is past the end goes to the last page; the adjust functions below
    // clamp in the same way.
    std::size_t index = std::min(step.page_index, app.doc.pages.size() - 1);
    Page& page = app.doc.pages[index];
    // The state is switched before the reverse snapshot is taken, so that the snapshot holds this
    // state's layers and not those of the state shown before.
    if (step.state_index < page.states.size() && step.state_index != page.current_state) {
        select_state(page, step.state_index);
    }
    UndoSnapshot reverse = snapshot_of_page(page, index, step.label);
    // Further pages swap their layers with the step, so that the reverse step
    // can put them back again.
    for (PageLayers& other : step.other_pages) {
        if (other.page_index >= app.doc.pages.size()) continue;
        Page& other_page = app.doc.pages[other.page_index];
        // After the swap the entry holds the layers the page had until now, which is what the
        // reverse step needs. Pages that no longer exist are skipped and left out of it.
        std::swap(other_page.layers, other.layers);
        sync_current_state(other_page);
        reverse.other_pages.push_back(std::move(other));
    }
    // From here on, each optional part saves the current value in the reverse step before
    // overwriting it, and only if this step carries that part. Redo then changes the same settings
    // as undo.
    if (step.background) {
        reverse.background = PageBackground{page.bg_color, page.transparent_bg};
        page.bg_color = step.background->color;
        page.transparent_bg = step.background->transparent;
    }
    if (step.matte) {
        reverse.matte = app.doc.optimize.matte;
        app.doc.optimize.matte = *step.matte;
    }
    if (step.resolution) {
        reverse.resolution = app.doc.dpi;
        app.doc.dpi = *step.resolution;
    }
    if (step.state_delay && step.state_delay->state < page.states.size()) {
        std::uint32_t& delay = page.states[step.state_delay->state].delay_cs;
        reverse.state_delay = StateDelay{step.state_delay->state, delay};
        delay = step.state_delay->delay_cs;
    }
    // The reverse step already has its own copy of the page's layers, so replacing them below does
    // not affect it.
    other_stack.push_back(std::move(reverse));
    page.layers = std::move(step.layers);
    page.width = step.page_size.x;
    page.height = step.page_size.y;
    sync_current_state(page);
    app.doc.width = step.page_size.x;
    app.doc.height = step.page_size.y;
    // The restored page becomes the current one, so the user sees the change even if another page
    // was open.
    app.doc.current_page = index;
    app.doc.dirty = true;
    app.texture_cache.clear();
    clamp_selection_to_active_layer(app);
    app.status = fmt::format(fmt::runtime(message), step.label);
}

}  // namespace

void undo(EditorApp& app) {
    if (app.undo_stack.empty()) return;
    // The step is moved out before its slot is popped, so restore_step owns it.
    UndoSnapshot step = std::move(app.undo_stack.back());
    app.undo_stack.pop_back();
    restore_step(app, std::move(step), app.redo_stack, "Undo: {}");
}

void redo(EditorApp& app) {
    if (app.redo_stack.empty()) return;
    UndoSnapshot step = std::move(app.redo_stack.back());
    app.redo_stack.pop_back();
    restore_step(app, std::move(step), app.undo_stack, "Redo: {}");
}

namespace {

// Applies `adjust` to the page index of every step; steps for which it
// answers nothing are dropped.
template <class Adjust>
void retarget_steps(std::vector<UndoSnapshot>& steps, Adjust adjust) {
    std::vector<UndoSnapshot> kept;
    kept.reserve(steps.size());
    for (UndoSnapshot& step : steps) {
        if (auto index = adjust(step.page_index)) {
            step.page_index = *index;
            std::vector<PageLayers> others;
            for (PageLayers& other : step.other_pages) {
                if (auto other_index = adjust(other.page_index)) {
                    other.page_index = *other_index;
                    others.push_back(std::move(other));
                }
            }
            step.other_pages = std::move(others);
            kept.push_back(std::move(step));
        }
    }
    steps = std::move(kept);
}

}  // namespace

// Call after the page has been erased. With page 1 of three removed, steps for page 0 stay, those
// for page 1 are dropped and those for page 2 now name 1.
void history_page_removed(EditorApp& app, std::size_t removed) {
    // The page is already gone: the count before removal was one more.
    std::size_t old_count = app.doc.pages.size() + 1;
    auto adjust = [&](std::size_t index) -> std::optional<std::size_t> {
        // Clamped against the old count, before shifting, so that an index past the end is treated
        // as the page that was last at that time.
        std::size_t page = std::min(index, old_count - 1);
        if (page == removed) return std::nullopt;
        return page > removed ? page - 1 : page;
    };
    retarget_steps(app.undo_stack, adjust);
    retarget_steps(app.redo_stack, adjust);
}

// Call after the page has been inserted, so that the count includes it. Inserting at 1 among three
// pages keeps 0 and turns 1 into 2 and 2 into 3; no step is dropped.
void history_page_inserted(EditorApp& app, std::size_t inserted) {
    std::size_t old_count = app.doc.pages.size() - 1;
    auto adjust = [&](std::size_t index) -> std::optional<std::size_t> {
        std::size_t page = old_count == 0 ? 0 : std::min(index, old_count - 1);
        return page >= inserted ? page + 1 : page;
    };
    retarget_steps(app.undo_stack, adjust);
    retarget_steps(app.redo_stack, adjust);
}

}  // namespace tavorline
