#include "panels/panel_bodies.h"

// Bodies still to be written draw nothing.

namespace tavorline {

// ---- Inspector panels ----
void optimize_panel(EditorApp&) {}
void path_panel(EditorApp&) {}
void align_panel(EditorApp&) {}
void auto_shape_panel(EditorApp&) {}
void url_panel(EditorApp&) {}
void behaviors_panel(EditorApp&) {}

}  // namespace tavorline
