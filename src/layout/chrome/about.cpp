/*
 * Draws the body of the About window from top to bottom: the logo with the title lines, a thin
 * rule, a scrolling block with the description, links and shortcut table, and a bottom row with
 * the credits and Close. show_about sets the order and gives the scrolling block the height left
 * once the bottom row has its share. The functions keep no state between frames, and the one
 * result is `finished`, which is set to true and never cleared here.
 */
#include "layout/chrome/about.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <string>

#include "app/editor_app.h"
#include "base/version.h"
#include "dialogs/dialog_chrome.h"
#include "doc/document.h"
#include "platform/desktop_open.h"
#include "ui/painter_colors.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

constexpr const char* kSecondTagline = "Hybrid vector, bitmap, and web graphics editor";
constexpr const char* kDescription =
    "A graphics editor built for modern displays, larger documents and cross-application workflows: vector "
    "shapes, bitmaps and web slices side by side in one layered file.";
constexpr const char* kCredits = "Built with Dear ImGui, GLFW, FreeType, libpng and the Phosphor icons.";

// Both members are display text; nothing here binds the keys, so a changed shortcut has to be
// edited in the table by hand.
struct AboutShortcut {
    const char* keys;
    const char* description;
};

// The count has to follow the rows: too many do not compile, and too few leave null pointers, from
// which colored_text cannot build its string_view.
constexpr std::array<AboutShortcut, 9> kShortcuts = {{
    {"V  A  Q  U  P  T  B  E  G  I", "Core RV8 tool switches"},
    {"Tab / F4", "Full-screen canvas; Shift+Tab toggles right dock"},
    {"Ctrl+0 / Ctrl+1 / Ctrl+2", "Fit, 100%, and 200% zoom"},
    {"Ctrl+F", "Find & Replace (text, names, fills, strokes, any color)"},
    {"Ctrl+Shift+F", "God-view infinite canvas"},
    {"Ctrl+G / Ctrl+Shift+G", "Group / ungroup selection"},
    {"F2 / F5 / F6", "Layers / Pages / Optimize panels"},
    {"Ctrl+K / Ctrl+P", "Command palette"},
    {"Space / middle-drag / Alt+wheel", "Pan without changing tools"},
}};

// The text goes to the toolkit with its end pointer and without formatting, so "100%" in a
// shortcut row is drawn literally.
void colored_text(std::string_view text, Rgba color) {
    ImGui::PushStyleColor(ImGuiCol_Text, to_im_vec4(color));
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopStyleColor();
}

// A text in the accent colour, underlined under the pointer, that opens
// the address in the system's browser.
void hyperlink(const char* label, const char* address, const Palette& palette) {
    colored_text(label, palette.accent);
    // Hover and click are asked of the item submitted last, so no other item may come between the
    // text and this test.
    if (ImGui::IsItemHovered()) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        ImVec2 min = ImGui::GetItemRectMin();
        ImVec2 max = ImGui::GetItemRectMax();
        ImGui::GetWindowDrawList()->AddLine(ImVec2(min.x, max.y - 1.0f), ImVec2(max.x, max.y - 1.0f),
                                            to_im_color(palette.accent));
        // Passed as an argument because an address can contain percent signs.
        ImGui::SetTooltip("%s", address);
    }
    if (ImGui::IsItemClicked(ImGuiMouseButton_Left)) open_with_shell(address);
}

void about_body(const EditorApp& app, const Palette& palette) {
    const UiFonts& fonts = window_context().fonts;
    if (app.logo_texture) {
        ImGui::Image(texture_id(*app.logo_texture), ImVec2(64.0f, 64.0f));
        // Inside the condition, so that without a logo the titles start at the left edge.
        ImGui::SameLine();
    }
    // The group keeps all three lines to the right of the logo; SameLine alone would place just
    // the first one there.
    ImGui::BeginGroup();
    if (fonts.large_bold) ImGui::PushFont(fonts.large_bold);
    colored_text("Tavorline", palette.text);
    if (fonts.large_bold) ImGui::PopFont();
    colored_text(fmt::format("{} · v{} · {}", kProgramTagline, kProgramVersion, "linux"), palette.text_dim);
    colored_text(kSecondTagline, palette.accent);
    ImGui::EndGroup();
}

void about_links(const Palette& palette) {
    hyperlink("Project Wiki", kWikiUrl, palette);
    ImGui::SameLine();
    colored_text("·", palette.text_dim);
    ImGui::SameLine();
    hyperlink("Source & Releases", kReleasesUrl, palette);
}

void about_shortcut_list(const Palette& palette) {
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(10.0f, 2.0f));
    // EndTable may be called only when BeginTable returned true, while the style variable is
    // popped either way.
    if (ImGui::BeginTable("about_shortcuts", 2, ImGuiTableFlags_SizingFixedFit)) {
        for (const AboutShortcut& row : kShortcuts) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            colored_text(row.keys, palette.selection);
            ImGui::TableNextColumn();
            colored_text(row.description, palette.text);
        }
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

void about_text_block(const Palette& palette, float height) {
    ImGui::BeginChild("about_text", ImVec2(0.0f, height), false);
    // A wrap position of 0 wraps at the right edge of the content area.
    ImGui::PushTextWrapPos(0.0f);
    colored_text(kDescription, palette.text);
    ImGui::PopTextWrapPos();
    ImGui::Dummy(ImVec2(0.0f, 4.0f));
    about_links(palette);
    ImGui::Dummy(ImVec2(0.0f, 10.0f));
    colored_text("WORKFLOW SHORTCUTS", palette.text_dim);
    ImGui::Dummy(ImVec2(0.0f, 2.0f));
    about_shortcut_list(palette);
    ImGui::EndChild();
}

void about_credits(const Palette& palette, bool& finished) {
    ImGui::AlignTextToFramePadding();
    colored_text(kCredits, palette.text_dim);
    const char* close = "Close";
    // Room for the button: its label, the frame padding on both sides and 2 px to spare.
    float width = ImGui::CalcTextSize(close).x + ImGui::GetStyle().FramePadding.x * 2.0f + 2.0f;
    ImGui::SameLine();
    float right = ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x - width;
    // Right-aligns Close, but never over the credits. With the cursor at 400 and a width of 50,
    // 200 px left give 550, while 30 px left give 380 and the button stays at 400.
    ImGui::SetCursorPosX(std::max(right, ImGui::GetCursorPosX()));
    if (dialog_button(palette, close)) finished = true;
}

}  // namespace

void show_about(EditorApp& app, const Palette& palette, bool& finished) {
    about_body(app, palette);
    ImGui::Dummy(ImVec2(0.0f, 8.0f));
    float width = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::GetWindowDrawList()->AddRectFilled(at, ImVec2(at.x + width, at.y + 1.0f), to_im_color(palette.stroke));
    // Drawing into the draw list takes no layout space, so this reserves the rule's 1 px; `at` had
    // to be read before it.
    ImGui::Dummy(ImVec2(width, 1.0f));
    ImGui::Dummy(ImVec2(0.0f, 8.0f));
    // The divider and the bottom row stay visible below the block.
    float bottom = 16.0f + ImGui::GetFrameHeightWithSpacing() + ImGui::GetStyle().ItemSpacing.y;
    // With 400 px left and a bottom of 50 this gives 280, with 250 left it gives 200. The floor of
    // 1 matters because BeginChild reads zero and negative heights as relative to the space left.
    float height = std::max(std::min(280.0f, ImGui::GetContentRegionAvail().y - bottom), 1.0f);
    about_text_block(palette, height);
    dialog_separator(palette.stroke);
    about_credits(palette, finished);
}

}  // namespace tavorline
