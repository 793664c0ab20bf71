#pragma once

// The inspector's tab bodies that the panels draw; the inspector chrome
// (src/layout/chrome/inspector_body.h) picks the chosen tab's.

#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// The Properties tab: the selection's properties, or the document and tool
// options when nothing is selected.
void properties_tab_body(EditorApp& app);

// The Symbol Properties tab: the selected symbol instance and its
// definition; `heading` colours its headings.
void symbol_properties_tab(EditorApp& app, Rgba heading);

}  // namespace tavorline
