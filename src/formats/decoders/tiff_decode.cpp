/*
 * Decodes a TIFF from memory or a file descriptor to 8-bit straight-alpha RGBA through libtiff.
 * Both entry points set up a TiffStream and share decode_tiff_stream, which opens it, calls
 * read_tiff and turns exhausted memory into an error. read_tiff picks one of three paths by the
 * stored layout: 8-bit scanlines, 16-bit CMYK scanlines, or libtiff's own RGBA reader. The stream
 * must outlive the TIFF handle, which is closed before decode_tiff_stream returns.
 */
#include <algorithm>
#include <new>
#include <vector>

#include <fmt/format.h>

#include "formats/decoders/decoders.h"
#include "formats/image_decode.h"
#include "formats/tiff_stream.h"

namespace tavorline {

namespace {

// Closes the TIFF on each way out of decode_tiff_stream, an exception from read_tiff included.
struct TiffHandle {
    TIFF* tiff = nullptr;
    ~TiffHandle() {
        if (tiff) TIFFClose(tiff);
    }
};

Result<RgbaImage> read_tiff(TIFF* tiff, TiffStream& stream) {
    // An error recorded by the stream names the real cause, so it is preferred to the general
    // text.
    auto fail = [&](std::string fallback) -> Result<RgbaImage> {
        return make_error(stream.error.empty() ? std::move(fallback) : stream.error);
    };
    std::uint32_t width = 0, height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    auto image = allocate_image(width, height);
    if (!image.ok()) return image;
    std::vector<std::uint8_t>& pixels = image.value().pixels;

    std::uint16_t bits = 0, samples = 0, planar = 0, photometric = 0, extra_count = 0;
    std::uint16_t* extra_types = nullptr;
    // The defaulted calls supply the TIFF standard's value for a missing tag, such as 1 sample per
    // pixel. Photometric is read without a default and stays 0 when missing, which matches neither
    // scanline path.
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extra_count, &extra_types);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    // A fourth sample counts as straight unless it is marked as associated, so an unspecified one
    // does too.
    bool straight_alpha = samples == 4 && extra_count == 1 && extra_types &&
                          extra_types[0] != EXTRASAMPLE_ASSOCALPHA;

    // Plain 8-bit RGB or straight-alpha RGBA strips are read as stored, so
    // translucent pixels keep their exact colour.
    if (bits == 8 && planar == PLANARCONFIG_CONTIG && photometric == PHOTOMETRIC_RGB &&
        (samples == 3 || straight_alpha) && !TIFFIsTiled(tiff) &&
        TIFFScanlineSize64(tiff) == static_cast<std::uint64_t>(width) * samples) {
        // The scanline size was compared with width × samples above, so TIFFReadScanline cannot
        // write past this buffer: 100 RGB pixels are 300 bytes on both sides.
        std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * samples);
        for (std::uint32_t y = 0; y < height; ++y) {
            if (TIFFReadScanline(tiff, row.data(), y, 0) < 0) return fail("could not read the TIFF data");
            std::uint8_t* out = pixels.data() + static_cast<std::size_t>(y) * width * 4;
            for (std::uint32_t x = 0; x < width; ++x) {
                const std::uint8_t* in = row.data() + static_cast<std::size_t>(x) * samples;
                out[x * 4 + 0] = in[0];
                out[x * 4 + 1] = in[1];
                out[x * 4 + 2] = in[2];
                out[x * 4 + 3] = samples == 4 ? in[3] : 255;
            }
        }
        return image;
    }

    // 16-bit CMYK, which the RGBA reader does not take: each ink's high byte,
    // turned to RGB as the reader turns 8-bit CMYK.
    if (bits == 16 && photometric == PHOTOMETRIC_SEPARATED) {
        std::uint16_t inks = INKSET_CMYK;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_INKSET, &inks);
        // Another layout ends here with an error instead of falling through, since the reader
        // below does not take 16-bit CMYK. The size test again guarantees that a scanline fits
        // `row`.
        if (inks != INKSET_CMYK || samples != 4 || planar != PLANARCONFIG_CONTIG || TIFFIsTiled(tiff) ||
            TIFFScanlineSize64(tiff) != static_cast<std::uint64_t>(width) * samples * 2) {
            return make_error("16-bit CMYK TIFF is not supported in this layout (only 4 interleaved inks in strips)");
        }
        // libtiff hands out 16-bit samples in the machine's byte order, so a shift by 8 gives the
        // high byte whatever order the file uses.
        std::vector<std::uint16_t> row(static_cast<std::size_t>(width) * samples);
        for (std::uint32_t y = 0; y < height; ++y) {
            if (TIFFReadScanline(tiff, row.data(), y, 0) < 0) return fail("could not read the TIFF data");
            std::uint8_t* out = pixels.data() + static_cast<std::size_t>(y) * width * 4;
            for (std::uint32_t x = 0; x < width; ++x) {
                const std::uint16_t* in = row.data() + static_cast<std::size_t>(x) * samples;
                // Inks are inverted, so k is the light that black lets through. Black 0x8000 gives
                // 255 - 128 = 127; cyan 0x4000 gives 191, and red becomes 127 × 191 / 255 = 95.
                const std::uint32_t k = 255 - (in[3] >> 8);
                for (int channel = 0; channel < 3; ++channel) {
                    out[x * 4 + channel] = static_cast<std::uint8_t>(k * (255 - (in[channel] >> 8)) / 255);
                }
                out[x * 4 + 3] = 255;
            }
        }
        return image;
    }

    // A layout the RGBA reader does not take is named with its own reason.
    if (char reason[1024] = {}; !TIFFRGBAImageOK(tiff, reason)) {
        return make_error(fmt::format("this TIFF is not supported: {}", reason));
    }

    // Everything else through libtiff's RGBA reader, which premultiplies. It
    // stops at the first strip or tile it cannot read, as the scanline path
    // does: a damaged file is refused, not filled out with empty rows.
    std::vector<std::uint32_t> raster(static_cast<std::size_t>(width) * height);
    // The top-left orientation puts raster rows in the same order as `pixels`, so one index serves
    // both below. The last argument 1 asks libtiff to stop at the first error.
    if (!TIFFReadRGBAImageOriented(tiff, width, height, raster.data(), ORIENTATION_TOPLEFT, 1)) {
        return fail("could not read the TIFF data");
    }
    for (std::size_t i = 0; i < raster.size(); ++i) {
        std::uint32_t packed = raster[i];
        std::uint32_t alpha = TIFFGetA(packed);
        // Undoes the premultiplication with rounding: channel 64 at alpha 128 gives (16320 + 64) /
        // 128 = 128. Alpha 0 would divide by zero and yields 0; the minimum holds a channel larger
        // than its alpha at 255.
        auto straight = [alpha](std::uint32_t channel) {
            if (alpha == 0) return std::uint8_t{0};
            return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (channel * 255 + alpha / 2) / alpha));
        };
        pixels[i * 4 + 0] = straight(TIFFGetR(packed));
        pixels[i * 4 + 1] = straight(TIFFGetG(packed));
        pixels[i * 4 + 2] = straight(TIFFGetB(packed));
        pixels[i * 4 + 3] = static_cast<std::uint8_t>(alpha);
    }
    return image;
}

}  // namespace

namespace {

Result<RgbaImage> decode_tiff_stream(TiffStream& stream) {
    TiffHandle handle;
    // The "m" turns off libtiff's memory mapping, so the data comes through the stream's read
    // calls.
    handle.tiff = open_tiff_stream(stream, "rm");
    if (!handle.tiff) return make_error(stream.error.empty() ? "invalid TIFF data" : stream.error);
    // Read here as well as in read_tiff, because the message for exhausted memory names the size
    // after that frame is gone.
    std::uint32_t width = 0, height = 0;
    TIFFGetField(handle.tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(handle.tiff, TIFFTAG_IMAGELENGTH, &height);
    try {
        return read_tiff(handle.tiff, stream);
    } catch (const std::bad_alloc&) {
        return make_error(picture_memory_error(width, height));
    }
}

}  // namespace

Result<RgbaImage> decode_tiff_image(ImageBytes bytes) {
    TiffStream stream;
    stream.read_data = bytes.data();
    stream.read_size = bytes.size();
    return decode_tiff_stream(stream);
}

Result<RgbaImage> decode_tiff_file(int fd, std::uint64_t size) {
    TiffStream stream;
    stream.read_fd = fd;
    stream.read_size = static_cast<std::size_t>(size);
    return decode_tiff_stream(stream);
}

}  // namespace tavorline
