#include "canvas/canvas_view.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <fmt/format.h>

#include "app/canvas/rulers.h"
#include "app/canvas/view_math.h"
#include "app/edit/selection.h"
#include "app/editor_app.h"
#include "app/inspector/optimize.h"
#include "app/pen.h"
#include "app/tools/tool_input.h"
#include "app/view.h"
#include "canvas/canvas_pane.h"
#include "canvas/canvas_picture.h"
#include "canvas/drag_previews.h"
#include "canvas/inline_text_editor.h"
#include "canvas/rulers_view.h"
#include "doc/document.h"
#include "ui/frame_events.h"
#include "ui/painter_colors.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

float to_32nds(float v) { return std::round(v * 32.0f) / 32.0f; }

Vec2f vec(ImVec2 p) { return Vec2f{p.x, p.y}; }

// The panes of the view mode; every pane maps the page through the same origin.
std::vector<CanvasPane> view_mode_panes(const EditorApp& app, ImVec2 lo, ImVec2 hi) {
    const std::string& format = app.doc.optimize.format;
    const std::optional<std::uint64_t> estimate = estimate_export_size_kb(app, format, app.doc.optimize.quality);
    // The other kinds of the four-up view, as a share of the chosen one's.
    auto share = [&](std::uint64_t divisor, std::uint64_t least) -> std::string {
        if (!estimate) return "—";
        return fmt::format("{} KB", std::max<std::uint64_t>(*estimate / divisor, least));
    };
    ImVec2 c((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
    ImVec2 quarter((hi.x - lo.x) * 0.5f - 1.0f, (hi.y - lo.y) * 0.5f - 1.0f);
    switch (app.view_mode) {
        case ViewMode::Preview:
            return {{lo, hi, fmt::format("Preview: {} · {}", format, estimate_text(estimate)), true, {}}};
        case ViewMode::TwoUp:
            return {{lo, ImVec2(c.x - 1.0f, hi.y), "Original (PNG32)", false, {}},
                    {ImVec2(c.x + 1.0f, lo.y), hi, fmt::format("Preview ({} · {})", format, estimate_text(estimate)),
                     true, {}}};
        case ViewMode::FourUp: {
            auto quadrant = [&](ImVec2 at) { return ImVec2(at.x + quarter.x, at.y + quarter.y); };
            ImVec2 tr(c.x + 1.0f, lo.y), bl(lo.x, c.y + 1.0f), br(c.x + 1.0f, c.y + 1.0f);
            return {{lo, quadrant(lo), "Original", false, {}},
                    {tr, quadrant(tr), fmt::format("{} ({})", format, share(1, 0)), true, {}},
                    {bl, quadrant(bl), fmt::format("GIF Web216 ({})", share(2, 2)), true, {}},
                    {br, quadrant(br), fmt::format("JPEG 60% ({})", share(3, 1)), true, {}}};
        }
        default: return {{lo, hi, "", false, {}}};
    }
}

void draw_dividers(ImDrawList* painter, const EditorApp& app, ImVec2 lo, ImVec2 hi) {
    ImU32 stroke = to_im_color(app.palette.stroke);
    float cx = (lo.x + hi.x) * 0.5f, cy = (lo.y + hi.y) * 0.5f;
    if (app.view_mode == ViewMode::TwoUp) painter->AddLine(ImVec2(cx, lo.y), ImVec2(cx, hi.y), stroke, 2.0f);
    if (app.view_mode == ViewMode::FourUp) {
        painter->AddLine(ImVec2(cx, lo.y), ImVec2(cx, hi.y), stroke, 1.5f);
        painter->AddLine(ImVec2(lo.x, cy), ImVec2(hi.x, cy), stroke, 1.5f);
    }
}

bool space_held(const ImGuiIO& io) {
    int key = glfw_key_code(Key::Space);
    return !io.WantTextInput && key >= 0 && key < IM_ARRAYSIZE(io.KeysDown) && io.KeysDown[key];
}

// While the canvas takes input: the pointer pans the view or goes to the
// pen or the current tool, a double-click edits a text in place and a
// right-click opens the context menu.
void route_pointer(EditorApp& app, const CanvasMapping& view, bool canvas_active) {
    ImGuiIO& io = ImGui::GetIO();
    Vec2f pos = view.to_document(io.MousePos);
    app.pointer_doc_pos = pos;

    const bool primary = io.MouseDown[ImGuiMouseButton_Left];
    const bool middle = io.MouseDown[ImGuiMouseButton_Middle];
    const bool space = space_held(io);
    const bool pen = app.tool == Tool::Pen;
    const bool panning_mode = pan_mode_active(app, middle, space);
    if (pen || panning_mode) {
        window_context().cursor = panning_mode ? PointerCursor::PointingHand : PointerCursor::Crosshair;
    }

    if (pointer_pans(app, primary, middle, space) && io.MouseDelta.x * io.MouseDelta.x + io.MouseDelta.y * io.MouseDelta.y > 0.01f &&
        std::isfinite(io.MouseDelta.x) && std::isfinite(io.MouseDelta.y)) {
        app.doc.pan = app.doc.pan + vec(io.MouseDelta);
        return;
    }

    if (ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
        app.context_menu_at.reset();
        if (pen) pen_press(app, pos, ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left));
        else tool_press(app, pos, io.KeyAlt, io.KeyCtrl, io.KeyShift);
    }

    if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
        if (auto hit = object_at_point(app, pos)) {
            const Page& page = current_page_ref(app.doc);
            if (std::holds_alternative<Text>(page.layers[hit->first].objects[hit->second].kind)) {
                app.active_layer = hit->first;
                select_only(app, hit->second);
                app.inline_edit_object = hit->second;
            }
        }
    }

    if (ImGui::IsMouseClicked(ImGuiMouseButton_Right)) {
        if (pen && !app.pen_points.empty()) {
            finish_pen_path(app, false);
        } else {
            if (auto hit = object_at_point(app, pos)) {
                bool already = hit->first == active_layer_index(app) && is_selected(app, hit->second);
                if (!already) {
                    app.active_layer = hit->first;
                    select_only(app, hit->second);
                }
            }
            app.context_menu_at = vec(io.MousePos);
        }
    }

    if (primary && ImGui::IsMouseDragging(ImGuiMouseButton_Left) && (canvas_active || app.pen_handle_drag)) {
        if (pen) {
            pen_handle_drag_update(app, pos);
        } else {
            Vec2f at = tool_uses_raw_position(app.tool) ? pos : snap_point(app, pos);
            tool_drag_update(app, at, io.KeyShift);
        }
    }

    if (ImGui::IsMouseReleased(ImGuiMouseButton_Left)) {
        if (pen) pen_release(app);
        else tool_release(app, pos, io.KeyShift);
    }
}

// A primary release the gate does not let through still ends the gesture,
// at the last position it reached, so no preview or half-finished drag is
// left behind for a later release.
void end_swallowed_release(EditorApp& app) {
    ImGuiIO& io = ImGui::GetIO();
    if (!ImGui::IsMouseReleased(ImGuiMouseButton_Left)) return;
    if (app.pen_handle_drag) pen_release(app);
    if (app.drag) tool_release(app, app.drag->current, io.KeyShift);
}

// While the canvas takes input: the wheel scrolls or zooms the view.
void zoom_and_scroll(EditorApp& app, const Bounds& canvas) {
    ImGuiIO& io = ImGui::GetIO();
    Vec2f delta{io.MouseWheelH * kWheelNotchPoints, io.MouseWheel * kWheelNotchPoints};
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y)) return;
    // The toolkit reports no pinch or zoom gesture, so its zoom factor is always 1.
    bool zoomed = scroll_canvas(app, delta, {io.KeyCtrl, io.KeyAlt, io.KeyShift}, vec(io.MousePos), canvas);
    if (io.KeyAlt && app.alt_pan_latched) window_context().cursor = PointerCursor::PointingHand;
    if (zoomed) request_repaint(0.0);
}

}  // namespace

void canvas_ui(EditorApp& app, ContextMenuWindow context_menu) {
    // The canvas rectangle, corners on 1/32 px.
    ImVec2 start = ImGui::GetCursorScreenPos();
    ImVec2 avail = ImGui::GetContentRegionAvail();
    ImVec2 lo(to_32nds(start.x), to_32nds(start.y));
    ImVec2 hi(to_32nds(start.x + avail.x), to_32nds(start.y + avail.y));
    if (!(hi.x - lo.x >= 1.0f) || !(hi.y - lo.y >= 1.0f)) {
        app.pointer_doc_pos.reset();
        return;
    }
    const Bounds canvas{vec(lo), vec(hi)};
    sanitize_view(app.doc);

    // A view reset takes the keyboard from any text field elsewhere.
    if (app.view_reset_requested) {
        app.view_reset_requested = false;
        if (ImGui::GetIO().WantTextInput) ImGui::ClearActiveID();
        ImGui::SetWindowFocus();
    }
    // When the room the document was last drawn in changed (a
    // column came or went, the window was resized, the columns changed while
    // another tab was in front), a fitted page is fitted again; any other
    // stays where it was relative to the canvas centre.
    const Vec2f room{hi.x - lo.x, hi.y - lo.y};
    const Vec2f before = app.doc.view_room.size == Vec2f{} ? app.canvas_viewport_size : app.doc.view_room.size;
    follow_canvas_room(app.doc, before, room);
    app.doc.view_room.size = room;
    app.canvas_viewport_size = room;
    if (app.fit_view_requested) {
        // A fit nobody asked for in this frame (the one on start) keeps the
        // message the user is reading, such as what the start-up loaded.
        app.fit_view_requested = false;
        std::string status = app.status;
        zoom_to_fit(app);
        app.status = std::move(status);
    }

    CanvasMapping view;
    view.canvas_min = lo;
    view.canvas_max = hi;
    view.zoom = app.doc.zoom;
    Vec2f origin = page_origin(canvas, app.doc.pan, view_page_size(app.doc), app.doc.zoom);
    view.origin = ImVec2(origin.x, origin.y);

    // The corner box first: it takes the pointer from the canvas under it.
    ruler_corner_box(app, view);
    ImGui::SetCursorScreenPos(lo);
    ImGui::InvisibleButton("canvas_widget", ImVec2(hi.x - lo.x, hi.y - lo.y),
                           ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight |
                               ImGuiButtonFlags_MouseButtonMiddle);
    const bool hovered = ImGui::IsItemHovered();
    const bool active = ImGui::IsItemActive();

    // The panes, then grid, guides and rulers over them.
    ImDrawList* painter = ImGui::GetWindowDrawList();
    painter->PushClipRect(lo, hi, true);
    SelectionLookup selection = selection_lookup(app);
    std::vector<CanvasPane> panes = view_mode_panes(app, lo, hi);
    for (CanvasPane& pane : panes) {
        // Whole pixels, so that neighbouring clip rectangles meet without a seam.
        pane.min = ImVec2(std::round(pane.min.x), std::round(pane.min.y));
        pane.max = ImVec2(std::round(pane.max.x), std::round(pane.max.y));
        if (app.show_rulers && pane.min.x <= lo.x + 0.5f) pane.covered.x = kRulerBand;
        if (app.show_rulers && pane.min.y <= lo.y + 0.5f) pane.covered.y = kRulerBand;
    }
    if (!draw_panes_from_pictures(painter, panes, app, view, selection)) {
        for (const CanvasPane& pane : panes) {
            draw_canvas_pane(painter, pane.min, pane.max, app, view, selection, pane.preview, pane.label, pane.covered);
        }
    }
    draw_dividers(painter, app, lo, hi);
    draw_grid(painter, app, view);
    draw_guides(painter, app, view);
    draw_rulers(painter, app, view);

    // The pointer and the wheel, while the canvas takes input.
    ImGuiIO& io = ImGui::GetIO();
    if (!io.KeyAlt) app.alt_pan_latched = false;
    if (canvas_takes_input(app, vec(io.MousePos), hovered)) {
        route_pointer(app, view, active);
        zoom_and_scroll(app, canvas);
    } else {
        app.pointer_doc_pos.reset();
        end_swallowed_release(app);
    }

    // The previews of a drag and of the pen path, then the text editor in place.
    draw_drag_previews(painter, app, view);
    if (app.tool == Tool::Pen && !app.pen_points.empty()) draw_pen_preview(painter, app, view);
    painter->PopClipRect();
    if (app.inline_edit_object) inline_text_editor(app, view);

    // The context menu, every frame: it also closes the submenus of a menu closed elsewhere.
    context_menu(app);
}

}  // namespace tavorline
