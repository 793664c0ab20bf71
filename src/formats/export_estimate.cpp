/*
 * Estimates an export's size from the scaled page area and the object count, without drawing
 * anything. The preset name selects a divisor for the pixels, and an unknown name gets a middle
 * one.
 */
#include "formats/export_estimate.h"

#include <algorithm>

#include "base/numeric.h"

namespace tavorline {

std::uint64_t estimate_export_size_kb(const Page& page, std::uint16_t export_scale, std::string_view preset,
                                      std::uint8_t quality) {
    const float scale = static_cast<float>(export_scale) / 100.0f;
    const float product = (page.width * scale) * (page.height * scale);
    // A product that is zero, negative or NaN counts as no pixels. An 800 × 600 page at 50 % gives
    // 400 × 300 = 120000.
    const std::uint64_t pixels = product > 0.0f ? saturate_cast<std::uint64_t>(product) : 0;
    std::uint64_t objects = 0;
    for (const Layer& layer : page.layers) objects += layer.objects.size();
    // An empty page counts as one object, so the base is at least 3.
    const std::uint64_t base = 3 * std::max<std::uint64_t>(objects, 1);

    std::uint64_t estimate = 0;
    if (preset == "PNG32") {
        estimate = base + pixels / 3200;
    } else if (preset == "PNG24") {
        // With 120000 pixels and two objects: 6 + 30 = 36.
        estimate = base + pixels / 4000;
    } else if (preset == "PNG8" || preset == "GIF WebSnap 128") {
        estimate = base + pixels / 7500;
    } else if (preset == "JPEG - Better Quality") {
        // Divided first, so the product cannot overflow for any page.
        estimate = (pixels / 6000) * std::max<std::uint64_t>(quality, 10) / 80;
    } else if (preset == "JPEG - Smaller File") {
        estimate = pixels / 11000;
    } else if (preset == "SVG Vector" || preset == "HTML5 + Images") {
        estimate = base;
    } else {
        estimate = base + pixels / 4500;
    }
    return std::max<std::uint64_t>(estimate, 2);
}

}  // namespace tavorline
