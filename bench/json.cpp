// Writing and reading the document's JSON form, in bytes of text per second,
// beside a general JSON library parsing the same text into its tree.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "app/demo.h"
#include "app/editor_app.h"
#include "doc/document.h"
#include "doc/document_json.h"
#include "platform/theme_probe.h"

#include "../tests/support/states.h"

#if __has_include(<nlohmann/json.hpp>)
#include <nlohmann/json.hpp>
// Set only when the header is found, so a build without that library drops the reference
// benchmarks instead of failing.
#define TAVORLINE_HAVE_NLOHMANN 1
#endif

using namespace tavorline;

namespace {

// Callers get the same object each time, and text_of relies on that: it recognises this document
// by its address.
const Document& demo_document() {
    static const Document doc = [] {
        EditorApp app = test_app_state();
        build_demo_showcase(app);
        return app.doc;
    }();
    return doc;
}

// A page holding one 2048 × 2048 bitmap of smoothly varying colours (bytes of
// one, two and three digits, as in a photograph).
const Document& bitmap_document() {
    static const Document doc = [] {
        constexpr std::size_t kSide = 2048;
        Document doc = new_default_document(kSide, kSide);
        Bitmap bitmap;
        bitmap.size = {float(kSide), float(kSide)};
        bitmap.pixel_size = bitmap.size;
        // Four bytes per pixel make 16,777,216 bytes, all in place before the loops index into
        // them.
        bitmap.pixels.write().resize(kSide * kSide * 4);
        for (std::size_t y = 0; y < kSide; ++y) {
            for (std::size_t x = 0; x < kSide; ++x) {
                std::uint8_t* pixel = &bitmap.pixels.write()[(y * kSide + x) * 4];
                // Multiplying before dividing keeps the ramp in integers: x = 1024 gives 127 and x
                // = 2047 gives 254. Dividing first would give 0 everywhere.
                pixel[0] = static_cast<std::uint8_t>(x * 255 / kSide);
                pixel[1] = static_cast<std::uint8_t>(y * 255 / kSide);
                // The low byte of x ^ y varies in both directions: x = 300 and y = 5 give 297,
                // which is stored as 41.
                pixel[2] = static_cast<std::uint8_t>((x ^ y) & 0xFF);
                pixel[3] = 255;
            }
        }
        current_page_mut(doc).layers[0].objects.push_back(new_object(bitmap, std::nullopt, std::nullopt));
        return doc;
    }();
    return doc;
}

// The choice goes by address, not content, so a document other than demo_document(), even an equal
// copy of it, gets the bitmap's text. Both texts are made on the first call, whichever one is
// wanted.
const std::string& text_of(const Document& doc) {
    static std::string demo_text = serialize_document(demo_document()).value();
    static std::string bitmap_text = serialize_document(bitmap_document()).value();
    return &doc == &demo_document() ? demo_text : bitmap_text;
}

void write_benchmark(benchmark::State& state, const Document& doc) {
    std::string out;
    for (auto _ : state) {
        // Clearing normally keeps the string's capacity, so passes after the first write into a
        // buffer that has already grown.
        out.clear();
        Result<void> written = serialize_document(doc, out);
        benchmark::DoNotOptimize(written);
        benchmark::DoNotOptimize(out.data());
    }
    // The string still holds the last pass's text. Its size stands for every pass, as the document
    // does not change between them.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}

void read_benchmark(benchmark::State& state, const Document& doc) {
    // The text is fetched ahead of the loop, so the serializing behind it is not timed.
    const std::string& text = text_of(doc);
    for (auto _ : state) {
        Result<Document> read = deserialize_document(text);
        if (!read.ok()) state.SkipWithError(read.error().c_str());
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_WriteDemo(benchmark::State& state) { write_benchmark(state, demo_document()); }
void BM_ReadDemo(benchmark::State& state) { read_benchmark(state, demo_document()); }
void BM_WriteBitmap2048(benchmark::State& state) { write_benchmark(state, bitmap_document()); }
void BM_ReadBitmap2048(benchmark::State& state) { read_benchmark(state, bitmap_document()); }

BENCHMARK(BM_WriteDemo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadDemo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteBitmap2048)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBitmap2048)->Unit(benchmark::kMillisecond);

#ifdef TAVORLINE_HAVE_NLOHMANN
// Parsing stops at the generic tree and no Document is built from it, whereas read_benchmark ends
// with a whole document. Both count the same bytes, so their rates can be set side by side.
void reference_parse_benchmark(benchmark::State& state, const Document& doc) {
    const std::string& text = text_of(doc);
    for (auto _ : state) {
        nlohmann::json tree = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_ReferenceParseDemo(benchmark::State& state) { reference_parse_benchmark(state, demo_document()); }
void BM_ReferenceParseBitmap2048(benchmark::State& state) { reference_parse_benchmark(state, bitmap_document()); }

BENCHMARK(BM_ReferenceParseDemo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferenceParseBitmap2048)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
