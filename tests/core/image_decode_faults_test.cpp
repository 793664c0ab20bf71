// Damaged and unusual picture files: each gives a message (or its picture),
// never a crash or an abort.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <fmt/format.h>
#include <jpeglib.h>
#include <tiffio.h>

#include "../support/damaged_jpegs.h"
#include "base/base64.h"
#include "files_fixture.h"
#include "formats/file_service.h"
#include "formats/image_decode.h"
#include "formats/image_encode.h"
#include "formats/layered_png.h"

using namespace tavorline;
using namespace tavorline::testing;

namespace {

using Bytes = std::vector<std::uint8_t>;

std::span<const std::uint8_t> view(const Bytes& bytes) { return {bytes.data(), bytes.size()}; }

Bytes bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

std::string le16(std::uint32_t value) { return {static_cast<char>(value & 0xff), static_cast<char>((value >> 8) & 0xff)}; }
std::string le24(std::uint32_t value) { return le16(value & 0xffff) + std::string(1, static_cast<char>(value >> 16)); }
std::string le32(std::uint32_t value) { return le16(value & 0xffff) + le16(value >> 16); }

// A file that aborted every role: its decoder's failure text was null.
Bytes abort_jpeg() {
    auto decoded = decode_base64(
        "/9j/4AAtT09PT09PT09PT09PT09PT09PT09PT09PT09PT09PT09PT09PT09PT09PT//CABEIABQAGAMBIgACEQEDEQH/xA==");
    return decoded.ok() ? decoded.value() : Bytes{};
}

// A Huffman table whose sixteen counts add up to 272 codes (at most 256 fit).
Bytes overfull_huffman_jpeg() {
    std::string table(1, '\0');  // class 0, table 0
    table += std::string(16, '\x11');
    table += std::string(272, '\x01');
    std::string segment = "\xff\xc4";
    std::size_t length = table.size() + 2;
    segment += static_cast<char>(length >> 8);
    segment += static_cast<char>(length & 0xff);
    return bytes_of(std::string("\xff\xd8", 2) + segment + table + std::string("\xff\xd9", 2));
}

// A Windows bitmap header naming the given compression.
Bytes compressed_bmp(std::uint32_t compression) {
    return bytes_of("BM" + le32(0) + le32(0) + le32(54) + le32(40) + le32(4) + le32(4) + le16(1) + le16(8) +
                    le32(compression) + le32(0) + le32(0) + le32(0) + le32(0) + le32(0) + std::string(16, '\0'));
}

// The picture as a progressive JPEG: a first scan of every row, refined by the later ones.
Bytes progressive_jpeg(const RgbaImage& picture) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = picture.width;
    info.image_height = picture.height;
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        auto row = const_cast<JSAMPROW>(picture.pixels.data() + std::size_t{4} * picture.width * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    Bytes file(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return file;
}

std::uint8_t alpha_at(const RgbaImage& image, std::uint32_t x, std::uint32_t y) {
    return image.pixels[(std::size_t{y} * image.width + x) * 4 + 3];
}

}  // namespace

TEST(ImageDecodeFaults, DamagedFilesGiveTheDecodersMessage) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* message;  // a part of the expected text
    };
    const Case cases[] = {
        {"70-byte JPEG", abort_jpeg(), "Huffman"},
        {"overfull Huffman table", overfull_huffman_jpeg(), "Huffman"},
        {"4-byte icon", Bytes{0, 0, 1, 0}, "the icon header is truncated"},
        {"5-byte icon", Bytes{0, 0, 1, 0, 1}, "the icon header is truncated"},
        {"RLE8 bitmap", compressed_bmp(1), "BMP files with RLE8 compression are not supported"},
        {"RLE4 bitmap", compressed_bmp(2), "BMP files with RLE4 compression are not supported"},
        {"GIF cut after its header", bytes_of(std::string("GIF89a") + le16(4) + le16(4) + std::string("\x80\0\0", 3)),
         ""},
    };
    ASSERT_EQ(abort_jpeg().size(), 70u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto decoded = decode_image(view(c.bytes));
        ASSERT_FALSE(decoded.ok());
        EXPECT_FALSE(decoded.error().empty());
        EXPECT_NE(decoded.error().find(c.message), std::string::npos) << decoded.error();
        // Through the file service's entry the text is the image error.
        auto opened = load_layered_png("x.jpg", view(c.bytes));
        ASSERT_FALSE(opened.ok());
        EXPECT_EQ(opened.error(), "Could not read the image: " + decoded.error());
    }
}

// LZW data that starts with a pixel code instead of the clear code.
TEST(ImageDecodeFaults, GifWithoutALeadingClearCodeOpens) {
    std::string palette = std::string("\xff\0\0", 3) + std::string("\0\0\xff", 3);
    std::string gif = "GIF89a" + le16(1) + le16(1) + std::string("\x80\0\0", 3) + palette;
    gif += "," + le16(0) + le16(0) + le16(1) + le16(1) + std::string(1, '\0');
    // Code size 2: three-bit codes 1 (the second colour) then 5 (end of data).
    gif += std::string("\x02\x01", 2) + static_cast<char>(1 | (5 << 3)) + std::string(1, '\0') + ";";
    auto decoded = decode_image(view(bytes_of(gif)));
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(decoded->pixels, (Bytes{0, 0, 255, 255}));
}

// An animated file (canvas, one frame at an offset) opens on its first frame.
TEST(ImageDecodeFaults, AnimatedWebPOpensOnItsFirstFrame) {
    RgbaImage frame{2, 1, {10, 20, 30, 255, 40, 50, 60, 128}};
    FileBytes still = encode_webp(frame).value();
    // The still file's VP8L chunk becomes the frame's data.
    std::string vp8l(still.begin() + 12, still.end());
    ASSERT_EQ(vp8l.substr(0, 4), "VP8L");
    auto chunk = [](const std::string& type, const std::string& data) {
        std::string out = type + le32(static_cast<std::uint32_t>(data.size())) + data;
        if (data.size() % 2) out += '\0';
        return out;
    };
    std::string body = "WEBP";
    body += chunk("VP8X", std::string(1, '\x12') + std::string(3, '\0') + le24(4 - 1) + le24(2 - 1));
    body += chunk("ANIM", le32(0) + le16(0));
    body += chunk("ANMF", le24(1) + le24(0) + le24(2 - 1) + le24(1 - 1) + le24(100) + std::string(1, '\x02') + vp8l);
    std::string file = "RIFF" + le32(static_cast<std::uint32_t>(body.size())) + body;

    auto decoded = decode_image(view(bytes_of(file)));
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(decoded->width, 4u);
    EXPECT_EQ(decoded->height, 2u);
    Bytes expected(4 * 2 * 4, 0);
    for (int i = 0; i < 8; ++i) expected[static_cast<std::size_t>(2 * 4 + i)] = frame.pixels[static_cast<std::size_t>(i)];
    EXPECT_EQ(decoded->pixels, expected);
}

// A JPEG cut short keeps what its data holds and says that it was read
// only in part. A single-scan file stops a block row or two past the end of
// its data, the rows below left transparent; a progressive one keeps the
// scans it has of every row.
TEST(ImageDecodeFaults, CutJpegKeepsWhatItHoldsAndSaysSo) {
    const RgbaImage picture = noisy_picture(64, 256);
    const Bytes whole = encode_jpeg(picture, 90).value();
    const Bytes progressive = progressive_jpeg(picture);
    struct Case {
        const char* name;
        Bytes bytes;
        const char* unread;
        bool bottom_row_decoded;
    };
    const Case cases[] = {
        {"whole", whole, "", true},
        {"cut", cut_jpeg(), "Premature end of JPEG file", false},
        {"progressive whole", progressive, "", true},
        {"progressive cut", Bytes(progressive.begin(), progressive.begin() + static_cast<std::ptrdiff_t>(progressive.size() / 2)),
         "Premature end of JPEG file", true},
    };
    auto reference = decode_image(view(whole));
    ASSERT_TRUE(reference.ok()) << reference.error();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string unread = "not set";
        auto decoded = decode_image(view(c.bytes), &unread);
        ASSERT_TRUE(decoded.ok()) << decoded.error();
        EXPECT_EQ(unread, c.unread);
        ASSERT_EQ(decoded->width, 64u);
        ASSERT_EQ(decoded->height, 256u);
        EXPECT_EQ(alpha_at(*decoded, 0, 0), 255);
        EXPECT_EQ(alpha_at(*decoded, 63, 255), c.bottom_row_decoded ? 255 : 0);
    }
    // The rows a cut single-scan file holds are those of the whole file.
    auto cut = decode_image(view(cut_jpeg()));
    ASSERT_TRUE(cut.ok());
    const std::size_t top_rows = std::size_t{4} * 64 * 32;
    EXPECT_TRUE(std::equal(cut->pixels.begin(), cut->pixels.begin() + top_rows, reference->pixels.begin()));
    // No row is made up from no data: a shown row of the noisy picture is
    // never one flat colour, and the rows below the last shown one are
    // transparent.
    std::uint32_t shown = 0;
    while (shown < cut->height && alpha_at(*cut, 0, shown) == 255) ++shown;
    EXPECT_GT(shown, 32u);
    for (std::uint32_t y = 0; y < cut->height; ++y) {
        const std::uint8_t* row = cut->pixels.data() + std::size_t{4} * 64 * y;
        if (y >= shown) {
            EXPECT_EQ(alpha_at(*cut, 63, y), 0) << "row " << y;
            continue;
        }
        EXPECT_FALSE(std::equal(row, row + 4 * 63, row + 4))
            << "row " << y << " is one flat colour";
    }
}

// A header may claim any size: data that cannot hold that many blocks is
// refused before the picture is allocated, and a claim the data could hold
// is decoded as far as the data goes.
TEST(ImageDecodeFaults, JpegTooShortForItsClaimedSizeIsRefused) {
    struct Case {
        std::uint16_t width, height;
        bool refused;
    };
    const Case cases[] = {
        {16384, 16384, true},
        {4000, 3000, true},
        {16384, 64, true},
        {64, 64, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{}×{}", c.width, c.height));
        const Bytes bytes = jpeg_claiming(c.width, c.height);
        std::string unread;
        auto decoded = decode_image(view(bytes), &unread);
        if (!c.refused) {
            ASSERT_TRUE(decoded.ok()) << decoded.error();
            EXPECT_EQ(decoded->width, c.width);
            // The file's own end marker comes where the larger picture's data would go on.
            EXPECT_EQ(unread, "Corrupt JPEG data: premature end of data segment");
            continue;
        }
        ASSERT_FALSE(decoded.ok());
        EXPECT_EQ(decoded.error(), fmt::format("the JPEG data of {} bytes cannot hold a picture of {}×{} pixels",
                                               bytes.size(), c.width, c.height));
        // Read from its file, the same.
        ScratchFolder folder;
        write_bytes_to(folder.file("claim.jpg"), bytes);
        auto opened = read_document_file_reporting(folder.file("claim.jpg"));
        ASSERT_FALSE(opened.ok());
        EXPECT_EQ(opened.error(), "Could not read the image: " + decoded.error());
    }
}

// CMYK marked by an APP14 segment is stored inverted: each channel times
// black is the colour.
TEST(ImageDecodeFaults, CmykJpegComesBackAsRgb) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = 8;
    info.image_height = 8;
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row;
    for (int x = 0; x < 8; ++x) row.insert(row.end(), {255, 0, 255, 255});  // visible magenta
    while (info.next_scanline < info.image_height) {
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    Bytes file(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);

    auto decoded = decode_image(view(file));
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_NEAR(decoded->pixels[0], 255, 3);
    EXPECT_NEAR(decoded->pixels[1], 0, 3);
    EXPECT_NEAR(decoded->pixels[2], 255, 3);
    EXPECT_EQ(decoded->pixels[3], 255);
}

// Inputs the fuzzer found (slow or crashing) stay quick refusals.
TEST(ImageDecodeFaults, FuzzFindingsAreRefused) {
    std::size_t seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TAVORLINE_TEST_DATA) + "/fuzz/picture")) {
        SCOPED_TRACE(entry.path().filename().string());
        Bytes bytes = read_bytes(entry.path());
        auto decoded = decode_image(view(bytes));
        ASSERT_FALSE(decoded.ok());
        EXPECT_FALSE(decoded.error().empty());
        ++seen;
    }
    EXPECT_GT(seen, 0u);
}

// A negative height stores the rows top-down: the picture opens the right
// way up, and a refusal names its real size.
TEST(ImageDecodeFaults, TopDownBmpOpensAndIsMeasuredRight) {
    auto header = [](std::int32_t width, std::int32_t height) {
        return "BM" + le32(0) + le32(0) + le32(54) + le32(40) + le32(static_cast<std::uint32_t>(width)) +
               le32(static_cast<std::uint32_t>(height)) + le16(1) + le16(24) + le32(0) + le32(0) + le32(0) + le32(0) +
               le32(0) + le32(0);
    };
    // Two rows of two pixels, each row padded to four bytes: blue and green
    // on top, red and white below (stored as blue, green, red).
    std::string rows = std::string("\xff\x00\x00\x00\xff\x00\x00\x00", 8) + std::string("\x00\x00\xff\xff\xff\xff\x00\x00", 8);
    auto decoded = decode_image(view(bytes_of(header(2, -2) + rows)));
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(decoded->width, 2u);
    EXPECT_EQ(decoded->height, 2u);
    EXPECT_EQ(decoded->pixels, (Bytes{0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255}));

    auto refused = decode_image(view(bytes_of(header(100000, -100000))));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "Image of 100000×100000 pixels exceeds the limit of 268435456 pixels");
}

// 16-bit CMYK, which libtiff's RGBA reader refuses, opens as RGB; a layout
// it still cannot take says so by name.
TEST(ImageDecodeFaults, SixteenBitCmykTiffOpens) {
    ScratchFolder folder;
    auto write_cmyk = [&](const std::string& path, std::uint16_t planar) {
        TIFF* tiff = TIFFOpen(path.c_str(), "w");
        ASSERT_NE(tiff, nullptr);
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 2u);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 1u);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 16);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
        TIFFSetField(tiff, TIFFTAG_INKSET, INKSET_CMYK);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, planar);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 1u);
        // Magenta ink alone, then black at half.
        std::uint16_t inks[8] = {0, 65535, 0, 0, 0, 0, 0, 32768};
        if (planar == PLANARCONFIG_CONTIG) {
            TIFFWriteScanline(tiff, inks, 0, 0);
        } else {
            for (std::uint16_t s = 0; s < 4; ++s) {
                std::uint16_t plane[2] = {inks[s], inks[4 + s]};
                TIFFWriteScanline(tiff, plane, 0, s);
            }
        }
        TIFFClose(tiff);
    };
    write_cmyk(folder.file("contig.tif"), PLANARCONFIG_CONTIG);
    auto decoded = decode_image(view(read_bytes(folder.file("contig.tif"))));
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(decoded->pixels, (Bytes{255, 0, 255, 255, 127, 127, 127, 255}));

    write_cmyk(folder.file("planes.tif"), PLANARCONFIG_SEPARATE);
    auto refused = decode_image(view(read_bytes(folder.file("planes.tif"))));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "16-bit CMYK TIFF is not supported in this layout (only 4 interleaved inks in strips)");
}
