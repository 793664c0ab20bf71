#pragma once

// The URL panel: a link typed into `url_input` or picked from four
// suggestions becomes the primary web slice's (or hotspot's) link.

#include <array>
#include <string>
#include <string_view>

namespace tavorline {

struct EditorApp;

// The project's web address, "index.html", "about.html" and a mail link.
const std::array<std::string_view, 4>& url_suggestions();

// The text without the Unicode white space at either end.
std::string_view trim_unicode_space(std::string_view text);

// "+": the trimmed field (the field keeps its text) becomes the primary
// slice's link with the alt text "Linked Slice", status "Assigned URL: {}".
// A blank field does nothing; a primary that is no slice (or none) changes
// nothing and says "Select a web slice or hotspot first".
void assign_typed_url(EditorApp& app);

// A suggestion: into the field, and onto the primary slice (no status).
void pick_url_suggestion(EditorApp& app, std::string_view url);

}  // namespace tavorline
