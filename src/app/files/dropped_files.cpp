/*
 * Turns items dropped on the editor into opened tabs, imported objects or new bitmap objects.
 * `drop_action` chooses the route from the item and the Shift key, and `handle_dropped_items`
 * carries it out item by item; a failed item does not stop the ones after it.
 */
#include "app/files/dropped_files.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/edit/history.h"
#include "app/edit/object_ops.h"
#include "app/edit/selection.h"
#include "app/editor_app.h"
#include "app/files/document_files.h"
#include "base/utf8.h"
#include "doc/document.h"
#include "formats/file_service.h"
#include "formats/image_decode.h"

namespace tavorline {

namespace {

// Letter case is folded for ASCII letters only, so "A.LX.PNG" matches.
bool ends_with_layered_extension(const std::string& path) {
    constexpr std::string_view kExtension = ".lx.png";
    if (path.size() < kExtension.size()) return false;
    std::string tail = path.substr(path.size() - kExtension.size());
    for (char& c : tail) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return tail == kExtension;
}

void drop_raw_image(EditorApp& app, std::span<const std::uint8_t> bytes) {
    std::string unread;
    auto decoded = decode_image(bytes, &unread);
    // Decoding comes before any change, so undecodable bytes leave the document, history and
    // status as they were.
    if (!decoded.ok()) return;
    Obj object = dropped_image_object(std::move(decoded.value()));
    const auto& bitmap = std::get<Bitmap>(object.kind);
    // The text is built before the object is moved into the document, because `bitmap` refers into
    // that object.
    std::string status = fmt::format("Imported dropped image ({}×{})", static_cast<std::uint32_t>(bitmap.size.x), static_cast<std::uint32_t>(bitmap.size.y));
    if (!unread.empty()) status += fmt::format(" ({})", partly_read_note(unread));
    // The history step is taken before the object is added, so that undo returns to the document
    // without it.
    push_history(app, "Drop Image");
    std::size_t index = add_object(app, std::move(object));
    app.primary_selection = index;
    app.selection = {index};
    app.selected_points.clear();
    app.cross_layer_selection.clear();
    app.texture_cache.clear();
    app.welcome_visible = false;
    app.status = std::move(status);
}

}  // namespace

Obj dropped_image_object(RgbaImage image) {
    // An image without pixels still becomes a bitmap: one transparent
    // pixel, so that its pixels always match its size.
    if (image.width == 0 || image.height == 0 ||
        image.pixels.size() != std::size_t{4} * image.width * image.height) {
        // A side that is not zero is kept: 0×5 becomes 1×5 with 20 zero bytes. Sizes are computed
        // as `std::size_t`, so large sides do not wrap at 32 bits where that type is wider.
        image.width = std::max<std::uint32_t>(image.width, 1);
        image.height = std::max<std::uint32_t>(image.height, 1);
        image.pixels.assign(std::size_t{4} * image.width * image.height, 0);
    }
    float width = static_cast<float>(image.width);
    float height = static_cast<float>(image.height);
    Bitmap bitmap;
    bitmap.at = {40.0f, 40.0f};
    bitmap.pixels = std::move(image.pixels);
    bitmap.size = {width, height};
    bitmap.pixel_size = {width, height};
    Obj object = new_object(std::move(bitmap), std::nullopt, std::nullopt);
    object.name = "Bitmap";
    return object;
}

// A path wins over bytes when an item has both. Shift is tested first, so it opens even a path
// that is not valid UTF-8; without Shift such a path is imported whatever its ending.
DropAction drop_action(const DroppedItem& item, bool shift) {
    if (item.path) {
        if (shift) return DropAction::OpenTab;
        if (!is_valid_utf8(*item.path)) return DropAction::Import;
        return ends_with_layered_extension(*item.path) ? DropAction::OpenTab : DropAction::Import;
    }
    if (item.bytes) return DropAction::RawImage;
    return DropAction::Ignore;
}

void handle_dropped_items(EditorApp& app, std::span<const DroppedItem> items, bool shift) {
    for (const DroppedItem& item : items) {
        // The dereferences below rely on `drop_action` naming a route only when the item holds
        // what it needs. A failed open reports through its own status, while an import's error is
        // put into the status here.
        switch (drop_action(item, shift)) {
            case DropAction::OpenTab:
                if (open_document_path(app, *item.path).ok()) app.welcome_visible = false;
                break;
            case DropAction::Import:
                if (auto imported = import_file(app, *item.path); imported.ok()) {
                    app.welcome_visible = false;
                } else {
                    app.status = fmt::format("Could not import: {}", imported.error());
                }
                break;
            case DropAction::RawImage: drop_raw_image(app, *item.bytes); break;
            case DropAction::Ignore: break;
        }
    }
}

}  // namespace tavorline
