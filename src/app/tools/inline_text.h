#pragma once

// Editing a text object in place on the canvas: which object is edited,
// what a real edit writes into it (with one undo step per editing), and how
// the editing finishes.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "doc/model.h"
#include "geometry/geometry.h"

namespace tavorline {

struct EditorApp;

// The toolkit's text field holds 16-bit characters and has no way to show
// malformed bytes: a text with either would come back changed.
bool text_fits_inline_editor(std::string_view text);

// Starts editing the text object at `index` of the active layer. A text the
// field cannot hold unchanged is refused with a status. `step_recorded`
// when the caller's own undo step covers the editing (the Text tool's).
bool begin_inline_text_edit(EditorApp& app, std::size_t index, bool step_recorded);

// The edited text object, when `inline_edit_object` names a text of the
// active layer the editor can hold; otherwise the editing is dropped.
const Obj* inline_edited_object(EditorApp& app);

// A real edit in the field: the object's text (and its name, unless the text
// is blank) becomes `text`. The first change of an existing object records
// "Edit Text".
void apply_inline_text(EditorApp& app, const std::string& text);

// Ends the editing: an emptied text is removed with the selection cleared;
// the tool becomes the Pointer.
void finish_inline_text_edit(EditorApp& app);

// On-screen font size of the editor: size × zoom held within 11..72.
float inline_editor_font_size(float size, float zoom);

// A press outside the field grown by 6 px finishes the editing.
bool press_finishes_inline_edit(const Bounds& field, Vec2f press);

}  // namespace tavorline
