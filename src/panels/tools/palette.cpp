/*
 * Draws the tool groups as a grid of icon buttons in sections, and the flyout that lists one
 * group's tools. A button does not switch the tool itself: group_button notes the wish in
 * FrameChoices, and tools_panel applies it after the grid, so the buttons of a frame are drawn for
 * the same tool. The open flyout is kept in app.tool_flyout as an anchor and a group index that
 * counts across the sections in drawing order.
 */
#include "panels/tools/palette.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <fmt/format.h>

#include <optional>
#include <string>

#include "app/editor_app.h"
#include "app/tools/palette.h"
#include "panels/tools/options.h"
#include "ui/icons.h"
#include "ui/painter_colors.h"
#include "ui/window_context.h"
#include "ui/accent_selection.h"

namespace tavorline {

namespace {

constexpr ImU32 kWhite = IM_COL32(255, 255, 255, 255);

// Filled while the buttons are drawn and applied afterwards by tools_panel. The anchor has a
// meaning only when `requested` is set.
struct FrameChoices {
    std::optional<Tool> chosen;            // a tool picked by a button's face
    std::optional<std::size_t> requested;  // a group whose flyout was asked for
    Vec2f requested_anchor;
};

void section_header(const ToolSection& section, const PaletteForm& form, float width, const Palette& palette) {
    ImGui::Dummy(ImVec2(1.0f, form.section_space));
    const SectionLabel label = section_label(section.name);
    // Reserves the strip in the layout and gives the tooltip an item to test; the painter then
    // draws over its rectangle.
    ImGui::Dummy(ImVec2(width > 1.0f ? width : 1.0f, form.header_height));
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", std::string(label.tooltip).c_str());
    ImVec2 min = ImGui::GetItemRectMin();
    ImVec2 max = ImGui::GetItemRectMax();
    ImDrawList* painter = ImGui::GetWindowDrawList();
    painter->AddRectFilled(min, max, to_im_color(scale_color(palette.panel_alt, 0.38f)));
    std::string_view text = form.short_labels ? label.short_form : label.full;
    constexpr float kLabelSize = 9.5f;
    ImFont* font = ImGui::GetFont();
    ImVec2 extent = font->CalcTextSizeA(kLabelSize, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
    // Centres the text vertically: between 100 and 114, a text 10 px high starts at (214 - 10) / 2
    // = 102.
    painter->AddText(font, kLabelSize, ImVec2(min.x + 4.0f, (min.y + max.y - extent.y) * 0.5f),
                     to_im_color(palette.text_dim), text.data(), text.data() + text.size());
    painter->AddLine(ImVec2(min.x, max.y - 0.5f), ImVec2(max.x, max.y - 0.5f),
                     to_im_color(scale_color(palette.stroke, 0.35f)));
}

void group_button(EditorApp& app, const ToolGroup& group, std::size_t flat_index, const PaletteForm& form,
                  FrameChoices& choices) {
    const Palette& palette = app.palette;
    // The entry that stands for the group: its icon is shown, and its tool is what a plain click
    // chooses.
    const ToolEntry& face = group_face(group, app.tool);
    const bool active = group_active(group, app.tool);
    const bool several = group.entries.size() > 1;

    // The flat index differs between sections too, so groups at the same place in two sections
    // keep separate IDs.
    ImGui::PushID(static_cast<int>(flat_index));
    const float side = form.button_side;
    bool clicked = ImGui::InvisibleButton("tool_group", ImVec2(side, side));
    bool hovered = ImGui::IsItemHovered();
    // An invisible button reacts to the left button by default, so the right one is tested here,
    // on release.
    bool secondary = hovered && ImGui::IsMouseReleased(ImGuiMouseButton_Right);
    ImVec2 min = ImGui::GetItemRectMin();
    ImVec2 max = ImGui::GetItemRectMax();
    ImGui::PopID();

    // A button scrolled out of view skips only its drawing. Its item was laid out above, so the
    // height of the scroll area stays right.
    if (ImGui::IsItemVisible()) {
        ImDrawList* painter = ImGui::GetWindowDrawList();
        ImU32 glyph = to_im_color(palette.text);
        if (active) {
            painter->AddRectFilled(min, max, to_im_color(scale_color(palette.accent, 0.38f)), 2.0f);
            painter->AddRect(min, max, to_im_color(palette.selection), 2.0f);
            glyph = kWhite;
        } else if (hovered) {
            painter->AddRectFilled(min, max, to_im_color(palette.panel_alt), 2.0f);
            painter->AddRect(min, max, to_im_color(palette.accent), 2.0f);
        }
        draw_icon(painter, min, max, face.icon, glyph);
        if (several) {
            // Marks a group with more tools by a corner triangle with legs of 8 px. The area that
            // takes the click is worked out separately below, from corner_zone_side.
            painter->AddTriangleFilled(ImVec2(max.x - 10.0f, max.y - 1.5f), ImVec2(max.x - 2.0f, max.y - 1.5f),
                                       ImVec2(max.x - 2.0f, max.y - 9.5f), to_im_color(palette.selection));
        }
    }
    // The group's own flyout shows what the tooltip would say.
    const bool flyout_open = app.tool_flyout && app.tool_flyout->group == flat_index;
    if (hovered && !flyout_open) ImGui::SetTooltip("%s", group_tooltip(group, app.tool).c_str());

    const Vec2f anchor = flyout_anchor({max.x, min.y});
    if (clicked) {
        const ImVec2 pointer = ImGui::GetIO().MousePos;
        const float zone = corner_zone_side(max.x - min.x, max.y - min.y);
        // Both distances have to fit: with a zone of 8 px on a 24 px button, a click at (17, 20)
        // opens the flyout, while one at (10, 20) takes the face.
        const bool in_corner = several && pointer.x >= max.x - zone && pointer.y >= max.y - zone;
        if (in_corner) {
            choices.requested = flat_index;
            choices.requested_anchor = anchor;
        } else if (!choices.chosen) {
            // The choice of the frame; Fit in Window acts at once and keeps the tool.
            if (face.tool == Tool::FitInWindow) click_group_button(app, group, false);
            else choices.chosen = face.tool;
        }
    }
    // A right click anywhere on the button asks for the flyout; a group with a single tool has
    // nothing to list.
    if (secondary && several) {
        choices.requested = flat_index;
        choices.requested_anchor = anchor;
    }
}

bool escape_pressed_this_frame() { return window_escape_pressed(window_context().events); }

// Draws the open flyout, if there is one, and gathers what happened in the frame: a picked tool,
// Escape, a press outside. finish_flyout_frame gets all of it together, with whether the flyout
// was asked for in this very frame.
void draw_flyout(EditorApp& app, const std::string& id, bool requested_this_frame) {
    if (!app.tool_flyout) return;
    const ToolGroup* group = tool_group_at(static_cast<std::size_t>(app.tool_flyout->group));
    // An index that fits no group closes the flyout, so it is not tried again next frame.
    if (!group || app.tool_flyout->group >= kToolGroupCount) {
        app.tool_flyout.reset();
        return;
    }
    const Palette& palette = app.palette;
    const ImGuiStyle& style = ImGui::GetStyle();
    ImGui::SetNextWindowPos(ImVec2(app.tool_flyout->anchor.x, app.tool_flyout->anchor.y));
    // 188 px of content plus the padding on both sides, so 204 px with a padding of 8. The size
    // has no upper limit and follows the longest name.
    ImGui::SetNextWindowSizeConstraints(ImVec2(188.0f + 2.0f * style.WindowPadding.x, 0.0f), ImVec2(FLT_MAX, FLT_MAX));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, to_im_color(palette.panel));
    ImGui::PushStyleColor(ImGuiCol_Border, to_im_color(palette.accent));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, style.PopupRounding);
    // This is an ordinary window and not an ImGui pop-up, so ImGui won't close it on an outside
    // click; that is worked out below. NoFocusOnAppearing leaves the keyboard focus where it was.
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize |
                                       ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    std::optional<Tool> chosen;
    ImVec2 rect_min, rect_max;
    if (ImGui::Begin(id.c_str(), nullptr, flags)) {
        // Raised every frame, as a click on the palette would otherwise bring the palette's window
        // over it.
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        const UiFonts& fonts = window_context().fonts;
        // The pop below repeats this test to keep the font stack balanced.
        if (fonts.bold) ImGui::PushFont(fonts.bold);
        ImGui::PushStyleColor(ImGuiCol_Text, to_im_color(palette.text_dim));
        ImGui::TextUnformatted(group->name.data(), group->name.data() + group->name.size());
        ImGui::PopStyleColor();
        if (fonts.bold) ImGui::PopFont();
        ImGui::Separator();
        for (std::size_t i = 0; i < group->entries.size(); ++i) {
            const ToolEntry& entry = group->entries[i];
            ImGui::PushID(static_cast<int>(i));
            ImGui::Dummy(ImVec2(18.0f, 18.0f));
            draw_icon(ImGui::GetWindowDrawList(), ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), entry.icon,
                      to_im_color(palette.text));
            ImGui::SameLine();
            std::string name(tool_name(entry.tool));
            if (accent_selectable(name.c_str(), entry.tool == app.tool, app.palette, 0, ImVec2(0.0f, 18.0f))) chosen = entry.tool;
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", std::string(entry.tooltip).c_str());
            ImGui::PopID();
        }
        // Read before End, while the flyout is the current window. If Begin returned false, both
        // corners stay at (0, 0) and practically any press counts as outside.
        rect_min = ImGui::GetWindowPos();
        ImVec2 size = ImGui::GetWindowSize();
        rect_max = ImVec2(rect_min.x + size.x, rect_min.y + size.y);
    }
    ImGui::End();
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor(2);

    bool click_outside = false;
    const ImVec2 pointer = ImGui::GetIO().MousePos;
    // All mouse buttons count, so a right or middle press outside is noticed as well. A press on
    // the edge itself is inside.
    for (int button = 0; button < ImGuiMouseButton_COUNT; ++button) {
        if (!ImGui::IsMouseClicked(button)) continue;
        bool inside = pointer.x >= rect_min.x && pointer.x <= rect_max.x && pointer.y >= rect_min.y &&
                      pointer.y <= rect_max.y;
        if (!inside) click_outside = true;
    }
    finish_flyout_frame(app, chosen, escape_pressed_this_frame(), requested_this_frame, click_outside);
}

}  // namespace

void tools_panel(EditorApp& app, float width) {
    const PaletteForm form = palette_form(width);
    const Palette& palette = app.palette;
    FrameChoices choices;
    // Runs on across sections: after a section of three groups the next one starts at 3.
    // tool_group_at has to count the same way, because the flyout stores this number.
    std::size_t flat_index = 0;
    // The flyout is its own area, named after the palette region that opens it.
    const std::string flyout_id = fmt::format("##tool_flyout_{:08X}", ImGui::GetCurrentWindow()->RootWindow->ID);

    for (const ToolSection& section : tool_palette()) {
        section_header(section, form, width, palette);
        ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2.0f, 2.0f));
        const std::size_t per_row = static_cast<std::size_t>(form.buttons_per_row);
        // With five groups and two per row, `first` takes 0, 2 and 4, and the last row holds one
        // button. A per_row of 0 would never advance, so the form has to give at least 1.
        for (std::size_t first = 0; first < section.groups.size(); first += per_row) {
            for (std::size_t cell = 0; cell < per_row && first + cell < section.groups.size(); ++cell) {
                if (cell > 0) ImGui::SameLine();
                group_button(app, section.groups[first + cell], flat_index++, form, choices);
            }
        }
        ImGui::PopStyleVar();
        // Drawn inside the loop to sit right under its section. It still sees the tool from before
        // this frame's choice, so a newly chosen tool shows its options one frame later.
        if (section.name == "VECTOR" && tool_options_shown(app.tool)) tool_options(app, form.compact_options);
    }

    // The order counts: the tool is chosen first so the flyout highlights the new one, and the
    // request precedes draw_flyout so that a flyout it opens appears in the same frame.
    if (choices.chosen) choose_tool(app, *choices.chosen);
    if (choices.requested) request_flyout(app, *choices.requested, choices.requested_anchor);
    draw_flyout(app, flyout_id, choices.requested.has_value());
}

}  // namespace tavorline
