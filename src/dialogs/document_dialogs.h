#pragma once

// The bodies of the New Document, Canvas Size & Resolution, HTML Setup and
// Page Setup dialogs. The windows step frames each one; a body sets
// `finished` when one of its ending buttons was pressed.

#include "app/theme.h"

namespace tavorline {

struct EditorApp;

void new_document_body(EditorApp& app, const Palette& palette, bool& finished);
void canvas_size_body(EditorApp& app, const Palette& palette, bool& finished);
void html_setup_body(EditorApp& app, const Palette& palette, bool& finished);
void page_setup_body(EditorApp& app, const Palette& palette, bool& finished);

}  // namespace tavorline
