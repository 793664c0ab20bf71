#include "menus/context_menu.h"

#include "app/editor_app.h"

namespace tavorline {

void canvas_context_menu_window(EditorApp&) {}

}  // namespace tavorline
