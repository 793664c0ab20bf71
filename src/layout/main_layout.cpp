#include "layout/main_layout.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "app/editor_app.h"
#include "app/files/floating_canvases.h"
#include "app/shell/frame_hooks.h"
#include "app/tools/palette_frame.h"
#include "base/numeric.h"
#include "canvas/canvas_area.h"
#include "dialogs/splash/splash.h"
#include "layout/chrome/inspector.h"
#include "layout/chrome/status_bar.h"
#include "layout/chrome/theme_style.h"
#include "layout/chrome/toolbar.h"
#include "layout/dock_host.h"
#include "layout/dropped_files.h"
#include "layout/shortcuts.h"
#include "layout/windows_by_flags.h"
#include "menus/context_menu.h"
#include "menus/menu_bar.h"
#include "panels/floating_panels.h"
#include "panels/tools/frame.h"
#include "regions/regions.h"
#include "regions/window_reach.h"
#include "app/workspace/panel_groups.h"
#include "ui/embedded_images.h"
#include "ui/painter_colors.h"
#include "ui/scroll_wheel.h"
#include "ui/window_context.h"
#include "app/inspector/edit_gestures.h"
#include "ui/popover.h"

namespace tavorline {

namespace {

void load_logo_texture(EditorApp& app) {
    if (app.logo_texture) return;
    WindowContext& context = window_context();
    if (!context.upload_texture) return;
    // The backend blends straight alpha, so the decoded pixels go up as they are.
    if (auto logo = decode_png(logo_png())) app.logo_texture = context.upload_texture(*logo, "tavorline-logo");
}

void check_close_request(EditorApp& app) {
    WindowContext& context = window_context();
    if (!context.close_requested || app.quit_confirmed || !some_document_dirty(app)) return;
    context.cancel_close = true;
    app.unsaved_changes_visible = true;
}

bool contains(const std::vector<std::size_t>& list, std::size_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

void draw_floating_tool_palette(EditorApp& app, const LayoutArea& usable) {
    const Palette& palette = app.palette;
    const float content_width = floating_palette_content_width(app.tools_collapsed);
    // A position stored for a larger screen is shown within reach; the stored
    // one stays for when the window grows again. A palette that would reach
    // past the bottom edge is shortened there, and its tools scroll.
    Vec2f shown = floating_palette_shown_position(app, Bounds{{usable.min.x, usable.min.y}, {usable.max.x, usable.max.y}});
    constexpr float kPadding = 3.0f;
    WindowPlace place = keep_in_reach(
        WindowPlace{shown, {content_width + 8.0f, floating_tools_max_height(usable.height()) + 2.0f * kPadding}},
        main_window_room(), 15.0f + 2.0f * kPadding, ReachRule::Shortened);
    float max_height = place.size.y - 2.0f * kPadding;
    ImGui::SetNextWindowPos(ImVec2(place.pos.x, place.pos.y));
    ImGui::SetNextWindowSizeConstraints(ImVec2(content_width + 8.0f, 0.0f),
                                        ImVec2(content_width + 8.0f, max_height + 2.0f * kPadding));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(4.0f, kPadding));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    // The box is painted below, with its shadow, so that the shadow can
    // reach outside the window.
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(0, 0, 0, 0));
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize;
    if (ImGui::Begin("tools_floating", nullptr, flags)) {
        ImVec2 min = ImGui::GetWindowPos();
        ImVec2 size = ImGui::GetWindowSize();
        ImVec2 max(min.x + size.x, min.y + size.y);
        paint_floating_box(ImGui::GetWindowDrawList(), min, max, palette.panel, palette.stroke);
        tool_palette_frame(app);
        tool_palette_floating_body(app, max_height);
    }
    ImGui::End();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(3);
}

}  // namespace

float inspector_strip_height(const EditorApp& app) {
    if (app.bottom_collapsed) return kInspectorCollapsedHeight;
    return clamp_value(app.bottom_height, kInspectorMinHeight, kInspectorMaxHeight);
}

float floating_tools_max_height(float usable_height) { return std::max(usable_height - 160.0f, 240.0f); }

void main_layout(EditorApp& app) {
    app.gui_context = ImGui::GetCurrentContext();
    if (app.frame_counter < std::numeric_limits<std::uint32_t>::max()) ++app.frame_counter;
    // Before any window begins: the scroll targets set here apply this frame.
    hand_wheel_to_enclosing_area();

    load_logo_texture(app);
    apply_theme_visuals(app);
    // A theme change later in the frame shows in the toolbar's rules next frame.
    const Rgba frame_stroke = app.palette.stroke;
    splash_overlay(app);
    check_close_request(app);
    handle_shortcuts(app, false);
    close_toolkit_popups_on_escape();
    take_press_closing_popovers();
    // A drag or typing that ended leaves its undo step behind it, whichever
    // panel or popover it was in.
    release_edit_gesture(app, ImGui::GetActiveID(), static_cast<std::uint64_t>(ImGui::GetFrameCount()));

    const Palette& palette = app.palette;
    LayoutArea usable = usable_area();
    LayoutArea remaining = usable;

    begin_region("region_menu_bar", remaining.take_top(kMenuBarHeight), palette.panel, {6.0f, 2.0f});
    menu_bar(app);
    end_region();

    if (app.show_main_toolbar) {
        begin_region("region_main_toolbar", remaining.take_top(kMainToolbarHeight), palette.panel_alt, {6.0f, 2.0f});
        toolbar_strip(app, frame_stroke);
        end_region();
    }

    begin_region("region_status_line", remaining.take_bottom(kStatusLineHeight), palette.panel_alt, {6.0f, 2.0f});
    status_strip(app);
    end_region();

    // The inspector is drawn before the canvas, whose press or release may
    // change the selection after it: the next frame then follows at once,
    // laid out from the selection as it is.
    const std::optional<std::size_t> inspected_primary = app.primary_selection;
    const std::vector<std::size_t> inspected_selection = app.selection;
    if (app.show_inspector) {
        RegionMargin margin = app.bottom_collapsed ? RegionMargin{8.0f, 2.0f} : RegionMargin{8.0f, 5.0f};
        begin_region("region_inspector", remaining.take_bottom(inspector_strip_height(app)), palette.panel, margin);
        properties_inspector_chrome(app);
        end_region();
    }

    if (app.show_tools && app.tools_zone != ToolsZone::Floating) {
        float width = docked_palette_width(app.tools_collapsed);
        bool left = app.tools_zone == ToolsZone::Left;
        LayoutArea area = left ? remaining.take_left(width) : remaining.take_right(width);
        begin_region(left ? "region_tools_left" : "region_tools_right", area, palette.panel, {4.0f, 2.0f});
        tool_palette_docked(app, app.tools_zone);
        end_region();
    }

    // Only the groups drawn from here on are drop targets in this frame.
    app.tab_bar_rects.clear();
    playback_tick(app);
    dock_columns(app, remaining);

    // Every document gets its open id; where extra windows were system
    // windows of their own, a floating active document gives way to a
    // docked one, so the main canvas shows a document while one is docked.
    floating_canvas_bookkeeping(app, window_context().separate_system_windows);
    bool all_floating = !app.documents.empty();
    for (std::size_t i = 0; i < app.documents.size() && all_floating; ++i) {
        all_floating = contains(app.floating_docs, i);
    }
    bool active_floating = contains(app.floating_docs, app.active_document);

    begin_region("region_canvas", remaining, palette.bg, {0.0f, 0.0f});
    canvas_area(app, all_floating, active_floating, canvas_context_menu_window);
    end_region();

    if (app.show_tools && app.tools_zone == ToolsZone::Floating) draw_floating_tool_palette(app, usable);

    floating_panel_groups(app);
    expire_panel_reveal(app);
    windows_by_flags(app);
    dropped_files(app);
    if (app.show_inspector && (app.primary_selection != inspected_primary || app.selection != inspected_selection)) {
        request_repaint(0.0);
    }
    settle_tooltips();
}

}  // namespace tavorline
