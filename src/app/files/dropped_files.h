#pragma once

// Files and image data dropped on the main window: what each dropped item
// does, and doing it. The window shell queues what the platform delivers;
// the layout's drop step (src/layout/dropped_files.cpp) hands it here.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "doc/model.h"
#include "formats/rasterize.h"

namespace tavorline {

struct EditorApp;

// One item released on the window, in the platform's order.
struct DroppedItem {
    std::optional<std::string> path;                  // as the platform gave it, any bytes
    std::optional<std::vector<std::uint8_t>> bytes;   // raw data without a path
};

enum class DropAction : std::uint8_t { OpenTab, Import, RawImage, Ignore };

// A path ending in ".lx.png" (ASCII letters compared without case), or any
// path with Shift held, opens as a tab; other paths import. A path that is
// not valid UTF-8 is decided by Shift alone. Raw bytes become a bitmap.
DropAction drop_action(const DroppedItem& item, bool shift);

// The bitmap a raw dropped image becomes, at (40, 40) with no fill and no
// stroke; an image without pixels (or with too few) becomes one transparent
// pixel, so its pixels always match its size.
Obj dropped_image_object(RgbaImage image);

// Handles every item in order. A successful open or import closes the
// welcome screen; a failed import says "Could not import: {}". Raw bytes are
// decoded as a raster image and placed at (40, 40) as the only selection,
// "Imported dropped image ({}×{})", with "(only partly read: {})" after it
// for a picture read in part; undecodable bytes change nothing.
void handle_dropped_items(EditorApp& app, std::span<const DroppedItem> items, bool shift);

}  // namespace tavorline
