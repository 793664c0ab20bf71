#pragma once

// The text field that edits a text object in place, floating over the canvas
// where the text sits, while `inline_edit_object` names one.

#include "canvas/canvas_mapping.h"

namespace tavorline {

struct EditorApp;

// Drawn by the canvas after its pointer handling in every frame.
void inline_text_editor(EditorApp& app, const CanvasMapping& view);

}  // namespace tavorline
