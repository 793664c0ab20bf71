#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "doc/model.h"

namespace tavorline {

// Web addresses of the project, used as defaults in documents and the state.
inline constexpr const char* kRepositoryUrl = "https://github.com/tavorline/tavorline";
inline constexpr const char* kWikiUrl = "https://github.com/tavorline/tavorline/wiki";
inline constexpr const char* kReleasesUrl = "https://github.com/tavorline/tavorline/releases";

// The page at min(current_page, pages − 1). Documents always hold a page: a
// document without one is completed with a default page where it enters
// (`ensure_document_has_page`).
const Page& current_page_ref(const Document& doc);
Page& current_page_mut(Document& doc);
std::size_t current_page_index(const Document& doc);

// The document's name as the window shows it (tabs, panels, window titles,
// prompts): control characters escaped as the command line prints them
// (terminal_safe), so a name read from a file cannot break or garble a
// line. The name itself keeps its characters.
std::string shown_document_name(const Document& doc);

Document new_default_document(float width, float height);
Page new_page(std::string name, float width, float height);
AnimationState new_state(std::string name);
std::vector<Layer> default_layers();
std::vector<StylePreset> default_style_presets();

// Copies the working layers into the page's current state (creating "State 1"
// when the page has none) and returns that state.
AnimationState& sync_current_state(Page& page);
void select_state(Page& page, std::size_t index);

Obj new_object(Shape shape, std::optional<Rgba> fill, std::optional<Rgba> stroke);
std::string default_object_name(const Shape& shape);
// The kind of an object as the panels, menus, the assistant and the style
// rules name it: "Rounded Rect", "Star", "Web Hotspot", … (a radius or ratio
// that is not a number counts as a plain rectangle or polygon).
std::string_view object_kind_name(const Shape& shape);

Document clone_document(const Document& doc);
Page clone_page(const Page& page);
Obj clone_object(const Obj& object);

// Completes a document read from outside so that every accessor has something
// to work on: a page when there is none, two default layers on a page without
// layers. Returns true when anything was added.
bool ensure_document_has_page(Document& doc);

// Deepest nesting of groups under the object (0 for a plain object).
std::size_t group_depth(const Obj& object);

}  // namespace tavorline
