/*
 * Answers a panel request with a status message naming the panel.
 */
#include "app/menus/pending_stubs.h"
#include "app/editor_app.h"
namespace tavorline {
void open_or_focus_panel(EditorApp& app, PanelKind kind) { app.status = std::string("Opened ") + std::string(panel_title(kind)) + " panel"; }
}
