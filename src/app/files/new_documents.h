#pragma once

#include <cstdint>
#include <string_view>

#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// Adds and activates "Untitled-{n}.lx.png" (n: the new number of tabs) with
// the size, resolution and background; "New document: {} × {} px @ {} dpi".
// A size that is not a finite number of pixels, or too large, is refused
// with its text in the status (false); sides are held to 1 .. 16384.
bool new_document_tab(EditorApp& app, float width, float height, std::uint32_t resolution, Rgba background,
                      bool transparent);

// A new tab named after the template (spaces become "_") holding the demo
// showcase; "Created document from template: {}". False when the size is refused.
bool new_document_from_template(EditorApp& app, std::string_view template_name, float width, float height);

// Opens the New Document dialog, pre-sized to the image on the system
// clipboard or else to the union of the copied objects' bounds.
void new_document_from_clipboard_size(EditorApp& app);

}  // namespace tavorline
