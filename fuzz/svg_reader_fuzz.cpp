// Any text read as SVG gives a document or a refusal, and a document it gives
// writes to SVG and to the document form and draws without fault.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "doc/document.h"
#include "doc/document_json.h"
#include "formats/rasterize.h"
#include "formats/vector_formats.h"

using namespace tavorline;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto read = document_from_svg_text(text);
    if (!read.ok()) {
        if (read.error().empty()) __builtin_trap();
        return 0;
    }
    const Document& doc = read.value();
    (void)svg_document_text(doc);
    if (auto json = serialize_document(doc); json.ok()) {
        auto again = deserialize_document(json.value());
        if (!again.ok()) {
            std::fprintf(stderr, "written SVG document does not read back: %s\n", again.error().c_str());
            __builtin_trap();
        }
    }
    // A small canvas keeps each run quick; every shape still meets the rasteriser.
    RgbaImage canvas{64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 0)};
    for (const Layer& layer : current_page_ref(doc).layers) {
        for (const Obj& object : layer.objects) rasterize_object(canvas, object, 255);
    }
    return 0;
}
