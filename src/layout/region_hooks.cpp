/*
 * Supplies a floating-group step that leaves the editor state untouched.
 */
#include "layout/region_hooks.h"

namespace tavorline {

void floating_panel_groups(EditorApp&) {}

}  // namespace tavorline
