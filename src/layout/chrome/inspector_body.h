#pragma once

// The inspector's tab bodies, drawn inside the scroll area that the
// inspector chrome gives them. The panels draw the Properties and Symbol
// Properties tabs (src/panels/tabs/inspector_tabs.h), the automation
// windows the Intelligence tab.

#include <cstddef>

#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// The chosen tab's contents (0 "◊ Properties", 1 "Symbol Properties",
// 2 "Intelligence"); `text_dim` for its quiet texts.
void inspector_tab_body(EditorApp& app, std::size_t tab, Rgba text_dim);

}  // namespace tavorline
