#include "ui/color_edit.h"

#include <imgui.h>

#include <cmath>

#include "base/numeric.h"
#include "doc/colors.h"

namespace tavorline {

namespace {

std::uint8_t to_byte(float value) {
    return static_cast<std::uint8_t>(clamp_value(saturate_cast<int>(std::round(value * 255.0f)), 0, 255));
}

}  // namespace

bool color_edit_button(const char* id, Rgba& color, const char* tooltip) {
    Rgba straight = unpremultiplied(color);
    float channels[4] = {straight.r / 255.0f, straight.g / 255.0f, straight.b / 255.0f, straight.a / 255.0f};
    constexpr ImGuiColorEditFlags flags = ImGuiColorEditFlags_NoInputs | ImGuiColorEditFlags_NoLabel |
                                          ImGuiColorEditFlags_AlphaBar | ImGuiColorEditFlags_AlphaPreviewHalf |
                                          ImGuiColorEditFlags_NoTooltip;
    bool edited = ImGui::ColorEdit4(id, channels, flags);
    if (tooltip && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", tooltip);
    if (!edited) return false;
    color = premultiplied(to_byte(channels[0]), to_byte(channels[1]), to_byte(channels[2]), to_byte(channels[3]));
    return true;
}

}  // namespace tavorline
