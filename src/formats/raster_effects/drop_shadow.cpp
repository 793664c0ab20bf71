/*
 * Paints blurred, offset copies of an object's shape beneath the object itself. The last function
 * walks the object's enabled shadows in list order, paints each, and then draws the object on top.
 * Each shadow's settings are turned into pixel offsets and a bounded blur, then one of three
 * methods is picked by shape. Rectangles are computed from two one-dimensional profiles, ellipses
 * and polygons from a stack of enlarged silhouettes, and other kinds from a blurred alpha mask.
 * The methods share no state beyond the target image, so the painting order alone decides what
 * covers what.
 */
#include <algorithm>
#include <cmath>

#include "doc/document.h"
#include "formats/raster_effects/image_filters.h"
#include "formats/raster_shapes/raster_pixels.h"
#include "geometry/geometry.h"

namespace tavorline {

namespace {

// One shadow in pixel units. The object's opacity (alpha) is kept apart from the colour's own
// alpha because the three painters combine the two at different points.
struct Shadow {
    float dx = 0.0f;
    float dy = 0.0f;
    float sigma = 0.0f;
    Rgba color;
    std::uint8_t alpha = 0;
};

// The value is limited to 32 bits but returned as 64, so that callers can add offsets and radii
// without overflow.
std::int64_t ceil_to_int(float value) { return saturate_cast<std::int32_t>(std::ceil(value)); }
std::int64_t floor_to_int(float value) { return saturate_cast<std::int32_t>(std::floor(value)); }

// Share of a Gaussian kernel over offsets −radius…radius that falls on the
// pixels [first, last] when centred at each position of [from, to].
std::vector<float> box_profile(std::int64_t first, std::int64_t last, std::int64_t from, std::int64_t to,
                               std::int64_t radius, float sigma) {
    // prefix[k] = sum of the weights of offsets −radius … k − radius − 1.
    std::vector<double> prefix(static_cast<std::size_t>(2 * radius + 2), 0.0);
    for (std::int64_t i = -radius; i <= radius; ++i) {
        // With sigma 0 the radius is 0 too, so the kernel is a single weight of 1; this branch
        // avoids dividing 0 by 0.
        const double w = sigma > 0.0f ? std::exp(-0.5 * std::pow(static_cast<double>(i) / sigma, 2.0)) : 1.0;
        prefix[static_cast<std::size_t>(i + radius + 1)] = prefix[static_cast<std::size_t>(i + radius)] + w;
    }
    const double total = prefix.back();
    std::vector<float> profile;
    profile.reserve(static_cast<std::size_t>(to - from + 1));
    for (std::int64_t x = from; x <= to; ++x) {
        // Offsets i with first ≤ x − i ≤ last.
        const std::int64_t lo = std::max(x - last, -radius);
        // The running sums make each position a single subtraction, whatever the radius. With
        // first 2, last 4 and radius 1, position 1 gives lo = hi = -1: just the outermost weight
        // reaches the box. Positions out of reach have lo > hi and get 0.
        const std::int64_t hi = std::min(x - first, radius);
        const double sum = lo <= hi ? prefix[static_cast<std::size_t>(hi + radius + 1)] -
                                          prefix[static_cast<std::size_t>(lo + radius)]
                                    : 0.0;
        profile.push_back(static_cast<float>(sum / total));
    }
    return profile;
}

// An exact blurred rectangle, from two one-dimensional profiles.
void rectangle_shadow(RgbaImage& image, const Rect& rect, const Shadow& shadow) {
    if (shadow.color.a == 0) return;
    // The corners are sorted first, so a rectangle given with swapped corners works. Both rounded
    // ends count as covered pixels, which is why the profiles take them as inclusive ranges.
    const std::int64_t xa = round_to_int(std::min(rect.min.x, rect.max.x) + shadow.dx);
    const std::int64_t xb = round_to_int(std::max(rect.min.x, rect.max.x) + shadow.dx);
    const std::int64_t ya = round_to_int(std::min(rect.min.y, rect.max.y) + shadow.dy);
    const std::int64_t yb = round_to_int(std::max(rect.min.y, rect.max.y) + shadow.dy);
    // Beyond three sigma the Gaussian is treated as zero, so the shadow reaches this many pixels
    // past each side. The ranges below are then clipped to the image.
    const std::int64_t radius = ceil_to_int(3.0f * shadow.sigma);
    const std::int64_t x0 = std::max<std::int64_t>(xa - radius, 0);
    const std::int64_t x1 = std::min<std::int64_t>(xb + radius, std::int64_t{image.width} - 1);
    const std::int64_t y0 = std::max<std::int64_t>(ya - radius, 0);
    const std::int64_t y1 = std::min<std::int64_t>(yb + radius, std::int64_t{image.height} - 1);
    if (x0 > x1 || y0 > y1) return;

    const std::vector<float> columns = box_profile(xa, xb, x0, x1, radius, shadow.sigma);
    const std::vector<float> rows = box_profile(ya, yb, y0, y1, radius, shadow.sigma);
    // The peak alpha, in 0 to 255: an object alpha of 128 with an opaque colour gives 128. A
    // Gaussian blur of a rectangle is the product of its column and row profiles, so each pixel is
    // column share × row share × this value.
    const float strength = static_cast<float>(shadow.alpha) * static_cast<float>(shadow.color.a) / 255.0f;
    PixelBlender blender(image);
    // Rows with the same profile value (the whole inside) share one row of alphas.
    std::vector<std::uint8_t> row_alpha(columns.size());
    // A value that no drawn row can have, since rows at or below 0 are skipped; the first drawn
    // row therefore fills the alphas.
    float row_profile = -1.0f;
    for (std::int64_t y = y0; y <= y1; ++y) {
        const float hy = rows[static_cast<std::size_t>(y - y0)];
        if (hy <= 0.0f) continue;
        if (hy != row_profile) {
            for (std::size_t i = 0; i < columns.size(); ++i) row_alpha[i] = round_to_byte(columns[i] * hy * strength);
            row_profile = hy;
        }
        for (std::int64_t x = x0; x <= x1; ++x) {
            const std::uint8_t v = row_alpha[static_cast<std::size_t>(x - x0)];
            if (v > 0) blender.blend(x, y, with_alpha(shadow.color, v));
        }
    }
}

// Makes every colour the object (and what it holds) paints opaque: a shadow
// takes the object's silhouette at the object's alpha, however translucent
// its colours are, as the canvas draws it.
void make_paints_opaque(Obj& object) {
    // Just the alpha is changed, so a fill that was entirely clear counts as part of the
    // silhouette as well. Absent paints stay absent, and groups are handled by recursion into
    // their children.
    auto opaque_alpha = [](Rgba& color) { color.a = 255; };
    if (object.fill) opaque_alpha(*object.fill);
    if (object.stroke) opaque_alpha(*object.stroke);
    if (object.gradient) {
        opaque_alpha(object.gradient->start);
        opaque_alpha(object.gradient->end);
    }
    if (auto* gradient = std::get_if<Gradient>(&object.kind)) {
        opaque_alpha(gradient->from);
        opaque_alpha(gradient->to);
    } else if (auto* group = std::get_if<Group>(&object.kind)) {
        for (std::size_t i = 0; i < group->children.size(); ++i) make_paints_opaque(group->children.write(i));
    }
}

// Up to six hard-edged silhouettes in the shadow colour, grown by up to σ / 2,
// largest first.
void stacked_shadow(RgbaImage& image, const Obj& object, const Shadow& shadow) {
    const std::int64_t n = ceil_to_int(shadow.sigma);
    // A sigma of 0 still gets one layer, which then grows by 0. A sigma of 2.3 gives three layers,
    // and anything above 5 gives six.
    const std::int64_t layers = n == 0 ? 1 : std::min<std::int64_t>(n, 6);
    // The combined alpha is shared out over the layers, with the 0.9 making each slightly
    // stronger. For an opaque colour, an object alpha of 255 and three layers, this is 255 / (3 ×
    // 0.9) ≈ 94.
    const std::uint8_t layer_alpha = round_to_byte(static_cast<float>(shadow.color.a) *
                                                   static_cast<float>(shadow.alpha) /
                                                   (static_cast<float>(layers) * 255.0f * 0.9f));
    if (layer_alpha == 0) return;
    for (std::int64_t k = layers; k >= 1; --k) {
        // With sigma 3 and three layers the growth is 1.5, then 1.0, then 0.5 pixels. The centre
        // lies under all the layers and the rim under fewer, which imitates a soft edge.
        const float grow = static_cast<float>(k) / static_cast<float>(layers) * shadow.sigma * 0.5f;
        Obj copy = clone_object(object);
        copy.effects.clear();
        // The gradient is removed so that the flat shadow colour set below is what paints the
        // layer. The work is done on a clone because the caller's object is still to be drawn.
        copy.gradient.reset();
        // The layer's alpha already holds the colour's own.
        copy.fill = with_alpha(shadow.color, 255);
        copy.stroke = copy.fill;
        if (auto* ellipse = std::get_if<Ellipse>(&copy.kind)) {
            ellipse->radius = ellipse->radius + Vec2f{grow, grow};
        } else if (auto* polygon = std::get_if<Polygon>(&copy.kind)) {
            polygon->radius += grow;
        }
        translate_object(copy, shadow.dx, shadow.dy);
        rasterize_object(image, copy, layer_alpha);
    }
}

// What the object really draws, as an alpha mask, blurred and tinted.
void mask_shadow(RgbaImage& image, const Obj& object, const Bounds& box, const Shadow& shadow) {
    const float pad = static_cast<float>(ceil_to_int(3.0f * shadow.sigma));
    // The range spans the box both in its own place and at the shadow's offset, with the blur
    // padding around them.
    const std::int64_t lo_x = floor_to_int(std::min(box.min.x, box.min.x + shadow.dx) - pad);
    const std::int64_t lo_y = floor_to_int(std::min(box.min.y, box.min.y + shadow.dy) - pad);
    const std::int64_t hi_x = ceil_to_int(std::max(box.max.x, box.max.x + shadow.dx) + pad);
    const std::int64_t hi_y = ceil_to_int(std::max(box.max.y, box.max.y + shadow.dy) + pad);
    const std::int64_t last_x = std::int64_t{image.width} - 1, last_y = std::int64_t{image.height} - 1;
    if (lo_x > last_x || lo_y > last_y || hi_x < 0 || hi_y < 0) return;

    // The work image covers only the padded boxes, clipped to the image.
    const std::int64_t x0 = std::max<std::int64_t>(lo_x, 0), y0 = std::max<std::int64_t>(lo_y, 0);
    const std::int64_t x1 = std::min(hi_x, last_x), y1 = std::min(hi_y, last_y);
    RgbaImage work;
    // The rejection test above makes the clipped range hold at least one pixel each way, so
    // neither size can wrap round when converted to unsigned.
    work.width = static_cast<std::uint32_t>(x1 - x0 + 1);
    work.height = static_cast<std::uint32_t>(y1 - y0 + 1);
    work.pixels.assign(static_cast<std::size_t>(work.width) * work.height * 4, 0);

    Obj copy = clone_object(object);
    copy.effects.clear();
    make_paints_opaque(copy);
    // Moves the copy by the shadow's offset and then into work coordinates, where pixel (0, 0)
    // stands for (x0, y0) of the image. The final loop adds x0 and y0 back.
    translate_object(copy, shadow.dx - static_cast<float>(x0), shadow.dy - static_cast<float>(y0));
    // The object's alpha enters the mask here, so the tint step below multiplies by the colour's
    // alpha alone; using the object's alpha there again would fade the shadow twice.
    rasterize_object(work, copy, shadow.alpha);

    GrayImage mask;
    mask.width = work.width;
    mask.height = work.height;
    mask.pixels.resize(static_cast<std::size_t>(work.width) * work.height);
    // Byte 3 of each RGBA pixel is its alpha; the painted colours are not used.
    for (std::size_t i = 0; i < mask.pixels.size(); ++i) mask.pixels[i] = work.pixels[i * 4 + 3];
    // Frees the RGBA buffer, four times the mask's size, before the blur allocates its own.
    work = RgbaImage{};

    if (shadow.sigma > 0.0f) {
        // The shrink factor grows with the blur: sigma 2 gives 1 and blurs at full size, while
        // sigma 9 gives 5 and blurs the small mask with sigma 1.8.
        const std::uint32_t k = static_cast<std::uint32_t>(std::max<std::int64_t>(ceil_to_int(shadow.sigma / 2.0f), 1));
        if (k == 1) {
            gaussian_blur_gray(mask, shadow.sigma);
        } else {
            // Blurring a mask shrunk by k keeps the kernel at most 2 pixels wide.
            const std::uint32_t width = mask.width, height = mask.height;
            // The division rounds up so that a partial last block keeps a pixel: width 101 with k
            // = 5 gives 21.
            GrayImage small = resample_gray_triangle(mask, std::max<std::uint32_t>((width + k - 1) / k, 1),
                                                     std::max<std::uint32_t>((height + k - 1) / k, 1));
            gaussian_blur_gray(small, shadow.sigma / static_cast<float>(k));
            mask = resample_gray_triangle(small, width, height);
        }
    }

    PixelBlender blender(image);
    for (std::uint32_t j = 0; j < mask.height; ++j) {
        for (std::uint32_t i = 0; i < mask.width; ++i) {
            const unsigned v = unsigned{mask.pixels[static_cast<std::size_t>(j) * mask.width + i]} * shadow.color.a;
            // This skips exactly the products that would round to alpha 0: 127 gives (127 + 127) /
            // 255 = 0, while 128 gives 1.
            if (v < 128) continue;
            blender.blend(x0 + i, y0 + j, with_alpha(shadow.color, static_cast<std::uint8_t>((v + 127) / 255)));
        }
    }
}

}  // namespace

void apply_live_effects(RgbaImage& image, const Obj& object, std::uint8_t alpha, float distance, float angle_deg,
                        float blur, Rgba color) {
    // The painters rely on these checks: they index by the image's size and round offsets that
    // must be finite. An object without bounds gets no shadow.
    if (image.width == 0 || image.height == 0 || !image_is_consistent(image)) return;
    const std::optional<Bounds> box = object_bounds(object);
    if (!box || !std::isfinite(distance) || !std::isfinite(angle_deg) || !std::isfinite(blur)) return;
    const float theta = angle_deg * 0.017453292f;
    Shadow shadow;
    shadow.dx = distance * std::cos(theta);
    shadow.dy = distance * std::sin(theta);
    // A negative blur counts as 0. The cap keeps the three-sigma radius to about the longer image
    // side, so a huge blur value cannot inflate the kernels: for 900 × 600 pixels, sigma is at
    // most 300.
    shadow.sigma = std::min(std::max(blur, 0.0f), static_cast<float>(std::max(image.width, image.height)) / 3.0f);
    shadow.color = color;
    shadow.alpha = alpha;
    if (const auto* rect = std::get_if<Rect>(&object.kind)) {
        rectangle_shadow(image, *rect, shadow);
    } else if (std::holds_alternative<Ellipse>(object.kind) || std::holds_alternative<Polygon>(object.kind)) {
        stacked_shadow(image, object, shadow);
    } else {
        mask_shadow(image, object, *box, shadow);
    }
}

void rasterize_with_drop_shadows(RgbaImage& image, const Obj& object, std::uint8_t alpha) {
    // Shadows come before the object so that it covers them, and a later shadow in the list is
    // painted over an earlier one. Other effect kinds and disabled shadows are passed over.
    for (const LiveEffect& effect : object.effects) {
        const DropShadow* shadow = std::get_if<DropShadow>(&effect);
        if (!shadow || !shadow->enabled) continue;
        apply_live_effects(image, object, alpha, shadow->distance, shadow->angle_deg, shadow->blur, shadow->color);
    }
    rasterize_object(image, object, alpha);
}

}  // namespace tavorline
