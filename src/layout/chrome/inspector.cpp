/*
 * Draws the inspector strip: a resize handle while expanded, then a framed child with a 20 px
 * header and, below it, the chosen tab's body. properties_inspector_chrome works on a local tab
 * index and a local toggle flag, which the header's parts change through references, and writes
 * both back to the app at the end. The header is painted by hand over invisible buttons, so each
 * part sets its own screen position before submitting one. The height functions at the end keep
 * dragging and the body size within fixed limits.
 */
#include "layout/chrome/inspector.h"

#include <imgui.h>

#include <algorithm>

#include "app/editor_app.h"
#include "base/numeric.h"
#include "layout/chrome/inspector_body.h"
#include "ui/painter_colors.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

constexpr float kHeaderHeight = 20.0f;
constexpr float kTabLabelSize = 10.5f;

void resize_handle(EditorApp& app, const Palette& palette) {
    // InvisibleButton does not accept a zero size, hence the floor of 1.
    float width = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    ImGui::InvisibleButton("inspector-resize", ImVec2(width, 4.0f));
    ImVec2 min = ImGui::GetItemRectMin();
    ImVec2 max = ImGui::GetItemRectMax();
    // The button stays active while the mouse is held, so a drag goes on after the pointer has
    // left the 4 px strip.
    bool active = ImGui::IsItemActive();
    if (ImGui::IsItemHovered() || active) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeNS);
        float middle = (min.y + max.y) * 0.5f;
        ImGui::GetWindowDrawList()->AddLine(ImVec2(min.x, middle), ImVec2(max.x, middle), to_im_color(palette.accent));
    }
    // Adds this frame's movement to a height already limited, so overshoot is not remembered: at
    // 340, another 20 px up changes nothing, and 5 px down then gives 335 at once.
    if (active) app.bottom_height = inspector_dragged_height(app.bottom_height, ImGui::GetIO().MouseDelta.y);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Drag to resize the Properties inspector");
}

void collapse_button(bool collapsed, ImVec2 header_min, const Palette& palette, bool& toggle) {
    ImDrawList* painter = ImGui::GetWindowDrawList();
    // 3 px above and below the 14 px square fill the 20 px header.
    ImVec2 min(header_min.x + 3.0f, header_min.y + 3.0f);
    ImVec2 max(min.x + 14.0f, min.y + 14.0f);
    ImGui::SetCursorScreenPos(min);
    // `toggle` is only ever set to true here, and the caller flips the state once at the end of
    // the frame.
    if (ImGui::InvisibleButton("panel-collapse-btn", ImVec2(14.0f, 14.0f))) toggle = true;
    bool hovered = ImGui::IsItemHovered();
    if (hovered) painter->AddRectFilled(min, max, to_im_color(palette.well));
    ImU32 glyph = to_im_color(hovered ? palette.accent : palette.text_dim);
    float cx = (min.x + max.x) * 0.5f;
    float cy = (min.y + max.y) * 0.5f;
    // The triangle points right when collapsed and down when expanded.
    if (collapsed) {
        painter->AddTriangleFilled(ImVec2(cx - 2.5f, cy - 3.5f), ImVec2(cx + 2.5f, cy + 0.5f),
                                   ImVec2(cx - 2.5f, cy + 3.5f), glyph);
    } else {
        painter->AddTriangleFilled(ImVec2(cx - 3.5f, cy - 2.5f), ImVec2(cx + 3.5f, cy - 2.5f), ImVec2(cx, cy + 2.5f),
                                   glyph);
    }
    if (hovered) ImGui::SetTooltip("%s", collapsed ? "Expand panel" : "Collapse panel");
}

void tabs(std::size_t& tab, ImVec2 header_min, const Palette& palette) {
    ImDrawList* painter = ImGui::GetWindowDrawList();
    // The small font may be null; the current font then stands in.
    ImFont* font = window_context().fonts.small ? window_context().fonts.small : ImGui::GetFont();
    // The collapse button ends at 17, which leaves a 6 px gap. From a header at x 0 the tabs span
    // 23 to 105.8, 106.8 to 194.8 and 195.8 to 268.2.
    float x = header_min.x + 23.0f;
    for (std::size_t i = 0; i < kInspectorTabs.size(); ++i) {
        std::string_view label = kInspectorTabs[i];
        float width = inspector_tab_width(label);
        ImVec2 min(x, header_min.y + 1.0f);
        ImVec2 max(x + width, header_min.y + kHeaderHeight);
        ImGui::SetCursorScreenPos(min);
        ImGui::PushID(static_cast<int>(i));
        // The label is read here as a null-terminated string, which holds because the views in
        // kInspectorTabs cover whole literals.
        bool clicked = ImGui::InvisibleButton(label.data(), ImVec2(width, max.y - min.y));
        bool hovered = ImGui::IsItemHovered();
        ImGui::PopID();
        // Taken before painting, so a clicked tab is drawn as selected in this same frame.
        if (clicked) tab = i;
        bool selected = i == tab;
        if (selected) {
            painter->AddRectFilled(min, max, to_im_color(palette.panel));
            painter->AddLine(ImVec2(min.x, min.y + 0.75f), ImVec2(max.x, min.y + 0.75f), to_im_color(palette.accent),
                             1.5f);
            painter->AddLine(ImVec2(min.x + 0.5f, min.y), ImVec2(min.x + 0.5f, max.y), to_im_color(palette.stroke));
            painter->AddLine(ImVec2(max.x - 0.5f, min.y), ImVec2(max.x - 0.5f, max.y), to_im_color(palette.stroke));
        } else {
            ImVec2 inset_min(min.x, min.y + 0.5f);
            ImVec2 inset_max(max.x, max.y - 0.5f);
            painter->AddRectFilled(inset_min, inset_max, to_im_color(hovered ? palette.well : palette.panel_alt));
            painter->AddRect(inset_min, inset_max, to_im_color(palette.stroke));
        }
        const char* begin = label.data();
        const char* end = begin + label.size();
        // Measured with the font and size used for drawing, since the layout's current font may
        // differ and would put the text off centre.
        ImVec2 extent = font->CalcTextSizeA(kTabLabelSize, FLT_MAX, 0.0f, begin, end);
        ImVec2 at((min.x + max.x - extent.x) * 0.5f, (min.y + max.y - extent.y) * 0.5f);
        painter->AddText(font, kTabLabelSize, at, to_im_color(selected ? palette.text : palette.text_dim), begin, end);
        x += width + 1.0f;
    }
}

void options_button(std::size_t& tab, ImVec2 header_min, ImVec2 header_max, const Palette& palette) {
    ImDrawList* painter = ImGui::GetWindowDrawList();
    ImVec2 min(header_max.x - 2.0f - 16.0f, header_min.y + 2.0f);
    ImVec2 max(min.x + 16.0f, min.y + 16.0f);
    ImGui::SetCursorScreenPos(min);
    // Wraps around: from the last tab, 2, it goes to 3 % 3 = 0.
    if (ImGui::InvisibleButton("panel-opt-btn", ImVec2(16.0f, 16.0f))) tab = (tab + 1) % kInspectorTabs.size();
    bool hovered = ImGui::IsItemHovered();
    if (hovered) painter->AddRectFilled(min, max, to_im_color(palette.well));
    ImU32 glyph = to_im_color(palette.text_dim);
    for (float dy : {5.0f, 7.5f, 10.0f}) {
        painter->AddLine(ImVec2(min.x + 3.0f, min.y + dy), ImVec2(min.x + 9.5f, min.y + dy), glyph);
    }
    painter->AddTriangleFilled(ImVec2(max.x - 5.5f, min.y + 7.0f), ImVec2(max.x - 2.0f, min.y + 7.0f),
                               ImVec2(max.x - 3.75f, min.y + 10.0f), glyph);
    if (hovered) ImGui::SetTooltip("Panel Options — Click to cycle panel tab");
}

}  // namespace

// Counts bytes, not characters: the "◊" takes three in UTF-8, so "◊ Properties" has 14 and gets
// 82.8. "Symbol Properties" would need 98.4 and is cut to 88.
float inspector_tab_width(std::string_view label) {
    return std::min(5.2f * static_cast<float>(label.size()) + 10.0f, 88.0f);
}

// Heights that a drag can produce, 118 to 340, give 76 to 298, so the clamp matters for stored
// values outside that range.
float inspector_body_max_height(float bottom_height) { return clamp_value(bottom_height - 42.0f, 58.0f, 300.0f); }

// From 200, a movement of -15 gives 215, and one of 100 stops at 118.
float inspector_dragged_height(float bottom_height, float pointer_dy) {
    return std::min(340.0f, std::max(118.0f, bottom_height - pointer_dy));
}

void properties_inspector_chrome(EditorApp& app) {
    const Palette palette = app.palette;
    // A stored index beyond the last tab becomes the last one, so the header and the body agree on
    // a valid tab.
    std::size_t tab = std::min<std::size_t>(app.bottom_tab, kInspectorTabs.size() - 1);
    bool toggle_collapsed = false;
    // Read before the handle runs, so a drag in this frame reaches the body's limit in the next
    // one.
    float body_max = inspector_body_max_height(app.bottom_height);
    if (!app.bottom_collapsed) resize_handle(app, palette);

    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(3.0f, 3.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_ChildBorderSize, 1.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_ChildBg, to_im_color(palette.panel));
    ImGui::PushStyleColor(ImGuiCol_Border, to_im_color(palette.stroke));
    ImVec2 available = ImGui::GetContentRegionAvail();
    // The floors keep both sizes positive, since BeginChild would read 0 as all the space left.
    ImGui::BeginChild("inspector-frame", ImVec2(std::max(available.x, 1.0f), std::max(available.y, 1.0f)), true,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    // The child has taken its padding, border and colours by now; popping here keeps them from the
    // tab bodies and any children they open.
    ImGui::PopStyleColor(2);
    ImGui::PopStyleVar(3);

    ImDrawList* painter = ImGui::GetWindowDrawList();
    ImVec2 header_min = ImGui::GetCursorScreenPos();
    ImVec2 header_max(header_min.x + std::max(ImGui::GetContentRegionAvail().x, 1.0f), header_min.y + kHeaderHeight);
    painter->AddRectFilled(header_min, header_max, to_im_color(palette.panel_alt));
    painter->AddLine(ImVec2(header_min.x, header_max.y - 0.5f), ImVec2(header_max.x, header_max.y - 0.5f),
                     to_im_color(palette.stroke));

    collapse_button(app.bottom_collapsed, header_min, palette, toggle_collapsed);
    tabs(tab, header_min, palette);
    options_button(tab, header_min, header_max, palette);

    // Submitted last, so the buttons on it take the pointer first.
    ImGui::SetCursorScreenPos(header_min);
    ImGui::InvisibleButton("panel-double-click", ImVec2(header_max.x - header_min.x, kHeaderHeight));
    if (ImGui::IsItemHovered() && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) toggle_collapsed = true;

    if (!app.bottom_collapsed) {
        // The body takes what is left under the header, up to body_max, and scrolls beyond that.
        float height = std::max(std::min(ImGui::GetContentRegionAvail().y, body_max), 1.0f);
        ImGui::BeginChild("inspector-body", ImVec2(0.0f, height), false);
        inspector_tab_body(app, tab, palette.text_dim);
        ImGui::EndChild();
    }
    ImGui::EndChild();

    // Applied after drawing, so the handle, arrow and body all show one state within a frame.
    if (toggle_collapsed) app.bottom_collapsed = !app.bottom_collapsed;
    app.bottom_tab = tab;
}

}  // namespace tavorline
