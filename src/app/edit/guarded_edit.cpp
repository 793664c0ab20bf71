/*
 * Runs an edit as all or nothing with regard to memory and document size. A checkpoint of the
 * editor state is copied first, and the objects are counted before and after the edit; a shortage
 * of memory or growth past the limit moves the checkpoint back. An error the edit itself returns
 * is passed on without restoring anything.
 */
#include "app/edit/guarded_edit.h"

#include <new>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "app/editor_app.h"
#include "doc/document.h"

namespace tavorline {

namespace {

// What an edit may change that must come back when it fails.
struct Checkpoint {
    Document doc;
    std::vector<Document> documents;
    std::size_t active_document = 0;
    std::vector<std::size_t> tab_history;
    std::vector<std::size_t> floating_docs;
    std::optional<std::string> current_file_path;
    std::optional<std::size_t> primary_selection;
    std::vector<std::size_t> selection;
    std::vector<std::size_t> selected_points;
    std::vector<std::pair<std::size_t, std::size_t>> cross_layer_selection;
    std::size_t active_layer = 0;
    // Only the height of the undo stack is kept, not its steps; restore uses it to drop what the
    // edit added.
    std::size_t undo_steps = 0;
    std::uint64_t steps_recorded = 0;
    std::string status;
};

Checkpoint take_checkpoint(const EditorApp& app) {
    // The values are matched to the fields by position, so the two orders must agree. Several
    // neighbours share a type, such as tab_history and floating_docs, and swapping them would
    // still compile.
    return Checkpoint{app.doc,          app.documents,         app.active_document,  app.tab_history,
                      app.floating_docs, app.current_file_path, app.primary_selection, app.selection,
                      app.selected_points, app.cross_layer_selection, app.active_layer, app.undo_stack.size(),
                      app.steps_recorded,  app.status};
}

// Moves the saved values instead of copying them, so that putting large documents back does not
// call for the memory that has just run out.
void restore(EditorApp& app, Checkpoint&& saved) {
    app.doc = std::move(saved.doc);
    app.documents = std::move(saved.documents);
    app.active_document = saved.active_document;
    app.tab_history = std::move(saved.tab_history);
    app.floating_docs = std::move(saved.floating_docs);
    app.current_file_path = std::move(saved.current_file_path);
    app.primary_selection = saved.primary_selection;
    app.selection = std::move(saved.selection);
    app.selected_points = std::move(saved.selected_points);
    app.cross_layer_selection = std::move(saved.cross_layer_selection);
    app.active_layer = saved.active_layer;
    app.status = std::move(saved.status);
    // The step the edit recorded restores what is there now: drop it. (At
    // the history's limit the step count stays the same; the top step then
    // equals the restored page, and undoing it changes nothing.)
    while (app.undo_stack.size() > saved.undo_steps) app.undo_stack.pop_back();
    app.steps_recorded = saved.steps_recorded;
    // Cached textures may show the state that was just discarded.
    app.texture_cache.clear();
}

// Groups may nest deeper than the stack would like: a list of lists to visit.
template <class Objects>
void count_objects(const Objects& objects, std::size_t& count) {
    using Children = std::remove_cvref_t<decltype(Group::children)>;
    // Holds pointers into the document, which stay valid because nothing is changed during the
    // walk.
    std::vector<const Children*> pending;
    // Generic because the outer list and a group's children may be different container types.
    auto visit = [&](const auto& list) {
        // A group counts as one object, and its children are added when its own list is visited:
        // one plain object beside a group of three gives 2 + 3 = 5.
        count += list.size();
        for (const Obj& object : list) {
            if (const auto* group = std::get_if<Group>(&object.kind)) pending.push_back(&group->children);
        }
    };
    visit(objects);
    while (!pending.empty()) {
        const Children* list = pending.back();
        pending.pop_back();
        visit(*list);
    }
}

}  // namespace

std::size_t count_document_objects(const Document& doc) {
    std::size_t count = 0;
    for (const Page& page : doc.pages) {
        for (const Layer& layer : page.layers) count_objects(layer.objects, count);
    }
    for (const SymbolDef& symbol : doc.symbols) count_objects(symbol.objects, count);
    return count;
}

std::string not_enough_memory(std::string_view what) { return fmt::format("Not enough memory for {}", what); }

Result<std::string> run_guarded_edit(EditorApp& app, std::string_view what,
                                     const std::function<Result<std::string>()>& edit) {
    std::optional<Checkpoint> saved;
    std::size_t objects_before = 0;
    try {
        saved.emplace(take_checkpoint(app));
        objects_before = count_document_objects(app.doc);
    } catch (const std::bad_alloc&) {
        // Nothing has been changed yet and the checkpoint may not exist, so there is nothing to
        // restore.
        return make_error(not_enough_memory(what));
    }
    try {
        Result<std::string> outcome = edit();
        std::size_t objects_after = count_document_objects(app.doc);
        // Both conditions are needed so that a document already over the limit can still be edited
        // or reduced. With a limit of 100, going from 90 to 101 is refused, 120 to 118 passes, and
        // 120 to 121 is refused.
        if (objects_after > app.object_limit && objects_after > objects_before) {
            restore(app, std::move(*saved));
            app.status = fmt::format("{} refused: a document holds at most {} objects, and this would make {}", what,
                                     app.object_limit, objects_after);
            return make_error(app.status);
        }
        return outcome;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
        // A container asked for more than it can hold: the same shortage.
    }
    // Reached only from the two handlers above, as each path through the try block returns.
    // Exceptions of other types pass through without a restore.
    restore(app, std::move(*saved));
    return make_error(not_enough_memory(what));
}

}  // namespace tavorline
