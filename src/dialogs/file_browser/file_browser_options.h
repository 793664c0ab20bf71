#pragma once

// The file browser's rows below the file list: the file name, the Export
// options with the size estimate, and the confirm row.

#include "app/theme.h"

namespace tavorline {

struct EditorApp;

// "File name:" and its field; true when Enter ended the typing.
bool file_name_row(EditorApp& app);

// Format, scale, quality or transparency, the HTML or SVG rows, the estimate.
void export_option_rows(EditorApp& app, const Palette& palette);

struct BrowserLastRow {
    bool confirm = false;
    bool cancel = false;
};
// The mode's confirm button, Cancel and the note at the right end.
BrowserLastRow browser_last_row(const EditorApp& app, const Palette& palette);

}  // namespace tavorline
