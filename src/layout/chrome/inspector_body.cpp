#include "layout/chrome/inspector_body.h"

namespace tavorline {

// Still to be built: the Intelligence tab and the Properties tab's views;
// the Symbol Properties tab is in panels/tabs/symbol_libraries.cpp.
void inspector_tab_body(EditorApp& app, std::size_t tab, Rgba text_dim) {
    if (tab == 0) properties_tab_body(app);
    if (tab == 1) symbol_properties_tab(app, text_dim);
}

void properties_tab_body(EditorApp&) {}

}  // namespace tavorline
