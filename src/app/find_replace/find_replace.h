#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// The search scopes of `find_scope`.
inline constexpr std::size_t kFindScopeText = 0;
inline constexpr std::size_t kFindScopeFill = 1;
inline constexpr std::size_t kFindScopeStroke = 2;
inline constexpr std::size_t kFindScopeAnyColor = 3;
inline constexpr std::size_t kFindScopeCount = 4;

// "Text & object names", "Fill colors", "Stroke colors", "Any object color";
// a scope beyond the list reads as the last one.
std::string_view find_scope_label(std::size_t scope);

// "#RRGGBB" of the stored bytes; alpha is not written.
std::string color_hex(Rgba color);

// The text with the full Unicode lower-case mapping (final sigma included).
std::string unicode_lower(std::string_view text);

// The search settings of the state, taken once for a walk over many objects.
struct PreparedSearch {
    std::size_t scope = kFindScopeText;
    std::string find;
    std::string lowered_find;  // when the case is ignored
    bool match_case = true;
    Rgba search_color;
};
PreparedSearch prepare_search(const EditorApp& app);

// Whether the top-level object matches the current search in the current scope.
bool object_matches_search(const EditorApp& app, const Obj& object);
bool object_matches_search(const PreparedSearch& search, const Obj& object);

// Replace All in the current scope over every page, hidden and locked objects
// included. One undo step restores every page it changed.
void replace_all_matches(EditorApp& app);

// Replaces every non-overlapping occurrence, scanning from the start; the
// inserted text is not searched again. Without match_case the comparison is on
// lower-cased copies and only the matched stretches of the text change.
std::size_t replace_all_in_text(std::string& text, std::string_view find, std::string_view replacement,
                                bool match_case);

}  // namespace tavorline
