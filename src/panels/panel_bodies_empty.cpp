#include "panels/panel_bodies.h"

// Bodies still to be written draw nothing.

namespace tavorline {

// ---- Document panels ----
void pages_states_layers_panel(EditorApp&) {}
void styles_panel(EditorApp&) {}
void history_panel(EditorApp&) {}
void info_panel(EditorApp&) {}
void object_row_menu(EditorApp&, const Shape&, BlendMode, Rgba) {}

// ---- Inspector panels ----
void optimize_panel(EditorApp&) {}
void path_panel(EditorApp&) {}
void align_panel(EditorApp&) {}
void auto_shape_panel(EditorApp&) {}
void url_panel(EditorApp&) {}
void behaviors_panel(EditorApp&) {}

}  // namespace tavorline
