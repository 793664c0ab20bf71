#pragma once

#include <cstddef>

#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// Places the object on the current page of app.doc (a slice on the first web
// layer) and returns its index in that layer. Records no step, sets no status.
std::size_t add_object(EditorApp& app, Obj object);

void group_selection(EditorApp& app);
void ungroup_selection(EditorApp& app);
void nudge_selection(EditorApp& app, float dx, float dy);
void toggle_lock(EditorApp& app);
void convert_to_path(EditorApp& app);
void convert_to_symbol(EditorApp& app);
// Draws the selected objects into one bitmap that takes the place of the
// bottom-most of them.
void flatten_selection(EditorApp& app);
// Puts the CSS rules of the primary object on the clipboard.
void copy_css_rules(EditorApp& app);

}  // namespace tavorline
