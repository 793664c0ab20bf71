/*
 * Draws the body of the search-and-replace dialog anew on each call and keeps its state in
 * `EditorApp`. show_find_replace runs from top to bottom: the scope combo may change `find_scope`,
 * and that value then picks text fields or colour choosers within the same frame. The count line
 * and the button row follow. Searching, counting and replacing are left to functions that take
 * `app`. `finished` is only ever set to true here, so the caller has to clear it before the dialog
 * opens again.
 */
#include "dialogs/find_replace/find_replace_window.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <string>

#include "app/editor_app.h"
#include "app/find_replace/find_replace.h"
#include "app/find_replace/find_replace_window.h"
#include "dialogs/dialog_chrome.h"
#include "ui/capped_text.h"
#include "ui/color_edit.h"
#include "ui/painter_colors.h"
#include "ui/accent_selection.h"
#include "ui/field_focus.h"

namespace tavorline {

namespace {

// Both ends of the view are passed, so the text needs no terminating null, and a percent sign in
// it is drawn as it stands.
void dim_text(const Palette& palette, std::string_view text) {
    ImGui::PushStyleColor(ImGuiCol_Text, to_im_vec4(palette.text_dim));
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopStyleColor();
}

void find_scope_choice(EditorApp& app) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("Search for");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(190.0f);
    // Copied into a string because BeginCombo wants null-terminated text.
    std::string current(find_scope_label(app.find_scope));
    if (ImGui::BeginCombo("##find_scope", current.c_str())) {
        for (std::size_t scope = 0; scope < kFindScopeCount; ++scope) {
            std::string label(find_scope_label(scope));
            if (accent_selectable(label.c_str(), scope == app.find_scope, app.palette)) app.find_scope = scope;
        }
        ImGui::EndCombo();
    }
    // Case matters to the text scope alone; while the box is hidden, `find_match_case` keeps its
    // value.
    if (app.find_scope == kFindScopeText) {
        ImGui::SameLine();
        ImGui::Checkbox("Match case", &app.find_match_case);
    }
}

// One colour chooser row: the swatch, its hex text and the two copy buttons.
void color_chooser(EditorApp& app, const Palette& palette, const char* id, Rgba& color, const char* tooltip) {
    // Both rows use the same labels, "##color", "Use fill" and "Use stroke". The pushed id keeps
    // them apart; without it ImGui would take the second row's widgets for the first's.
    ImGui::PushID(id);
    color_edit_button("##color", color, tooltip);
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    // Drawn after the swatch and before the buttons, so an edit in the swatch shows at once and a
    // copied fill or stroke shows on the next frame.
    dim_text(palette, color_hex(color));
    ImGui::SameLine();
    if (ImGui::Button("Use fill")) color = app.fill_color;
    ImGui::SameLine();
    if (ImGui::Button("Use stroke")) color = app.stroke_color;
    ImGui::PopID();
}

// A grid of labels and controls, `row_gap` px between rows and 10 px between columns.
bool begin_grid(const char* id, float row_gap) {
    // ImGui puts the padding on both sides of a cell, hence the halves: a `row_gap` of 9 gives 4.5
    // px above and below, and 5 px each side makes the 10 between columns.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(5.0f, row_gap * 0.5f));
    bool open = ImGui::BeginTable(id, 2, ImGuiTableFlags_SizingFixedFit);
    // An open table keeps the padding pushed, since ImGui reads its height again at each new row;
    // end_grid pops it. A table that didn't open is undone here.
    if (!open) ImGui::PopStyleVar();
    return open;
}

// Call this only after begin_grid returned true; otherwise the padding has already been popped and
// the style stack would run out of step.
void end_grid() {
    ImGui::EndTable();
    ImGui::PopStyleVar();
}

// Leaves the cursor in the second column, so the next widget the caller draws lands beside the
// label.
void grid_label(const char* text) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(text);
    ImGui::TableNextColumn();
}

void find_color_group(EditorApp& app, const Palette& palette) {
    if (begin_grid("find_colors", 9.0f)) {
        grid_label("Find color:");
        color_chooser(app, palette, "find", app.search_color, "Choose the exact color to find");
        grid_label("Replace with:");
        color_chooser(app, palette, "replace", app.replacement_color, "Choose the replacement color");
        end_grid();
    }
    ImGui::Dummy(ImVec2(0.0f, 3.0f));
    std::string_view help = find_scope_help(app.find_scope);
    // A wrap position of 0 wraps the help at the right edge of the content region.
    ImGui::PushTextWrapPos(0.0f);
    dim_text(palette, help);
    ImGui::PopTextWrapPos();
}

void find_replace_fields(EditorApp& app) {
    // Nothing to undo on this path, as begin_grid has already popped its padding.
    if (!begin_grid("find_texts", 7.0f)) return;
    grid_label("Find:");
    ImGui::SetNextItemWidth(360.0f);
    window_text_field("##find_text", app.find_text, "Text or object name");
    grid_label("Replace with:");
    ImGui::SetNextItemWidth(360.0f);
    capped_input_text("##replace_text", app.replace_text, "Replacement text");
    end_grid();
}

void find_match_summary(const EditorApp& app, const Palette& palette) {
    // Asked for after the fields and before the buttons, so the line reflects a Replace All only
    // on the next frame.
    std::size_t count = find_match_count(app);
    bool found = count > 0;
    // The spot sits at the middle of the text line that follows it.
    ImVec2 at = ImGui::GetCursorScreenPos();
    // The draw list takes no room in the layout, so this reserves it. The circle spans 0.5 to 7.5
    // px of the 8 px width.
    ImGui::Dummy(ImVec2(8.0f, 8.0f));
    float middle = at.y + ImGui::GetTextLineHeight() * 0.5f;
    ImGui::GetWindowDrawList()->AddCircleFilled(ImVec2(at.x + 4.0f, middle), 3.5f,
                                                to_im_color(found ? palette.selection : palette.text_dim));
    ImGui::SameLine();
    // The second number is the document's page total, not the pages with a match: three matches on
    // one page of five still read "across 5 page(s)".
    std::string line = fmt::format("{} matching object(s) across {} page(s)", count, app.doc.pages.size());
    ImGui::PushStyleColor(ImGuiCol_Text, to_im_vec4(found ? palette.text : palette.text_dim));
    ImGui::TextUnformatted(line.c_str());
    ImGui::PopStyleColor();
}

void find_replace_body(EditorApp& app, const Palette& palette, bool& finished) {
    if (ImGui::Button("Find Next")) find_next(app);
    ImGui::SameLine();
    if (dialog_button(palette, "Replace All")) replace_all_matches(app);
    const char* close = "Close";
    float close_width = ImGui::CalcTextSize(close).x + ImGui::GetStyle().FramePadding.x * 2.0f;
    ImGui::SameLine();
    // Right-aligns Close. With the cursor at 200, 300 px left and a 50 px button, it starts at
    // 450. With only 30 px left the sum gives 180, and the max keeps it at 200, clear of Replace
    // All.
    float right = ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x - close_width;
    ImGui::SetCursorPosX(std::max(right, ImGui::GetCursorPosX()));
    if (ImGui::Button(close)) finished = true;
}

}  // namespace

void show_find_replace(EditorApp& app, const Palette& palette, bool& finished) {
    dialog_header(palette, "Find and Replace",
                  "Text, object names, and exact Lanternix color channels — all pages, including hidden objects.");
    find_scope_choice(app);
    ImGui::Dummy(ImVec2(0.0f, 4.0f));
    if (app.find_scope == kFindScopeText) {
        find_replace_fields(app);
    } else {
        find_color_group(app, palette);
    }
    ImGui::Dummy(ImVec2(0.0f, 8.0f));
    find_match_summary(app, palette);
    dialog_separator(palette.stroke);
    find_replace_body(app, palette, finished);
}

}  // namespace tavorline
