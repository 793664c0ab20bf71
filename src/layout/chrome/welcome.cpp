#include "layout/chrome/welcome.h"

namespace tavorline {

void show_welcome_screen(EditorApp&, const Palette&) {}

}  // namespace tavorline
