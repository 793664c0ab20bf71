#include "layout/dock_content.h"

namespace tavorline {

// Filled by the docking panels' work.
void dock_side_panel(EditorApp&, const DockColumn&) {}

}  // namespace tavorline
