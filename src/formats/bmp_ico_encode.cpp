// The two containers no library writes for us: 24-bit BMP and ICO.

#include "formats/image_encode.h"

namespace tavorline {

namespace {

// Low byte first: 0x1234 is written as 34 12. Bits above the sixteenth are dropped, which put_le32
// relies on for neither half, since it masks or shifts beforehand.
void put_le16(FileBytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put_le32(FileBytes& out, std::uint32_t value) {
    put_le16(out, value & 0xffff);
    put_le16(out, value >> 16);
}

}  // namespace

// Appends a 14-byte file header, a 40-byte info header and then the pixels. Fields have no names
// in the output, only positions, so the order and width of each write is the format. Alpha is not
// stored.
Result<FileBytes> encode_bmp(const RgbaImage& image) {
    // The buffer must hold exactly four bytes per pixel, because the row loop below reads through
    // a raw pointer without further checks.
    if (image.width == 0 || image.height == 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        return make_error("the image has no pixels or its buffer does not match its size");
    }
    // Rows are padded to four bytes; the whole file must fit the 32-bit size field.
    std::uint64_t stride = (static_cast<std::uint64_t>(image.width) * 3 + 3) / 4 * 4;
    std::uint64_t pixel_bytes = stride * image.height;
    constexpr std::uint64_t kHeaderBytes = 14 + 40;
    // Width and height are signed 32-bit fields in the header. Testing them first also means the
    // 64-bit product cannot have wrapped by the time it is compared.
    if (image.width > 0x7fffffffu || image.height > 0x7fffffffu || pixel_bytes + kHeaderBytes > 0xffffffffu) {
        return make_error("the picture is too large for a BMP file");
    }
    FileBytes out;
    out.reserve(static_cast<std::size_t>(kHeaderBytes + pixel_bytes));
    out.push_back('B');
    out.push_back('M');
    put_le32(out, static_cast<std::uint32_t>(kHeaderBytes + pixel_bytes));
    put_le32(out, 0);
    // Offset of the first pixel byte, 54, directly after both headers.
    put_le32(out, static_cast<std::uint32_t>(kHeaderBytes));
    put_le32(out, 40);
    put_le32(out, image.width);
    put_le32(out, image.height);  // positive: rows stored bottom-up
    put_le16(out, 1);
    put_le16(out, 24);
    put_le32(out, 0);  // no compression
    put_le32(out, static_cast<std::uint32_t>(pixel_bytes));
    put_le32(out, 3780);  // 96 dpi in pixels per metre
    put_le32(out, 3780);
    put_le32(out, 0);
    put_le32(out, 0);
    // Between 0 and 3 bytes: a width of 5 gives 15 colour bytes, a stride of 16 and one byte of
    // padding.
    std::size_t padding = static_cast<std::size_t>(stride - static_cast<std::uint64_t>(image.width) * 3);
    // Testing before decrementing lets the unsigned counter run from height - 1 down to 0 without
    // wrapping.
    for (std::uint32_t row = image.height; row-- > 0;) {
        const std::uint8_t* in = image.pixels.data() + static_cast<std::size_t>(row) * image.width * 4;
        for (std::uint32_t x = 0; x < image.width; ++x) {
            // BMP stores blue, green, red, the reverse of the source order.
            out.push_back(in[x * 4 + 2]);
            out.push_back(in[x * 4 + 1]);
            out.push_back(in[x * 4 + 0]);
        }
        out.insert(out.end(), padding, 0);
    }
    return out;
}

// Wraps a complete PNG in a 6-byte header and one 16-byte directory entry, which makes the 22 used
// below for the size limit and the image offset.
Result<FileBytes> encode_ico(const RgbaImage& image) {
    if (image.width > 256 || image.height > 256) return make_error("icons are at most 256 × 256 pixels");
    auto png = encode_png(image);
    if (!png.ok()) return png;
    const FileBytes& entry = png.value();
    if (entry.size() > 0xffffffffu - 22) return make_error("the icon is too large");
    FileBytes out;
    out.reserve(22 + entry.size());
    put_le16(out, 0);  // reserved
    put_le16(out, 1);  // icon
    put_le16(out, 1);  // one entry
    // One byte cannot hold 256, so the format writes that size as 0.
    out.push_back(static_cast<std::uint8_t>(image.width == 256 ? 0 : image.width));
    out.push_back(static_cast<std::uint8_t>(image.height == 256 ? 0 : image.height));
    out.push_back(0);  // no palette
    out.push_back(0);
    put_le16(out, 1);   // colour planes
    put_le16(out, 32);  // bits per pixel
    put_le32(out, static_cast<std::uint32_t>(entry.size()));
    put_le32(out, 22);  // the image follows the one directory entry
    out.insert(out.end(), entry.begin(), entry.end());
    return out;
}

}  // namespace tavorline
