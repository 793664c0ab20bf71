#include "layout/chrome/about.h"

namespace tavorline {

void show_about(EditorApp&, const Palette&, bool&) {}

}  // namespace tavorline
