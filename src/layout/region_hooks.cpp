#include "layout/region_hooks.h"

namespace tavorline {

void top_menu_popup(EditorApp&) {}
void main_toolbar(EditorApp&) {}
void status_line(EditorApp&) {}
void playback_tick(EditorApp&) {}
void dock_columns(EditorApp&, LayoutArea&) {}
void canvas_area(EditorApp&, bool, bool) {}
void floating_panel_groups(EditorApp&) {}
void dropped_files(EditorApp&) {}

}  // namespace tavorline
