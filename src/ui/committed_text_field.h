#pragma once

// A text field whose text is applied once, when the typing ends (Enter,
// Tab, a click elsewhere), not at every keystroke: the person's edit is one
// change, and Escape gives back the text the field held before.

#include <imgui.h>

#include <string>

namespace tavorline {

// Shows `text` while the field is not being edited and the typed draft
// while it is. True in the frame typing ends with a text other than
// `text`, which then holds it; Escape ends the typing with `text` as it was.
bool committed_text_field(const char* id, std::string& text, ImGuiInputTextFlags flags = 0);

}  // namespace tavorline
