// The Color Mixer panel: fill and stroke swatch buttons with the fill's hex
// form, red, green and blue sliders for the fill, and the spectrum bar.

#include <imgui.h>

#include <algorithm>
#include <array>
#include <string>

#include "app/colors/color_picks.h"
#include "app/editor_app.h"
#include "base/numeric.h"
#include "colors/swatch_button.h"
#include "doc/color_edits.h"
#include "doc/color_models.h"
#include "doc/colors.h"
#include "panels/panel_bodies.h"
#include "ui/painter_colors.h"
#include "ui/number_fields.h"
#include "colors/color_controls.h"

namespace tavorline {

namespace {

constexpr float kSpectrumHeight = 16.0f;

// The text is moved down by the frame padding so that it lines up with the framed widgets beside
// it.
void dim_label(const Palette& palette, const char* text) {
    ImGui::AlignTextToFramePadding();
    ImGui::PushStyleColor(ImGuiCol_Text, to_im_vec4(palette.text_dim));
    ImGui::TextUnformatted(text);
    ImGui::PopStyleColor();
}

void mixer_swatches(EditorApp& app, const Palette& palette) {
    dim_label(palette, "Fill:");
    ImGui::SameLine();
    // The button edits this copy in place; the app's colour changes only through the pick call
    // when the button reports an edit.
    Rgba fill = app.fill_color;
    if (swatch_button(app.window_requests, "mixer_fill_swatch", palette, fill)) pick_fill_color(app, fill, held_gesture());
    ImGui::SameLine(0.0f, ImGui::GetStyle().ItemSpacing.x + 6.0f);
    dim_label(palette, "Stroke:");
    ImGui::SameLine();
    Rgba stroke = app.stroke_color;
    if (swatch_button(app.window_requests, "mixer_stroke_swatch", palette, stroke)) {
        pick_stroke_color(app, stroke, held_gesture());
    }

    // Read after the swatches, so the text shows whatever fill colour a pick in this frame has
    // left.
    const std::string hex = hex_form(app.fill_color);
    const float width = ImGui::CalcTextSize(hex.c_str()).x;
    ImGui::SameLine();
    // Puts the text at the right edge: with the edge at 200 and a text 50 wide it starts at 150.
    // The maximum keeps it from sliding back over the stroke swatch in a narrow panel.
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - width));
    ImGui::TextUnformatted(hex.c_str());
}

void rgb_sliders(EditorApp& app, const Palette& palette) {
    // The fill is stored premultiplied by its alpha, so the alpha is divided out first; otherwise
    // a half-transparent red would show about half its red value.
    const Rgba straight = unpremultiplied(app.fill_color);
    std::array<int, 3> values = {straight.r, straight.g, straight.b};
    constexpr std::array<const char*, 3> kLabels = {"R:", "G:", "B:"};
    bool changed = false;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The three sliders share the name "##channel"; the index keeps their ids apart.
        ImGui::PushID(static_cast<int>(i));
        dim_label(palette, kLabels[i]);
        ImGui::SameLine(0.0f, 0.0f);
        // Starts the sliders in a common column at 22 px, or just after the label if that reaches
        // further.
        ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), 22.0f));
        ImGui::SetNextItemWidth(-1.0f);
        // A typed value past the range is held to it.
        changed = slider_whole_number("##channel", values[i], 0, 255, "%d", ImGuiSliderFlags_AlwaysClamp) || changed;
        ImGui::PopID();
    }
    // Without an edit nothing is written, so a transparent fill keeps its alpha until a slider is
    // moved; the edit then makes it opaque.
    if (!changed) return;
    // Clamped before the narrowing cast: 300 becomes 255, where the cast alone would wrap it to
    // 44.
    auto byte = [](int v) { return static_cast<std::uint8_t>(clamp_value(v, 0, 255)); };
    pick_fill_color(app, opaque(byte(values[0]), byte(values[1]), byte(values[2])), held_gesture());
}

void spectrum_bar(EditorApp& app, const Palette& palette) {
    // At least 1, since the button must not have a zero size and the pointer's offset is divided
    // by this width.
    const float w = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    ImGui::InvisibleButton("spectrum", ImVec2(w, kSpectrumHeight));
    const ImVec2 min = ImGui::GetItemRectMin();
    ImDrawList* painter = ImGui::GetWindowDrawList();
    const float segment = w / static_cast<float>(kSpectrumSegments);
    for (std::size_t i = 0; i < kSpectrumSegments; ++i) {
        const float left = min.x + static_cast<float>(i) * segment;
        // Each segment takes the colour at its left edge, so the position 1.0 is not painted,
        // though a drag to the right end can pick it.
        const Rgba color = spectrum(static_cast<float>(i) / static_cast<float>(kSpectrumSegments));
        // The 0.5 overlap hides the seams between segments.
        painter->AddRectFilled(ImVec2(left, min.y), ImVec2(left + segment + 0.5f, min.y + kSpectrumHeight),
                               to_im_color(color));
    }
    painter->AddRect(min, ImVec2(min.x + w, min.y + kSpectrumHeight), to_im_color(palette.stroke));
    if (ImGui::IsItemActive() && ImGui::IsMousePosValid()) {
        // The item stays active while the button is held, even with the pointer outside, so the
        // position is clamped. On a bar 200 wide, 50 px from the left gives 0.25 and 30 px before
        // the bar gives 0.
        const float t = clamp_value((ImGui::GetIO().MousePos.x - min.x) / w, 0.0f, 1.0f);
        pick_fill_color(app, spectrum(t), held_gesture());
    }
}

}  // namespace

void color_mixer_panel(EditorApp& app) {
    const Palette palette = app.palette;
    ImGui::PushID("color_mixer");
    mixer_swatches(app, palette);
    ImGui::Dummy(ImVec2(0.0f, 4.0f));
    rgb_sliders(app, palette);
    ImGui::Dummy(ImVec2(0.0f, 4.0f));
    spectrum_bar(app, palette);
    ImGui::PopID();
}

}  // namespace tavorline
