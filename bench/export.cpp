// Export of the demo page to PNG at 1920 × 1080 beside a bare libpng encode
// of the same pixels with the same settings: the export should stay within
// 1.5 × of the bare encode.

#include <benchmark/benchmark.h>

#include <csetjmp>
#include <vector>

#include <png.h>

#include "app/editor_app.h"
#include "app/demo.h"
#include "doc/document.h"
#include "formats/export.h"
#include "platform/theme_probe.h"
#include "../tests/support/states.h"
#include "big_page.h"

using namespace tavorline;

namespace {

Document demo_page() {
    EditorApp app = test_app_state();  // its first page is 1920 × 1080
    build_demo_showcase(app);
    return app.doc;
}

const Document& demo() {
    static const Document doc = demo_page();
    return doc;
}

void append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flush(png_structp) {}

// libpng alone: fast compression, every filter tried per row.
std::vector<std::uint8_t> bare_png(const RgbaImage& image) {
    std::vector<std::uint8_t> out;
    std::vector<png_bytep> rows(image.height);
    for (std::uint32_t y = 0; y < image.height; ++y) {
        rows[y] = const_cast<png_bytep>(image.pixels.data() + static_cast<std::size_t>(y) * image.width * 4);
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, append, flush);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

void ExportDemoPng(benchmark::State& state) {
    const Document& doc = demo();
    for (auto _ : state) {
        auto bytes = encode_document_by_extension(doc, "demo.png", 100, std::nullopt);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(ExportDemoPng)->Unit(benchmark::kMillisecond);

void BareLibpngEncode(benchmark::State& state) {
    RgbaImage pixels = flatten_current_page(demo()).value();
    for (auto _ : state) {
        auto bytes = bare_png(pixels);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BareLibpngEncode)->Unit(benchmark::kMillisecond);

void FlattenDemoPage(benchmark::State& state) {
    const Document& doc = demo();
    for (auto _ : state) {
        auto image = flatten_current_page(doc);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(FlattenDemoPage)->Unit(benchmark::kMillisecond);

void ExportDemoLayeredPng(benchmark::State& state) {
    const Document& doc = demo();
    for (auto _ : state) {
        auto bytes = encode_document_by_extension(doc, "demo.lx.png", 100, std::nullopt);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(ExportDemoLayeredPng)->Unit(benchmark::kMillisecond);

void ExportDemoTiff(benchmark::State& state) {
    const Document& doc = demo();
    std::size_t size = 0;
    for (auto _ : state) {
        auto bytes = encode_document_by_extension(doc, "demo.tiff", 100, std::nullopt);
        size = bytes.ok() ? bytes.value().size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(ExportDemoTiff)->Unit(benchmark::kMillisecond);

// Layered save of a page of 100,000 shapes (its state holds them too).
void ExportBigLayeredPng(benchmark::State& state) {
    static const Document doc = app_with_shapes(100000).doc;
    std::size_t size = 0;
    for (auto _ : state) {
        auto bytes = encode_document_by_extension(doc, "big.lx.png", 100, std::nullopt);
        size = bytes.ok() ? bytes.value().size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(ExportBigLayeredPng)->Unit(benchmark::kMillisecond);

}  // namespace
