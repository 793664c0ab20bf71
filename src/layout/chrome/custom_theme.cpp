#include "layout/chrome/custom_theme.h"

namespace tavorline {

void show_custom_theme(EditorApp&, const Palette&, bool&) {}

}  // namespace tavorline
