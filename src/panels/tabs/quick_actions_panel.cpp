// The shared body of the five quick-action panels, with its Special
// Characters, Auto Shapes and CSS Properties sections.

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "app/editor_app.h"
#include "app/panels/quick_actions.h"
#include "panels/panel_bodies.h"
#include "panels/tabs/quick_action_sections.h"
#include "ui/capped_text.h"
#include "ui/fonts.h"
#include "ui/icons.h"
#include "ui/monospace_text.h"
#include "ui/painter_colors.h"
#include "ui/theme_spacing.h"
#include "ui/ui_text.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

const ImVec2 kCharacterCell{28.0f, 20.0f};
constexpr float kCharacterTextSize = 11.5f;
const ImVec2 kShapeCell{136.0f, 20.0f};
const ImVec2 kShapeIconOffset{3.0f, 2.0f};
constexpr float kShapeIconSide = 16.0f;
constexpr float kShapeLabelGap = 4.0f;
// In pixels; CSS text taller than this scrolls inside its area.
constexpr float kCssAreaMaxHeight = 88.0f;
// Only this much of the CSS text is measured to size its area: anything
// longer fills the area's full height anyway.
constexpr std::size_t kCssMeasuredBytes = 8 * 1024;
// A document address is shown on one line, cut after this many bytes.
constexpr std::size_t kUrlShownBytes = 512;

// A cell's frame: `well` and `accent` while hovered, else `panel_alt` and
// `stroke`, square corners.
void paint_cell(ImDrawList* painter, ImVec2 min, ImVec2 max, bool hovered, const Palette& palette) {
    painter->AddRectFilled(min, max, to_im_color(hovered ? palette.well : palette.panel_alt));
    painter->AddRect(min, max, to_im_color(hovered ? palette.accent : palette.stroke), 0.0f, 0, 1.0f);
}

// Each cell is an invisible button that handles layout and input, with its frame and character
// painted on top by hand.
void special_characters_section(EditorApp& app, const Palette& palette) {
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2.0f, 2.0f));
    // Falls back to ImGui's current font when no body font is loaded.
    ImFont* font = window_context().fonts.body ? window_context().fonts.body : ImGui::GetFont();
    const auto& characters = special_characters();
    // The table's own rows of nine: a narrow body scrolls sideways to the
    // last column rather than re-wrapping them.
    constexpr std::size_t columns = kSpecialCharacterColumns;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        // Cells 0, 9 and 18 begin new rows; the others continue the current one.
        if (i % columns != 0) ImGui::SameLine();
        const std::string_view character = characters[i].text;
        // Every button has the same label, so the index is what gives each cell its own ID.
        ImGui::PushID(static_cast<int>(i));
        const bool clicked = ImGui::InvisibleButton("cell", kCharacterCell);
        const bool hovered = ImGui::IsItemHovered();
        ImGui::PopID();
        // Cells scrolled out of view skip measuring and painting, but still take up their place in
        // the layout.
        if (ImGui::IsItemVisible()) {
            const ImVec2 min = ImGui::GetItemRectMin();
            const ImVec2 max = ImGui::GetItemRectMax();
            ImDrawList* painter = ImGui::GetWindowDrawList();
            paint_cell(painter, min, max, hovered, palette);
            const std::string shown = ui_text(character);
            const ImVec2 size = font->CalcTextSizeA(kCharacterTextSize, FLT_MAX, 0.0f, shown.c_str());
            // Centers the character, then rounds down to whole pixels to keep the glyph sharp.
            // Text 7 px wide in a cell starting at x = 100 goes to 100 + 10.5, drawn at 110.
            const ImVec2 at(std::floor(min.x + (kCharacterCell.x - size.x) * 0.5f),
                            std::floor(min.y + (kCharacterCell.y - size.y) * 0.5f));
            painter->AddText(font, kCharacterTextSize, at, to_im_color(palette.text), shown.c_str());
        }
        if (hovered) {
            const std::string hover = ui_text(fmt::format("Insert '{}' into canvas or selected text", character));
            // Passed through "%s" so that a percent sign in the text is not read as a format code.
            ImGui::SetTooltip("%s", hover.c_str());
        }
        if (clicked) insert_special_character(app, character);
    }
    ImGui::PopStyleVar();
}

void auto_shapes_section(EditorApp& app, const Palette& palette) {
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(3.0f, 2.0f));
    ImFont* font = window_context().fonts.small ? window_context().fonts.small : ImGui::GetFont();
    // The label is drawn at the font's own size, which also serves to center it vertically.
    const float label_size = font->FontSize;
    const auto& shapes = auto_shape_table();
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        if (i % kAutoShapeColumns != 0) ImGui::SameLine();
        const AutoShapeEntry& entry = shapes[i];
        ImGui::PushID(static_cast<int>(i));
        const bool clicked = ImGui::InvisibleButton("shape", kShapeCell);
        const bool hovered = ImGui::IsItemHovered();
        ImGui::PopID();
        if (ImGui::IsItemVisible()) {
            const ImVec2 min = ImGui::GetItemRectMin();
            const ImVec2 max = ImGui::GetItemRectMax();
            ImDrawList* painter = ImGui::GetWindowDrawList();
            paint_cell(painter, min, max, hovered, palette);
            // The 16 px icon starts 3 px from the left and 2 px from the top, leaving 2 px below
            // it in the 20 px cell.
            const ImVec2 icon_min(min.x + kShapeIconOffset.x, min.y + kShapeIconOffset.y);
            const ImVec2 icon_max(icon_min.x + kShapeIconSide, icon_min.y + kShapeIconSide);
            draw_icon(painter, icon_min, icon_max, entry.icon, to_im_color(palette.accent));
            const std::string label(entry.label);
            // The label begins 3 + 16 + 4 = 23 px from the cell's left edge. A 12 px font in the
            // 20 px cell starts 4 px down.
            const ImVec2 at(icon_max.x + kShapeLabelGap, std::floor(min.y + (kShapeCell.y - label_size) * 0.5f));
            // Cuts a long label at the cell's edge. `true` intersects this with the current clip,
            // so a half-scrolled cell can't paint outside the panel.
            painter->PushClipRect(min, max, true);
            painter->AddText(font, label_size, at, to_im_color(palette.text), label.c_str());
            painter->PopClipRect();
        }
        if (hovered) ImGui::SetTooltip("%s", fmt::format("Insert {} onto canvas", entry.label).c_str());
        if (clicked) insert_auto_shape(app, entry.kind);
    }
    ImGui::PopStyleVar();
}

// The height the monospace block of `text` takes at the current width.
float monospace_block_height(std::string_view text) {
    ImFont* font = window_context().fonts.monospace ? window_context().fonts.monospace : ImGui::GetFont();
    // The cut text is a view with no terminating zero of its own, so its end is passed to the
    // measuring call explicitly.
    const std::string_view measured = cut_to_cap(text, kCssMeasuredBytes);
    // ImGui takes a wrap width of 0 as "don't wrap", so a very narrow panel still has to give at
    // least 1.
    const float wrap = std::max(ImGui::GetContentRegionAvail().x - 2.0f * kMonospacePadding, 1.0f);
    const ImVec2 size = font->CalcTextSizeA(font->FontSize, FLT_MAX, wrap, measured.data(),
                                            measured.data() + measured.size());
    // Part of a pixel counts as a whole one, and the padding is added above and below: 38.2 px of
    // text gives 39 plus two paddings.
    return std::ceil(size.y) + 2.0f * kMonospacePadding;
}

// Shows the primary object's rules with a copy button, or, when there are none to show, a hint and
// the document's addresses.
void css_properties_section(EditorApp& app, const Palette& palette) {
    if (std::optional<std::string> rules = primary_css_rules(app)) {
        // A block of 40 px gets an area of 41, one of 200 stops at 88. The lower limit matters
        // because a child height of 0 would mean "fill the remaining space" to ImGui.
        const float height = std::clamp(monospace_block_height(*rules) + 1.0f, 1.0f, kCssAreaMaxHeight);
        ImGui::BeginChild("##css_properties_rules", ImVec2(0.0f, height), false);
        monospace_text_label(palette, *rules);
        ImGui::EndChild();
        if (ImGui::SmallButton("Copy CSS to Clipboard")) copy_css_to_clipboard(app);
        return;
    }
    fitted_label("Select an object to inspect its live CSS3 rules.", 0.0f, to_im_vec4(palette.text_dim));
    // One line per address, so that a file with a great many of them draws
    // only the lines in view.
    const std::vector<std::string>& urls = app.doc.urls;
    // The clipper measures one row and assumes the same height for the rest, so each address must
    // stay a single line.
    ImGuiListClipper clipper;
    // The clipper counts in int, so the size is limited before the cast, where a larger one would
    // not fit.
    clipper.Begin(static_cast<int>(std::min<std::size_t>(urls.size(), INT_MAX)));
    while (clipper.Step()) {
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            const std::string& url = urls[static_cast<std::size_t>(i)];
            fitted_label(fmt::format("-> {}", cut_to_cap(url, kUrlShownBytes)));
        }
    }
}

}  // namespace

// Draws exactly one section, chosen from the app's stored value. A section that returns early, as
// the CSS one does, still comes back here, so the spacing pushed below is popped on every path.
void quick_actions_panel(EditorApp& app) {
    const Palette palette = app.palette;
    // A dock column packs its groups with no vertical spacing; the sections'
    // rows keep the theme's.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, theme_item_spacing());
    switch (quick_action_section_of(app.quick_action_section)) {
        case QuickActionSection::SpecialCharacters: special_characters_section(app, palette); break;
        case QuickActionSection::ImageEditing: image_editing_section(app, palette); break;
        case QuickActionSection::AutoShapes: auto_shapes_section(app, palette); break;
        case QuickActionSection::DocumentLibrary: document_library_section(app, palette); break;
        case QuickActionSection::CssProperties: css_properties_section(app, palette); break;
    }
    ImGui::PopStyleVar();
}

}  // namespace tavorline
