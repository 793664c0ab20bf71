/*
 * Draws the canvas context menu as a plain ImGui window, once per frame, for as long as
 * context_menu_at holds a position. canvas_context_menu_window first deals with a closed menu and
 * with Escape, then places the window, draws the table of rows and decides whether to close. Row
 * actions run on the EditorApp the moment they are clicked and report back through the shared
 * close_requested flag, which is only raised here and acted on after the window has ended. The
 * estimated height is kept in the window's own storage, so the next frame can tell whether the
 * size last drawn still applies.
 */
#include "menus/context_menu.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <vector>

#include "app/editor_app.h"
#include "app/layout/shortcut_keys.h"
#include "menus/menu_rows.h"
#include "menus/submenu_button.h"
#include "ui/frame_events.h"
#include "ui/painter_colors.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

// A floor, not a fixed width: a row grows to the available width when that is larger.
constexpr float kMinRowWidth = 252.0f;
constexpr float kLabelInset = 12.0f;
constexpr float kShortcutInset = 10.0f;
constexpr float kLabelTextSize = 11.5f;
constexpr float kShortcutTextSize = 10.5f;
// Applies to the hover fill; the outline around it keeps the selection colour as it is.
constexpr float kHoverPercent = 32.0f;

// An Escape press of this frame the shortcut handler left, taken out.
bool take_escape() {
    bool found = false;
    ImGuiIO& io = ImGui::GetIO();
    // Goes through the whole list instead of stopping at the first match, so a second Escape press
    // in the same frame is not left for later readers.
    for (InputEvent& input : window_context().events) {
        if (input.consumed || !is_escape_press(input)) continue;
        consume_event(io, input);
        found = true;
    }
    return found;
}

// Points on the edges count as inside.
bool inside(const ImRect& rect, ImVec2 point) {
    return point.x >= rect.Min.x && point.x <= rect.Max.x && point.y >= rect.Min.y && point.y <= rect.Max.y;
}

// A press outside the menu and its submenus closes it, unless the frame also
// holds a secondary press: that one moves the menu instead.
bool pressed_outside(const ImRect& menu) {
    ImGuiIO& io = ImGui::GetIO();
    if (io.MouseClicked[ImGuiMouseButton_Right]) return false;
    bool pressed = std::any_of(std::begin(io.MouseClicked), std::end(io.MouseClicked), [](bool b) { return b; });
    // ImGui reports an invalid position when it has no mouse; such a point would otherwise count
    // as outside and close the menu.
    if (!pressed || !ImGui::IsMousePosValid(&io.MousePos)) return false;
    // Submenus are popups of their own beyond the menu's rectangle, so a press on one has to be
    // ruled out separately.
    return !inside(menu, io.MousePos) && !point_in_submenu_popup(io.MousePos);
}

// The size to place the menu with: the one drawn last frame while the rows
// are the same, else the size worked out from the rows.
Vec2f menu_size_for_placement(ImGuiWindow* last, Vec2f estimate) {
    // ImGui still finds a window that is no longer shown, so WasActive checks that it was drawn in
    // the last frame.
    if (!last || !last->WasActive) return estimate;
    ImGuiID key = ImHashStr("##estimated_height");
    // The estimated height stands for the set of rows: if it differs from the stored one, the old
    // size belongs to other rows. The -1 is what comes back when nothing was stored.
    if (last->StateStorage.GetFloat(key, -1.0f) != estimate.y) return estimate;
    // The larger value wins on each axis: an estimate of 252 by 300 and a drawn size of 280 by 290
    // give 280 by 300.
    return Vec2f{std::max(estimate.x, last->Size.x), std::max(estimate.y, last->Size.y)};
}

void remember_estimate(ImGuiWindow* window, Vec2f estimate) {
    window->StateStorage.SetFloat(ImHashStr("##estimated_height"), estimate.y);
}

Bounds display_area() {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // The work area leaves out space taken by main menu bars, so the menu is not placed over them.
    return Bounds{{viewport->WorkPos.x, viewport->WorkPos.y},
                  {viewport->WorkPos.x + viewport->WorkSize.x, viewport->WorkPos.y + viewport->WorkSize.y}};
}

// Clearing the position is what closes the menu; the next frame then returns before drawing it.
// The submenus are separate popups and must be closed along with it.
void close_menu(EditorApp& app, ImGuiWindow* window) {
    app.context_menu_at.reset();
    close_submenus_of(window);
}

}  // namespace

// Draws one row and returns true in the frame it is clicked; a disabled row never does. The button
// id is the same for each row, so the caller must push an id of its own around the call.
bool context_menu_item(const Palette& palette, bool enabled, std::string_view label, std::string_view shortcut) {
    ImVec2 size(std::max(ImGui::GetContentRegionAvail().x, kMinRowWidth), kContextRowHeight);
    bool clicked = false;
    bool hovered = false;
    if (enabled) {
        // The primary button only: a secondary click on a row does nothing.
        clicked = ImGui::InvisibleButton("##context_row", size);
        hovered = ImGui::IsItemHovered();
    } else {
        // Takes the same space as the button but cannot be hovered or clicked, so the rows below
        // do not shift.
        ImGui::Dummy(size);
    }
    ImVec2 min = ImGui::GetItemRectMin();
    ImVec2 max = ImGui::GetItemRectMax();
    ImDrawList* painter = ImGui::GetWindowDrawList();
    if (hovered) {
        painter->AddRectFilled(min, max, to_im_color(color_at_percent(palette.selection, kHoverPercent)));
        painter->AddRect(min, max, to_im_color(palette.selection));
    }
    Rgba dim = color_at_percent(palette.text_dim, kMenuDisabledPercent);
    float height = max.y - min.y;
    // Centred by the text size: in a row 24 high, the 11.5 label starts 6.25 below the top.
    draw_menu_text(painter, kLabelTextSize, ImVec2(min.x + kLabelInset, min.y + (height - kLabelTextSize) * 0.5f),
                   enabled ? palette.text : dim, label);
    if (!shortcut.empty()) {
        // The text is measured first because it is placed by its right end, 10 in from the row's
        // edge.
        float width = menu_text_size(kShortcutTextSize, shortcut).x;
        draw_menu_text(painter, kShortcutTextSize,
                       ImVec2(max.x - kShortcutInset - width, min.y + (height - kShortcutTextSize) * 0.5f),
                       enabled ? palette.text_dim : dim, shortcut);
    }
    return clicked;
}

void combine_paths_items(bool multiple, EditorApp& app, bool& close_requested) {
    for (std::size_t i = 0; i < COMBINE_PATHS_ROWS.size(); ++i) {
        const CombinePathsRow& row = COMBINE_PATHS_ROWS[i];
        bool enabled = combine_paths_row_enabled(row, multiple);
        if (!enabled) ImGui::BeginDisabled();
        bool clicked = submenu_row(i, row.label);
        if (!enabled) ImGui::EndDisabled();
        // The remaining rows are still drawn after a click, so the submenu finishes its frame
        // normally and end_submenu is reached.
        if (clicked && enabled) {
            run_combine_paths_row(app, row);
            close_requested = true;
            close_submenu();
        }
    }
}

void combine_paths_submenu(const Palette& palette, bool multiple, EditorApp& app, bool& close_requested) {
    // end_submenu belongs only to a begin_submenu that returned true, hence the early return.
    if (!begin_submenu("combine_paths", kCombinePathsLabel, palette, 0.0f, kLabelInset)) return;
    combine_paths_items(multiple, app, close_requested);
    end_submenu();
}

void insert_shape_submenu(EditorApp& app, bool& close_requested) {
    for (std::size_t i = 0; i < INSERT_ELEMENT_ROWS.size(); ++i) {
        if (submenu_row(i, INSERT_ELEMENT_ROWS[i].label)) {
            INSERT_ELEMENT_ROWS[i].action(app);
            close_requested = true;
            close_submenu();
        }
    }
}

void align_selection_submenu(EditorApp& app, bool& close_requested) {
    for (std::size_t i = 0; i < ALIGN_SELECTION_ROWS.size(); ++i) {
        if (submenu_row(i, ALIGN_SELECTION_ROWS[i].label)) {
            run_align_selection_row(app, ALIGN_SELECTION_ROWS[i]);
            close_requested = true;
            close_submenu();
        }
    }
}

void canvas_context_menu(const Palette& palette, EditorApp& app, const ContextMenuTarget& target,
                         bool& close_requested) {
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.0f, kContextRowGap));
    std::span<const ContextMenuRow> table = context_menu_table();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const ContextMenuRow& row = table[i];
        // Tested as each row is drawn: a row clicked above may have changed the state.
        if (!context_row_shown(row, target, app)) continue;
        // The index is that of the table, not of the visible rows, so a row keeps its id when one
        // above it is hidden. The skip comes before the push, so the id stack stays balanced.
        ImGui::PushID(static_cast<int>(i));
        switch (row.kind) {
            case ContextRowKind::Separator: ImGui::Separator(); break;
            case ContextRowKind::Item:
                // The row is drawn before its action is tested, so a row without an action still
                // shows, but clicking it does nothing and leaves the menu open.
                if (context_menu_item(palette, context_row_enabled(row, target, app), context_row_label(row, target, app),
                                      shortcut_text(row.shortcut)) &&
                    row.action) {
                    row.action(app);
                    close_requested = true;
                }
                break;
            case ContextRowKind::Submenu:
                switch (row.submenu) {
                    case ContextSubmenu::CombinePaths:
                        combine_paths_submenu(palette, target.multiple, app, close_requested);
                        break;
                    case ContextSubmenu::AlignSelection:
                        if (begin_submenu("align_selection", row.label, palette, 0.0f, kLabelInset)) {
                            align_selection_submenu(app, close_requested);
                            end_submenu();
                        }
                        break;
                    case ContextSubmenu::InsertShape:
                        if (begin_submenu("insert_shape", row.label, palette, 0.0f, kLabelInset)) {
                            insert_shape_submenu(app, close_requested);
                            end_submenu();
                        }
                        break;
                    case ContextSubmenu::None: break;
                }
                break;
        }
        ImGui::PopID();
    }
    ImGui::PopStyleVar();
}

void canvas_context_menu_window(EditorApp& app) {
    // Null until the menu has been shown once; close_submenus_of has to accept that.
    ImGuiWindow* last = ImGui::FindWindowByName(kContextMenuWindowName);
    if (!app.context_menu_at) {
        close_submenus_of(last);
        return;
    }
    // Handled before anything is drawn, so the menu is already gone in the frame of the key press.
    if (take_escape()) {
        close_menu(app, last);
        return;
    }

    // A copy, so the menu keeps one set of colours for the whole frame even if a row's action
    // changes the theme.
    const Palette palette = app.palette;
    // Worked out once per frame: an action clicked below changes the app but not this target.
    const ContextMenuTarget target = context_menu_target(app);
    const Vec2f estimate = context_menu_size(context_menu_rows(target, app));
    // The position must be known before the window begins, which is why a size from the last frame
    // or an estimate is needed.
    const ContextMenuPlacement placement =
        place_context_menu(*app.context_menu_at, display_area(), menu_size_for_placement(last, estimate), target.has_object);

    ImGui::SetNextWindowPos(ImVec2(placement.position.x, placement.position.y));
    // The width has a minimum only, while the height is capped by the placement; rows beyond the
    // cap are reached by scrolling.
    ImGui::SetNextWindowSizeConstraints(ImVec2(kContextMenuBodyWidth + 2.0f * kContextMenuPadding, 0.0f),
                                        ImVec2(FLT_MAX, placement.max_height));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kContextMenuPadding, kContextMenuPadding));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 3.0f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, to_im_vec4(palette.panel));
    ImGui::PushStyleColor(ImGuiCol_Border, to_im_vec4(palette.stroke));
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                       ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize |
                                       ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoFocusOnAppearing;
    ImGui::Begin(kContextMenuWindowName, nullptr, flags);
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // No shadows or docking here: a plain window kept above the layout.
    ImGui::BringWindowToDisplayFront(window);
    remember_estimate(window, estimate);
    bool close_requested = false;
    canvas_context_menu(palette, app, target, close_requested);
    // Taken after the rows, while the window is still current, for the outside test below.
    ImRect menu = window->Rect();
    ImGui::End();
    ImGui::PopStyleColor(2);
    ImGui::PopStyleVar(3);

    // Closing waits until the window has ended and the style stacks are restored, so the frame
    // with the click is drawn in full.
    if (close_requested || pressed_outside(menu)) close_menu(app, window);
}

}  // namespace tavorline
