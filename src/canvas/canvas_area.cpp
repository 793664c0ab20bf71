/*
 * Stacks the central region from top to bottom: tab row, mode row, canvas and toggle strip, each a
 * child window at a computed screen position. `y` holds the top of the next piece, and the canvas
 * gets the height the others leave. Floating documents change only the part under the two rows,
 * which then holds a button to dock them or the main tab's page. canvas_area turns over the
 * per-frame caches first, so it has to run once per frame and before other canvas drawing.
 * playback_tick runs apart from the layout.
 */
#include "canvas/canvas_area.h"

#include <imgui.h>

#include <algorithm>

#include "app/canvas/state_controls.h"
#include "app/editor_app.h"
#include "app/files/floating_canvases.h"
#include "canvas/bitmap_textures.h"
#include "canvas/canvas_picture.h"
#include "canvas/canvas_strips.h"
#include "canvas/canvas_view.h"
#include "canvas/document_tabs.h"
#include "regions/regions.h"
#include "ui/painter_colors.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

constexpr float kBottomStripHeight = 24.0f;
// ImGui ignores WindowPadding in a borderless child unless AlwaysUseWindowPadding is set, and the
// margins of begin_strip depend on it.
constexpr ImGuiWindowFlags kStripFlags = ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                                         ImGuiWindowFlags_AlwaysUseWindowPadding | ImGuiWindowFlags_NoNavFocus;

// A child window at `min` of `size`, filled, with inner margins; always pair
// with ImGui::EndChild().
void begin_strip(const char* id, ImVec2 min, ImVec2 size, Rgba fill, ImVec2 margin) {
    ImGui::SetCursorScreenPos(min);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, margin);
    ImGui::PushStyleColor(ImGuiCol_ChildBg, to_im_vec4(fill));
    // Sizes stay at 1 or more because ImGui reads 0 as all the remaining space and a negative size
    // as a distance from the far edge.
    ImGui::BeginChild(id, ImVec2(std::max(size.x, 1.0f), std::max(size.y, 1.0f)), false, kStripFlags);
    // BeginChild has already read both values; popping them here keeps them from the widgets
    // inside.
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
}

void floated_placeholder(EditorApp& app) {
    ImGui::Dummy(ImVec2(1.0f, 40.0f));
    ImGui::PushStyleColor(ImGuiCol_Text, to_im_vec4(app.palette.text));
    if (ImFont* heading = window_context().fonts.heading) ImGui::PushFont(heading);
    ImGui::TextUnformatted("Canvas floated to external window (Multi-Monitor Mode)");
    // Tests the same font as the push, so the font stack stays balanced when there is no heading
    // font.
    if (window_context().fonts.heading) ImGui::PopFont();
    ImGui::PopStyleColor();
    ImGui::Dummy(ImVec2(1.0f, 8.0f));
    if (ImGui::Button("Dock All Canvases Back to Main Window")) {
        // The canvas comes back in a later frame, since canvas_area returns right after the
        // placeholder.
        app.floating_docs.clear();
        app.status = "Docked floating canvas window(s) back to main window";
    }
}

}  // namespace

void canvas_area(EditorApp& app, bool all_documents_floating, bool active_document_floating,
                 ContextMenuWindow context_menu) {
    // Ahead of the size checks, so the caches turn over even when the area is too small to draw.
    // Textures are also freed before this canvas records draw commands that could name them.
    release_cached_textures(app);
    release_unused_canvas_pictures();
    const Palette& palette = app.palette;
    ImVec2 origin = ImGui::GetCursorScreenPos();
    ImVec2 avail = ImGui::GetContentRegionAvail();
    if (avail.x < 1.0f || avail.y < 1.0f) return;
    // Positions are summed by hand, so ImGui's item spacing leaves no gaps between the rows.
    float y = origin.y;

    // The tab row.
    float tab_row = kDocumentTabRowHeight;
    begin_strip("canvas_tab_row", ImVec2(origin.x, y), ImVec2(avail.x, tab_row), palette.panel_alt, ImVec2(4.0f, 2.0f));
    document_tab_bar(app);
    ImGui::EndChild();
    y += tab_row;

    // The view-mode row.
    float mode_row = std::max(19.0f, ImGui::GetFrameHeight()) + 4.0f;
    // The 4 px added to mode_row are the 2 px margins above and below: a frame height of 22 makes
    // a row of 26.
    begin_strip("canvas_mode_row", ImVec2(origin.x, y), ImVec2(avail.x, mode_row), palette.panel, ImVec2(4.0f, 2.0f));
    view_mode_buttons(app);
    ImGui::EndChild();
    y += mode_row;

    float rest = origin.y + avail.y - y;
    if (rest < 1.0f) return;

    // Every document in a system window of its own: a way back instead.
    if (window_context().separate_system_windows && (all_documents_floating || active_document_floating)) {
        // A floating active document is enough to get here, even with others still docked. Without
        // separate system windows the canvas below is drawn instead.
        ImGui::SetCursorScreenPos(ImVec2(origin.x, y));
        ImGui::BeginChild("canvas_floated", ImVec2(avail.x, rest), false, kStripFlags);
        floated_placeholder(app);
        ImGui::EndChild();
        return;
    }

    // The canvas and the 24 px strip under it.
    float strip = std::min(kBottomStripHeight, rest);
    // A rest of 500 gives a strip of 24 and a canvas of 476; a rest of 20 goes wholly to the
    // strip, and the canvas is skipped.
    float canvas_height = rest - strip;
    if (canvas_height >= 1.0f) {
        ImGui::SetCursorScreenPos(ImVec2(origin.x, y));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
        ImGui::BeginChild("canvas_view", ImVec2(avail.x, canvas_height), false,
                          ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoMove);
        ImGui::PopStyleVar();
        // While the active document is drawn in a floating window, this
        // part shows the main tab's page.
        if (!active_document_floating) {
            canvas_ui(app, context_menu);
        } else {
            // The callback draws the state it is handed, `shown`, rather than the outer `app`.
            show_main_tab_canvas(app, [context_menu](EditorApp& shown, std::size_t) {
                canvas_ui(shown, context_menu);
                FloatingWindowOutcome outcome;
                // Asked while the canvas child is still the current window; the flag also counts
                // its own child windows as inside.
                outcome.pointer_inside = ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows);
                return outcome;
            });
        }
        ImGui::EndChild();
    }
    ImVec2 strip_min(origin.x, y + canvas_height);
    begin_strip("canvas_toggle_strip", strip_min, ImVec2(avail.x, strip), palette.panel, ImVec2(8.0f, 2.0f));
    // Drawn before the controls, so that they lie over the outline.
    ImGui::GetWindowDrawList()->AddRect(strip_min, ImVec2(strip_min.x + avail.x, strip_min.y + strip),
                                        to_im_color(palette.stroke), 0.0f, 0, 1.0f);
    view_toggle_strip_host(app);
    ImGui::EndChild();
}

void playback_tick(EditorApp& app) {
    // A repaint is requested only while playback reports that it runs, so a stopped one asks for
    // no further frames.
    if (advance_playback(app, ImGui::GetTime())) request_repaint(kPlaybackRepaintSeconds);
}

}  // namespace tavorline
