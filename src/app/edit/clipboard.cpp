/*
 * Moves objects, images and text between the editor and two clipboards: the application's own
 * object list and the system clipboard. Copying fills the list and puts a short marker text on the
 * system clipboard, so that a later paste can tell its own objects from foreign data. Pasting
 * tries the sources in a fixed order and ends in one of three routines, for held objects, a bitmap
 * or a text object. The functions share the editor state: they record an undo step before changing
 * the page, then set the selection and a status message. Attribute pasting, duplicating, cloning
 * and deleting follow the same pattern.
 */
#include "app/edit/clipboard.h"

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <map>
#include <string>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "app/edit/object_ops.h"
#include "app/edit/selection.h"
#include "app/edit/targets.h"
#include "app/files/document_files.h"
#include "base/base64.h"
#include "base/numeric.h"
#include "base/utf8.h"
#include "formats/file_kinds.h"
#include "formats/file_service.h"
#include "formats/image_decode.h"
#include "geometry/geometry.h"

namespace tavorline {

namespace {

constexpr std::string_view kMarkerPrefix = "TAVORLINE_CLIPBOARD";  // the colon and count are not read
constexpr float kPasteOffset = 16.0f;
constexpr float kDuplicateOffset = 14.0f;
constexpr std::size_t kPastedTextLength = 240;
constexpr const char* kInvalidImage = "Could not paste image: clipboard image data is invalid";
constexpr const char* kEmptyClipboard =
    "Clipboard is empty — select an object and press Ctrl+C (or copy an image/text) first";

// Byte length of the Unicode white space at the start (forward) or end of the text.
std::size_t leading_white_space(std::string_view text) {
    // The offset moves only past a code point known to be white space, so malformed bytes
    // (negative c) end the scan and stay in the text. A no-break space followed by a plain space
    // gives 2 + 1 = 3 bytes.
    std::size_t offset = 0;
    while (offset < text.size()) {
        int32_t next = static_cast<int32_t>(offset);
        UChar32 c = 0;
        U8_NEXT(text.data(), next, static_cast<int32_t>(text.size()), c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        offset = static_cast<std::size_t>(next);
    }
    return offset;
}

std::size_t trailing_white_space(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0) {
        int32_t previous = static_cast<int32_t>(end);
        UChar32 c = 0;
        // U8_PREV steps back to the start of the preceding code point, so the end never lands
        // inside a multi-byte character.
        U8_PREV(text.data(), 0, previous, c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        end = static_cast<std::size_t>(previous);
    }
    return text.size() - end;
}

// For text that is all white space the first call removes everything, and the second then finds
// nothing to remove.
std::string_view trim_white_space(std::string_view text) {
    text.remove_prefix(leading_white_space(text));
    text.remove_suffix(trailing_white_space(text));
    return text;
}

// Cascading stores the moved copies back as the new clipboard, so an object copied at x = 100 is
// pasted at 116, then 132, then 148. FixedOffset leaves the stored objects where they are, so each
// such paste lands at 116.
enum class InternalPaste { Cascading, FixedOffset };

// Pastes the held objects into the document. With an empty list it falls back to the attribute
// source, which then becomes the list's only entry; with neither, it only sets the status and
// records no undo step.
void internal_paste(EditorApp& app, InternalPaste form) {
    if (app.clipboard.empty() && !app.attribute_source) {
        app.status = kEmptyClipboard;
        return;
    }
    if (app.clipboard.empty()) app.clipboard.push_back(clone_object(*app.attribute_source));
    // The undo step copies the page as it is now, so it must come before the first add_object.
    push_history(app, "Paste");
    std::vector<std::size_t> pasted;
    std::vector<Obj> moved;
    for (const Obj& source : app.clipboard) {
        Obj copy = clone_object(source);
        translate_object(copy, kPasteOffset, kPasteOffset);
        // Copied before the next line moves the object into the document.
        if (form == InternalPaste::Cascading) moved.push_back(copy);
        pasted.push_back(add_object(app, std::move(copy)));
    }
    app.selection = pasted;
    app.primary_selection = pasted.empty() ? std::nullopt : std::optional(pasted.back());
    if (form == InternalPaste::Cascading) {
        // The attribute source follows the last pasted object, keeping it in step with the end of
        // the list as copy_objects leaves it.
        app.attribute_source = moved.empty() ? std::nullopt : std::optional(clone_object(moved.back()));
        app.clipboard = std::move(moved);
        app.texture_cache.clear();
    }
    app.status = fmt::format("Pasted {} object(s) from clipboard", pasted.size());
}

void paste_text_object(EditorApp& app, std::string_view trimmed) {
    push_history(app, "Paste Text");
    const Page& page = current_page_ref(app.doc);
    Text text;
    // Without a pointer position the text starts 80 units left of the page's middle: a page of 800
    // by 600 gives (320, 300).
    text.at = app.pointer_doc_pos.value_or(Vec2f{page.width * 0.5f - 80.0f, page.height * 0.5f});
    // Invalid UTF-8 is replaced before the cut, so the length limit applies to well-formed text.
    // The outer std::string takes its own copy while the temporary is still alive.
    text.text = std::string(utf8_prefix(utf8_lossy(trimmed), kPastedTextLength));
    text.size = 28.0f;
    text.bold = false;
    text.italic = false;
    text.font_family = "Sans-Serif";
    Obj object = new_object(std::move(text), app.fill_color, std::nullopt);
    object.name = "Pasted Text";
    select_only(app, add_object(app, std::move(object)));
    app.status = "Pasted text from system clipboard as Text object";
}

// The image after the image marker: base64 of an encoded image file, decoded
// within the decoder's size limit.
void paste_encoded_image(EditorApp& app, std::string_view base64) {
    // Bad base64, an undecodable file and an image with a zero side all end with the same status
    // and leave the document unchanged.
    auto bytes = decode_base64(base64);
    if (!bytes.ok()) {
        app.status = kInvalidImage;
        return;
    }
    auto image = decode_image(bytes.value());
    if (!image.ok() || image->width == 0 || image->height == 0) {
        app.status = kInvalidImage;
        return;
    }
    paste_image_object(app, static_cast<float>(image->width), static_cast<float>(image->height),
                       std::move(image->pixels));
}

// Strips every repetition of the character from both ends, whether or not the two ends match.
std::string_view trim_char(std::string_view text, char c) {
    while (!text.empty() && text.front() == c) text.remove_prefix(1);
    while (!text.empty() && text.back() == c) text.remove_suffix(1);
    return text;
}

// A pasted text is imported as a file only when it names a regular file (not
// a folder, device or pipe) whose extension is one the file service opens as
// a picture or drawing, and which is small enough to read whole.
bool importable_pasted_path(const std::string& path) {
    // The checks on the name come first, so ordinary text without a usable extension is turned
    // down before the file system is asked anything.
    auto extension = path_extension(path);
    if (!extension) return false;
    auto kind = file_kind_from_extension(*extension);
    if (!kind || is_refused_kind(*kind) || *kind == FileKind::Html) return false;
    std::error_code error;
    const std::filesystem::path file(path);
    // The overloads taking an error code report a missing or unreadable path through it instead of
    // throwing, which matters because arbitrary pasted text can arrive here.
    if (!std::filesystem::is_regular_file(file, error) || error) return false;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    return !error && size <= kMaxPastedFileBytes;
}

// Handles text once images are ruled out: the application's own marker, blank text, a file path,
// and finally plain text.
void paste_text(EditorApp& app, std::string_view text) {
    if (text.starts_with(kMarkerPrefix) && (!app.clipboard.empty() || app.attribute_source)) {
        internal_paste(app, InternalPaste::Cascading);
        return;
    }
    std::string_view trimmed = trim_white_space(text);
    // Blank text pastes the held objects. A marker gets this far only if nothing is held or white
    // space precedes it; when nothing is held, internal_paste reports the empty clipboard.
    if (trimmed.empty() || trimmed.starts_with(kMarkerPrefix)) {
        internal_paste(app, InternalPaste::FixedOffset);
        return;
    }
    // Double quotes go first, then single ones, so "'a.svg'" becomes a.svg, while double quotes
    // inside single ones stay. The quotes are dropped for the path only; the text object keeps
    // them.
    const std::string path(trim_char(trim_char(trimmed, '"'), '\''));
    // A failed import falls back to pasting the text; its error is not shown.
    if (importable_pasted_path(path) && import_file(app, path).ok()) return;
    paste_text_object(app, trimmed);
}

}  // namespace

namespace {

// Copy; false when nothing was copied (the refusal status is set then).
bool copy_objects(EditorApp& app) {
    std::vector<Obj> copies;
    if (const Layer* layer = exact_active_layer(app)) {
        // Sorting makes the copies follow the layer's object order rather than the order of
        // selection, and an object gathered twice is copied once. Indices past the end of the
        // layer are skipped.
        for (std::size_t index : sorted_unique(gathered_indices(app))) {
            if (index < layer->objects.size()) copies.push_back(clone_object(layer->objects[index]));
        }
    }
    if (copies.empty()) {
        app.status = "Select one or more objects first to Copy (Ctrl+C)";
        return false;
    }
    // The last copy, from the highest index, supplies the attributes for paste_attributes. It has
    // to be taken before the list is moved away.
    app.attribute_source = clone_object(copies.back());
    app.clipboard = std::move(copies);
    // Three copied objects give "TAVORLINE_CLIPBOARD:3". The objects themselves stay in the
    // application; the marker only tells a later paste to use them.
    std::string marker = fmt::format("{}{}", kClipboardMarker, app.clipboard.size());
    app.window_requests.copy_text = marker;
    if (app.system_clipboard) app.system_clipboard->set_text(marker);
    app.status = fmt::format("Copied {} object(s) to clipboard", app.clipboard.size());
    return true;
}

}  // namespace

void copy_selection(EditorApp& app) { copy_objects(app); }

void cut_selection(EditorApp& app) {
    if (!copy_objects(app)) return;
    delete_selection(app);
    // Set after the deletion, because delete_selection writes a status of its own.
    app.status = fmt::format("Cut {} object(s) to clipboard", app.clipboard.size());
}

void paste_from_clipboard(EditorApp& app, std::optional<std::string_view> event_text) {
    const bool has_text = event_text && !event_text->empty();
    // The image marker must be the very first bytes of the text; no white space is skipped for it.
    if (has_text && event_text->starts_with(kImageMarker)) {
        paste_encoded_image(app, event_text->substr(kImageMarker.size()));
        return;
    }
    // A clipboard may offer an image beside its text, and the image normally wins. Text that
    // starts with the object marker or with "<svg" after any white space is the exception and is
    // handled as text.
    bool consult_image = true;
    if (has_text) {
        std::string_view rest = event_text->substr(leading_white_space(*event_text));
        if (rest.starts_with(kMarkerPrefix) || rest.starts_with("<svg")) consult_image = false;
    }
    std::optional<std::string> text;
    if (has_text) text = std::string(*event_text);
    if (consult_image) {
        OfferedImage offered;
        if (app.system_clipboard) offered = app.system_clipboard->get_image();
        // An image the clipboard offers but that cannot be used stops the
        // paste with why: it is not replaced by the text or the objects last
        // copied here.
        if (offered && !offered->ok()) {
            app.status = fmt::format("Could not paste image: {}", offered->error());
            return;
        }
        // An image with a zero side counts as no image, so the paste goes on to the text.
        if (offered && (*offered)->width > 0 && (*offered)->height > 0) {
            ClipboardImage& image = offered->value();
            const bool pasted = paste_image_object(app, static_cast<float>(image.width),
                                                   static_cast<float>(image.height), std::move(image.rgba));
            // The note is added only after a successful paste; otherwise it would be appended to
            // the error message.
            if (pasted && !image.unread.empty()) {
                app.status += fmt::format(" ({})", partly_read_note(image.unread));
            }
            return;
        }
        // The system's text is asked for only when the event brought none, so event text takes
        // precedence.
        if (!text && app.system_clipboard) text = app.system_clipboard->get_text();
    }
    if (!text) {
        internal_paste(app, InternalPaste::Cascading);
        return;
    }
    paste_text(app, *text);
}

bool paste_image_object(EditorApp& app, float width, float height, std::vector<std::uint8_t> pixels) {
    const std::size_t columns = saturate_cast<std::size_t>(width);
    const std::size_t rows = saturate_cast<std::size_t>(height);
    const auto expected = rgba_byte_count(columns, rows);
    // Written as !(x > 0) so that NaN is refused along with zero and negative sizes. The byte
    // count must match exactly, since the bitmap takes over the buffer as it is: 2 by 3 pixels
    // need 2 × 3 × 4 = 24 bytes.
    if (!(width > 0.0f) || !(height > 0.0f) || !expected || *expected != pixels.size()) {
        app.status = kInvalidImage;
        return false;
    }
    const Page& page = current_page_ref(app.doc);
    Bitmap bitmap;
    // On a page 800 wide, an image 200 wide starts at 300. One 1000 wide would start at -100 and
    // is held at 0, so its left edge stays on the page.
    bitmap.at = {std::max((page.width - width) * 0.5f, 0.0f), std::max((page.height - height) * 0.5f, 0.0f)};
    bitmap.pixels = std::move(pixels);
    bitmap.size = {width, height};
    bitmap.pixel_size = {width, height};
    Obj object = new_object(std::move(bitmap), std::nullopt, std::nullopt);
    object.name = fmt::format("Pasted Bitmap ({}×{})", columns, rows);
    push_history(app, "Paste Image");
    select_only(app, add_object(app, std::move(object)));
    app.texture_cache.clear();
    app.welcome_visible = false;
    app.status = fmt::format("Pasted bitmap image ({}×{} px) from clipboard", columns, rows);
    return true;
}

void paste_attributes(EditorApp& app) {
    if (!app.attribute_source) {
        app.status = "Copy an object first to Paste Attributes";
        return;
    }
    // Returns before edit_page_layers when nothing is selected, leaving the status as it was.
    if (!app.primary_selection && app.selection.empty()) return;
    const Obj source = clone_object(*app.attribute_source);
    edit_page_layers(app, "Paste Attributes", [&] {
        Layer* layer = exact_active_layer(app);
        if (!layer) return;
        // The indices need no sorting here: assigning the same attributes twice gives the same
        // result.
        for (std::size_t index : gathered_indices(app)) {
            if (index >= layer->objects.size()) continue;
            Obj& object = layer->objects.write(index);
            object.fill = source.fill;
            object.stroke = source.stroke;
            object.width = source.width;
            object.opacity = source.opacity;
            object.effects = source.effects;
        }
    });
    app.status = "Pasted Fill, Stroke, Opacity & Live Filters";
}

// Appends shifted copies to the end of the active layer and selects them. The held clipboard
// objects are not touched.
void duplicate_selection(EditorApp& app) {
    const std::vector<std::size_t> indices = sorted_unique(gathered_indices(app));
    if (indices.empty()) return;
    Layer* layer = exact_active_layer(app);
    std::vector<Obj> copies;
    if (layer) {
        for (std::size_t index : indices) {
            if (index >= layer->objects.size()) continue;
            copies.push_back(clone_object(layer->objects[index]));
            translate_object(copies.back(), kDuplicateOffset, kDuplicateOffset);
        }
    }
    if (!copies.empty()) {
        push_history(app, "Duplicate");
        layer = exact_active_layer(app);
        std::vector<std::size_t> added;
        for (Obj& copy : copies) {
            // The size before each append is the new object's index: duplicating two objects in a
            // layer of five selects 5 and 6.
            added.push_back(layer->objects.size());
            layer->objects.push_back(std::move(copy));
        }
        mark_page_edited(app);
        app.selection = added;
        app.primary_selection = added.back();
    }
    app.status = fmt::format("Duplicated {} object(s)", copies.size());
}

void clone_in_place(EditorApp& app) {
    if (!app.primary_selection) return;
    // Checked before the undo step is recorded, because the code below uses the layer and the
    // index without further tests.
    if (!primary_object(app)) return;
    push_history(app, "Clone");
    Layer* layer = exact_active_layer(app);
    // The clone shares the object until either is changed.
    layer->objects.push_back(layer->objects.handle(*app.primary_selection));
    mark_page_edited(app);
    app.primary_selection = layer->objects.size() - 1;
    app.status = "Cloned object in place";
}

// Collects the removals for all layers first and changes the page only if some remain, so stale
// indices alone record no undo step. The selection is cleared either way.
void delete_selection(EditorApp& app) {
    const std::vector<std::size_t> gathered = gathered_indices(app);
    if (gathered.empty() && app.cross_layer_selection.empty()) return;
    Page& page = current_page_mut(app.doc);
    // Object indices to remove per layer, ascending and without repeats.
    std::map<std::size_t, std::vector<std::size_t>> removals;
    if (app.active_layer < page.layers.size()) removals[app.active_layer] = sorted_unique(gathered);
    std::map<std::size_t, std::vector<std::size_t>> cross;
    for (const auto& [layer, index] : app.cross_layer_selection) {
        // The active layer's removals come from the gathered indices, so its entries are left out
        // here and cannot overwrite that list below.
        if (layer != app.active_layer) cross[layer].push_back(index);
    }
    for (auto& [layer, indices] : cross) {
        if (layer < page.layers.size()) removals[layer] = sorted_unique(std::move(indices));
    }
    std::size_t count = 0;
    for (auto& [layer, indices] : removals) {
        const std::size_t object_count = page.layers[layer].objects.size();
        std::erase_if(indices, [object_count](std::size_t index) { return index >= object_count; });
        count += indices.size();
    }
    if (count > 0) {
        push_history(app, "Delete");
        for (const auto& [layer, indices] : removals) {
            ObjectList& objects = page.layers[layer].objects;
            // Erasing from the highest index down keeps the remaining ones valid. With 1 and 3
            // selected, erasing 1 first would move the object at 3 to 2.
            for (auto index = indices.rbegin(); index != indices.rend(); ++index) {
                objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(*index));
            }
        }
        mark_page_edited(app);
        app.texture_cache.clear();
    }
    clear_selection(app);
    app.status = fmt::format("Deleted {} object(s)", count);
}

}  // namespace tavorline
