/*
 * Joins the toolkit's text clipboard and the desktop's image clipboard behind one interface. The
 * constructor puts a wrapper in the toolkit's copy hook; each copy then records which X11 window
 * owns the CLIPBOARD selection, and `get_image` compares that record with the present owner.
 */
#include "shell/toolkit_clipboard.h"

#include <imgui.h>

#include "formats/clipboard_image.h"

#include "shell/x11_display.h"

namespace tavorline {

namespace {

void (*toolkit_set_clipboard_text)(void*, const char*) = nullptr;
::Window own_clipboard_window = 0;  // the window our copies own the clipboard with

::Window clipboard_owner() {
    Display* display = glfwGetX11Display();
    if (!display) return 0;
    return XGetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False));
}

// Every copy of the window, the toolkit's own text fields' included, passes here.
void set_clipboard_text_and_note_owner(void* user_data, const char* text) {
    // The copy goes first, since it may change the owner that is noted next.
    toolkit_set_clipboard_text(user_data, text);
    own_clipboard_window = clipboard_owner();
}

// Zero stands for no owner; without the first test, two zeros would count as ours.
bool clipboard_is_ours() { return own_clipboard_window != 0 && clipboard_owner() == own_clipboard_window; }

}  // namespace

ToolkitClipboard::ToolkitClipboard() {
    if (!ImGui::GetCurrentContext()) return;
    ImGuiIO& io = ImGui::GetIO();
    // Storing the wrapper as its own target would make it call itself without end, so a second
    // object changes nothing.
    if (!io.SetClipboardTextFn || io.SetClipboardTextFn == set_clipboard_text_and_note_owner) return;
    toolkit_set_clipboard_text = io.SetClipboardTextFn;
    io.SetClipboardTextFn = set_clipboard_text_and_note_owner;
}

std::optional<std::string> ToolkitClipboard::get_text() {
    if (!ImGui::GetCurrentContext()) return std::nullopt;
    const char* text = ImGui::GetClipboardText();
    if (!text) return std::nullopt;
    return std::string(text);
}

void ToolkitClipboard::set_text(const std::string& text) {
    if (ImGui::GetCurrentContext()) ImGui::SetClipboardText(text.c_str());
}

// Our own clipboard holds only text.
OfferedImage ToolkitClipboard::get_image() {
    if (clipboard_is_ours()) return std::nullopt;
    return desktop_clipboard_image();
}

}  // namespace tavorline
