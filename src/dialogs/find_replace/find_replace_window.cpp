#include "dialogs/find_replace/find_replace_window.h"

namespace tavorline {

void show_find_replace(EditorApp&, const Palette&, bool&) {}

}  // namespace tavorline
