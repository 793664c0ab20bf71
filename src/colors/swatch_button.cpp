#include "colors/swatch_button.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <array>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "app/colors/swatch_popover.h"
#include "colors/color_controls.h"
#include "doc/color_edits.h"
#include "doc/colors.h"
#include "ui/painter_colors.h"
#include "ui/ui_text.h"
#include "ui/window_context.h"
#include "ui/accent_selection.h"
#include "ui/number_fields.h"
#include "ui/popover.h"

namespace tavorline {

namespace {

constexpr const char* kPopoverMark = "##rv8_swatch_popover";
constexpr const char* kButtonTooltip = "Click to open RV8 Color Swatch & Transparency Picker";
constexpr float kPopoverPadding = 8.0f;
constexpr float kGridWidth = kPopoverGridColumns * kPopoverCell;  // 198
constexpr std::size_t kGridRows = 14;
constexpr float kGridHeight = kGridRows * kPopoverCell;  // 154
constexpr float kWheelWidth = 176.0f;                    // a hue wheel about 128 px high

// The toolkit's widget memory holds numbers only: each popover's hex text
// lives here, under the button's "hex" key. It is refilled whenever the
// popover opens, so an entry left by an earlier context is harmless.
std::unordered_map<ImGuiID, std::string>& hex_texts() {
    static std::unordered_map<ImGuiID, std::string> texts;
    return texts;
}

const std::vector<Rgba>& popover_swatches() {
    static const std::vector<Rgba> swatches = swatch_palette();
    return swatches;
}

std::uint32_t packed(Rgba c) {
    return static_cast<std::uint32_t>(c.r) | static_cast<std::uint32_t>(c.g) << 8 | static_cast<std::uint32_t>(c.b) << 16 |
           static_cast<std::uint32_t>(c.a) << 24;
}

Rgba unpacked(std::uint32_t v) {
    return Rgba{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
                static_cast<std::uint8_t>(v >> 24)};
}

void paint_button(ImDrawList* painter, const ImRect& r, const Palette& palette, Rgba color, const bool* has_color,
                  bool hovered) {
    const bool off = has_color && !*has_color;
    if (off || color.a != 255) paint_checkerboard(painter, r.Min, r.Max);
    const ImVec2 inner_min(r.Min.x + 1.0f, r.Min.y + 1.0f);
    const ImVec2 inner_max(r.Max.x - 1.0f, r.Max.y - 1.0f);
    if (off) {
        painter->AddRectFilled(inner_min, inner_max, to_im_color(Rgba{200, 200, 200, 200}));
        painter->AddLine(ImVec2(r.Min.x + 2.0f, r.Max.y - 2.0f), ImVec2(r.Max.x - 2.0f, r.Min.y + 2.0f),
                         to_im_color(opaque(200, 36, 36)), 1.5f);
    } else {
        painter->AddRectFilled(inner_min, inner_max, to_im_color(color));
    }
    painter->AddRect(r.Min, r.Max, to_im_color(hovered ? palette.accent : palette.stroke));
    painter->AddTriangleFilled(ImVec2(r.Max.x - 1.5f, r.Max.y - 1.5f), ImVec2(r.Max.x - 6.0f, r.Max.y - 1.5f),
                               ImVec2(r.Max.x - 1.5f, r.Max.y - 6.0f), to_im_color(palette.text));
}

struct PopoverOutcome {
    bool changed = false;
    bool close = false;
    bool transparent = false;
};

void dim_label(const Palette& palette, const char* text) {
    ImGui::AlignTextToFramePadding();
    ImGui::PushStyleColor(ImGuiCol_Text, to_im_vec4(palette.text_dim));
    ImGui::TextUnformatted(text);
    ImGui::PopStyleColor();
}

// The 252 swatches, 18 to a row on black; a click picks one.
bool swatch_grid_picker(Rgba& straight, const bool* has_color) {
    const ImVec2 corner = ImGui::GetCursorScreenPos();
    const bool clicked = ImGui::InvisibleButton("swatches", ImVec2(kGridWidth, kGridHeight));
    ImDrawList* painter = ImGui::GetWindowDrawList();
    painter->AddRectFilled(corner, ImVec2(corner.x + kGridWidth, corner.y + kGridHeight), IM_COL32(0, 0, 0, 255));
    const std::vector<Rgba>& swatches = popover_swatches();
    for (std::size_t i = 0; i < swatches.size(); ++i) {
        const float x = corner.x + static_cast<float>(i % kPopoverGridColumns) * kPopoverCell + 0.5f;
        const float y = corner.y + static_cast<float>(i / kPopoverGridColumns) * kPopoverCell + 0.5f;
        painter->AddRectFilled(ImVec2(x, y), ImVec2(x + 10.0f, y + 10.0f), to_im_color(swatches[i]));
    }
    if (!clicked || !ImGui::IsMousePosValid()) return false;
    const ImVec2 at = ImGui::GetIO().MousePos;
    std::optional<std::size_t> index =
        grid_cell_index(at.x - corner.x, at.y - corner.y, kPopoverCell, kPopoverGridColumns, swatches.size());
    if (!index) return false;
    // Switched off, the colour comes back opaque; else at its own alpha.
    straight = straight_with_swatch(straight, swatches[*index], has_color && !*has_color);
    return true;
}

// The contents of the popover, editing the straight colour.
PopoverOutcome popover_contents(WindowRequests& requests, const Palette& palette, Rgba& straight,
                                const bool* has_color, bool& wheel, std::string& hex) {
    PopoverOutcome out;
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4.0f, 4.0f));
    if (swatch_grid_picker(straight, has_color)) {
        out.changed = true;
        out.close = true;
        hex = hex_form(stored_form(straight));
    }
    ImGui::Dummy(ImVec2(0.0f, 1.0f));  // with the spacing, 5 px under the grid

    // Values row: the preview, then the hex and RGB rows stacked.
    const ImVec2 preview = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(28.0f, 22.0f));
    ImDrawList* painter = ImGui::GetWindowDrawList();
    const ImVec2 preview_max(preview.x + 28.0f, preview.y + 22.0f);
    const Rgba stored = stored_form(straight);
    if (stored.a != 255) paint_checkerboard(painter, preview, preview_max);
    painter->AddRectFilled(preview, preview_max, to_im_color(stored));
    painter->AddRect(preview, preview_max, to_im_color(palette.stroke));
    ImGui::SameLine();
    ImGui::BeginGroup();
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(3.0f, 2.0f));
    dim_label(palette, "HEX:");
    ImGui::SameLine();
    if (hex_text_field("hex", hex)) {
        if (std::optional<Rgba> typed = straight_with_hex(straight, hex)) {
            straight = *typed;
            out.changed = true;
        }
    }
    ImGui::SameLine();
    if (ImGui::Button(ui_text("📋").c_str())) requests.copy_text = hex_form(stored_form(straight));
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Copy HEX");

    dim_label(palette, "RGB:");
    std::array<int, 3> values = {straight.r, straight.g, straight.b};
    bool rgb_changed = false;
    for (std::size_t i = 0; i < values.size(); ++i) {
        ImGui::SameLine();
        ImGui::PushID(static_cast<int>(i));
        ImGui::SetNextItemWidth(42.0f);
        rgb_changed = drag_whole_number("##channel", values[i], 1.0f, 0, 255, "%d", ImGuiSliderFlags_AlwaysClamp) ||
                      rgb_changed;
        ImGui::PopID();
    }
    if (rgb_changed) {
        straight = straight_with_rgb(straight, values);
        hex = hex_form(stored_form(straight));
        out.changed = true;
    }
    ImGui::PopStyleVar();
    ImGui::EndGroup();

    dim_label(palette, "Opacity:");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(-1.0f);
    int percent = opacity_percent(straight);
    if (slider_whole_number("##opacity", percent, 0, 100, "%d%%", ImGuiSliderFlags_AlwaysClamp)) {
        straight = straight_with_opacity(straight, static_cast<float>(percent));
        out.changed = true;
    }
    ImGui::Separator();

    // Action row.
    if (has_color) {
        if (ImGui::Button(ui_text("╱ Transparent").c_str())) {
            out.transparent = true;
            out.close = true;
        }
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("Set to Transparent / No Fill");
        ImGui::SameLine();
    }
    const std::string wheel_label = ui_text("🌈 Wheel");
    const ImGuiStyle& style = ImGui::GetStyle();
    const float wheel_width = ImGui::CalcTextSize(wheel_label.c_str()).x + 2.0f * style.FramePadding.x;
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - wheel_width));
    ImGui::AlignTextToFramePadding();
    if (accent_selectable(wheel_label.c_str(), wheel, palette, 0, ImVec2(wheel_width - 2.0f * style.FramePadding.x, 0.0f))) {
        wheel = !wheel;
    }
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Toggle full HSV/RGBA Color Wheel");

    if (wheel) {
        ImGui::Dummy(ImVec2(0.0f, 0.0f));  // with the spacing, 4 px
        std::array<float, 4> channels = fractions_of_straight(straight);
        ImGui::SetNextItemWidth(kWheelWidth);
        constexpr ImGuiColorEditFlags kWheelFlags =
            ImGuiColorEditFlags_PickerHueWheel | ImGuiColorEditFlags_AlphaBar | ImGuiColorEditFlags_NoSidePreview |
            ImGuiColorEditFlags_NoInputs | ImGuiColorEditFlags_NoLabel | ImGuiColorEditFlags_AlphaPreviewHalf;
        if (ImGui::ColorPicker4("##wheel", channels.data(), kWheelFlags)) {
            straight = straight_from_fractions(channels);
            hex = hex_form(stored_form(straight));
            out.changed = true;
        }
    }
    ImGui::PopStyleVar();
    return out;
}

}  // namespace

bool swatch_button(WindowRequests& requests, const char* id, const Palette& palette, Rgba& color, bool* has_color) {
    ImGui::PushID(id);
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const ImGuiID open_key = ImGui::GetID("open");
    const ImGuiID wheel_key = ImGui::GetID("wheel");
    const ImGuiID hex_key = ImGui::GetID("hex");
    const ImGuiID straight_key = ImGui::GetID("straight");
    bool open = storage->GetBool(open_key, false);
    bool wheel = storage->GetBool(wheel_key, false);

    const bool clicked = ImGui::InvisibleButton("swatch", ImVec2(kSwatchButtonWidth, kSwatchButtonHeight));
    const bool hovered = ImGui::IsItemHovered();
    const ImRect button(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    paint_button(ImGui::GetWindowDrawList(), button, palette, color, has_color, hovered);
    if (hovered) ImGui::SetTooltip("%s", kButtonTooltip);

    bool opened_now = false;
    if (clicked) {
        if (open) {
            storage->SetBool(open_key, false);
            ImGui::PopID();
            return false;
        }
        hex_texts()[hex_key] = hex_form(color);
        storage->SetInt(straight_key, static_cast<int>(packed(unpremultiplied(color))));
        open = true;
        opened_now = true;
    }
    if (!open) {
        ImGui::PopID();
        return false;
    }

    std::string& hex = hex_texts()[hex_key];
    Rgba straight = straight_to_edit(color, unpacked(static_cast<std::uint32_t>(storage->GetInt(straight_key, 0))));
    PopoverStyle style{to_im_vec4(palette.panel), to_im_vec4(palette.stroke)};
    style.padding = kPopoverPadding;
    style.width = kPopoverWidth + 2.0f * kPopoverPadding;
    style.opened_now = opened_now;
    const std::string name = fmt::format("{}{}_{:08X}", id, kPopoverMark, open_key);
    PopoverOutcome outcome;
    if (begin_popover(name.c_str(), button, style)) {
        outcome = popover_contents(requests, palette, straight, has_color, wheel, hex);
    }
    const PopoverEnd end = end_popover();
    bool changed = outcome.changed;
    if (changed) color = stored_form(straight);
    // Kept also when an edit stores the same bytes (the red of a colour at 0 %).
    storage->SetInt(straight_key, static_cast<int>(packed(straight)));
    if (has_color) {
        if (outcome.transparent) {
            *has_color = false;
            changed = true;
        } else if (changed) {
            *has_color = true;  // any edit switches the colour back on
        }
    }
    const bool close = outcome.close || end.close;
    storage->SetBool(wheel_key, wheel);
    storage->SetBool(open_key, !close);
    ImGui::PopID();
    return changed;
}

}  // namespace tavorline
