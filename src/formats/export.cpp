/*
 * Turns a document into the bytes of a picture, vector or layered file.
 * encode_document_by_extension first settles the kind from the name; SVG and HTML go to their text
 * writers, while the other writable kinds pass through flatten_current_page, optional scaling and
 * encode_raster. A layered PNG name also gets the whole document added to the encoded picture.
 * Flattening checks the page before allocating its canvas, scaling checks the new size again, and
 * failures travel back as Result errors.
 */
#include "formats/export.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <variant>

#include <fmt/format.h>

#include "base/numeric.h"
#include "base/utf8.h"
#include "doc/colors.h"
#include "doc/document.h"
#include "formats/image_decode.h"
#include "formats/layered_png.h"
#include "formats/rasterize.h"
#include "formats/resample.h"
#include "formats/vector_formats.h"

namespace tavorline {

namespace {

// A page side as whole pixels: at least 1 (NaN too), truncated, capped.
std::uint32_t canvas_side(float extent) {
    // Written as a negated comparison because NaN fails every comparison and so lands here too.
    // 0.4 gives 1, and 800.7 gives 800 below.
    if (!(extent >= 1.0f)) return 1;
    return saturate_cast<std::uint32_t>(extent);
}

// round(side × factor) in 32-bit floats, halves away from zero, at least 1.
std::uint32_t scaled_side(std::uint32_t side, float factor) {
    // The floor of 1 keeps a thin picture from vanishing: a side of 2 at factor 0.128 rounds to 0
    // and becomes 1.
    return std::max<std::uint32_t>(1, saturate_cast<std::uint32_t>(std::round(static_cast<float>(side) * factor)));
}

// round(side × percent / 100), multiplied first: 450 at 13 % is exactly 58.5
// and gives 59, where a factor of 0.13f would fall just short of the half.
std::uint32_t scaled_side_by_percent(std::uint32_t side, std::uint16_t percent) {
    float scaled = static_cast<float>(side) * static_cast<float>(percent) / 100.0f;
    return std::max<std::uint32_t>(1, saturate_cast<std::uint32_t>(std::round(scaled)));
}

Result<void> check_canvas(std::uint64_t width, std::uint64_t height) {
    // The sides arrive as 32-bit values widened to 64 bits, so the product cannot overflow.
    // Exactly 16384 × 16384 still passes.
    if (width * height > kMaxCanvasPixels) {
        return make_error(fmt::format("The picture would be {}×{} pixels, more than the limit of {} pixels",
                                      width, height, kMaxCanvasPixels));
    }
    return {};
}

// Opacities of 0.5 and 0.5 give 0.25 × 255 = 63.75, so 64. A product under about 0.002 rounds to
// 0, and the caller then skips the object.
std::uint8_t object_alpha(float layer_opacity, float object_opacity) {
    float product = clamp_value(layer_opacity * object_opacity, 0.0f, 1.0f);
    return saturate_cast<std::uint8_t>(std::round(product * 255.0f));
}

Result<FileBytes> encode_raster(const RgbaImage& image, FileKind kind, std::uint8_t quality) {
    switch (kind) {
        // Quality matters to JPEG alone; a stored 0 is raised to 1 and anything above 100 is
        // lowered to 100.
        case FileKind::Jpeg: return encode_jpeg(image, std::clamp<int>(quality, 1, 100));
        case FileKind::Gif: return encode_gif(image);
        case FileKind::WebP: return encode_webp(image);
        case FileKind::Tiff: return encode_tiff(image);
        case FileKind::Bmp: return encode_bmp(image);
        case FileKind::Ico: return encode_ico(image);
        default: return encode_png(image);
    }
}

FileBytes text_bytes(const std::string& text) { return FileBytes(text.begin(), text.end()); }

}  // namespace

Result<void> check_page_size(float width, float height) {
    // Has to come first: NaN is not greater than the limit and would pass the next test. Zero and
    // negative sides pass both, and canvas_side makes them 1.
    if (!std::isfinite(width) || !std::isfinite(height)) return make_error("The page size is not a finite number of pixels");
    if (width > kMaxPageSide || height > kMaxPageSide) {
        return make_error(fmt::format("The page of {:.0f}×{:.0f} pixels exceeds the limit of {:.0f} pixels per side",
                                      width, height, kMaxPageSide));
    }
    return {};
}

// Stops at the first page that does not fit, so the reason describes that page even if later ones
// are too large as well.
std::optional<std::string> oversized_page_reason(const Document& doc) {
    for (const Page& page : doc.pages) {
        // A size that is no number (null in the file) converts to no picture
        // at all: every save of it would fail too.
        if (!std::isfinite(page.width) || !std::isfinite(page.height)) {
            return "The document has a page whose size is not a finite number of pixels";
        }
        // As a save draws the page: whole pixels, at least one.
        const std::uint64_t width = canvas_side(page.width);
        const std::uint64_t height = canvas_side(page.height);
        // The side limit is tested on the float, the pixel limit on whole pixels. A 16384.9 ×
        // 16384.9 page therefore counts as 16384 × 16384, as it would be drawn.
        if (page.width > static_cast<float>(kMaxDecodedSide) || page.height > static_cast<float>(kMaxDecodedSide)) {
            return fmt::format("The document has a page of {}×{} pixels, more than the {} pixels a page side may have",
                               page.width, page.height, kMaxDecodedSide);
        }
        if (width * height > kMaxDecodedPixels) {
            return fmt::format("The document has a page of {}×{} pixels, more than the {} pixels a page may hold",
                               page.width, page.height, kMaxDecodedPixels);
        }
    }
    return std::nullopt;
}

std::optional<std::string> oversized_page_refusal(const Document& doc) {
    auto reason = oversized_page_reason(doc);
    if (!reason) return std::nullopt;
    return *reason + "; it was not opened";
}

std::optional<std::string> oversized_page_write_refusal(const Document& doc) {
    auto reason = oversized_page_reason(doc);
    if (!reason) return std::nullopt;
    return *reason + "; it was not written";
}

std::string image_encode_error(std::string_view codec_error) {
    return fmt::format("Could not encode the file: {}", codec_error);
}

// The steps build on each other: check_page_size makes the sides fit for canvas_side, and
// check_canvas bounds their product before the buffer is allocated.
Result<RgbaImage> flatten_current_page(const Document& doc) {
    if (doc.pages.empty()) return make_error("The document has no page to export");
    const Page& page = current_page_ref(doc);
    if (auto checked = check_page_size(page.width, page.height); !checked.ok()) return make_error(checked.error());
    std::uint32_t width = canvas_side(page.width);
    std::uint32_t height = canvas_side(page.height);
    if (auto checked = check_canvas(width, height); !checked.ok()) return make_error(checked.error());

    RgbaImage canvas;
    canvas.width = width;
    canvas.height = height;
    // check_canvas has held the canvas to 268435456 pixels, so this asks for at most 1 GiB at 4
    // bytes each.
    canvas.pixels.resize(*rgba_byte_count(width, height));
    // The image is straight alpha; the page colour is stored premultiplied.
    Rgba background = page.transparent_bg ? Rgba{0, 0, 0, 0} : unpremultiplied(page.bg_color);
    for (std::size_t i = 0; i < canvas.pixels.size(); i += 4) std::memcpy(&canvas.pixels[i], &background, 4);

    // Drawing follows the stored order, so later layers, and later objects within a layer, end up
    // on top.
    for (const Layer& layer : page.layers) {
        if (!layer.visible || layer.is_web_layer || layer.objects.empty()) continue;
        for (const Obj& object : layer.objects) {
            if (!object.visible) continue;
            std::uint8_t alpha = object_alpha(layer.opacity, object.opacity);
            if (alpha == 0) continue;
            rasterize_with_drop_shadows(canvas, object, alpha);
        }
    }
    return canvas;
}

Result<RgbaImage> export_picture(const Document& doc, FileKind kind, std::uint16_t scale_percent) {
    auto flattened = flatten_current_page(doc);
    if (!flattened.ok()) return flattened;
    RgbaImage image = std::move(flattened).value();

    // Both sides are scaled and rounded separately: 450 × 300 at 13 % becomes 59 × 39.
    if (scale_percent != 0 && scale_percent != 100) {
        std::uint32_t width = scaled_side_by_percent(image.width, scale_percent);
        std::uint32_t height = scaled_side_by_percent(image.height, scale_percent);
        // Enlarging can pass the limit that the flattened page met: 10000 × 10000 at 200 % would
        // be 400 million pixels.
        if (auto checked = check_canvas(width, height); !checked.ok()) return make_error(checked.error());
        auto scaled = resample_lanczos3(image, width, height);
        if (!scaled.ok()) return scaled;
        image = std::move(scaled).value();
    }
    // Runs after the scaling and only shrinks. The smaller factor keeps the proportions: 1000 ×
    // 500 gives min(0.256, 0.512) = 0.256, so 256 × 128.
    if (kind == FileKind::Ico && (image.width > 256 || image.height > 256)) {
        float fit = std::min(256.0f / static_cast<float>(image.width), 256.0f / static_cast<float>(image.height));
        auto fitted = resample_lanczos3(image, scaled_side(image.width, fit), scaled_side(image.height, fit));
        if (!fitted.ok()) return fitted;
        image = std::move(fitted).value();
    }
    return image;
}

// Both "out.", with an empty extension, and ".png", with none, count as bare names.
bool has_extension(std::string_view path) {
    auto extension = path_extension(path);
    return extension && !extension->empty();
}

Result<FileKind> written_kind_of(std::string_view path, std::optional<FileKind> bare_name_kind) {
    std::optional<FileKind> found;
    if (!has_extension(path)) {
        if (!bare_name_kind) return make_error("Unsupported output extension: .");
        found = bare_name_kind;
    } else {
        auto extension = path_extension(path);
        found = file_kind_from_extension(*extension);
        if (!found) return make_error(fmt::format("Unsupported output extension: .{}", *extension));
    }
    // Applies to bare_name_kind as well, so a caller cannot choose a refused kind through a bare
    // name.
    if (is_refused_kind(*found)) {
        return make_error(fmt::format(
            "Tavorline cannot write {} directly. Choose PNG, JPEG, WebP, TIFF, GIF, BMP, ICO, SVG or HTML.",
            file_kind_display_name(*found)));
    }
    return *found;
}

Result<FileBytes> encode_document_by_extension(const Document& doc, std::string_view path,
                                               std::uint16_t scale_percent,
                                               const std::optional<HtmlSetup>& html_setup,
                                               std::optional<FileKind> bare_name_kind) {
    Result<FileKind> written = written_kind_of(path, bare_name_kind);
    if (!written) return make_error(written.error());
    const FileKind kind = *written;
    // The vector kinds return before any pixel is drawn, so scale_percent has no effect on them.
    if (kind == FileKind::Svg) {
        auto text = svg_document_text(doc);
        if (!text.ok()) return make_error(text.error());
        return text_bytes(text.value());
    }
    if (kind == FileKind::Html) {
        auto text = html_page_text(doc, html_setup.value_or(HtmlSetup{}));
        if (!text.ok()) return make_error(text.error());
        return text_bytes(text.value());
    }

    auto name = path_file_name(path);
    // A file name is bytes: a name that is not UTF-8 is as layered as any.
    const bool layered = kind == FileKind::Png && name && is_layered_png_name(*name);
    // A layered file that its reader would refuse is never written, whichever
    // page is current: it would replace a good file with one nothing opens.
    if (layered) {
        if (auto refusal = oversized_page_write_refusal(doc)) return make_error(*refusal);
    }

    auto picture = export_picture(doc, kind, scale_percent);
    if (!picture.ok()) return make_error(picture.error());
    // The quality comes from the document's optimize settings, not from the caller.
    auto encoded = encode_raster(picture.value(), kind, doc.optimize.quality);
    if (!encoded.ok()) return make_error(image_encode_error(encoded.error()));
    if (!layered) return encoded;
    return layered_png_file(encoded.value(), doc);
}

Result<FileBytes> encode_layered_document(const Document& doc, std::uint16_t scale_percent) {
    // The name merely selects the layered PNG branch; nothing is written under it.
    return encode_document_by_extension(doc, "document.lx.png", scale_percent, std::nullopt);
}

bool keeps_whole_document(std::string_view path) {
    // A bare name counts as layered before the name test: "photo" and "photo.lx.png" give true,
    // "photo.png" false.
    if (!has_extension(path)) return true;
    auto name = path_file_name(path);
    return name && is_layered_png_name(*name);
}

}  // namespace tavorline
