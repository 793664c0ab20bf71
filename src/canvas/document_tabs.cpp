// The document tab strip, its tab context menu and its overflow list. What
// the widgets ask for is collected while they draw and carried out after the
// last one (src/app/files/tab_strip.h); only "+" and "Dock All" act at once.

#include "canvas/document_tabs.h"

#include <imgui.h>

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/editor_app.h"
#include "app/files/document_tabs.h"
#include "app/files/floating_canvases.h"
#include "app/files/tab_strip.h"
#include "ui/capped_text.h"
#include "ui/fonts.h"
#include "ui/painter_colors.h"
#include "ui/ui_text.h"
#include "ui/window_context.h"
#include "ui/accent_selection.h"

namespace tavorline {

namespace {

// Names come from files: what a label draws is held to this many bytes.
constexpr std::size_t kDrawnLabelBytes = 1024;

// Each gesture named here is handled in draw_tab, so a change to one of them there needs a change
// to this text.
constexpr const char* kTabHoverHint =
    "Click to switch · Drag left/right to reorder · Drag out to float · Middle-click to close";

Vec2f vec(ImVec2 v) { return Vec2f{v.x, v.y}; }

// Falls back to ImGui's current font when no font is found for the size, so callers can use the
// result without a null check.
ImFont* body_font(float size) {
    ImFont* font = text_font_for(window_context().fonts, size);
    return font ? font : ImGui::GetFont();
}

void hover_text(const std::string& text) {
    ImGui::BeginTooltip();
    ImGui::TextUnformatted(text.c_str(), text.c_str() + text.size());
    ImGui::EndTooltip();
}

// The tab's tooltip: the whole name, which the tab may show cut, then how
// the tab is used.
void tab_hover_text(const Palette& palette, std::string_view label) {
    // The cut comes before the conversion, so a very long name costs no more than its first
    // kDrawnLabelBytes bytes to convert and lay out.
    std::string name = ui_text(cut_to_cap(label, kDrawnLabelBytes));
    ImGui::BeginTooltip();
    ImGui::TextUnformatted(name.data(), name.data() + name.size());
    ImGui::PushStyleColor(ImGuiCol_Text, to_im_vec4(palette.text_dim));
    ImGui::TextUnformatted(kTabHoverHint);
    ImGui::PopStyleColor();
    ImGui::EndTooltip();
}

void text_at(ImDrawList* painter, float size, ImVec2 at, ImU32 colour, std::string_view text) {
    std::string drawn = ui_text(cut_to_cap(text, kDrawnLabelBytes));
    painter->AddText(body_font(size), size, at, colour, drawn.data(), drawn.data() + drawn.size());
}

// Applies the same cut, conversion and font as text_at, so a size measured here fits what is drawn
// there. Change the two together, or centred text drifts. FLT_MAX and 0 mean the text is measured
// on one line without wrapping.
ImVec2 text_size(float size, std::string_view text) {
    std::string drawn = ui_text(cut_to_cap(text, kDrawnLabelBytes));
    return body_font(size)->CalcTextSizeA(size, FLT_MAX, 0.0f, drawn.data(), drawn.data() + drawn.size());
}

// Shows the menu that draw_tab opened with a right-click. It must run under the same pushed ID as
// that call, because ImGui mixes the ID stack into the popup's ID. Chosen commands go through the
// requests rather than straight to the tab list.
void tab_context_menu_popup(EditorApp& app, std::size_t index, TabStripRequests& requests) {
    if (!ImGui::BeginPopup("doc_tab_menu")) return;
    bool separate = window_context().separate_system_windows;
    for (const TabMenuItem& item : tab_context_menu(app, index, separate)) {
        if (item.separator_before) ImGui::Separator();
        if (ImGui::MenuItem(item.label, nullptr, false, item.enabled)) {
            choose_tab_menu_command(app, index, item.command, requests);
            ImGui::CloseCurrentPopup();
        }
    }
    ImGui::EndPopup();
}

// The body of the "…" popup.
void document_tab_overflow(EditorApp& app, TabStripRequests& requests) {
    const Palette& palette = app.palette;
    std::string heading = overflow_heading(app);
    ImGui::PushStyleColor(ImGuiCol_Text, to_im_vec4(palette.text_dim));
    ImGui::TextUnformatted(heading.c_str());
    ImGui::PopStyleColor();
    // An invisible spacer that keeps the popup, which sizes itself to its contents, at least 220
    // px wide even when the heading is short.
    ImGui::Dummy(ImVec2(220.0f, 0.0f));
    ImGui::Separator();
    std::vector<std::size_t> docked = docked_documents(app);
    float row = ImGui::GetTextLineHeightWithSpacing();
    // The list grows with its rows up to 320 px and scrolls beyond that. With 17 px rows, 10
    // documents give 174 px, while 30 would need 514 and are held to 320.
    float height = std::min(row * static_cast<float>(docked.size()) + 4.0f, 320.0f);
    ImGui::BeginChild("doc_tab_overflow_rows", ImVec2(0.0f, std::max(height, 1.0f)));
    // Only the rows in view are built, so a long list stays cheap. The clipper relies on every row
    // having the same height.
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(docked.size()));
    while (clipper.Step()) {
        for (int row_index = clipper.DisplayStart; row_index < clipper.DisplayEnd; ++row_index) {
            std::size_t d = docked[static_cast<std::size_t>(row_index)];
            // document_tab_entry
            std::string label = ui_text(cut_to_cap(overflow_row_label(app, d), kDrawnLabelBytes));
            // Documents may share a name, and the label alone would then give two rows the same
            // ImGui ID. The document index keeps them apart.
            ImGui::PushID(static_cast<int>(d));
            if (accent_selectable(label.c_str(), d == app.active_document, palette)) {
                requests.switch_to = d;
                ImGui::CloseCurrentPopup();
            }
            ImGui::PopID();
        }
    }
    // ImGui requires EndChild after each BeginChild, whatever BeginChild returned, which is why
    // its result is not tested.
    ImGui::EndChild();
    ImGui::Separator();
    if (ImGui::Button("Close All Tabs")) {
        // Takes every docked document, including those whose tabs are visible in the strip, not
        // just the hidden ones.
        requests.close_many = docked;
        ImGui::CloseCurrentPopup();
    }
}

// Palette colours already converted for the draw list, worked out once per strip and shared by its
// tabs.
struct TabColours {
    ImU32 panel, panel_alt, well, stroke, text, text_dim, accent;
};

// One tab at `min`: painting, pointer input, its context menu.
void draw_tab(EditorApp& app, std::size_t index, const TabStripLayout& layout, ImVec2 min, const TabColours& colours,
              TabStripRequests& requests) {
    ImGuiIO& io = ImGui::GetIO();
    ImDrawList* painter = ImGui::GetWindowDrawList();
    const bool active = index == app.active_document;
    // While the active document floats, the main tab's is the page the
    // canvas area shows.
    const bool highlighted =
        active || (is_floating_document(app, app.active_document) && main_tab_document(app) == index);
    const float width = layout.tab_width;
    const ImVec2 max(min.x + width, min.y + kTabHeight);
    const float r = layout.close_half;
    // The close box sits 3 px inside the right edge. With max.x at 200 and a half-size of 6, its
    // centre is at 191 and it spans 185 to 197; the label then has to end by 182.
    const ImVec2 close_centre(max.x - r - 3.0f, (min.y + max.y) * 0.5f);
    const ImVec2 close_min(close_centre.x - r, close_centre.y - r);
    const ImVec2 close_max(close_centre.x + r, close_centre.y + r);
    const std::string label = tab_label(app, index);

    // Keyed by the document's open id, so a tab dragged across others keeps
    // its drag while its index changes.
    ImGui::PushID(static_cast<int>(app.documents[index].open_id.value));
    ImGui::PushID("doc_tab_close");
    // The close box is submitted before the tab it overlaps, because ImGui gives the pointer to
    // the earlier of two overlapping items. In the other order the tab would take the clicks meant
    // for the cross.
    ImGui::SetCursorScreenPos(close_min);
    bool close_clicked = ImGui::InvisibleButton("##close", ImVec2(2.0f * r, 2.0f * r));
    bool close_hovered = ImGui::IsItemHovered();
    ImGui::PopID();
    if (close_hovered) hover_text("Close Document Tab (Middle-Click or Ctrl+W)");

    ImGui::SetCursorScreenPos(min);
    ImGui::InvisibleButton("doc_tab", ImVec2(width, kTabHeight),
                           ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight |
                               ImGuiButtonFlags_MouseButtonMiddle);
    bool tab_hovered = ImGui::IsItemHovered();
    bool tab_active = ImGui::IsItemActive();
    if (tab_hovered && !close_hovered && !tab_active) tab_hover_text(app.palette, label);

    if (close_clicked) requests.close_one = index;
    // Over the cross the tab itself does not count as hovered, so both flags are tested to let a
    // middle-click close from anywhere on the tab.
    if ((tab_hovered || close_hovered) && ImGui::IsMouseClicked(ImGuiMouseButton_Middle)) requests.close_one = index;
    // Switching waits for the release, so that a press which turns into a drag does not also
    // switch. The tab must be the item just let go, the left button the one released, and the
    // distance from press to release small enough to count as a click. This reads the last
    // submitted item, so no other item may come between it and the tab's button.
    if (ImGui::IsItemDeactivated() && io.MouseReleased[ImGuiMouseButton_Left] && !active &&
        tab_drag_is_click(vec(io.MouseClickedPos[ImGuiMouseButton_Left]), vec(io.MousePos))) {
        requests.switch_to = index;
    }
    ImGui::OpenPopupOnItemClick("doc_tab_menu", ImGuiPopupFlags_MouseButtonRight);

    // Painting.
    ImU32 fill = highlighted ? colours.panel : ((tab_hovered || close_hovered) ? colours.well : colours.panel_alt);
    // Invisible buttons paint nothing, so the tab can be painted after them and its fill reflects
    // this frame's hover state.
    painter->AddRectFilled(min, max, fill);
    painter->AddRect(min, max, colours.stroke, 0.0f, 0, 1.0f);
    if (highlighted) {
        painter->AddLine(ImVec2(min.x, min.y + 1.0f), ImVec2(max.x, min.y + 1.0f), colours.accent, 2.0f);
        // Covers the bottom border with the fill colour, so the highlighted tab looks joined to
        // the area below. The 1 px inset at both ends leaves the side borders whole.
        painter->AddLine(ImVec2(min.x + 1.0f, max.y), ImVec2(max.x - 1.0f, max.y), fill, 1.5f);
    } else {
        painter->AddLine(ImVec2(min.x, max.y - 0.5f), ImVec2(max.x, max.y - 0.5f), colours.stroke, 1.0f);
    }
    float label_right = close_min.x - 3.0f;
    // Cut to the room it has, measured, ending in "…".
    std::string shown = fitted_text(ui_text(shortened_tab_label(label, layout)), label_right - min.x - layout.pad,
                                    body_font(layout.label_size), layout.label_size);
    ImVec2 shown_size = text_size(layout.label_size, shown);
    // On a very narrow tab the close box leaves no room for a label, and the clip rectangle would
    // be inverted, so the text is skipped.
    if (label_right > min.x + layout.pad) {
        painter->PushClipRect(ImVec2(min.x + layout.pad, min.y), ImVec2(label_right, max.y), true);
        text_at(painter, layout.label_size, ImVec2(min.x + layout.pad, (min.y + max.y - shown_size.y) * 0.5f),
                highlighted ? colours.text : colours.text_dim, shown);
        painter->PopClipRect();
    }
    if (close_hovered) painter->AddRectFilled(close_min, close_max, to_im_color(scale_color(app.palette.accent, 0.35f)));
    ImVec2 cross = text_size(11.5f, "×");
    text_at(painter, 11.5f, ImVec2(close_centre.x - cross.x * 0.5f, close_centre.y - cross.y * 0.5f),
            close_hovered ? colours.text : colours.text_dim, "×");

    // Dragging: the ghost follows the pointer; out of the row it floats.
    if (tab_active && io.MouseDown[ImGuiMouseButton_Left]) {
        // The tab's top and bottom are passed along with the press and current positions, which
        // lets the result tell a drag along the row from one that has left it.
        TabDragGhost ghost =
            tab_drag_ghost(vec(io.MouseClickedPos[ImGuiMouseButton_Left]), vec(io.MousePos), min.y, max.y);
        if (ghost != TabDragGhost::None) {
            ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeAll);
            // The foreground list is drawn over all windows, so the ghost stays visible once the
            // pointer leaves the strip.
            ImDrawList* top = ImGui::GetForegroundDrawList();
            ImVec2 p = io.MousePos;
            // As wide as the tab, centred on the pointer and 20 px tall, starting 4 px below it.
            // For a 120 px tab and a pointer at (300, 10) it covers x 240 to 360 and y 14 to 34.
            ImVec2 ghost_min(p.x - width * 0.5f, p.y + 4.0f), ghost_max(p.x + width * 0.5f, p.y + 24.0f);
            top->AddRectFilled(ghost_min, ghost_max, to_im_color(scale_color(app.palette.panel, 0.94f)), 2.0f);
            top->AddRect(ghost_min, ghost_max, colours.accent, 2.0f, 0, 1.5f);
            std::string text = ghost == TabDragGhost::Float ? "⧉ Float: " + label : label;
            ImVec2 size = text_size(10.5f, text);
            top->PushClipRect(ghost_min, ghost_max, true);
            text_at(top, 10.5f, ImVec2((ghost_min.x + ghost_max.x - size.x) * 0.5f, (ghost_min.y + ghost_max.y - size.y) * 0.5f),
                    colours.text, text);
            top->PopClipRect();
            // The request is made in each frame the ghost shows, while the button is still down,
            // and does not wait for the release.
            if (ghost == TabDragGhost::Float) requests.float_doc = index;
            else requests.drag_reorder = std::pair{index, p.x};
        }
    }

    tab_context_menu_popup(app, index, requests);
    ImGui::PopID();
}

}  // namespace

// Lays out the row from left to right with x as the running position: the visible tabs, then the
// buttons. Widgets write into one set of requests, where a later write to the same field replaces
// an earlier one.
void document_tab_bar(EditorApp& app) {
    // Must come before the tabs are drawn, since draw_tab uses each document's open id as its
    // ImGui ID.
    ensure_document_ids(app);
    ImGuiIO& io = ImGui::GetIO();
    const Palette& palette = app.palette;
    const TabColours colours{to_im_color(palette.panel), to_im_color(palette.panel_alt), to_im_color(palette.well),
                             to_im_color(palette.stroke), to_im_color(palette.text), to_im_color(palette.text_dim),
                             to_im_color(palette.accent)};
    const bool separate = window_context().separate_system_windows;
    TabStripRequests requests;

    ImVec2 start = ImGui::GetCursorScreenPos();
    float available = ImGui::GetContentRegionAvail().x;
    float row_height = std::max(ImGui::GetContentRegionAvail().y, kTabHeight);
    // Spare height is split evenly: a row 8 px taller than a tab puts the tabs 4 px down.
    float top = start.y + std::max((row_height - kTabHeight) * 0.5f, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kTabSpacing, 0.0f));

    // The wheel over the row switches tabs.
    ImVec2 zone_max(start.x + available, start.y + 24.0f);
    if (ImGui::IsWindowHovered() && io.MousePos.x >= start.x && io.MousePos.x <= zone_max.x &&
        io.MousePos.y >= start.y && io.MousePos.y <= zone_max.y) {
        // Without a target the request stays unset. A tab clicked in the same frame is handled
        // later and so replaces the wheel's choice.
        if (auto target = wheel_switch_target(app, io.MouseWheelH, io.MouseWheel)) requests.switch_to = target;
    }

    TabStripLayout layout = tab_strip_layout(app, available);
    std::vector<DrawnTab> drawn;
    float x = start.x;
    for (std::size_t index : layout.shown) {
        draw_tab(app, index, layout, ImVec2(x, top), colours, requests);
        // Records where each tab was drawn, so a reorder request, which holds only a document
        // index and the pointer's x, can be matched to a place in the row.
        drawn.push_back(DrawnTab{index, x, x + layout.tab_width});
        x += layout.tab_width + kTabSpacing;
    }

    // The buttons after the tabs, centred on the row.
    float button_height = ImGui::GetFrameHeight();
    float button_top = start.y + std::max((row_height - button_height) * 0.5f, 0.0f);
    // Both helpers capture by reference, so they follow x as it moves and use the button_top set
    // after the padding below is pushed.
    auto place = [&] { ImGui::SetCursorScreenPos(ImVec2(x, button_top)); };
    auto advance = [&] { x = ImGui::GetItemRectMax().x + kTabSpacing; };
    // Vertical padding fills up what the font leaves of the tab height, which makes the buttons as
    // tall as the tabs: the font size plus twice the padding gives kTabHeight.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(6.0f, std::max((kTabHeight - ImGui::GetFontSize()) * 0.5f, 0.0f)));
    button_height = ImGui::GetFrameHeight();
    button_top = start.y + std::max((row_height - button_height) * 0.5f, 0.0f);
    if (layout.overflows) {
        place();
        if (ImGui::Button("…##doc_tab_more")) ImGui::OpenPopup("doc_tab_overflow");
        if (ImGui::IsItemHovered()) hover_text(fmt::format("{} hidden tab(s) — click to switch", layout.hidden));
        if (ImGui::IsPopupOpen("doc_tab_overflow")) {
            // Opens the list directly under its button. The position applies to the next window
            // begun, so it is set only while the popup is open; otherwise some other window would
            // take it.
            ImGui::SetNextWindowPos(ImVec2(ImGui::GetItemRectMin().x, ImGui::GetItemRectMax().y));
        }
        // Reads the rectangle of the last item, so it has to run before the popup or another
        // button is submitted.
        advance();
        if (ImGui::BeginPopup("doc_tab_overflow")) {
            document_tab_overflow(app, requests);
            ImGui::EndPopup();
        }
    }
    place();
    if (ImGui::Button("+##doc_tab_new")) add_document_tab(app);
    if (ImGui::IsItemHovered()) hover_text("New Document Tab (1920×1080 @ 144 ppi)");
    advance();
    // The empty check comes first because there is no active document to ask about without it. A
    // document that already floats gets no float button.
    if (!app.documents.empty() && !is_floating_document(app, app.active_document)) {
        place();
        std::string float_label = ui_text("⧉##doc_tab_float");
        if (ImGui::Button(float_label.c_str())) requests.float_doc = app.active_document;
        if (ImGui::IsItemHovered()) {
            hover_text(separate ? "Float active canvas in a movable / multi-monitor OS window"
                                : "Open active canvas in a movable window in this workspace");
        }
        advance();
    }
    if (!app.floating_docs.empty()) {
        place();
        // ImGui does not draw what follows "##"; it only counts towards the button's ID.
        std::string dock_label = fmt::format("Dock All ({})##doc_tab_dock_all", app.floating_docs.size());
        if (ImGui::Button(dock_label.c_str())) dock_all_documents(app);
        if (ImGui::IsItemHovered()) hover_text("Dock all floating canvas windows back into the workspace");
        advance();
    }
    // Undoes both pushes, the item spacing set before the tabs and the frame padding set before
    // the buttons.
    ImGui::PopStyleVar(2);

    // Runs after the last widget because the layout, the drawn tabs and the requests all refer to
    // documents by index. Closing or moving one during the loop would shift the indices still in
    // use.
    process_tab_requests(app, std::move(requests), drawn, separate);
}

}  // namespace tavorline
