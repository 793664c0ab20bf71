// The Color Palette panel: tabs, the stroke and fill row with hex fields,
// then the model sliders with the saturation/value field and the hue strip,
// or (Blender) the blend ramp. The channels are derived anew from
// `fill_color` every frame; every write is an opaque colour.

#include <imgui.h>

#include <algorithm>
#include <array>
#include <string>

#include "app/colors/color_picks.h"
#include "app/editor_app.h"
#include "colors/color_controls.h"
#include "doc/color_edits.h"
#include "doc/color_models.h"
#include "doc/colors.h"
#include "panels/panel_bodies.h"
#include "ui/accent_selection.h"
#include "ui/icons.h"
#include "ui/painter_colors.h"

namespace tavorline {

namespace {

constexpr Icon kStrokeGlyph = 21;  // U+E3B4
constexpr Icon kFillGlyph = 34;    // U+E392
const ImVec2 kFieldSize(92.0f, 68.0f);
// The field is painted as flat cells of about 3.8 × 3.8 px (92 / 24 by 68 / 18). The grid affects
// only the painting; a pick uses the exact pointer position.
constexpr int kFieldColumns = 24;
constexpr int kFieldRows = 18;
const ImVec2 kStripSize(14.0f, 68.0f);
constexpr int kStripBands = 32;
const ImVec2 kRampCell(20.0f, 52.0f);

// The index of a name is the value kept in app.color_panel_tab, and colors_panel tests for 2 to
// show the blend ramp, so the order matters.
constexpr std::array<const char*, 3> kTabs = {"Selector", "Mixers", "Blender"};

// Wrapped at the panel's edge: a narrow dock column would clip it.
void dim_text(const Palette& palette, const char* text) {
    ImGui::PushStyleColor(ImGuiCol_Text, to_im_vec4(palette.text_dim));
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(text);
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
}

bool small_text_button(const char* label, const char* tooltip) {
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(4.0f, 1.0f));
    const bool clicked = ImGui::Button(label);
    ImGui::PopStyleVar();
    // The tooltip goes through "%s", so a percent sign in it is shown as it is and not read as a
    // format.
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", tooltip);
    return clicked;
}

// A mode chip: the current one is filled with the accent, its text in the accent's text colour.
bool mode_chip(const char* label, bool current, const Palette& palette) {
    // The chip is as wide as its label plus 8 px, which lets several stand in one row.
    const ImVec2 size(ImGui::CalcTextSize(label).x + 8.0f, 0.0f);
    return accent_selectable(label, current, palette, 0, size);
}

void tab_row(EditorApp& app) {
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(1.0f, 1.0f));
    for (std::size_t i = 0; i < kTabs.size(); ++i) {
        if (i > 0) ImGui::SameLine();
        if (mode_chip(kTabs[i], app.color_panel_tab == i, app.palette)) app.color_panel_tab = i;
    }
    // From the right edge: "⇄", then "⊘" to its left.
    const ImGuiStyle& style = ImGui::GetStyle();
    // The 8 px are the two 4 px side paddings that small_text_button sets, so this is the width
    // the button will really have. The two must change together.
    const float swap_width = ImGui::CalcTextSize("⇄").x + 8.0f;
    const float none_width = ImGui::CalcTextSize("⊘").x + 8.0f;
    const float right = ImGui::GetWindowContentRegionMax().x;
    ImGui::SameLine();
    // With the right edge at 300, both buttons 20 wide and 1 px between them, the first starts at
    // 259. The maximum keeps it to the right of the tabs when the panel is narrow.
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), right - swap_width - none_width - style.ItemSpacing.x));
    if (small_text_button("⊘", "Set No Fill on Selection")) no_fill_on_selection(app);
    ImGui::SameLine();
    if (small_text_button("⇄", "Swap Fill & Stroke Colors (X)")) swap_fill_and_stroke_colors(app);
    ImGui::PopStyleVar();
}

// An 18 × 14 swatch of the colour; true when clicked.
bool colour_row_swatch(const char* id, Rgba color, Rgba outline, const char* tooltip) {
    const bool clicked = ImGui::InvisibleButton(id, ImVec2(18.0f, 14.0f));
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    ImDrawList* painter = ImGui::GetWindowDrawList();
    // Painted before the colour, so it shows through a colour that is not fully opaque; an opaque
    // one would cover it, so it is left out.
    if (color.a != 255) paint_checkerboard(painter, min, max);
    painter->AddRectFilled(min, max, to_im_color(color));
    painter->AddRect(min, max, to_im_color(outline));
    if (tooltip && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", tooltip);
    return clicked;
}

void glyph_box(Icon icon, const Palette& palette) {
    // Reserves a 14 px box in the layout; the icon is then drawn into the rectangle of that item.
    ImGui::Dummy(ImVec2(14.0f, 14.0f));
    draw_icon(ImGui::GetWindowDrawList(), ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), icon,
              to_im_color(palette.text_dim));
}

// The hex field of one current colour: rebuilt from the colour every frame,
// applied as soon as the edited text parses.
std::optional<Rgba> colour_hex_field(const char* id, Rgba color, const Palette& palette) {
    std::string text = hex_form(color);
    ImGui::PushStyleColor(ImGuiCol_Text, to_im_vec4(palette.text));
    const bool edited = hex_text_field(id, text);
    ImGui::PopStyleColor();
    // There are two ways to an empty result, no edit and a text that does not parse, and both
    // leave the caller's colour as it was.
    if (!edited) return std::nullopt;
    return parse_hex_color(text);
}

void colour_row(EditorApp& app, const Palette& palette) {
    // Widgets are 14 px high here; keep the fields' frames in line with them.
    glyph_box(kStrokeGlyph, palette);
    ImGui::SameLine();
    if (colour_row_swatch("stroke_swatch", app.stroke_color, palette.stroke, "Stroke Color (click to swap with Fill)")) {
        swap_fill_and_stroke_colors(app);
    }
    ImGui::SameLine();
    // The field reads the stroke colour anew, after a click on the swatch may have swapped it.
    if (std::optional<Rgba> parsed = colour_hex_field("stroke_hex", app.stroke_color, palette)) {
        pick_stroke_color(app, *parsed, held_gesture());
    }
    ImGui::SameLine(0.0f, ImGui::GetStyle().ItemSpacing.x + 4.0f);
    glyph_box(kFillGlyph, palette);
    ImGui::SameLine();
    // The result is ignored and no tooltip is given: this swatch only shows the fill colour.
    colour_row_swatch("fill_swatch", app.fill_color, palette.accent, nullptr);
    ImGui::SameLine();
    if (std::optional<Rgba> parsed = colour_hex_field("fill_hex", app.fill_color, palette)) {
        pick_fill_color(app, *parsed, held_gesture());
    }
}

void model_row(EditorApp& app) {
    for (std::size_t i = 0; i < kColorModelCount; ++i) {
        if (i > 0) ImGui::SameLine();
        const std::string label(color_model_label(color_model_at(i)));
        // The chip's index is stored as the model; the sliders drawn later in the frame ask for
        // the current model and so follow the click at once.
        if (mode_chip(label.c_str(), app.color_model == i, app.palette)) app.color_model = i;
    }
}

// The pointer's offset from the item's corner while the item is held.
std::optional<ImVec2> held_offset(ImVec2 min) {
    // This asks about the last item submitted, so it must be called before another widget follows.
    // The offset can be negative or larger than the item, because a held item stays active when
    // the pointer leaves it.
    if (!ImGui::IsItemActive() || !ImGui::IsMousePosValid()) return std::nullopt;
    const ImVec2 p = ImGui::GetIO().MousePos;
    return ImVec2(p.x - min.x, p.y - min.y);
}

void saturation_value_field(EditorApp& app, const Palette& palette, const DerivedChannels& derived) {
    ImGui::InvisibleButton("sv_field", kFieldSize);
    const ImVec2 min = ImGui::GetItemRectMin();
    const float w = kFieldSize.x;
    const float h = kFieldSize.y;
    ImDrawList* painter = ImGui::GetWindowDrawList();
    const float cell_w = w / kFieldColumns;
    const float cell_h = h / kFieldRows;
    for (int j = 0; j < kFieldRows; ++j) {
        // Dividing by one less than the row count makes the rows reach both ends: row 0 has value
        // 1 and row 17 has value 0.
        const float v = std::clamp(1.0f - static_cast<float>(j) / (kFieldRows - 1), 0.0f, 1.0f);
        for (int i = 0; i < kFieldColumns; ++i) {
            // In the same way column 0 has saturation 0 and column 23 has saturation 1.
            const float s = std::min(1.0f, static_cast<float>(i) / (kFieldColumns - 1));
            const ImVec2 a(min.x + static_cast<float>(i) * cell_w, min.y + static_cast<float>(j) * cell_h);
            // The 0.8 overlap hides the seams between cells.
            painter->AddRectFilled(a, ImVec2(a.x + cell_w + 0.8f, a.y + cell_h + 0.8f),
                                   to_im_color(hsv_to_rgb(derived.hue, s, v)));
        }
    }
    painter->AddRect(min, ImVec2(min.x + w, min.y + h), to_im_color(palette.stroke));
    // Saturation runs to the right and value upwards: 0.25 and 0.5 put the marker 23 px from the
    // left and 34 px from the top. Clamping keeps its centre on the field.
    const ImVec2 marker(min.x + std::clamp(derived.hsv_saturation, 0.0f, 1.0f) * w,
                        min.y + (1.0f - std::min(derived.value, 1.0f)) * h);
    // A white ring inside a black one stays visible on light and dark cells alike.
    painter->AddCircle(marker, 3.5f, IM_COL32(255, 255, 255, 255), 0, 1.2f);
    painter->AddCircle(marker, 4.5f, IM_COL32(0, 0, 0, 255), 0, 1.0f);
    if (std::optional<ImVec2> at = held_offset(min)) {
        // The hue is the one derived at the start of the frame, the same one the cells were
        // painted with, so the pick belongs to the field on screen.
        pick_fill_color(app, field_pick(derived.hue, at->x, at->y, w, h), held_gesture());
    }
}

void hue_strip(EditorApp& app, const Palette& palette, const DerivedChannels& derived) {
    ImGui::InvisibleButton("hue_strip", kStripSize);
    const ImVec2 min = ImGui::GetItemRectMin();
    const float w = kStripSize.x;
    const float h = kStripSize.y;
    ImDrawList* painter = ImGui::GetWindowDrawList();
    const float band = h / kStripBands;
    for (int i = 0; i < kStripBands; ++i) {
        const float top = min.y + static_cast<float>(i) * band;
        // The bands divide the circle into 32 steps of 11.25 degrees: band 8 is 90 degrees and the
        // last is 348.75, so the red at the top is not repeated at the bottom.
        const Rgba color = hsv_to_rgb(static_cast<float>(i) / kStripBands * 360.0f, 1.0f, 1.0f);
        painter->AddRectFilled(ImVec2(min.x, top), ImVec2(min.x + w, top + band + 0.8f), to_im_color(color));
    }
    painter->AddRect(min, ImVec2(min.x + w, min.y + h), to_im_color(palette.stroke));
    // The line stands at the hue's share of the height: 90 degrees is a quarter of 360, so 17 px
    // down the 68 px strip.
    const float marker = min.y + std::clamp(derived.hue / 360.0f, 0.0f, 1.0f) * h;
    painter->AddLine(ImVec2(min.x, marker), ImVec2(min.x + w, marker), IM_COL32(255, 255, 255, 255), 1.5f);
    if (std::optional<ImVec2> at = held_offset(min)) {
        // Only the hue comes from the pointer; saturation and value are carried over from the
        // current colour.
        pick_fill_color(app, hsv_to_rgb(strip_hue(at->y, h), derived.hsv_saturation, derived.value), held_gesture());
    }
}

void channel_sliders(EditorApp& app, const DerivedChannels& derived) {
    const ColorModel model = current_color_model(app);
    // The sliders edit this local set of values, worked out from the channels derived for the
    // frame, and the app sees it only if one of them changes.
    ChannelValues values = model_channel_values(model, derived);
    bool changed = false;
    const std::vector<ColorChannel> channels = color_model_channels(model);
    ImGui::BeginGroup();
    for (std::size_t i = 0; i < channels.size(); ++i) {
        // The slider call stands before the "or", so it runs for every channel. The other way
        // round, the first change would skip the remaining sliders for that frame and they would
        // flicker.
        changed = color_channel_slider(channels[i].letter, values[i], channels[i].maximum, channels[i].suffix) || changed;
    }
    ImGui::EndGroup();
    // The whole set is passed on, so the channels that were not moved keep the values shown beside
    // the moved one.
    if (changed) pick_model_values(app, values, held_gesture());
}

void blend_ramp(EditorApp& app, const Palette& palette) {
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2.0f, 2.0f));
    // Both ends are copied before the loop. A click on a cell changes one of the app's colours,
    // and the cells after it must still be mixed from the old pair in this frame.
    const Rgba stroke = app.stroke_color;
    const Rgba fill = app.fill_color;
    // One row from the stroke to the fill colour: a body narrower than the
    // ramp scrolls sideways rather than wrapping its end onto a second row.
    for (std::size_t i = 0; i < kBlendRampCells; ++i) {
        const Rgba cell = blend_ramp_cell(stroke, fill, i);
        if (i > 0) ImGui::SameLine();
        // Every cell uses the name "ramp_cell", so the index is needed to give each its own id.
        ImGui::PushID(static_cast<int>(i));
        const bool primary = ImGui::InvisibleButton("ramp_cell", kRampCell, ImGuiButtonFlags_MouseButtonLeft);
        // The button itself reacts to the left mouse button alone, so the right click is asked for
        // separately, and right after it while it is still the last item. It fires on the press,
        // the left one on the release.
        const bool secondary = ImGui::IsItemClicked(ImGuiMouseButton_Right);
        ImGui::PopID();
        const ImVec2 min = ImGui::GetItemRectMin();
        const ImVec2 max = ImGui::GetItemRectMax();
        ImDrawList* painter = ImGui::GetWindowDrawList();
        painter->AddRectFilled(min, max, to_im_color(cell));
        painter->AddRect(min, max, to_im_color(palette.stroke));
        if (ImGui::IsItemHovered()) {
            const std::string hex = hex_form(cell);
            ImGui::SetTooltip("%s", hex.c_str());
        }
        // No gesture is passed here, unlike in the field, the strip and the sliders: a click on a
        // cell is one finished pick, not a drag.
        if (primary) pick_fill_color(app, cell);
        if (secondary) pick_stroke_color(app, cell);
    }
    ImGui::PopStyleVar();
}

}  // namespace

// The channels are derived once, before any widget runs, and shared by the field, the strip and
// the sliders, so these agree with each other. A swap or a hex edit in the rows above them
// therefore reaches them on the next frame.
void colors_panel(EditorApp& app) {
    const Palette palette = app.palette;
    // Hue, saturation and value as they stand at the start of the frame.
    const DerivedChannels derived = derive_channels(app.fill_color);
    ImGui::PushID("color_palette");
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(3.0f, 2.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(3.0f, 1.0f));
    tab_row(app);
    colour_row(app, palette);
    // The ramp replaces the field, the strip and the sliders; any tab value other than 2 shows
    // those instead.
    if (app.color_panel_tab == 2) {
        dim_text(palette, "Blend Ramp (Left-click: Fill, Right-click: Stroke):");
        blend_ramp(app, palette);
    } else {
        model_row(app);
        saturation_value_field(app, palette, derived);
        ImGui::SameLine();
        hue_strip(app, palette, derived);
        ImGui::SameLine();
        channel_sliders(app, derived);
    }
    ImGui::PopStyleVar(2);
    ImGui::PopID();
}

}  // namespace tavorline
