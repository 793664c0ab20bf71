// Any bytes opened the way the file service opens a picture or a layered
// file: a document or an error text, never a crash. A picture that opens has
// exactly the pixels its size promises.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>

#include "formats/image_decode.h"
#include "formats/layered_png.h"

using namespace tavorline;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    auto decoded = decode_image(bytes);
    if (decoded.ok()) {
        const RgbaImage& image = decoded.value();
        if (image.width == 0 || image.height == 0 ||
            image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
            std::fprintf(stderr, "decoded picture of %ux%u holds %zu bytes\n", image.width, image.height,
                         image.pixels.size());
            __builtin_trap();
        }
    } else if (decoded.error().empty()) {
        std::fprintf(stderr, "a refusal without a message\n");
        __builtin_trap();
    }
    auto opened = load_layered_png_reporting("fuzz.png", bytes);
    if (!opened.ok() && opened.error().empty()) __builtin_trap();
    return 0;
}
