/*
 * Decodes a WebP held in memory to RGBA through libwebp. decode_webp_image reads the header and
 * checks the size, then sends an animated file to decode_first_frame and decodes a still one
 * straight into the image buffer.
 */
#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <vector>

#include "formats/decoders/decoders.h"
#include "formats/image_decode.h"

namespace tavorline {

namespace {

// An animated file opens on its first frame, composed on its canvas.
Result<RgbaImage> decode_first_frame(ImageBytes bytes, int width, int height) {
    WebPData data{bytes.data(), bytes.size()};
    WebPAnimDecoderOptions options;
    // libwebp returns 0 here when the header and the linked library disagree on the interface
    // version.
    if (!WebPAnimDecoderOptionsInit(&options)) return make_error("the WebP animation decoder is unavailable");
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (!decoder) return make_error("invalid animated WebP data");
    WebPAnimInfo info{};
    std::uint8_t* frame = nullptr;
    int timestamp = 0;
    // The order matters: the info must be filled before its canvas is compared with the size
    // already checked, and a frame is decoded only if they agree.
    if (!WebPAnimDecoderGetInfo(decoder, &info) || static_cast<int>(info.canvas_width) != width ||
        static_cast<int>(info.canvas_height) != height || !WebPAnimDecoderGetNext(decoder, &frame, &timestamp) ||
        !frame) {
        WebPAnimDecoderDelete(decoder);
        return make_error("could not decode the WebP animation");
    }
    auto image = allocate_image(info.canvas_width, info.canvas_height);
    // The frame belongs to the decoder, so it is copied before WebPAnimDecoderDelete. MODE_RGBA
    // makes it 4 bytes per pixel, as in the image.
    if (image.ok()) std::memcpy(image.value().pixels.data(), frame, image.value().pixels.size());
    WebPAnimDecoderDelete(decoder);
    return image;
}

}  // namespace

Result<RgbaImage> decode_webp_image(ImageBytes bytes) {
    WebPBitstreamFeatures features{};
    if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK) {
        return make_error("invalid WebP data");
    }
    // The canvas size is checked before either decoder allocates it.
    if (auto checked = check_decoded_size(static_cast<std::uint64_t>(std::max(features.width, 0)),
                                          static_cast<std::uint64_t>(std::max(features.height, 0)));
        !checked.ok()) {
        return make_error(checked.error());
    }
    if (features.has_animation) return decode_first_frame(bytes, features.width, features.height);

    auto image = allocate_image(static_cast<std::uint64_t>(features.width), static_cast<std::uint64_t>(features.height));
    if (!image.ok()) return image;
    std::vector<std::uint8_t>& pixels = image.value().pixels;
    // The last argument is the bytes per row: 400 for a width of 100.
    if (!WebPDecodeRGBAInto(bytes.data(), bytes.size(), pixels.data(), pixels.size(), features.width * 4)) {
        return make_error("could not decode the WebP data");
    }
    return image;
}

}  // namespace tavorline
