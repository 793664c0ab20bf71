#include "canvas/floating_canvases.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <string>

#include <fmt/format.h>

#include "app/editor_app.h"
#include "app/files/floating_canvases.h"
#include "canvas/canvas_view.h"
#include "doc/document.h"
#include "regions/window_reach.h"
#include "ui/capped_text.h"
#include "ui/painter_colors.h"
#include "ui/window_context.h"
#include "ui/accent_selection.h"

namespace tavorline {

namespace {

constexpr std::size_t kTitleBytes = 1024;
constexpr Vec2f kFloatingCanvasSize{860.0f, 620.0f};

// The header row: the name, the view-mode choice of the window and the way
// back to the tabs.
void floating_canvas_window(EditorApp& app, bool& dock) {
    const std::string name = shown_document_name(app.doc);
    std::string_view shown = cut_to_cap(name, kTitleBytes);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(shown.data(), shown.data() + shown.size());
    ImGui::SameLine();
    ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical);
    ImGui::SameLine();
    if (accent_selectable("Original", app.view_mode == ViewMode::Original, app.palette, 0, ImGui::CalcTextSize("Original"))) {
        app.view_mode = ViewMode::Original;
    }
    ImGui::SameLine();
    if (accent_selectable("Preview", app.view_mode == ViewMode::Preview, app.palette, 0, ImGui::CalcTextSize("Preview"))) {
        app.view_mode = ViewMode::Preview;
    }
    const char* dock_label = "Dock to Main Workspace";
    float button = ImGui::CalcTextSize(dock_label).x + ImGui::GetStyle().FramePadding.x * 2.0f;
    float right = ImGui::GetWindowContentRegionMax().x;
    ImGui::SameLine(std::max(right - button, ImGui::GetCursorPosX()));
    if (ImGui::Button(dock_label)) dock = true;
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Return this canvas to the main document tabs");
}

// The body of one window: the header, a rule, then the canvas.
void embedded_canvas_host(EditorApp& app, ContextMenuWindow context_menu, bool& dock) {
    floating_canvas_window(app, dock);
    ImGui::Separator();
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImVec2 avail = ImGui::GetContentRegionAvail();
    ImGui::BeginChild("floating_canvas_view", ImVec2(std::max(avail.x, 1.0f), std::max(avail.y, 1.0f)), false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoMove);
    ImGui::PopStyleVar();
    canvas_ui(app, context_menu);
    ImGui::EndChild();
}

FloatingWindowOutcome draw_floating_canvas(EditorApp& app, std::size_t index, ContextMenuWindow context_menu) {
    // The window is keyed by the document's open id, so it stays the
    // document's when tabs change places.
    std::string title = fmt::format("{}###tavorline_embedded_canvas{}",
                                    cut_to_cap(floating_canvas_title(app.doc), kTitleBytes), app.doc.open_id.value);
    // The cascade's place, kept in reach: the title bar with its close box
    // and the header row with "Dock to Main Workspace" inside the main window.
    WindowPlace first{floating_canvas_first_position(index), kFloatingCanvasSize};
    ImGui::SetNextWindowPos(ImVec2(first.pos.x, first.pos.y), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(first.size.x, first.size.y), ImGuiCond_FirstUseEver);
    keep_next_window_in_reach(app, title.c_str(), first, 2.0f * ImGui::GetFrameHeightWithSpacing(), true);
    bool open = true;
    bool dock = false;
    FloatingWindowOutcome outcome;
    ImGui::PushStyleColor(ImGuiCol_WindowBg, to_im_vec4(app.palette.panel));
    bool shown = ImGui::Begin(title.c_str(), &open, ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    ImGui::PopStyleColor();
    // Opened or restored, it comes in front of the floating windows that
    // came back with it, so its title bar and close box are not covered.
    if (ImGui::IsWindowAppearing()) ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    ImVec2 min = ImGui::GetWindowPos();
    ImVec2 size = ImGui::GetWindowSize();
    const ImGuiIO& io = ImGui::GetIO();
    outcome.pointer_inside = ImGui::IsMousePosValid(&io.MousePos) && io.MousePos.x >= min.x &&
                             io.MousePos.x <= min.x + size.x && io.MousePos.y >= min.y && io.MousePos.y <= min.y + size.y;
    if (shown) embedded_canvas_host(app, context_menu, dock);
    ImGui::End();
    outcome.returned = !open || dock;
    return outcome;
}

}  // namespace

void floating_canvas_windows(EditorApp& app, ContextMenuWindow context_menu) {
    // Separate system windows are not built: there the documents stay in
    // their tabs' bookkeeping only.
    if (window_context().separate_system_windows) return;
    show_floating_canvases(app, [context_menu](EditorApp& shown, std::size_t index) {
        return draw_floating_canvas(shown, index, context_menu);
    });
}

}  // namespace tavorline
