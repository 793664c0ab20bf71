/*
 * Turns premultiplied colours into the straight-alpha forms the toolkit draws with, and scales
 * colours; to_im_vec4 goes through to_im_color, so both forms round alike.
 */
#include "ui/painter_colors.h"

#include <cmath>

#include "base/numeric.h"

namespace tavorline {

namespace {

// Alpha must not be 0, which to_im_color rules out first. Adding half of alpha rounds to nearest:
// 64 at alpha 128 gives (16320 + 64) / 128 = 128. A channel above its alpha would exceed 255 and
// is capped.
std::uint8_t unpremultiply_channel(std::uint8_t channel, std::uint8_t alpha) {
    unsigned value = (static_cast<unsigned>(channel) * 255u + alpha / 2u) / alpha;
    return static_cast<std::uint8_t>(value > 255u ? 255u : value);
}

}  // namespace

ImU32 to_im_color(Rgba color) {
    if (color.a == 0) return 0;
    if (color.a == 255) return IM_COL32(color.r, color.g, color.b, 255);
    return IM_COL32(unpremultiply_channel(color.r, color.a), unpremultiply_channel(color.g, color.a),
                    unpremultiply_channel(color.b, color.a), color.a);
}

ImVec4 to_im_vec4(Rgba color) { return ImGui::ColorConvertU32ToFloat4(to_im_color(color)); }

Rgba scale_color(Rgba color, float factor) {
    auto scale = [factor](std::uint8_t channel) {
        float value = std::floor(static_cast<float>(channel) * factor + 0.5f);
        return saturate_cast<std::uint8_t>(clamp_value(value, 0.0f, 255.0f));
    };
    return Rgba{scale(color.r), scale(color.g), scale(color.b), scale(color.a)};
}

}  // namespace tavorline
