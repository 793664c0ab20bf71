#include "layout/chrome/inspector_body.h"

namespace tavorline {

// Still to be built: the Symbol Properties and Intelligence tabs, and the
// Properties tab's views.
void inspector_tab_body(EditorApp& app, std::size_t tab, Rgba) {
    if (tab == 0) properties_tab_body(app);
}

void properties_tab_body(EditorApp&) {}

void symbol_properties_tab(EditorApp&, Rgba) {}

}  // namespace tavorline
