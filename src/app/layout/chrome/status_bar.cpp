/*
 * Cuts the status before escaping it, so no escape gets split.
 */
#include "app/layout/chrome/status_bar.h"

#include "app/editor_app.h"
#include "base/utf8.h"

namespace tavorline {

std::string status_line_text(const EditorApp& app) { return terminal_safe(utf8_prefix(app.status, 2000)); }

}  // namespace tavorline
