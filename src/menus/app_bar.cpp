/*
 * Draws the application bar as ImGui controls set by hand at absolute screen positions along one
 * row. application_bar measures the row and starts a running x; the left group moves it past its
 * controls, and the right group takes the place where it stopped as a limit it may not cross. A
 * click acts on the EditorApp at once, so controls drawn later in the same frame already show the
 * result. The theme and mode texts are capped, then fitted to the widths of the layout, and a text
 * cut by the fitting comes back as a tooltip.
 */
#include "menus/app_bar.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <fmt/format.h>
#include <string>

#include "app/editor_app.h"
#include "app/files/file_browser_request.h"
#include "app/files/new_documents.h"
#include "app/menus/app_bar.h"
#include "app/workspace/presets.h"
#include "app/tools.h"
#include "app/view.h"
#include "base/utf8.h"
#include "app/demo.h"
#include "platform/desktop_open.h"
#include "ui/accent_selection.h"
#include "ui/capped_text.h"
#include "ui/combo_face.h"
#include "ui/icons.h"
#include "ui/painter_colors.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

constexpr float kLeftSpacing = 2.0f;
constexpr float kControlHeight = 20.0f;
constexpr Icon kBrowseIcon = 60;
constexpr Icon kHandIcon = 18;
constexpr Icon kZoomIcon = 19;

// Places the next control of height `height` at x, centred in the row.
struct RowPlacer {
    float top = 0.0f;
    float height = 0.0f;

    // Half the spare height goes above the control: a 20-high control in a 30-high row starts 5
    // below the top. A control taller than the row starts at the top instead of above it.
    void at(float x, float item_height) const {
        ImGui::SetCursorScreenPos(ImVec2(x, top + std::max(0.0f, (height - item_height) * 0.5f)));
    }
};

// ImGui gives a combo the frame height, not kControlHeight, so the choosers are centred by this
// value.
float combo_height() { return ImGui::GetFrameHeight(); }

// A chooser's button text; texts from the saved workspace are cut short.
std::string preview_text(std::string_view text) {
    std::string_view cut = utf8_prefix(text, 48);
    // The ellipsis appears only when the prefix dropped something.
    return std::string(cut) + (cut.size() < text.size() ? "…" : "");
}

// The narrow bar's choosers drop their arrow, so their short texts fit.
ImGuiComboFlags chooser_flags(const AppBarLayout& layout) {
    return layout.compact ? ImGuiComboFlags_NoArrowButton : ImGuiComboFlags_None;
}

void strong_caption(const Palette& palette, const char* text) {
    // The bold font may be null; push and pop test the same pointer, so the font stack stays
    // balanced.
    ImFont* bold = window_context().fonts.bold;
    if (bold) ImGui::PushFont(bold);
    ImGui::PushStyleColor(ImGuiCol_Text, to_im_vec4(palette.accent));
    ImGui::TextUnformatted(text);
    ImGui::PopStyleColor();
    if (bold) ImGui::PopFont();
}

// The link's text for a button of `width`: whole, else its name cut before
// "…" with the arrow kept after it.
std::string fitted_link_text(std::string_view text, float width) {
    // The button pads its text on both sides: a width of 120 with a padding of 4 leaves room for
    // 112.
    const float room = width - 2.0f * ImGui::GetStyle().FramePadding.x;
    if (ImGui::CalcTextSize(text.data(), text.data() + text.size()).x <= room) return std::string(text);
    // The last space parts the name from the arrow and stays with the arrow. A text without a
    // space is shortened as a whole.
    const std::size_t space = text.rfind(' ');
    if (space == std::string_view::npos) return fitted_text(text, room);
    const std::string_view arrow = text.substr(space);
    const float arrow_width = ImGui::CalcTextSize(arrow.data(), arrow.data() + arrow.size()).x;
    // With room for 100 and an arrow part 14 wide, the name is fitted into 86.
    return fitted_text(text.substr(0, space), room - arrow_width) + std::string(arrow);
}

// A chooser's face cut to fit shows the whole text as its tooltip.
void whole_text_tip(bool open, const std::string& face, const std::string& whole) {
    // Call this right after BeginCombo, since the hover test concerns the last item. An open combo
    // has already made its popup the current window, so the test is skipped then. The "%s" keeps a
    // percent sign in the text from being read as a format.
    if (!open && face != whole && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", whole.c_str());
}

// A text button with the pointing-hand cursor that opens a web page.
bool link_button(const char* text, std::string_view url, ImVec2 size = ImVec2(0.0f, 0.0f)) {
    // A size of zero lets ImGui fit the button to its text, as the tutorial links do.
    bool clicked = ImGui::Button(text, size);
    if (ImGui::IsItemHovered()) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        ImGui::BeginTooltip();
        ImGui::TextUnformatted(url.data(), url.data() + url.size());
        ImGui::EndTooltip();
    }
    if (clicked) open_with_shell(std::string(url));
    return clicked;
}

void zoom_level_control(EditorApp& app, const Palette& palette) {
    ImGui::PushStyleColor(ImGuiCol_Text, to_im_vec4(palette.text_dim));
    ImGui::TextUnformatted("Zoom Level");
    ImGui::PopStyleColor();
    ImGui::Separator();
    for (std::size_t i = 0; i < ZOOM_PRESETS.size(); ++i) {
        float preset = ZOOM_PRESETS[i];
        // The index keeps the ids of the rows apart even if two presets give the same text.
        ImGui::PushID(static_cast<int>(i));
        std::string text = zoom_percent_text(preset);
        // Rows after a click compare against the new zoom.
        if (accent_selectable(text.c_str(), zoom_preset_current(app.doc.zoom, preset), palette)) set_zoom(app, preset);
        ImGui::PopID();
    }
}

// x comes in as the group's left edge and goes out past its last gap: 3 for the divider, 24 for
// each of the three icon buttons and 70 for the zoom chooser, 145 in all.
void left_group(EditorApp& app, const Palette& palette, const RowPlacer& row, float& x) {
    row.at(x, kControlHeight);
    // The dummy reserves the divider's place and supplies its rectangle; the line itself goes
    // straight to the draw list, which takes no part in the layout.
    ImGui::Dummy(ImVec2(1.0f, kControlHeight));
    ImVec2 min = ImGui::GetItemRectMin();
    ImGui::GetWindowDrawList()->AddLine(ImVec2(min.x, min.y), ImVec2(min.x, min.y + kControlHeight),
                                        ImGui::GetColorU32(ImGuiCol_Separator));
    x += 1.0f + kLeftSpacing;

    row.at(x, 22.0f);
    if (icon_button(kBrowseIcon, false, kBrowseFilesTip).clicked) open_file_browser(app, BrowserMode::Open);
    x += 22.0f + kLeftSpacing;
    row.at(x, 22.0f);
    if (icon_button(kHandIcon, app.tool == Tool::Hand, kHandToolTip).clicked) set_tool(app, Tool::Hand);
    x += 22.0f + kLeftSpacing;
    // Read after the Hand button, so a Hand click shows here in the same frame.
    row.at(x, 22.0f);
    if (icon_button(kZoomIcon, app.tool == Tool::Zoom, kZoomToolTip).clicked) set_tool(app, Tool::Zoom);
    x += 22.0f + kLeftSpacing;

    row.at(x, combo_height());
    // The same 68 is added to x below; change both together, or the next control overlaps or
    // leaves a gap.
    ImGui::SetNextItemWidth(68.0f);
    std::string zoom_text = zoom_percent_text(app.doc.zoom);
    if (ImGui::BeginCombo("##zoom_level", zoom_text.c_str())) {
        zoom_level_control(app, palette);
        ImGui::EndCombo();
    }
    x += 68.0f + kLeftSpacing;
}

void workspace_mode_menu(EditorApp& app) {
    std::string current = fmt::format("Current: {}", preview_text(app.workspace_preset));
    ImGui::TextUnformatted(current.c_str());
    for (const WorkspacePresetRow& row : WORKSPACE_PRESET_ROWS) {
        std::string text(row.text);
        // The current row is judged afresh for each row, so a preset applied by one click already
        // counts for the rows below it.
        if (accent_selectable(text.c_str(), workspace_row_current(app, row), app.palette)) {
            apply_workspace_preset(app, std::string(row.preset));
        }
    }
    if (accent_selectable(kFullScreenCanvasRow, app.panels_hidden, app.palette)) toggle_full_screen_canvas(app);
    ImGui::Separator();
    if (ImGui::Button("Save Current")) {
        // The workspace auto-save writes the layout; the button only confirms it.
        app.status = "Saved current workspace layout";
        // Unlike a selectable, a plain button leaves the popup open, so it has to be closed here.
        ImGui::CloseCurrentPopup();
    }
}

void demo_tutorials_menu(EditorApp& app, const Palette& palette) {
    strong_caption(palette, "EXAMPLES");
    if (ImGui::Button("Load Tavorline Demo")) {
        build_demo_showcase(app);
        ImGui::CloseCurrentPopup();
    }
    if (ImGui::Button("New 1080p Starter Document")) {
        new_document_from_template(app, kDemoTemplateName, 1920.0f, 1080.0f);
        ImGui::CloseCurrentPopup();
    }
    ImGui::Separator();
    strong_caption(palette, "TUTORIALS");
    for (const TutorialLink& link : tutorial_links()) {
        std::string text(link.text);
        // Only the resting background is made transparent, so the links read as plain text while
        // the hover and press colours still show.
        ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0, 0, 0, 0));
        link_button(text.c_str(), link.url);
        ImGui::PopStyleColor();
    }
}

void theme_menu(EditorApp& app) {
    for (ThemeMode mode : {ThemeMode::Dark, ThemeMode::Light, ThemeMode::System, ThemeMode::Custom}) {
        std::string text(theme_mode_display_name(mode));
        // Rows after a click compare against the new mode.
        if (accent_selectable(text.c_str(), app.theme_mode == mode, app.palette)) set_theme_mode(app, mode);
    }
    ImGui::Separator();
    if (ImGui::Button("Customize Theme…")) {
        app.custom_theme_visible = true;
        ImGui::CloseCurrentPopup();
    }
}

// Draws the link, Palette, theme, Demos and Mode from left to right, each advancing x by its
// layout width and the spacing. The sum must agree with right_group_width, or the group no longer
// ends at the right edge.
void right_group(EditorApp& app, const AppBarLayout& layout, const Palette& palette, const RowPlacer& row,
                 float left_limit) {
    float total = layout.right_group_width();
    // The content region is measured from the window, so the window's position turns it into a
    // screen x. With the edge at 1200 and a total of 500 the group starts at 700; if the left
    // group stopped at 760, it starts there and runs 60 past the edge.
    float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    // Placed from the right edge; never over the titles and the left group.
    float x = std::max(right - total, left_limit);
    // Stays pushed until the end of the group, so the chooser popups drawn in between get square
    // frames too.
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 0.0f);

    row.at(x, kControlHeight);
    ImFont* bold = window_context().fonts.bold;
    if (bold) ImGui::PushFont(bold);
    ImGui::PushStyleColor(ImGuiCol_Text, to_im_vec4(palette.text_dim));
    std::string link = fitted_link_text(layout.link_text, layout.link_width);
    link_button(link.c_str(), repository_url(), ImVec2(layout.link_width, kControlHeight));
    ImGui::PopStyleColor();
    if (bold) ImGui::PopFont();
    x += layout.link_width + layout.spacing;

    row.at(x, kControlHeight);
    if (ImGui::Button("Palette", ImVec2(layout.palette_width, kControlHeight))) {
        app.command_palette_visible = !app.command_palette_visible;
    }
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", kCommandPaletteTip);
    x += layout.palette_width + layout.spacing;

    row.at(x, combo_height());
    ImGui::SetNextItemWidth(layout.theme_width);
    const std::string theme_text = preview_text(theme_mode_display_name(app.theme_mode));
    const std::string theme = fitted_combo_face(theme_text, layout.theme_width, chooser_flags(layout));
    // The "##" id is separate from the shown face, so the combo keeps its identity when the theme
    // changes.
    const bool theme_open = ImGui::BeginCombo("##theme_mode", theme.c_str(), chooser_flags(layout));
    whole_text_tip(theme_open, theme, theme_text);
    if (theme_open) {
        theme_menu(app);
        ImGui::EndCombo();
    }
    x += layout.theme_width + layout.spacing;

    row.at(x, combo_height());
    ImGui::SetNextItemWidth(layout.demos_width);
    // Tall enough for every row: a scrolled chooser hides its last rows.
    if (ImGui::BeginCombo("##demos", "Demos", chooser_flags(layout) | ImGuiComboFlags_HeightLargest)) {
        demo_tutorials_menu(app, palette);
        ImGui::EndCombo();
    }
    x += layout.demos_width + layout.spacing;

    row.at(x, combo_height());
    ImGui::SetNextItemWidth(layout.mode_width);
    // Taken before the menu is drawn, so a mode picked in this frame shows on the face in the next
    // one.
    const std::string mode_text = preview_text(mode_chooser_text(app));
    const std::string mode = fitted_combo_face(mode_text, layout.mode_width, chooser_flags(layout));
    const bool mode_open =
        ImGui::BeginCombo("##workspace_mode", mode.c_str(), chooser_flags(layout) | ImGuiComboFlags_HeightLargest);
    whole_text_tip(mode_open, mode, mode_text);
    if (mode_open) {
        workspace_mode_menu(app);
        ImGui::EndCombo();
    }
    ImGui::PopStyleVar();
}

}  // namespace

void application_bar(EditorApp& app, const AppBarLayout& layout, const Palette& palette) {
    ImVec2 cursor = ImGui::GetCursorScreenPos();
    // Position and height are read before a control moves the cursor. Without the left group, x
    // stays at the cursor and is itself the limit for the right group.
    RowPlacer row{cursor.y, ImGui::GetContentRegionAvail().y};
    float x = cursor.x;
    if (layout.left_group) left_group(app, palette, row, x);
    right_group(app, layout, palette, row, x);
}

}  // namespace tavorline
