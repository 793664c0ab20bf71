#pragma once

// The text field that edits a text object in place, floating over the canvas
// where the text sits, while `inline_edit_object` names one.

#include "canvas/canvas_mapping.h"

namespace tavorline {

struct EditorApp;

// Drawn by the canvas after its pointer handling in every frame. Keys typed
// after the click that opened the box and before the field has the keyboard
// (the field takes it once the click has ended) are the field's: their
// characters wait and are typed first, in order, once it has it.
void inline_text_editor(EditorApp& app, const CanvasMapping& view);

// The field, drawn in the last frame, does not have the keyboard yet (its box
// has just been opened, the click is still under way): the keys of this
// frame are its, and no shortcut acts on them. Call before the canvas.
bool inline_text_field_awaits_keyboard();

// Characters typed since the box opened still wait for the field: an Escape
// of this frame is the field's, which types them before it ends the editing.
bool inline_text_field_holds_typing();

}  // namespace tavorline
