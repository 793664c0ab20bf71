/*
 * Lists, counts and steps through the objects that match the current search, in document order.
 * Listing and counting walk pages, layers and objects alike and ask `object_matches_search` about
 * each, with settings prepared once per walk. `find_next` builds the list anew on each call and
 * takes its position from the current selection, so no cursor has to be kept valid while the
 * document is edited.
 */
#include "app/find_replace/find_replace_window.h"

#include <algorithm>
#include <fmt/format.h>

#include "app/edit/selection.h"
#include "app/editor_app.h"
#include "app/find_replace/find_replace.h"
#include "doc/document.h"

namespace tavorline {

std::vector<SearchMatch> find_matches(const EditorApp& app) {
    std::vector<SearchMatch> matches;
    // Only saves the walk: the object test also rejects an empty text search.
    if (app.find_scope == kFindScopeText && app.find_text.empty()) return matches;
    const PreparedSearch search = prepare_search(app);
    for (std::size_t p = 0; p < app.doc.pages.size(); ++p) {
        const Page& page = app.doc.pages[p];
        for (std::size_t l = 0; l < page.layers.size(); ++l) {
            const ObjectList& objects = page.layers[l].objects;
            for (std::size_t o = 0; o < objects.size(); ++o) {
                if (object_matches_search(search, objects[o])) matches.push_back({p, l, o});
            }
        }
    }
    return matches;
}

// The same walk as `find_matches` without building the list. The two must keep testing the same
// objects, or the count shown would differ from the total that `find_next` reports.
std::size_t find_match_count(const EditorApp& app) {
    if (app.find_scope == kFindScopeText && app.find_text.empty()) return 0;
    const PreparedSearch search = prepare_search(app);
    std::size_t count = 0;
    for (const Page& page : app.doc.pages) {
        for (const Layer& layer : page.layers) {
            for (const Obj& object : layer.objects) count += object_matches_search(search, object) ? 1 : 0;
        }
    }
    return count;
}

std::string find_match_summary_text(const EditorApp& app) {
    return fmt::format("{} matching object(s) across {} page(s)", find_match_count(app), app.doc.pages.size());
}

std::string_view find_scope_help(std::size_t scope) {
    switch (scope) {
        case kFindScopeText: return "";
        case kFindScopeFill: return "Fills and gradient start/end stops. Useful for retheming templates in one pass.";
        case kFindScopeStroke: return "Stroke colors only, including vector outlines and shape borders.";
        default: return "Fills, strokes, gradients, and live-effect colors (shadows, glows, bevels).";
    }
}

void find_next(EditorApp& app) {
    if (app.find_scope == kFindScopeText && app.find_text.empty()) {
        app.status = "Enter text to find first";
        return;
    }
    const std::vector<SearchMatch> matches = find_matches(app);
    if (matches.empty()) {
        app.status = "No matches found";
        return;
    }
    std::size_t next = 0;
    if (app.primary_selection) {
        // The selected index refers to the active layer of the current page, so all three parts
        // are needed to recognise it in the list.
        const SearchMatch selected{current_page_index(app.doc), app.active_layer, *app.primary_selection};
        auto found = std::find(matches.begin(), matches.end(), selected);
        // The remainder wraps around: with 3 matches and the last one selected, (2 + 1) % 3 gives
        // 0, the first.
        if (found != matches.end()) next = static_cast<std::size_t>(found - matches.begin() + 1) % matches.size();
    }
    const SearchMatch& match = matches[next];
    if (match.page != app.doc.current_page) {
        app.doc.current_page = match.page;
        app.texture_cache.clear();
    }
    // `match.object` is an index within this layer, so the layer has to change along with the
    // selection.
    app.active_layer = match.layer;
    select_only(app, match.object);

    const std::size_t pages = app.doc.pages.size();
    // Indices count from 0 and the status from 1. The page part is left out for a document of one
    // page.
    const std::string page_part = pages >= 2 ? fmt::format(" · page {}/{}", match.page + 1, pages) : "";
    app.status = fmt::format("Match {}/{}{} selected", next + 1, matches.size(), page_part);
}

}  // namespace tavorline
