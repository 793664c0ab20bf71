/*
 * Draws the small pieces that panel bodies share: icon buttons, selectable rows of document text,
 * combo faces, coloured text and list heights. The clickable pieces submit an ImGui item first and
 * then paint over its rectangle through the window draw list, so ImGui does the layout and input
 * while the look is decided here. The height functions work together: a caller passes
 * button_row_height as `below` to fitted_list_height to keep room for the controls under its list.
 */
#include "panels/tabs/document_panel_widgets.h"

#include <imgui_internal.h>

#include <algorithm>
#include <string>

#include "panels/body_room.h"
#include "ui/capped_text.h"
#include "ui/ui_text.h"

namespace tavorline {

bool panel_icon_button(const char* id, Icon icon, ImU32 glyph_colour, ImU32 well_colour, const char* tooltip) {
    // The hover and rectangle queries refer to the last submitted item, so nothing may be
    // submitted between this button and them. The well is painted before the icon to stay behind
    // it.
    const bool clicked = ImGui::InvisibleButton(id, ImVec2(16.0f, 16.0f));
    const bool hovered = ImGui::IsItemHovered();
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    ImDrawList* painter = ImGui::GetWindowDrawList();
    if (hovered) painter->AddRectFilled(min, max, well_colour);
    draw_icon(painter, min, max, icon, glyph_colour);
    if (hovered) ImGui::SetTooltip("%s", tooltip);
    return clicked;
}

bool document_text_selectable(const char* id, std::string_view text, bool selected, float height, ImU32 colour,
                              float width) {
    if (width <= 0.0f) width = ImGui::GetContentRegionAvail().x;
    width = std::max(width, 1.0f);
    const bool clicked = ImGui::Selectable(id, selected, ImGuiSelectableFlags_None, ImVec2(width, height));
    // A row outside the visible area skips the text conversion and painting, but its Selectable
    // has already taken its place in the layout.
    if (!ImGui::IsItemVisible()) return clicked;
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    const std::string shown = ui_text(text);
    ImFont* font = ImGui::GetFont();
    const float size = ImGui::GetFontSize();
    const ImVec4 clip(min.x, min.y, max.x, max.y);
    // Centres the text vertically: a rectangle 17 px high with a 13 px font starts it 2 px down. A
    // font taller than the row starts at the top edge.
    const ImVec2 at(min.x, min.y + std::max((max.y - min.y - size) * 0.5f, 0.0f));
    ImGui::GetWindowDrawList()->AddText(font, size, at, colour, shown.data(), shown.data() + shown.size(), 0.0f,
                                        &clip);
    return clicked;
}

std::string combo_face(std::string_view text) {
    const std::string drawn = ui_text(cut_to_cap(text, 256));
    std::string face;
    face.reserve(drawn.size() + 8);
    for (char c : drawn) {
        // The test looks at the output so far, so runs are split throughout: "a##b" becomes "a#
        // #b" and "###" becomes "# # #".
        if (c == '#' && !face.empty() && face.back() == '#') face.push_back(' ');
        face.push_back(c);
    }
    return face;
}

float fitted_list_height(float limit, float below, float minimum, float content) {
    // The body's bottom padding counts in its scroll range.
    const float left = ImGui::GetContentRegionAvail().y - ImGui::GetStyle().WindowPadding.y - below;
    // A list short of the height its rows need, up to its largest, asks its
    // group's column for room.
    report_body_room(std::min(limit, content) - left);
    // The minimum wins over the room left, even when that is negative. With limit 128, content 68,
    // minimum 51 and 50 px left, the report above is 18 and the height is 51.
    return std::max(std::min(limit, left), minimum);
}

float button_row_height() {
    const ImGuiStyle& style = ImGui::GetStyle();
    // The separator line and its spacing, then the row.
    return 1.0f + style.ItemSpacing.y + ImGui::GetFrameHeight() + style.ItemSpacing.y;
}

void coloured_text(std::string_view text, ImU32 colour) {
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopStyleColor();
}

}  // namespace tavorline
