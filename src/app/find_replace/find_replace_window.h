#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavorline {

struct EditorApp;

// What the Find and Replace window needs besides drawing: the matches of the
// current search, the count line and Find Next.

// A top-level object of a page's working layers that matches the search.
struct SearchMatch {
    std::size_t page = 0;
    std::size_t layer = 0;
    std::size_t object = 0;
    friend bool operator==(const SearchMatch&, const SearchMatch&) = default;
};

// Every match in document order: pages, then layers, then objects.
std::vector<SearchMatch> find_matches(const EditorApp& app);

// The count the window shows: 0 for an empty text search.
std::size_t find_match_count(const EditorApp& app);

// "{} matching object(s) across {} page(s)".
std::string find_match_summary_text(const EditorApp& app);

// The help line under the colour choosers; empty for the text scope.
std::string_view find_scope_help(std::size_t scope);

// Selects the match after the selected object (the first one when the
// selection is not a match), moving to its page and layer.
void find_next(EditorApp& app);

}  // namespace tavorline
