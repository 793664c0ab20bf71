#include "layout/region_hooks.h"

namespace tavorline {

void dock_columns(EditorApp&, LayoutArea&) {}
void floating_panel_groups(EditorApp&) {}
void dropped_files(EditorApp&) {}

}  // namespace tavorline
