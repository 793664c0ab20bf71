#pragma once

// The content of the "File Browser" window: address bar, breadcrumbs, the
// search and type row, places and the file table, the file-name row, the
// export options and the confirm row, then the confirmation it asked for.
// The windows step frames it (title, size, place, Escape and close box).

#include "app/theme.h"

namespace tavorline {

struct EditorApp;

// A successful confirmation closes the browser itself (keeping the close
// queue for the prompts that go on with it); Cancel sets `close_requested`,
// which closes it the way Escape and the close box do.
void file_browser_body(EditorApp& app, const Palette& palette, bool& close_requested);

}  // namespace tavorline
