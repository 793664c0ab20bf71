#pragma once

// The inspector's tab bodies, drawn inside the scroll area that the
// inspector chrome gives them. Built elsewhere: they start as empty
// functions in inspector_body.cpp, which their builders replace.

#include <cstddef>

#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// The chosen tab's contents (0 "◊ Properties", 1 "Symbol Properties",
// 2 "Intelligence"); `text_dim` for its quiet texts.
void inspector_tab_body(EditorApp& app, std::size_t tab, Rgba text_dim);

// The Properties tab: the selection's properties, or the document and tool
// options when nothing is selected.
void properties_tab_body(EditorApp& app);

// The Symbol Properties tab: the selected symbol instance and its
// definition; `heading` colours its headings.
void symbol_properties_tab(EditorApp& app, Rgba heading);

}  // namespace tavorline
