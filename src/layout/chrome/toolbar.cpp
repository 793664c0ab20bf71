/*
 * Defines the main toolbar as one static table and draws it as a single row. Each entry joins an
 * icon, a tooltip, an action and an optional separator, and toolbar_strip walks the table in
 * order, running an action as soon as its button reports a click. A new button therefore needs a
 * table entry and no drawing code.
 */
#include "layout/chrome/toolbar.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "app/arrange/arrange.h"
#include "app/edit/clipboard.h"
#include "app/edit/history.h"
#include "app/edit/object_ops.h"
#include "app/editor_app.h"
#include "app/files/document_files.h"
#include "app/files/file_browser_request.h"
#include "app/files/new_documents.h"
#include "ui/painter_colors.h"

namespace tavorline {

namespace {

// Reserves 7 by 20 px as a layout item and paints a line down its middle, inset by 3 px at each
// end and so 14 px tall.
void group_separator(Rgba stroke) {
    ImGui::Dummy(ImVec2(7.0f, 20.0f));
    ImVec2 min = ImGui::GetItemRectMin();
    ImVec2 max = ImGui::GetItemRectMax();
    float x = (min.x + max.x) * 0.5f;
    ImGui::GetWindowDrawList()->AddLine(ImVec2(x, min.y + 3.0f), ImVec2(x, max.y - 3.0f), to_im_color(stroke));
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the reference can be
// kept.
const std::array<ToolbarButton, 21>& toolbar_buttons() {
    using S = ToolbarSeparator;
    // Table order is display order; the icon numbers are separate from it and jump from 10 to 45.
    // The lambdas capture nothing and get the app when clicked. Where two entries share a
    // function, the flag picks the direction: true is front, forward or horizontal. The array size
    // has to change with the number of rows.
    static const std::array<ToolbarButton, 21> buttons = {{
        {0, "New Document (Ctrl+N)", [](EditorApp& app) { new_document_from_clipboard_size(app); }},
        {1, "Open Document (Ctrl+O)", [](EditorApp& app) { open_file_browser(app, BrowserMode::Open); }},
        {2, "Save Document (Ctrl+S)", [](EditorApp& app) { run_file_action(app, SaveFileAction{}); }},
        {3, "Import (Ctrl+R)", [](EditorApp& app) { open_file_browser(app, BrowserMode::Import); }},
        {4, "Export (Ctrl+Shift+R)", [](EditorApp& app) { open_file_browser(app, BrowserMode::Export); }, S::Group},
        {5, "Cut (Ctrl+X)", [](EditorApp& app) { cut_selection(app); }},
        {6, "Copy (Ctrl+C)", [](EditorApp& app) { copy_selection(app); }},
        {7, "Paste (Ctrl+V)", [](EditorApp& app) { paste_from_clipboard(app); }},
        {8, "Duplicate (Ctrl+D)", [](EditorApp& app) { duplicate_selection(app); }, S::Group},
        {9, "Undo (Ctrl+Z)", [](EditorApp& app) { undo(app); }},
        {10, "Redo (Ctrl+Y)", [](EditorApp& app) { redo(app); }, S::Group},
        {45, "Group Selected Objects (Ctrl+G)", [](EditorApp& app) { group_selection(app); }},
        {46, "Ungroup Selected Group (Ctrl+Shift+G)", [](EditorApp& app) { ungroup_selection(app); }, S::Group},
        {47, "Bring to Front (Ctrl+Shift+Up)", [](EditorApp& app) { reorder_to_front_or_back(app, true); }},
        {48, "Bring Forward One Level (Ctrl+Up)", [](EditorApp& app) { reorder_one_level(app, true); }},
        {49, "Send Backward One Level (Ctrl+Down)", [](EditorApp& app) { reorder_one_level(app, false); }},
        {50, "Send to Back (Ctrl+Shift+Down)", [](EditorApp& app) { reorder_to_front_or_back(app, false); },
         S::Toolkit},
        {51, "Rotate 90° Counter-Clockwise", [](EditorApp& app) { rotate_selection_ccw(app); }},
        {52, "Rotate 90° Clockwise", [](EditorApp& app) { rotate_selection_cw(app); }},
        {53, "Flip Horizontal", [](EditorApp& app) { flip_selection(app, true); }},
        {54, "Flip Vertical", [](EditorApp& app) { flip_selection(app, false); }, S::Toolkit},
    }};
    return buttons;
}

void toolbar_strip(EditorApp& app, Rgba stroke) {
    // Sets the gap between neighbours to 3 px for this row only; the pop at the end has to match
    // it.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(3.0f, 2.0f));
    const auto& buttons = toolbar_buttons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const ToolbarButton& button = buttons[i];
        // Placed before every button but the first, so it also continues the row after a
        // separator, and nothing is left pending after the last entry.
        if (i > 0) ImGui::SameLine();
        // The position in the table scopes the button's id, so entries stay distinct even if two
        // shared an icon.
        ImGui::PushID(static_cast<int>(i));
        // The action runs in the middle of the loop, so the buttons after it are drawn with the
        // app already changed.
        if (icon_button(button.icon, false, button.tooltip).clicked) button.run(app);
        ImGui::PopID();
        // Group separators use the `stroke` passed in, the other kind the toolkit's own separator
        // colour. The last entry has one as well, so the strip ends with a line.
        if (button.after == ToolbarSeparator::Group) {
            ImGui::SameLine();
            group_separator(stroke);
        } else if (button.after == ToolbarSeparator::Toolkit) {
            ImGui::SameLine();
            ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical);
        }
    }
    ImGui::PopStyleVar();
}

}  // namespace tavorline
