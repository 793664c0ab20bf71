#include "shell/toolkit_clipboard.h"

#include <imgui.h>

#include "formats/clipboard_image.h"

namespace tavorline {

std::optional<std::string> ToolkitClipboard::get_text() {
    if (!ImGui::GetCurrentContext()) return std::nullopt;
    const char* text = ImGui::GetClipboardText();
    if (!text) return std::nullopt;
    return std::string(text);
}

void ToolkitClipboard::set_text(const std::string& text) {
    if (ImGui::GetCurrentContext()) ImGui::SetClipboardText(text.c_str());
}

std::optional<ClipboardImage> ToolkitClipboard::get_image() { return desktop_clipboard_image(); }

}  // namespace tavorline
