#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tavorline {

struct EditorApp;

// Text that Copy puts on the system clipboard, followed by the object count.
inline constexpr std::string_view kClipboardMarker = "TAVORLINE_CLIPBOARD:";
// Text that carries a base64-encoded image file after it; read by Paste only.
inline constexpr std::string_view kImageMarker = "TAVORLINE_IMAGE:";

// Largest file a pasted path may name for it to be imported.
inline constexpr std::uintmax_t kMaxPastedFileBytes = 256u * 1024u * 1024u;

void copy_selection(EditorApp& app);
void cut_selection(EditorApp& app);

// The paste cascade: image marker, system image, file path, text, internal
// clipboard. `event_text` is the text of the toolkit's paste event, when the
// paste came from one.
void paste_from_clipboard(EditorApp& app, std::optional<std::string_view> event_text = std::nullopt);

// Pastes the pixels as a bitmap object centred on the page; false (the status
// says the data is invalid) when they do not match the size.
bool paste_image_object(EditorApp& app, float width, float height, std::vector<std::uint8_t> pixels);
void paste_attributes(EditorApp& app);
void duplicate_selection(EditorApp& app);
void clone_in_place(EditorApp& app);
void delete_selection(EditorApp& app);

}  // namespace tavorline
