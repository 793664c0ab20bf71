/*
 * Encodes small documents by file name and reads the files back with libpng, libjpeg, giflib,
 * libwebp, libtiff and stb_image, so a mistake in the exporter cannot be hidden by the same
 * mistake in its reader. sample_document supplies the page, encoded turns it into file bytes, a
 * decoder turns those into a Decoded, and flattened_pixels gives the RGBA to compare with. Other
 * tests cover refusals, picture sizes, what flattening leaves out, translucent colours and JPEG
 * quality. Layered files are also reopened with the project's own loader.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <csetjmp>
#include <cstring>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <webp/decode.h>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "app/demo.h"
#include "app/editor_app.h"
#include "doc/document.h"
#include "doc/document_json.h"
#include "files_fixture.h"
#include "formats/export.h"
#include "formats/layered_png.h"
#include "../support/states.h"

using namespace tavorline;
using namespace tavorline::testing;

namespace {

// ---- Decoders that share no code with the export path ----

struct Decoded {
    // Both sides stay 0 when a decoder fails, so a failure shows up in the size checks of the
    // tests.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;  // empty when only the size was read
};

Decoded decode_png_independently(const std::uint8_t* data, std::size_t size) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return {};
    // The output format is chosen after the header is read and before the buffer is sized, because
    // PNG_IMAGE_SIZE depends on it: RGBA takes four bytes per pixel.
    image.format = PNG_FORMAT_RGBA;
    Decoded out{image.width, image.height, std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
    // A row stride of 0 means tightly packed rows. No background colour is needed, as the alpha
    // channel is kept.
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) return {};
    return out;
}

struct JpegErrors {
    // Must stay the first member: the error handler gets a pointer to this base and casts it back
    // to the whole JpegErrors.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

Decoded jpeg_size(const FileBytes& bytes) {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.base);
    // The default handler of libjpeg ends the process. This one jumps back into jpeg_size instead,
    // so a broken file fails one test and not the whole run.
    errors.base.error_exit = [](j_common_ptr common) {
        std::longjmp(reinterpret_cast<JpegErrors*>(common->err)->jump, 1);
    };
    // Set before the decoder is created, so that errors from any later call land here. info was
    // zeroed above, so destroying it is fine even if creation never finished.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    // Only the header is read. JPEG is lossy, so its pixels could not be compared exactly anyway.
    jpeg_read_header(&info, TRUE);
    Decoded out{info.image_width, info.image_height, {}};
    jpeg_destroy_decompress(&info);
    return out;
}

struct GifSource {
    const FileBytes* bytes;
    std::size_t offset = 0;
};

Decoded gif_size(const FileBytes& bytes) {
    GifSource source{&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, [](GifFileType* file, GifByteType* out, int length) {
        auto* s = static_cast<GifSource*>(file->UserData);
        // The read is cut to the bytes that are left, so a truncated file gives giflib a short
        // read and not memory past the end.
        int n = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(length), s->bytes->size() - s->offset));
        std::memcpy(out, s->bytes->data() + s->offset, static_cast<std::size_t>(n));
        s->offset += static_cast<std::size_t>(n);
        return n;
    }, &error);
    if (!gif) return {};
    Decoded out;
    // Slurping decodes the whole file, so damaged image data fails here too, although only the
    // screen size is kept. The export must hold exactly one image.
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1) {
        out = {static_cast<std::uint32_t>(gif->SWidth), static_cast<std::uint32_t>(gif->SHeight), {}};
    }
    // Also reached when slurping failed, since the open handle has to be released either way.
    DGifCloseFile(gif, &error);
    return out;
}

Decoded decode_webp_independently(const FileBytes& bytes) {
    int width = 0, height = 0;
    std::uint8_t* pixels = WebPDecodeRGBA(bytes.data(), bytes.size(), &width, &height);
    if (!pixels) return {};
    // The pixels are copied out because the buffer belongs to libwebp and is freed just below.
    Decoded out{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                std::vector<std::uint8_t>(pixels, pixels + static_cast<std::size_t>(width) * height * 4)};
    WebPFree(pixels);
    return out;
}

// Reads the stored samples, so translucent colours are compared as written.
Decoded decode_tiff_independently(const FileBytes& bytes) {
    ScratchFolder folder;
    std::string path = folder.file("out.tif");
    // TIFFOpen takes a path, so the bytes go through a scratch file.
    write_bytes_to(path, bytes);
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    if (!tiff) return {};
    Decoded out;
    std::uint16_t samples = 0, extra_count = 0;
    std::uint16_t* extra = nullptr;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &out.width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &out.height);
    TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extra_count, &extra);
    // Pixels are read only when there are four samples and the fourth is marked as straight alpha.
    // Any other layout leaves rgba empty, and the pixel comparison in the caller then fails.
    if (samples == 4 && extra_count == 1 && extra[0] == EXTRASAMPLE_UNASSALPHA) {
        out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
        for (std::uint32_t y = 0; y < out.height; ++y) {
            // Row y starts at y × width × 4 bytes: for a width of 40, row 2 starts at byte 320.
            TIFFReadScanline(tiff, out.rgba.data() + static_cast<std::size_t>(y) * out.width * 4, y, 0);
        }
    }
    TIFFClose(tiff);
    return out;
}

Decoded decode_bmp_independently(const FileBytes& bytes) {
    int width = 0, height = 0, channels = 0;
    // Four channels are requested whatever the file holds; stb_image sets alpha to 255 where the
    // file has none.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!pixels) return {};
    Decoded out{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                std::vector<std::uint8_t>(pixels, pixels + static_cast<std::size_t>(width) * height * 4)};
    stbi_image_free(pixels);
    return out;
}

// The icon directory read by hand, its one PNG entry by libpng.
Decoded decode_ico_independently(const FileBytes& bytes) {
    // 22 bytes are the 6-byte icon header and one 16-byte directory entry. Byte 2 must give the
    // type 1, an icon, and byte 4 a count of one image.
    if (bytes.size() < 22 || bytes[2] != 1 || bytes[4] != 1) return {};
    // Size and offset are little-endian. The top byte is widened to unsigned before the shift, as
    // shifting it by 24 could overflow a signed int.
    std::uint32_t size = bytes[14] | (bytes[15] << 8) | (bytes[16] << 16) | (static_cast<std::uint32_t>(bytes[17]) << 24);
    std::uint32_t offset = bytes[18] | (bytes[19] << 8) | (bytes[20] << 16) | (static_cast<std::uint32_t>(bytes[21]) << 24);
    if (offset + size > bytes.size()) return {};
    Decoded out = decode_png_independently(bytes.data() + offset, size);
    // A side is listed in one byte, where 0 means 256. The listed size must agree with the PNG
    // inside, or the file counts as undecodable.
    std::uint32_t listed_width = bytes[6] ? bytes[6] : 256, listed_height = bytes[7] ? bytes[7] : 256;
    if (listed_width != out.width || listed_height != out.height) return {};
    return out;
}

// Sets each fourth byte to 255, starting at index 3, and leaves the colour bytes alone. The
// argument is taken by value, so the caller's pixels keep their alpha.
std::vector<std::uint8_t> without_alpha(std::vector<std::uint8_t> rgba) {
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return rgba;
}

// ---- Documents ----

Document sample_document(float width, float height) {
    Document doc = new_default_document(width, height);
    Page& page = current_page_mut(doc);
    page.bg_color = opaque(240, 240, 250);
    Obj rect = new_object(Rect{{3, 3}, {22, 14}, 0.0f, true}, opaque(200, 40, 30), opaque(20, 20, 20));
    rect.effects.push_back(DropShadow{3.0f, 45.0f, 2.0f, Rgba{0, 0, 0, 150}, true});
    // The ellipse has both a translucent colour and an opacity below 1, so the sample exercises
    // the two kinds of transparency together.
    Obj ellipse = new_object(Ellipse{{26, 18}, {10, 7}, true}, premultiplied(30, 90, 200, 160), std::nullopt);
    ellipse.opacity = 0.7f;
    page.layers[0].objects = {rect, ellipse};
    sync_current_state(page);
    return doc;
}

std::vector<std::uint8_t> flattened_pixels(const Document& doc) { return flatten_current_page(doc).value().pixels; }

// A failed export is reported with its path and gives empty bytes, so the calling test goes on and
// fails in its decoder. The error text is only evaluated when the check fails.
FileBytes encoded(const Document& doc, const std::string& path, std::uint16_t scale = 100) {
    auto bytes = encode_document_by_extension(doc, path, scale, std::nullopt);
    EXPECT_TRUE(bytes.ok()) << path << ": " << bytes.error();
    return bytes.ok() ? bytes.value() : FileBytes{};
}

}  // namespace

TEST(Export, RefusalTexts) {
    const std::string choose = " directly. Choose PNG, JPEG, WebP, TIFF, GIF, BMP, ICO, SVG or HTML.";
    Document doc = sample_document(40, 30);
    Document huge = new_default_document(20000, 20000);
    Document wide_jpeg = new_default_document(70000, 1);
    Document endless = new_default_document(1e30f, INFINITY);
    Document unmeasured = new_default_document(std::nanf(""), 3);
    Document too_wide = new_default_document(2e6f, 1);
    struct Case {
        const Document* doc;
        const char* path;
        std::string error;
    };
    // A name that starts with its only dot, such as ".png", has no extension. Unknown extensions
    // are quoted in lower case, known but unwritable formats in upper case, and heif is reported
    // as HEIC. The 20000 × 20000 page has 400000000 pixels, above the limit of 268435456.
    const Case cases[] = {
        {&doc, "out", "Unsupported output extension: ."},
        {&doc, "/tmp/name.", "Unsupported output extension: ."},
        {&doc, ".png", "Unsupported output extension: ."},
        {&doc, "out.svgz", "Unsupported output extension: .svgz"},
        {&doc, "OUT.XYZ", "Unsupported output extension: .xyz"},
        {&doc, "out.PSD", "Tavorline cannot write PSD" + choose},
        {&doc, "out.avif", "Tavorline cannot write AVIF" + choose},
        {&doc, "out.heif", "Tavorline cannot write HEIC" + choose},
        {&doc, "logo.ai", "Tavorline cannot write AI" + choose},
        {&huge, "big.png", "The picture would be 20000×20000 pixels, more than the limit of 268435456 pixels"},
        // Page sizes from a file that no whole number of pixels can give,
        // for pictures and vector pages alike.
        {&endless, "endless.png", "The page size is not a finite number of pixels"},
        {&unmeasured, "nan.svg", "The page size is not a finite number of pixels"},
        {&unmeasured, "nan.html", "The page size is not a finite number of pixels"},
        {&too_wide, "wide.svg", "The page of 2000000×1 pixels exceeds the limit of 1048576 pixels per side"},
        // A layered file gives its reader's reason: no role would open it.
        {&too_wide, "wide.lx.png",
         "The document has a page of 2000000×1 pixels, more than the 1048576 pixels a page side may have; it was not "
         "written"},
        {&wide_jpeg, "wide.jpg", "Could not encode the file: JPEG images are at most 65500 × 65500 pixels"},
    };
    for (const Case& c : cases) {
        auto bytes = encode_document_by_extension(*c.doc, c.path, 100, std::nullopt);
        ASSERT_FALSE(bytes.ok()) << c.path;
        EXPECT_EQ(bytes.error(), c.error) << c.path;
    }
    // Scaling past the limit is refused as well, before the resampled copy exists.
    auto scaled = encode_document_by_extension(new_default_document(9000, 9000), "big.png", 400, std::nullopt);
    // Unscaled, the page has 81000000 pixels and is within the limit. At 400 percent each side
    // becomes 36000, which makes 1296000000.
    ASSERT_FALSE(scaled.ok());
    EXPECT_EQ(scaled.error(), "The picture would be 36000×36000 pixels, more than the limit of 268435456 pixels");
}

// Each raster kind is read back by a decoder that shares no code with the
// export: lossless kinds give the flattened page pixel for pixel.
TEST(Export, EveryRasterKindDecodesIndependently) {
    Document doc = sample_document(40, 30);
    current_page_mut(doc).transparent_bg = true;  // exercise alpha as well
    // Taken after the background was made transparent, so the expected pixels contain the same
    // alpha as the exported files.
    std::vector<std::uint8_t> page = flattened_pixels(doc);

    struct Case {
        const char* path;
        Decoded (*decode)(const FileBytes&);
        bool alpha_kept;  // false: compare colour with alpha set opaque
        bool pixels;      // false: compare the size only
    };
    // BMP is compared with alpha forced to 255. JPEG is lossy and GIF has a limited palette, so
    // for those two only the size is checked. The page is smaller than 256 on both sides, so the
    // icon is not shrunk and can be compared pixel for pixel.
    const Case cases[] = {
        {"out.png", [](const FileBytes& b) { return decode_png_independently(b.data(), b.size()); }, true, true},
        {"out.webp", decode_webp_independently, true, true},
        {"out.tiff", decode_tiff_independently, true, true},
        {"out.ico", decode_ico_independently, true, true},
        {"out.bmp", decode_bmp_independently, false, true},
        {"out.jpg", jpeg_size, false, false},
        {"out.gif", gif_size, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Decoded decoded = c.decode(encoded(doc, c.path));
        EXPECT_EQ(decoded.width, 40u);
        EXPECT_EQ(decoded.height, 30u);
        if (!c.pixels) continue;
        EXPECT_EQ(decoded.rgba, c.alpha_kept ? page : without_alpha(page));
    }
}

// TIFF rows go in strips of 64 (the last one shorter), the pixels unchanged.
TEST(Export, TiffStripsHoldSixtyFourRows) {
    // 150 rows make strips of 64, 64 and 22, hence the three strips expected below.
    Document doc = sample_document(40, 150);
    ScratchFolder folder;
    const std::string path = folder.file("strips.tif");
    const FileBytes bytes = encoded(doc, "strips.tiff");
    write_bytes_to(path, bytes);
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    ASSERT_NE(tiff, nullptr);
    std::uint32_t rows_per_strip = 0;
    TIFFGetField(tiff, TIFFTAG_ROWSPERSTRIP, &rows_per_strip);
    EXPECT_EQ(rows_per_strip, 64u);
    EXPECT_EQ(TIFFNumberOfStrips(tiff), 3u);
    TIFFClose(tiff);
    // The tags alone would not reveal rows stored in the wrong strip, so the pixels are compared
    // as well.
    EXPECT_EQ(decode_tiff_independently(bytes).rgba, flattened_pixels(doc));
}

TEST(Export, PictureSizes) {
    struct Case {
        float width, height;
        const char* path;
        std::uint16_t scale;
        std::uint32_t expected_width, expected_height;
    };
    // Icons are fitted into 256 with their proportions kept, after scaling: 1000 × 500 gives 256 ×
    // 128, but 100 × 50 at 10 percent. Page sides lose their fraction, so 640.9 becomes 640, while
    // scaled sides round halves up: 101 at 50 percent is 50.5 and gives 51, and 450 at 13 percent
    // is 58.5 and gives 59. No side falls below 1, and a scale of 0 leaves the size as it is.
    const Case cases[] = {
        {1000, 500, "icon.ico", 100, 256, 128},  {512, 128, "icon.ico", 100, 256, 64},
        {200, 100, "icon.ico", 100, 200, 100},   {1000, 500, "icon.ico", 10, 100, 50},
        {101, 51, "half.png", 50, 51, 26},       {20, 20, "tiny.png", 1, 1, 1},
        {640.9f, 10, "cut.png", 100, 640, 10},   {0, -4, "empty.png", 100, 1, 1},
        {10, 10, "zero.png", 0, 10, 10},         {1048576, 1, "widest.png", 100, 1048576, 1},
        {30, 20, "double.webp", 200, 60, 40},    {450, 10, "exact-half.png", 13, 59, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto picture = export_picture(new_default_document(c.width, c.height), file_kind_from_path(c.path), c.scale);
        ASSERT_TRUE(picture.ok()) << picture.error();
        EXPECT_EQ(picture->width, c.expected_width);
        EXPECT_EQ(picture->height, c.expected_height);
    }
    // A 0 × 0 page is one pixel of its background.
    Document empty = new_default_document(0, 0);
    current_page_mut(empty).bg_color = opaque(1, 2, 3);
    // The single pixel carries the page colour at full alpha, so even an empty page gives a
    // picture that can be encoded.
    EXPECT_EQ(flattened_pixels(empty), (std::vector<std::uint8_t>{1, 2, 3, 255}));
}

// What the flattening leaves out must leave no trace, and opacity folds into
// one alpha for the object.
TEST(Export, FlatteningSkipsHiddenWebAndInvisibleContent) {
    Document reference = sample_document(40, 30);
    std::vector<std::uint8_t> expected = flattened_pixels(reference);
    // Opaque green over the whole page, so if it were drawn at all, the pixels would differ from
    // the expected ones.
    Obj intruder = new_object(Rect{{0, 0}, {40, 30}, 0.0f, true}, opaque(0, 255, 0), std::nullopt);

    // Applies one change to a fresh copy of the sample and flattens it, so the changes do not add
    // up from one check to the next.
    auto with = [&](auto change) {
        Document doc = sample_document(40, 30);
        change(current_page_mut(doc));
        return flattened_pixels(doc);
    };
    EXPECT_EQ(with([&](Page& p) { p.layers[1].objects.push_back(intruder); }), expected) << "web layer";
    EXPECT_EQ(with([&](Page& p) {
                  Layer hidden = p.layers[0];
                  hidden.visible = false;
                  hidden.objects = {intruder};
                  p.layers.push_back(hidden);
              }),
              expected)
        << "hidden layer";
    EXPECT_EQ(with([&](Page& p) {
                  Obj hidden = intruder;
                  hidden.visible = false;
                  p.layers[0].objects.push_back(hidden);
              }),
              expected)
        << "hidden object";
    EXPECT_EQ(with([&](Page& p) {
                  Obj faint = intruder;
                  // 0.001 × 255 is about 0.26, which rounds to alpha 0. The object's shadow is
                  // opaque black and must vanish along with it.
                  faint.opacity = 0.001f;
                  faint.effects.push_back(DropShadow{2, 0, 0, Rgba{0, 0, 0, 255}, true});
                  p.layers[0].objects.push_back(faint);
              }),
              expected)
        << "object below half a step of alpha";
    EXPECT_EQ(with([&](Page& p) { p.layers[0].objects.write(0).effects.push_back(DropShadow{9, 90, 0, opaque(0, 0, 255), false}); }),
              expected)
        << "disabled shadow";
    EXPECT_EQ(with([&](Page& p) { p.layers[0].objects.write(0).effects.push_back(GaussianBlur{6.0f, true}); }), expected)
        << "live effects other than drop shadows";
    // Locking restricts editing, not drawing, so the pixels must stay the same.
    EXPECT_EQ(with([&](Page& p) { p.layers[0].locked = true; }), expected) << "locked layers are exported";

    // Layer 0.5 × object 0.5 draws like an object of opacity 0.25 (alpha 64).
    auto product = with([&](Page& p) {
        Obj half = intruder;
        half.opacity = 0.5f;
        Layer layer = p.layers[0];
        layer.opacity = 0.5f;
        layer.objects = {half};
        p.layers.push_back(layer);
    });
    auto quarter = with([&](Page& p) {
        Obj object = intruder;
        object.opacity = 0.25f;
        p.layers[0].objects.push_back(object);
    });
    EXPECT_EQ(product, quarter);
    // Without this, the equality above would also hold if neither object had been drawn.
    EXPECT_NE(product, expected);
}

// A translucent colour exports as the canvas shows it: #FF66CC at 50 % is
// light pink over a white page, not the dark opaque (128, 51, 102) it is
// stored as; over a transparent page the pixel keeps the colour's alpha,
// times the object's and the layer's opacity.
TEST(Export, TranslucentColoursExportAsShown) {
    struct Case {
        const char* what;
        bool transparent_page;
        float opacity;  // the object's, in a layer at 1
        std::vector<std::uint8_t> expected;
    };
    // The colour is stored multiplied by its alpha of 128. Over white, 127 is added to each
    // channel: 128, 51 and 102 become 255, 178 and 229. Over a transparent page the division by
    // alpha gives 102 × 255 / 128 = 203, not the original 204, because the stored value was
    // rounded. An object opacity of 0.5 halves only the alpha, to 64.
    const Case cases[] = {
        {"white page", false, 1.0f, {255, 178, 229, 255}},
        {"transparent page", true, 1.0f, {255, 102, 203, 128}},
        {"transparent page, half-opaque object", true, 0.5f, {255, 102, 203, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc = new_default_document(6, 4);
        Page& page = current_page_mut(doc);
        page.transparent_bg = c.transparent_page;
        Obj fill = new_object(Rect{{0, 0}, {5, 1}, 0.0f, true}, premultiplied(255, 102, 204, 128), std::nullopt);
        fill.opacity = c.opacity;
        Obj stroke = new_object(Line{{0, 3}, {5, 3}}, std::nullopt, premultiplied(255, 102, 204, 128));
        stroke.opacity = c.opacity;
        page.layers[0].objects = {fill, stroke};
        sync_current_state(page);
        const FileBytes bytes = encoded(doc, "pink.png");
        const Decoded png = decode_png_independently(bytes.data(), bytes.size());
        // The size is asserted first, since the lookup below indexes the pixels without a check of
        // its own.
        ASSERT_EQ(png.rgba.size(), 6u * 4u * 4u);
        auto at = [&](std::size_t x, std::size_t y) {
            // Pixel (x, y) starts at (y × 6 + x) × 4 on this page 6 pixels wide: (2, 3) starts at
            // byte 80.
            const auto first = png.rgba.begin() + static_cast<std::ptrdiff_t>((y * 6 + x) * 4);
            return std::vector<std::uint8_t>(first, first + 4);
        };
        // Row 1 lies within the rectangle and row 3 on the line, so fill and stroke are sampled
        // apart from each other.
        EXPECT_EQ(at(2, 1), c.expected) << "fill";
        EXPECT_EQ(at(2, 3), c.expected) << "stroke";
    }
}

// The demo paints nothing translucent, so the colour rule leaves its exports
// as they were: the raster page pixel for pixel, and the SVG and HTML text,
// each pinned by a hash of what the editor wrote before the rule.
TEST(Export, TheDemoExportsAsItDidBeforeTheColourRule) {
    EditorApp app = test_app_state();
    build_demo_showcase(app);
    auto hash = [](const std::uint8_t* data, std::size_t size) {
        std::uint64_t h = 14695981039346656037ull;  // FNV-1a
        for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
        return h;
    };
    // The raster page is hashed as pixels and not as a PNG file, so a change in compression alone
    // does not break the test.
    Result<RgbaImage> picture = export_picture(app.doc, FileKind::Png, 100);
    ASSERT_TRUE(picture.ok()) << picture.error();
    EXPECT_EQ(hash(picture->pixels.data(), picture->pixels.size()), 10087816327547474781ull) << "the raster page";
    const std::pair<const char*, std::uint64_t> texts[] = {{"demo.svg", 2560302188797378900ull},
                                                           {"demo.html", 12919694267183464677ull}};
    // SVG and HTML are hashed as whole files, so a change of even one byte in the text alters the
    // hash.
    for (const auto& [name, expected] : texts) {
        const FileBytes bytes = encoded(app.doc, name);
        EXPECT_EQ(hash(bytes.data(), bytes.size()), expected) << name;
    }
}

// A translucent page colour is drawn straight at its alpha, and what lies on
// it blends over that.
TEST(Export, TranslucentPageColourExportsAsShown) {
    Document doc = new_default_document(4, 2);
    Page& page = current_page_mut(doc);
    page.bg_color = premultiplied(255, 102, 204, 128);
    // The blue rectangle covers only the lower row, which leaves the upper row showing the bare
    // page colour.
    page.layers[0].objects = {new_object(Rect{{0, 1}, {4, 2}, 0.0f, true}, opaque(0, 0, 255), std::nullopt)};
    sync_current_state(page);
    const FileBytes bytes = encoded(doc, "page.png");
    const Decoded png = decode_png_independently(bytes.data(), bytes.size());
    ASSERT_EQ(png.rgba.size(), 4u * 2u * 4u);
    // Pixel (0, 0) is bare page: it keeps the alpha of 128, and its blue channel is 203 after the
    // same rounding as in the test above.
    EXPECT_EQ(std::vector<std::uint8_t>(png.rgba.begin(), png.rgba.begin() + 4),
              (std::vector<std::uint8_t>{255, 102, 203, 128}));
    // Byte 16 is the start of row 1 on a page 4 pixels wide. Opaque blue hides the page colour
    // there completely.
    EXPECT_EQ(std::vector<std::uint8_t>(png.rgba.begin() + 16, png.rgba.begin() + 20),
              (std::vector<std::uint8_t>{0, 0, 255, 255}));
}

TEST(Export, JpegQualityIsClampedAndTransparencyDropsToBlack) {
    Document doc = sample_document(40, 30);
    // The lambda writes into doc itself, so the quality set last stays in the document for the
    // later export.
    auto at_quality = [&](std::uint8_t quality) {
        doc.optimize.quality = quality;
        return encoded(doc, "q.jpg");
    };
    // Whole files are compared: quality 0 must act as 1, and 255 as 100.
    EXPECT_EQ(at_quality(0), at_quality(1));
    EXPECT_EQ(at_quality(255), at_quality(100));
    // Shows that the quality has an effect; if it were ignored, the two equalities above would
    // pass as well.
    EXPECT_NE(at_quality(10), at_quality(100));

    current_page_mut(doc).transparent_bg = true;
    // Transparency is checked through BMP, where the pixels are exact and can be read back, unlike
    // the JPEG reader here, which gives only the size.
    Decoded bmp = decode_bmp_independently(encoded(doc, "t.bmp"));
    ASSERT_EQ(bmp.rgba.size(), 40u * 30u * 4u);
    // The last pixel of the 40 × 30 page, at byte 1199 × 4 = 4796.
    std::size_t corner = (29 * 40 + 39) * 4;  // nothing is drawn there
    EXPECT_EQ(std::vector<std::uint8_t>(bmp.rgba.begin() + corner, bmp.rgba.begin() + corner + 4),
              (std::vector<std::uint8_t>{0, 0, 0, 255}));
}

TEST(Export, LayeredChunkOnlyForLayeredPngNames) {
    Document doc = sample_document(40, 30);
    auto has_chunk = [](const FileBytes& bytes) {
        std::string text(bytes.begin(), bytes.end());
        // The length of 14 is given so that the closing zero byte is part of the search: 4 letters
        // of chunk type, 9 of keyword and the zero. A plain literal would end before it, and a
        // longer keyword with the same start would match too.
        return text.find(std::string("iTXtTavorline\0", 14)) != std::string::npos;
    };
    // The name is matched without regard to case, and both parts are needed: neither .png alone
    // nor .lx before another extension adds the chunk.
    EXPECT_TRUE(has_chunk(encoded(doc, "Poster.LX.PNG")));
    EXPECT_FALSE(has_chunk(encoded(doc, "poster.png")));
    EXPECT_FALSE(has_chunk(encoded(doc, "poster.lx.jpg")));

    // At 50 % the picture is half size and the chunk still holds everything.
    doc.pages.push_back(new_page("Page 2", 10, 10));
    // The scale applies to the picture only, so 40 × 30 becomes 20 × 15.
    FileBytes half = encoded(doc, "copy.lx.png", 50);
    Decoded picture = decode_png_independently(half.data(), half.size());
    EXPECT_EQ(picture.width, 20u);
    EXPECT_EQ(picture.height, 15u);
    auto reopened = load_layered_png("copy.lx.png", {half.data(), half.size()});
    ASSERT_TRUE(reopened.ok());
    // The picture shows one page, so the second can only have come back from the chunk.
    EXPECT_EQ(reopened->pages.size(), 2u);
}
