// Export of the demo page to PNG at 1920 × 1080 beside a bare libpng encode
// of the same pixels with the same settings (the export should stay within
// 1.5 × of the bare encode), and of a 100,000-shape SVG read and exported to PNG.

#include <benchmark/benchmark.h>

#include <csetjmp>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <png.h>

#include "app/editor_app.h"
#include "app/demo.h"
#include "doc/document.h"
#include "formats/export.h"
#include "formats/vector_formats.h"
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

// The page is built on the first call and kept, so the benchmarks that call this share one
// document and none of them times the building.
const Document& demo() {
    static const Document doc = demo_page();
    return doc;
}

// libpng calls this for each chunk of output. The io pointer is the vector that bare_png handed to
// png_set_write_fn, and the chunks arrive in file order, so appending them yields the finished
// PNG.
void append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// The bytes are already in memory, so there is nothing to flush. A null pointer in its place would
// make libpng fall back on its own flush, which takes the io pointer for a FILE*.
void flush(png_structp) {}

// libpng alone: fast compression, every filter tried per row.
std::vector<std::uint8_t> bare_png(const RgbaImage& image) {
    std::vector<std::uint8_t> out;
    std::vector<png_bytep> rows(image.height);
    for (std::uint32_t y = 0; y < image.height; ++y) {
        // Rows are packed with 4 bytes per pixel: at a width of 1920, row 2 starts at byte 15,360.
        // Widening y first keeps the product out of 32-bit arithmetic. The cast is there because
        // libpng takes non-const row pointers.
        rows[y] = const_cast<png_bytep>(image.pixels.data() + static_cast<std::size_t>(y) * image.width * 4);
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // An error inside libpng jumps back here with a non-zero value, and the result is then an
    // empty vector. Both vectors are built before this point, so they are still destroyed on that
    // return, and png and info do not change after it, so they can still be freed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, append, flush);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    // The header fields must be set before png_write_info, which writes them out. The image is 8
    // bits per channel with alpha, matching the 4-byte pixels that the row pointers assume.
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
    // Flattening happens once, ahead of the loop, so only the encode is timed. FlattenDemoPage
    // measures the other part.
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
        // The format follows from the name passed in; here the double ending asks for the layered
        // save, where ExportDemoPng passes a plain .png.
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
        // A failed encode counts as 0 bytes, so it shows up in the "bytes" counter, which reports
        // the last pass.
        size = bytes.ok() ? bytes.value().size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(ExportDemoTiff)->Unit(benchmark::kMillisecond);

// Layered save of a page of 100,000 shapes (its state holds them too).
void ExportBigLayeredPng(benchmark::State& state) {
    // The library may call this function several times while it settles on an iteration count;
    // being static, the page is built only once.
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

// An SVG page of 1920 × 1080 with `count` small shapes, a quarter each of
// rectangles, circles, ellipses and triangles, opaque hex fills, spread over
// the page (bench/scripts/big_svg.py writes the same mix to a file).
std::string big_svg(std::size_t count) {
    // The fixed seed gives the same text on each run of a build, so timings can be compared.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> x(0.0f, 1920.0f), y(0.0f, 1080.0f), size(2.0f, 24.0f);
    std::uniform_int_distribution<int> channel(0, 255);
    std::string text = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1920\" height=\"1080\">\n";
    for (std::size_t i = 0; i < count; ++i) {
        // All seven values are drawn for each shape, even where one goes unused, as h does for a
        // circle. Drawing them in separate declarations also fixes their order, which function
        // arguments would not.
        const float at_x = x(random), at_y = y(random), w = size(random), h = size(random);
        const int red = channel(random), green = channel(random), blue = channel(random);
        const std::string fill = fmt::format("#{:02x}{:02x}{:02x}", red, green, blue);
        switch (i % 4) {
            case 0:
                text += fmt::format("<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\"/>\n",
                                    at_x, at_y, w, h, fill);
                break;
            // The sizes are full widths and heights, so radii take half: a w of 24 gives r 12.
            case 1: text += fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"{:.1f}\" fill=\"{}\"/>\n", at_x, at_y, w / 2, fill); break;
            case 2:
                text += fmt::format("<ellipse cx=\"{:.1f}\" cy=\"{:.1f}\" rx=\"{:.1f}\" ry=\"{:.1f}\" fill=\"{}\"/>\n", at_x,
                                    at_y, w / 2, h / 2, fill);
                break;
            default:
                // The corners are the start point, one at full width and 0.3 of the height, and
                // one at 0.4 of the width and full height. From (100, 100) with w 20 and h 10 they
                // are (100, 100), (120, 103) and (108, 110).
                text += fmt::format("<polygon points=\"{:.1f},{:.1f} {:.1f},{:.1f} {:.1f},{:.1f}\" fill=\"{}\"/>\n", at_x, at_y,
                                    at_x + w, at_y + h * 0.3f, at_x + w * 0.4f, at_y + h, fill);
        }
    }
    return text + "</svg>\n";
}

// A 100,000-shape SVG read and exported to PNG, as `tavorline export` does.
void ExportBigSvgPng(benchmark::State& state) {
    static const std::string text = big_svg(100000);
    for (auto _ : state) {
        auto doc = document_from_svg_text(text);
        // A failed read ends the benchmark with its message, since there is no document to encode.
        // Reading and encoding are both inside the timing.
        if (!doc.ok()) return state.SkipWithError(doc.error().c_str());
        auto bytes = encode_document_by_extension(doc.value(), "big.png", 100, std::nullopt);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(ExportBigSvgPng)->Unit(benchmark::kMillisecond);

}  // namespace
