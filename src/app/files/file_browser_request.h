#pragma once

#include "app/options.h"

namespace tavorline {

struct EditorApp;

// Opens the built-in file browser in the mode and returns at once: export
// options from the document, the proposed file name (the current file's, else
// "export.png" for Export or the document name for Save) and the current
// file's folder, else the last one browsed. Save and Export note the active
// document: it is the one they write.
void open_file_browser(EditorApp& app, BrowserMode mode);

}  // namespace tavorline
