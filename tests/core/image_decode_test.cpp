/*
 * Feeds picture files to decode_image and compares the result with known pixels, or its error with
 * a known message. The files come from three sources: the project's own encoders for round trips,
 * libtiff and libpng for variants those round trips do not cover, and strings put together byte by
 * byte for icons and for headers with extreme sizes. Decoded pixels are expected as four bytes
 * each, red, green, blue and straight alpha, with the top row first. Success is asserted before
 * the pixels are read, and failure before the message is.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <png.h>
#include <tiffio.h>

#include "files_fixture.h"
#include "formats/image_decode.h"
#include "formats/image_encode.h"

using namespace tavorline;
using namespace tavorline::testing;

namespace {

// The span does not own the bytes. Passing a temporary works in these tests because it lives until
// the end of the full expression that contains the decode call; a span kept longer would dangle.
std::span<const std::uint8_t> view(const std::vector<std::uint8_t>& bytes) { return {bytes.data(), bytes.size()}; }

std::vector<std::uint8_t> png_signature() { return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}; }

// PNG stores its numbers with the high byte first: 20000 is 0x4E20 and becomes 00 00 4E 20. The
// cast keeps the low eight bits of each shifted value.
std::string be32(std::uint32_t value) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
    return out;
}

std::string le16(std::uint32_t value) { return {static_cast<char>(value & 0xff), static_cast<char>(value >> 8)}; }
// Low half first, each half low byte first: 1048577 is 0x00100001 and becomes 01 00 10 00.
std::string le32(std::uint32_t value) { return le16(value & 0xffff) + le16(value >> 16); }

// An icon file with one bitmap entry of the given info header and pixel data.
std::vector<std::uint8_t> icon_with_bitmap(std::uint32_t width, std::uint32_t height, std::uint16_t bpp,
                                           const std::string& palette, const std::string& rows) {
    // The height is doubled because an icon's bitmap header counts the rows of the colour data and
    // of the AND mask together. The palette length is given in colours of four bytes, so the
    // palette of eight bytes below counts as 2.
    std::string header = le32(40) + le32(width) + le32(height * 2) + le16(1) + le16(bpp) + le32(0) +
                         le32(0) + le32(0) + le32(0) + le32(static_cast<std::uint32_t>(palette.size() / 4)) +
                         le32(0);
    std::string entry_data = header + palette + rows;
    std::string file = le16(0) + le16(1) + le16(1);
    // Width and height have one byte each in the entry, so a side of 256 would wrap to 0, which
    // the icon format reads as 256.
    file += static_cast<char>(width);
    file += static_cast<char>(height);
    // The data begins at byte 22: 6 bytes of file header and 16 of this single entry. The size
    // field therefore starts at byte 14, which the damaged icon test further down relies on.
    file += std::string(2, '\0') + le16(1) + le16(bpp) + le32(static_cast<std::uint32_t>(entry_data.size())) + le32(22);
    file += entry_data;
    return {file.begin(), file.end()};
}

}  // namespace

// Lossless formats come back pixel for pixel, translucent colours included.
TEST(ImageDecode, LosslessEncodingsDecodeToTheSamePixels) {
    RgbaImage image = test_pattern(7, 5);
    struct Case {
        const char* name;
        // The encoders share this signature, so a lossless format can be added to the test as one
        // more row.
        Result<FileBytes> (*encode)(const RgbaImage&);
    };
    for (Case c : {Case{"png", encode_png}, Case{"webp", encode_webp}, Case{"tiff", encode_tiff},
                   Case{"ico", encode_ico}}) {
        SCOPED_TRACE(c.name);
        auto bytes = c.encode(image);
        ASSERT_TRUE(bytes.ok()) << bytes.error();
        auto decoded = decode_image(view(bytes.value()));
        ASSERT_TRUE(decoded.ok()) << decoded.error();
        EXPECT_EQ(decoded->width, 7u);
        EXPECT_EQ(decoded->height, 5u);
        EXPECT_EQ(decoded->pixels, image.pixels);
    }
}

TEST(ImageDecode, FormatsWithoutFullAlphaKeepSizeAndColour) {
    RgbaImage image = test_pattern(6, 4);
    auto bmp = decode_image(view(encode_bmp(image).value()));
    ASSERT_TRUE(bmp.ok()) << bmp.error();
    // BMP stores blue before red, so comparing these two channels would reveal a swapped order.
    // The colours must match the source directly, not blended by its alpha, which comes back as
    // 255.
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        EXPECT_EQ(bmp->pixels[i], image.pixels[i]);
        EXPECT_EQ(bmp->pixels[i + 2], image.pixels[i + 2]);
        EXPECT_EQ(bmp->pixels[i + 3], 255);
    }

    // The GIF's transparent index comes back as alpha 0, the rest opaque.
    auto gif = decode_image(view(encode_gif(image).value()));
    ASSERT_TRUE(gif.ok()) << gif.error();
    // Asserted first because the loop indexes the decoded pixels by the size of the source.
    ASSERT_EQ(gif->pixels.size(), image.pixels.size());
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) {
        // GIF transparency is on or off, and the encoder splits at the middle: alpha 127 becomes
        // 0, alpha 128 becomes 255.
        EXPECT_EQ(gif->pixels[i], image.pixels[i] < 128 ? 0 : 255) << i;
    }

    // The alpha is 128 as well, so the check also shows that it is dropped and not applied:
    // blending over white would give about 191, over black about 64, while 128 is expected. The
    // tolerance of 3 allows for JPEG loss.
    RgbaImage grey{16, 8, std::vector<std::uint8_t>(16 * 8 * 4, 128)};
    auto jpeg = decode_image(view(encode_jpeg(grey, 90).value()));
    ASSERT_TRUE(jpeg.ok()) << jpeg.error();
    EXPECT_EQ(jpeg->width, 16u);
    EXPECT_EQ(jpeg->height, 8u);
    EXPECT_NEAR(jpeg->pixels[0], 128, 3);
    EXPECT_EQ(jpeg->pixels[3], 255);
}

// A GIF of at most 256 colours (255 beside transparency) keeps each colour
// exactly; only a picture with more is reduced.
TEST(ImageDecode, GifKeepsEveryColourOfAPictureThatFitsItsPalette) {
    struct Case {
        const char* name;
        std::uint32_t colours;
        bool transparent;
        // Whether the picture must come back unchanged; false demands at least one altered pixel.
        bool exact;
    };
    for (Case c : {Case{"139 colours", 139, false, true}, Case{"256 colours", 256, false, true},
                   Case{"255 colours and transparency", 255, true, true}, Case{"257 colours", 257, false, false}}) {
        SCOPED_TRACE(c.name);
        const std::uint32_t width = 40;
        // Rounds up to whole rows and adds one more, so the pixels suffice for one full run
        // through the colours: 139 colours give 4 + 1 rows of 40, which is 200 pixels.
        const std::uint32_t height = (c.colours + (c.transparent ? 1 : 0) + width - 1) / width + 1;
        RgbaImage image{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4)};
        for (std::uint32_t i = 0; i < width * height; ++i) {
            // Neighbouring colours a few levels apart, as in a soft gradient.
            const std::uint32_t colour = i % c.colours;
            std::uint8_t* pixel = image.pixels.data() + std::size_t{i} * 4;
            // Multiplying by 3 modulo 256 gives a different red for each colour from 0 to 255.
            // Colour 256 wraps to the red of colour 0, but its green is 188 instead of 60, so the
            // 257 colours are distinct too.
            pixel[0] = static_cast<std::uint8_t>(colour * 3 % 256);
            pixel[1] = static_cast<std::uint8_t>(colour / 2 + 60);
            pixel[2] = static_cast<std::uint8_t>(255 - colour % 97);
            pixel[3] = c.transparent && i % 7 == 3 ? 0 : 255;
        }
        auto bytes = encode_gif(image);
        ASSERT_TRUE(bytes.ok()) << bytes.error();
        auto decoded = decode_image(view(bytes.value()));
        ASSERT_TRUE(decoded.ok()) << decoded.error();
        ASSERT_EQ(decoded->pixels.size(), image.pixels.size());
        std::size_t changed = 0;
        for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
            // A transparent GIF pixel is just an index and carries no colour of its own from the
            // source, so its alpha alone is compared.
            if (image.pixels[i + 3] == 0) {
                EXPECT_EQ(decoded->pixels[i + 3], 0) << i / 4;
                continue;
            }
            bool same = std::equal(image.pixels.begin() + i, image.pixels.begin() + i + 4, decoded->pixels.begin() + i);
            changed += same ? 0 : 1;
        }
        // Changes are counted, not asserted pixel by pixel, because the row with 257 colours has
        // to show some.
        EXPECT_EQ(changed == 0, c.exact) << changed << " pixels changed";
    }
}

TEST(ImageDecode, IconBitmapEntries) {
    // 32-bit: bottom-up BGRA rows, alpha taken from the pixels.
    std::string rows32 = std::string("\x00\x00\xff\x80", 4) + std::string("\x00\xff\x00\xff", 4) +  // bottom row
                         std::string("\xff\x00\x00\x40", 4) + std::string("\x10\x20\x30\x00", 4) +  // top row
                         std::string(8, '\0');                                                       // mask
    auto alpha_icon = decode_image(view(icon_with_bitmap(2, 2, 32, "", rows32)));
    ASSERT_TRUE(alpha_icon.ok()) << alpha_icon.error();
    // The top row comes first here although it is stored second, and blue and red change places:
    // the stored FF 00 00 40 is read as 0, 0, 255, 64. A pixel with alpha 0 keeps its colour.
    EXPECT_EQ(alpha_icon->pixels, (std::vector<std::uint8_t>{0, 0, 255, 64, 0x30, 0x20, 0x10, 0,  //
                                                             255, 0, 0, 128, 0, 255, 0, 255}));

    // 24-bit rows padded to four bytes; the AND mask makes pixels transparent.
    std::string rows24 = std::string("\x01\x02\x03\x04\x05\x06\0\0", 8) + std::string("\x07\x08\x09\x0a\x0b\x0c\0\0", 8) +
                         std::string("\x80\0\0\0", 4) + std::string("\x40\0\0\0", 4);
    auto masked = decode_image(view(icon_with_bitmap(2, 2, 24, "", rows24)));
    ASSERT_TRUE(masked.ok()) << masked.error();
    // The mask is stored bottom row first as well, its highest bit being the leftmost pixel. So
    // 0x80 clears the left pixel of the bottom row and 0x40 the right pixel of the top row.
    EXPECT_EQ(masked->pixels, (std::vector<std::uint8_t>{9, 8, 7, 255, 12, 11, 10, 0,  //
                                                          3, 2, 1, 0, 6, 5, 4, 255}));

    // 1-bit with a two-colour palette.
    std::string palette = std::string("\0\0\0\0", 4) + std::string("\xff\xff\xff\0", 4);
    // Here 0x40 is the bit pair 0, 1, making the bottom row black then white, and 0x80 makes the
    // top row white then black. The palette's fourth byte is 0, yet the pixels must come out
    // opaque. The explicit lengths are needed because the literals contain zero bytes, at which a
    // plain conversion to a string would stop.
    std::string rows1 = std::string("\x40\0\0\0", 4) + std::string("\x80\0\0\0", 4) + std::string(8, '\0');
    auto mono = decode_image(view(icon_with_bitmap(2, 2, 1, palette, rows1)));
    ASSERT_TRUE(mono.ok()) << mono.error();
    EXPECT_EQ(mono->pixels, (std::vector<std::uint8_t>{255, 255, 255, 255, 0, 0, 0, 255,  //
                                                        0, 0, 0, 255, 255, 255, 255, 255}));
}

// libtiff's RGBA reader premultiplies; the decoder hands back straight alpha.
TEST(ImageDecode, TiffWithAssociatedAlphaComesBackStraight) {
    // Declared outside the block so that the contents outlive the scratch folder.
    FileBytes bytes;
    {
        ScratchFolder folder;
        std::string path = folder.file("assoc.tif");
        TIFF* tiff = TIFFOpen(path.c_str(), "w");
        ASSERT_NE(tiff, nullptr);
        // Marks the fourth sample as alpha by which the colours are already multiplied; the row
        // below is therefore written in premultiplied form.
        std::uint16_t extra[] = {EXTRASAMPLE_ASSOCALPHA};
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 2);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 1);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        std::uint8_t row[] = {100, 50, 0, 128, 10, 20, 30, 255};
        ASSERT_GE(TIFFWriteScanline(tiff, row, 0, 0), 0);
        TIFFClose(tiff);
        // Reading has to wait for TIFFClose, which writes out what libtiff still holds, including
        // the directory that makes the file readable.
        bytes = read_bytes(path);
    }
    auto decoded = decode_image(view(bytes));
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    // Dividing by alpha restores the first pixel: 100 * 255 / 128 = 199.2 gives 199, and 50 * 255
    // / 128 = 99.6 gives 100, so the result is rounded to nearest. The opaque pixel stays as it
    // was.
    EXPECT_EQ(decoded->pixels, (std::vector<std::uint8_t>{199, 100, 0, 128, 10, 20, 30, 255}));
}

// Headers that promise more pixels than the bound, or a side longer than
// its own bound, are refused before any pixel memory is taken, saying which
// bound they pass.
TEST(ImageDecode, OversizedHeadersAreRefused) {
    // The header announces 8-bit RGBA of the given size, while the image data is a mere eight
    // bytes. The expected message can thus come only from looking at the size, not from decoding
    // rows.
    auto png_of = [](std::uint32_t width, std::uint32_t height) {
        std::vector<std::uint8_t> png = png_signature();
        auto ihdr = png_chunk("IHDR", be32(width) + be32(height) + std::string("\x08\x06\0\0\0", 5));
        png.insert(png.end(), ihdr.begin(), ihdr.end());
        auto idat = png_chunk("IDAT", std::string("\x78\x9c\x03\0\0\0\0\x01", 8));
        png.insert(png.end(), idat.begin(), idat.end());
        auto iend = png_chunk("IEND", "");
        png.insert(png.end(), iend.begin(), iend.end());
        return png;
    };
    // Just the 54 header bytes, 14 for the file and 40 for the bitmap, with no pixel data behind
    // them.
    auto bmp_of = [](std::uint32_t width, std::uint32_t height) {
        std::string text = "BM" + le32(0) + le32(0) + le32(54) + le32(40) + le32(width) + le32(height) + le16(1) +
                           le16(24) + le32(0) + le32(0) + le32(0) + le32(0) + le32(0) + le32(0);
        return std::vector<std::uint8_t>(text.begin(), text.end());
    };
    // The logical screen alone makes the claim; the trailer follows without a single frame.
    std::string gif_text = std::string("GIF89a") + le16(65535) + le16(65535) + std::string("\0\0\0", 3) + ";";

    // The limit is 16384 * 16384. The first three rows pass it, the smallest with 20000 * 20000 =
    // 400000000. The last two stay far below it with 1048577 pixels, so the bound on one side has
    // to catch them.
    const std::string count = "exceeds the limit of 268435456 pixels";
    const std::string side = "exceeds the limit of 1048576 pixels per side";
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string message;
    };
    for (const Case& c : {Case{"png", png_of(20000, 20000), "Image of 20000×20000 pixels " + count},
                          Case{"bmp", bmp_of(30000, 30000), "Image of 30000×30000 pixels " + count},
                          Case{"gif", {gif_text.begin(), gif_text.end()}, "Image of 65535×65535 pixels " + count},
                          Case{"wide png", png_of(1048577, 1), "Image of 1048577×1 pixels " + side},
                          Case{"tall bmp", bmp_of(1, 1048577), "Image of 1×1048577 pixels " + side}}) {
        SCOPED_TRACE(c.name);
        auto decoded = decode_image(view(c.bytes));
        ASSERT_FALSE(decoded.ok());
        EXPECT_NE(decoded.error().find(c.message), std::string::npos) << decoded.error();
    }
    // Both bounds are inclusive. One more column of 16384 pixels is already too many.
    EXPECT_TRUE(check_decoded_size(16384, 16384).ok());
    EXPECT_TRUE(check_decoded_size(kMaxDecodedSide, 1).ok());
    EXPECT_FALSE(check_decoded_size(16385, 16384).ok());
}

TEST(ImageDecode, DamagedOrForeignDataGivesAnError) {
    auto png = encode_png(test_pattern(8, 8)).value();
    std::vector<std::uint8_t> truncated(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    std::string text = "<html>not a picture</html>";
    std::vector<std::uint8_t> icon_outside = icon_with_bitmap(2, 2, 32, "", "");
    // This raises the low byte of the size from 40 to 255, so the entry would end at byte 277 of a
    // file of 62.
    icon_outside[14] = 0xff;  // entry size far past the end of the file
    // Covers a PNG cut in half, text of no picture format, empty input and the broken icon. The
    // wording of the message is left open, but there must be one.
    for (const auto& bytes : {truncated, std::vector<std::uint8_t>(text.begin(), text.end()),
                              std::vector<std::uint8_t>{}, icon_outside}) {
        auto decoded = decode_image(view(bytes));
        ASSERT_FALSE(decoded.ok());
        EXPECT_FALSE(decoded.error().empty());
    }
}

// Grey, RGB and palette PNGs (written by libpng itself) expand to RGBA.
TEST(ImageDecode, PngColourTypesExpandToRgba) {
    // Writes a picture of 2 by 1 pixels through libpng's simplified API. The checks inside are
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and would not
    // compile in a lambda that returns bytes.
    auto write = [](std::uint32_t format, const std::vector<std::uint8_t>& pixels,
                    const std::vector<std::uint8_t>& colormap, std::uint32_t colors) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = 2;
        image.height = 1;
        image.format = format;
        image.colormap_entries = colors;
        png_alloc_size_t size = 0;
        // First pass: nothing is stored, libpng just reports the size needed. The second pass
        // fills a buffer of that size and sets size to the bytes written, to which the buffer is
        // then trimmed.
        EXPECT_TRUE(png_image_write_get_memory_size(image, size, 0, pixels.data(), 0,
                                                    colormap.empty() ? nullptr : colormap.data()));
        std::vector<std::uint8_t> bytes(size);
        EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0,
                                              colormap.empty() ? nullptr : colormap.data()));
        bytes.resize(size);
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        std::vector<std::uint8_t> expected;
    };
    // Grey is repeated in three channels, and a missing alpha becomes 255. The palette row uses
    // the indices 1, 0, so its colours must appear in the reverse of the table's order; a decoder
    // that ignored the indices would fail.
    const Case cases[] = {
        {"grey", write(PNG_FORMAT_GRAY, {10, 200}, {}, 0), {10, 10, 10, 255, 200, 200, 200, 255}},
        {"grey alpha", write(PNG_FORMAT_GA, {10, 0, 200, 77}, {}, 0), {10, 10, 10, 0, 200, 200, 200, 77}},
        {"rgb", write(PNG_FORMAT_RGB, {1, 2, 3, 4, 5, 6}, {}, 0), {1, 2, 3, 255, 4, 5, 6, 255}},
        {"palette with alpha", write(PNG_FORMAT_RGBA_COLORMAP, {1, 0}, {9, 8, 7, 255, 90, 80, 70, 128}, 2),
         {90, 80, 70, 128, 9, 8, 7, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto decoded = decode_image(view(c.file));
        ASSERT_TRUE(decoded.ok()) << decoded.error();
        EXPECT_EQ(decoded->pixels, c.expected);
    }
}
