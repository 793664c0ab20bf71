// Reuse of content: the Document Library section of the quick-action body,
// the inspector's Symbol Properties tab and the Common Library panel.

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "app/edit/object_ops.h"
#include "app/editor_app.h"
#include "app/object/insert_shapes.h"
#include "app/panels/quick_actions.h"
#include "panels/panel_bodies.h"
#include "panels/tabs/inspector_tabs.h"
#include "panels/tabs/quick_action_sections.h"
#include "ui/capped_text.h"
#include "ui/painter_colors.h"
#include "ui/theme_spacing.h"
#include "ui/ui_text.h"

namespace tavorline {

namespace {

// Symbol names come from the document: a row shows at most this much of one
// and ends with "…" where the row is too narrow.
constexpr std::size_t kSymbolTextShownBytes = 256;

// What a library row shows, copied before the row is drawn so that a
// placement made from it works on values that stay put.
struct SymbolRow {
    std::uint64_t id = 0;
    std::string label;
};

SymbolRow symbol_row(const SymbolDef& symbol) {
    return {symbol.id, ui_text(fmt::format("◊ {} ({})", cut_to_cap(symbol.name, kSymbolTextShownBytes),
                                           cut_to_cap(symbol.kind, kSymbolTextShownBytes)))};
}

// One line of text that stops with "…" at `right`, drawn unformatted.
void row_label(const std::string& text, float right) {
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const ImVec2 size = ImGui::CalcTextSize(text.c_str(), text.c_str() + text.size());
    const float width = std::max(std::min(size.x, right - start.x), 1.0f);
    const ImRect box(start, ImVec2(start.x + width, start.y + size.y));
    ImGui::ItemSize(box);
    if (!ImGui::ItemAdd(box, 0)) return;
    ImGui::RenderTextEllipsis(ImGui::GetWindowDrawList(), box.Min, box.Max, box.Max.x, box.Max.x, text.c_str(),
                              text.c_str() + text.size(), &size);
}

}  // namespace

void document_library_section(EditorApp& app, const Palette& palette) {
    const std::vector<SymbolDef>& symbols = app.doc.symbols;
    if (!symbols.empty()) {
        const ImGuiStyle& style = ImGui::GetStyle();
        const char* place_label = "Place Instance";
        const float button_width = ImGui::CalcTextSize(place_label).x + 2.0f * style.FramePadding.x;
        // A row is one text line high: the small button has no vertical padding.
        ImGuiListClipper clipper;
        clipper.Begin(static_cast<int>(std::min<std::size_t>(symbols.size(), INT_MAX)));
        while (clipper.Step()) {
            std::vector<SymbolRow> rows;
            for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
                rows.push_back(symbol_row(symbols[static_cast<std::size_t>(i)]));
            }
            for (std::size_t r = 0; r < rows.size(); ++r) {
                ImGui::PushID(clipper.DisplayStart + static_cast<int>(r));
                const float right_edge = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
                const float button_x = std::max(right_edge - button_width, ImGui::GetCursorScreenPos().x);
                row_label(rows[r].label, button_x - style.ItemSpacing.x);
                ImGui::SameLine();
                ImGui::SetCursorScreenPos(ImVec2(button_x, ImGui::GetCursorScreenPos().y));
                if (ImGui::SmallButton(place_label)) place_symbol_instance(app, rows[r].id);
                ImGui::PopID();
            }
        }
    } else {
        ImGui::PushStyleColor(ImGuiCol_Text, to_im_vec4(palette.text_dim));
        ImGui::TextUnformatted("No symbols in Document Library yet.");
        ImGui::PopStyleColor();
    }
    ImGui::Separator();
    ImGui::BeginDisabled(!app.primary_selection.has_value());
    if (ImGui::SmallButton("+ Convert Selection to Symbol (F8)")) convert_to_symbol(app);
    ImGui::EndDisabled();
}

void symbol_properties_tab(EditorApp& app, Rgba heading) {
    ImGui::PushStyleColor(ImGuiCol_Text, to_im_vec4(heading));
    ImGui::TextUnformatted("Symbol Library Instances:");
    ImGui::PopStyleColor();
    if (ImGui::SmallButton("Convert Selection to Symbol (F8)")) convert_to_symbol(app);
    ImGui::TextUnformatted(fmt::format("{} symbol definition(s) in current document", app.doc.symbols.size()).c_str());
}

void common_library_panel(EditorApp& app) {
    // As the quick-action body: the theme's spacing inside a tight dock column.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, theme_item_spacing());
    ImGui::PushStyleColor(ImGuiCol_Text, to_im_vec4(app.palette.text_dim));
    ImGui::TextUnformatted("Click a UI component to insert onto canvas:");
    ImGui::PopStyleColor();
    ImGui::Dummy(ImVec2(0.0f, 4.0f));
    // The list takes the rest of the body and scrolls when the body is shorter.
    const float height = std::max(ImGui::GetContentRegionAvail().y, ImGui::GetTextLineHeightWithSpacing());
    ImGui::BeginChild("##common_library_widgets", ImVec2(0.0f, height), false);
    const auto& widgets = common_widget_names();
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Selectable(fmt::format("+ {}", widgets[i]).c_str(), false)) insert_common_widget(app, widgets[i]);
        ImGui::PopID();
    }
    ImGui::EndChild();
    ImGui::PopStyleVar();
}

}  // namespace tavorline
