/*
 * Decodes the first image of a GIF held in memory into an RGBA canvas, using giflib. The library
 * pulls its input through a callback that advances an offset in the byte span. Once the file is
 * open, a stated canvas size is checked, then the records are walked up to the first image, noting
 * the transparent index on the way. Its rows are read in stored order and drawn at the frame's
 * place on a canvas that starts fully transparent. An error in a row refuses the whole picture.
 */
#include <gif_lib.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "formats/decoders/decoders.h"
#include "formats/image_decode.h"

namespace tavorline {

namespace {

// The unread rest of the file. The offset never passes the size, which the subtraction in gif_read
// relies on.
struct GifInput {
    ImageBytes bytes;
    std::size_t offset = 0;
};

// Input callback of giflib. At the end of the data it returns fewer bytes than asked for, which
// the library takes as a read error.
int gif_read(GifFileType* gif, GifByteType* out, int count) {
    GifInput& input = *static_cast<GifInput*>(gif->UserData);
    if (count <= 0) return 0;
    std::size_t n = std::min(static_cast<std::size_t>(count), input.bytes.size() - input.offset);
    std::memcpy(out, input.bytes.data() + input.offset, n);
    input.offset += n;
    return static_cast<int>(n);
}

std::string gif_message(int code) {
    const char* text = GifErrorString(code);
    return text ? text : "invalid GIF data";
}

// Closes the giflib file on each way out of decode_gif_image, early errors included. The close
// error is dropped because the result is already settled.
struct GifHandle {
    GifFileType* gif = nullptr;
    ~GifHandle() {
        int ignored = 0;
        if (gif) DGifCloseFile(gif, &ignored);
    }
};

// Reads the first image into the canvas, its transparent index as alpha 0.
Result<RgbaImage> read_first_image(GifFileType* gif) {
    // This constant is -1, which no pixel index equals, so without a control block every pixel
    // drawn is opaque.
    int transparent = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) return make_error(gif_message(gif->Error));
        if (type == TERMINATE_RECORD_TYPE) return make_error("the GIF holds no image");
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return make_error(gif_message(gif->Error));
            // The first byte of a block is its length and the data follows it. When several
            // control blocks come before the image, the last valid one counts.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
                GraphicsControlBlock control{};
                if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
                    transparent = control.TransparentColor;
                }
            }
            // The remaining sub-blocks must be read to the end, where block becomes null;
            // otherwise the next record type would be read from the middle of the extension.
            while (block) {
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return make_error(gif_message(gif->Error));
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif) == GIF_ERROR) return make_error(gif_message(gif->Error));
        break;
    }

    const GifImageDesc& frame = gif->Image;
    if (frame.Width <= 0 || frame.Height <= 0) return make_error("the GIF image has no pixels");
    // The frame's own colour table goes before the one shared by the file.
    const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!colours || !colours->Colors) return make_error("the GIF has no colour table");

    // A canvas of no size takes the first image's.
    std::uint64_t canvas_width = static_cast<std::uint64_t>(std::max(gif->SWidth, 0));
    std::uint64_t canvas_height = static_cast<std::uint64_t>(std::max(gif->SHeight, 0));
    if (canvas_width == 0 || canvas_height == 0) {
        // The offset is added so that the frame fits: Left 5 and Width 10 give a canvas 15 wide.
        canvas_width = static_cast<std::uint64_t>(std::max(frame.Left, 0)) + static_cast<std::uint64_t>(frame.Width);
        canvas_height = static_cast<std::uint64_t>(std::max(frame.Top, 0)) + static_cast<std::uint64_t>(frame.Height);
    }
    // The size check inside this call also covers a canvas taken from the frame, which
    // decode_gif_image could not check.
    auto image = allocate_image(canvas_width, canvas_height);
    if (!image.ok()) return image;
    std::vector<GifPixelType> line;
    try {
        line.resize(static_cast<std::size_t>(frame.Width));
    } catch (const std::bad_alloc&) {
        return make_error(picture_memory_error(canvas_width, canvas_height));
    }

    std::vector<std::uint8_t>& pixels = image.value().pixels;
    // Clips the row to the canvas, as a frame may reach past it: with Left 90, Width 20 and a
    // canvas 100 wide, x from 10 up is dropped.
    auto put_row = [&](std::int64_t y) {
        std::int64_t canvas_y = y + frame.Top;
        if (canvas_y < 0 || canvas_y >= static_cast<std::int64_t>(canvas_height)) return;
        for (std::int64_t x = 0; x < frame.Width; ++x) {
            std::int64_t canvas_x = x + frame.Left;
            if (canvas_x < 0 || canvas_x >= static_cast<std::int64_t>(canvas_width)) continue;
            int index = line[static_cast<std::size_t>(x)];
            std::uint8_t* out = pixels.data() + (static_cast<std::uint64_t>(canvas_y) * canvas_width +
                                                 static_cast<std::uint64_t>(canvas_x)) * 4;
            if (index == transparent) continue;  // stays transparent black
            // An index beyond the colour table keeps the zeroed colour and becomes opaque black.
            if (index < colours->ColorCount) {
                const GifColorType& colour = colours->Colors[index];
                out[0] = colour.Red;
                out[1] = colour.Green;
                out[2] = colour.Blue;
            }
            out[3] = 255;
        }
    };
    // The row is decoded even when it falls outside the canvas, since the compressed rows can only
    // be read one after another.
    auto read_row = [&](std::int64_t y) -> bool {
        if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) return false;
        put_row(y);
        return true;
    };
    if (frame.Interlace) {
        // Interlaced rows arrive in four passes. For a height of 10 they are 0, 8, then 4, then 2,
        // 6, then 1, 3, 5, 7, 9.
        static constexpr int kStart[] = {0, 4, 2, 1};
        static constexpr int kStep[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass) {
            for (std::int64_t y = kStart[pass]; y < frame.Height; y += kStep[pass]) {
                if (!read_row(y)) return make_error(gif_message(gif->Error));
            }
        }
    } else {
        for (std::int64_t y = 0; y < frame.Height; ++y) {
            if (!read_row(y)) return make_error(gif_message(gif->Error));
        }
    }
    return image;
}

}  // namespace

Result<RgbaImage> decode_gif_image(ImageBytes bytes) {
    // Declared before the handle and so destroyed after it: giflib keeps a pointer to it until the
    // close.
    GifInput input{bytes, 0};
    int error = 0;
    GifHandle handle;
    handle.gif = DGifOpen(&input, gif_read, &error);
    if (!handle.gif) return make_error(gif_message(error));
    GifFileType* gif = handle.gif;
    // A canvas with a zero side is let through here, because read_first_image takes its size from
    // the frame.
    if (gif->SWidth > 0 && gif->SHeight > 0) {
        if (auto checked = check_decoded_size(static_cast<std::uint64_t>(gif->SWidth),
                                              static_cast<std::uint64_t>(gif->SHeight));
            !checked.ok()) {
            return make_error(checked.error());
        }
    }
    return read_first_image(gif);
}

}  // namespace tavorline
