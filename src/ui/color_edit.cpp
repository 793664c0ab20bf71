/*
 * Draws a colour swatch button that toggles a popover with a picker and number fields, all working
 * on straight float channels. Both public functions hand their channels to one shared routine,
 * which edits them in place and reports a change. The open flag and the colour at opening live in
 * the toolkit's window storage under the button's id, so they last between frames. For a
 * premultiplied colour the straight channels are kept there too, and the caller's colour is
 * written only when its bytes differ.
 */
#include "ui/color_edit.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "base/numeric.h"
#include "doc/colors.h"
#include "ui/number_fields.h"
#include "ui/popover.h"

namespace tavorline {

namespace {

// Rounds to the nearest byte and holds it to 0..255: 0.5 gives 127.5 and so 128, 1.2 gives 306 and
// so 255.
std::uint8_t to_byte(float value) {
    return static_cast<std::uint8_t>(clamp_value(saturate_cast<int>(std::round(value * 255.0f)), 0, 255));
}

Rgba stored_of(const float* channels) {
    return premultiplied(to_byte(channels[0]), to_byte(channels[1]), to_byte(channels[2]), to_byte(channels[3]));
}

// The button and its popover on straight channels (three, or four with
// alpha); true when they changed in this frame.
bool picker_button(const char* id, float* channels, bool with_alpha, const char* tooltip) {
    ImGui::PushID(id);
    // Storage and keys are taken before the popover begins, so the writes after it still reach the
    // same entries.
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const ImGuiID open_key = ImGui::GetID("open");
    const ImGuiID original_key = ImGui::GetID("original");
    bool open = storage->GetBool(open_key, false);

    const ImVec4 shown(channels[0], channels[1], channels[2], with_alpha ? channels[3] : 1.0f);
    const ImGuiColorEditFlags button_flags =
        ImGuiColorEditFlags_NoTooltip | (with_alpha ? ImGuiColorEditFlags_AlphaPreviewHalf : ImGuiColorEditFlags_NoAlpha);
    const bool clicked = ImGui::ColorButton("##button", shown, button_flags);
    const ImRect button(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    if (tooltip && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", tooltip);

    bool opened_now = false;
    if (clicked) {
        if (open) {
            storage->SetBool(open_key, false);
            ImGui::PopID();
            return false;
        }
        // What the picker shows as the original colour.
        for (int i = 0; i < 4; ++i) storage->SetFloat(original_key + static_cast<ImGuiID>(i), i < 3 || with_alpha ? channels[i] : 1.0f);
        open = opened_now = true;
    }
    if (!open) {
        ImGui::PopID();
        return false;
    }

    const ImGuiStyle& toolkit = ImGui::GetStyle();
    PopoverStyle style{toolkit.Colors[ImGuiCol_PopupBg], toolkit.Colors[ImGuiCol_Border]};
    style.padding = 8.0f;
    style.rounding = toolkit.PopupRounding;
    style.opened_now = opened_now;
    const std::string name = fmt::format("##color_popover_{:08X}", open_key);
    bool changed = false;
    if (begin_popover(name.c_str(), button, style)) {
        float original[4];
        // Written only by the click that opened the popover, so the reference colour stays put
        // while the channels change.
        for (int i = 0; i < 4; ++i) original[i] = storage->GetFloat(original_key + static_cast<ImGuiID>(i), 1.0f);
        const ImGuiColorEditFlags picker_flags =
            ImGuiColorEditFlags_NoInputs | ImGuiColorEditFlags_NoLabel | ImGuiColorEditFlags_AlphaPreviewHalf |
            (with_alpha ? ImGuiColorEditFlags_AlphaBar : ImGuiColorEditFlags_NoAlpha);
        ImGui::SetNextItemWidth(ImGui::GetFrameHeight() * 12.0f);
        changed = ImGui::ColorPicker4("##picker", channels, picker_flags, original);

        constexpr const char* kFormats[4] = {"R:%d", "G:%d", "B:%d", "A:%d"};
        const int count = with_alpha ? 4 : 3;
        for (int i = 0; i < count; ++i) {
            if (i > 0) ImGui::SameLine();
            ImGui::PushID(i);
            ImGui::SetNextItemWidth(52.0f);
            int value = to_byte(channels[i]);
            if (drag_whole_number("##channel", value, 1.0f, 0, 255, kFormats[i], ImGuiSliderFlags_AlwaysClamp)) {
                // Only a changed field writes its channel back. A channel of 0.5 shows as 128 but
                // stays 0.5, not 128/255, until its field is edited.
                channels[i] = static_cast<float>(value) / 255.0f;
                changed = true;
            }
            ImGui::PopID();
        }
    }
    const PopoverEnd end = end_popover();
    // The popover's own verdict on closing takes effect in the next frame; an edit made in this
    // one is still returned.
    storage->SetBool(open_key, !end.close);
    ImGui::PopID();
    return changed;
}

}  // namespace

bool color_edit_button(const char* id, Rgba& color, const char* tooltip) {
    ImGui::PushID(id);
    // The straight channels shown last, kept while they still store as the colour.
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const ImGuiID straight_key = ImGui::GetID("straight");
    float channels[4];
    for (int i = 0; i < 4; ++i) channels[i] = storage->GetFloat(straight_key + static_cast<ImGuiID>(i), -1.0f);
    // The -1 default marks a button with nothing remembered yet. Otherwise the remembered channels
    // hold only while they still convert to the caller's colour; a colour changed elsewhere fails
    // the comparison and is converted afresh.
    if (channels[0] < 0.0f || stored_of(channels) != color) {
        const Rgba straight = unpremultiplied(color);
        channels[0] = straight.r / 255.0f;
        channels[1] = straight.g / 255.0f;
        channels[2] = straight.b / 255.0f;
        channels[3] = straight.a / 255.0f;
    }
    // Popped because the picker pushes the same id itself.
    ImGui::PopID();
    const bool edited = picker_button(id, channels, true, tooltip);
    ImGui::PushID(id);
    for (int i = 0; i < 4; ++i) {
        // A NaN or infinite channel is remembered as 0, so the next frame does not start from it.
        storage->SetFloat(straight_key + static_cast<ImGuiID>(i), std::isfinite(channels[i]) ? channels[i] : 0.0f);
    }
    ImGui::PopID();
    if (!edited) return false;
    const Rgba stored = stored_of(channels);
    // A move too small to change a stored byte is no edit for the caller, yet the finer channels
    // are already remembered, so small moves add up.
    if (stored == color) return false;
    color = stored;
    return true;
}

bool rgb_edit_button(const char* id, std::array<float, 3>& rgb, const char* tooltip) {
    // The shared routine takes an array of four; the last slot stays behind when the result is
    // copied back, unrounded.
    float channels[4] = {rgb[0], rgb[1], rgb[2], 1.0f};
    if (!picker_button(id, channels, false, tooltip)) return false;
    rgb = {channels[0], channels[1], channels[2]};
    return true;
}

}  // namespace tavorline
