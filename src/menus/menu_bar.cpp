/*
 * Runs the top menus for one frame. Keys are applied to the open menu first, then the titles are
 * drawn and take presses and hovering, and then the popup of whichever menu is open by then is
 * drawn; submenus of the other menus are closed last. The open menu and its highlighted row live
 * in the app between frames, while a scroll flag lives in the popup window's storage. A fresh
 * MenuNav carries the highlight into the body and brings back the row count and the close request.
 */
#include "menus/menu_bar.h"

#include <imgui_internal.h>

#include <algorithm>
#include <optional>
#include <string>

#include "app/editor_app.h"
#include "app/menus/app_bar.h"
#include "app/menus/menu_rows.h"
#include "menus/app_bar.h"
#include "menus/menu_contents.h"
#include "menus/menu_rows.h"
#include "menus/submenu_button.h"
#include "ui/painter_colors.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

constexpr float kTitleTextSize = 11.5f;
const ImVec2 kPopupPadding(3.0f, 4.0f);
constexpr float kPopupBottomMargin = 4.0f;

// What the frame's keys ask of the popup. The direction is applied only after the body is drawn,
// when the row count is known, so two Downs in one frame move the highlight by one row.
struct MenuKeys {
    std::optional<int> direction;  // the last Up or Down of the frame
    bool activate = false;         // Enter or Space
};

// Points on the edges count as inside.
bool inside(const ImRect& rect, ImVec2 point) {
    return point.x >= rect.Min.x && point.x <= rect.Max.x && point.y >= rect.Min.y && point.y <= rect.Max.y;
}

// The open menu's keys, in the order they arrived. Left and Right count from
// the menu open when the step starts, so several presses move one menu; for
// the direction and for open or closed the last key wins.
MenuKeys read_menu_keys(EditorApp& app) {
    MenuKeys keys;
    if (!app.open_top_menu) return keys;
    std::size_t start = *app.open_top_menu % kMenuCount;
    ImGuiIO& io = ImGui::GetIO();
    for (InputEvent& input : window_context().events) {
        // Input that was already consumed, and key releases below, leave the menu alone.
        if (input.consumed) continue;
        const KeyEvent* key = std::get_if<KeyEvent>(&input.event);
        if (!key || !key->pressed) continue;
        switch (key->key) {
            case Key::ArrowDown: keys.direction = 1; break;
            case Key::ArrowUp: keys.direction = -1; break;
            case Key::ArrowLeft:
                // Adding the count first keeps the unsigned sum from going below zero: from menu 0
                // of ten, (0 + 10 - 1) % 10 gives 9.
                app.open_top_menu = (start + kMenuCount - 1) % kMenuCount;
                app.open_top_menu_row = 0;
                break;
            case Key::ArrowRight:
                app.open_top_menu = (start + 1) % kMenuCount;
                app.open_top_menu_row = 0;
                break;
            // `start` is kept, so Escape followed by Right in the same frame ends with the next
            // menu open.
            case Key::Escape: app.open_top_menu.reset(); break;
            case Key::Enter:
            case Key::Space: keys.activate = true; break;
            // Continues the event loop, not just the switch, so a key the menu does not use stays
            // unconsumed for others.
            default: continue;
        }
        consume_event(io, input);
    }
    return keys;
}

// The row is reset with the menu, because a row index only has meaning within one menu's body.
void open_menu(EditorApp& app, std::size_t index) {
    app.open_top_menu = index;
    app.open_top_menu_row = 0;
}

// The ten titles; their rectangles are kept for the closing rule.
void draw_titles(EditorApp& app, const Palette& palette, bool show_mnemonics,
                 std::optional<std::size_t> open_after_keys, std::array<ImRect, kMenuCount>& rects) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    ImDrawList* painter = window->DrawList;
    float row_height = ImGui::GetContentRegionAvail().y;
    ImVec2 cursor = ImGui::GetCursorScreenPos();
    float top = cursor.y + std::max(0.0f, (row_height - kMenuTitleHeight) * 0.5f);
    float x = cursor.x;
    for (std::size_t i = 0; i < kMenuCount; ++i) {
        const MenuTitle& title = MENU_TITLES[i];
        float width = menu_title_width(title.title.size());
        ImGui::SetCursorScreenPos(ImVec2(x, top));
        ImGui::PushID(static_cast<int>(i));
        // Reacts to the press, not the release. The popup is then drawn in the same frame and sees
        // the same press, which is why its closing rule leaves out the titles.
        bool clicked = ImGui::InvisibleButton("##menu_title", ImVec2(width, kMenuTitleHeight),
                                              ImGuiButtonFlags_PressedOnClick);
        bool hovered = ImGui::IsItemHovered();
        ImGui::PopID();
        ImRect rect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
        rects[i] = rect;

        // Tested before this title's own click is handled, so a title pressed now gets its
        // highlight in the next frame. With no menu open the comparison is false.
        if (app.open_top_menu == i) {
            paint_menu_highlight(painter, palette, rect.Min, rect.Max);
        } else if (hovered) {
            painter->AddRectFilled(rect.Min, rect.Max, to_im_color(palette.well));
        }
        ImVec2 text = menu_text_size(kTitleTextSize, title.title);
        draw_menu_text(painter, kTitleTextSize,
                       ImVec2(rect.GetCenter().x - text.x * 0.5f, rect.GetCenter().y - kTitleTextSize * 0.5f),
                       palette.text, title.title);
        if (show_mnemonics || app.open_top_menu) {
            float length = static_cast<float>(title.title.size());
            // The underline assumes 6 px per character around the centre and does not measure the
            // text: for a title of 4 characters and mnemonic index 1, it runs from 6 px left of
            // the centre to the centre.
            float x0 = rect.GetCenter().x - 3.0f * length + 6.0f * static_cast<float>(title.mnemonic);
            float y = rect.Max.y - 3.0f;
            painter->AddLine(ImVec2(x0, y), ImVec2(x0 + 6.0f, y), to_im_color(palette.accent), 1.0f);
        }
        if (clicked) {
            // A press on the title of the menu that was open once the keys were applied closes it;
            // a press on another title switches to that one.
            if (open_after_keys == i) app.open_top_menu.reset();
            else open_menu(app, i);
        } else if (app.open_top_menu && *app.open_top_menu != i && hovered) {
            // With a menu open, hovering another title switches to it.
            open_menu(app, i);
        }
        x += width + kMenuTitleSpacing;
    }
    // Leaves the cursor behind the last title, at the row's own top. menu_bar reads the titles'
    // width from its x, so that width includes one trailing gap.
    ImGui::SetCursorScreenPos(ImVec2(x, cursor.y));
}

// The popup of the open menu: its body, then the highlight for the next
// frame and the two ways the body closes the menu.
void draw_popup(EditorApp& app, std::size_t index, const Palette& palette, const MenuKeys& keys,
                const std::array<ImRect, kMenuCount>& titles) {
    const ImRect& title = titles[std::min(index, kMenuCount - 1)];
    ImVec2 display = ImGui::GetIO().DisplaySize;
    const char* name = menu_popup_window_name(index);
    // The popup sizes itself, so its width is known only from an earlier frame. The first time,
    // the smallest width stands in: 252 + 2 × 3 = 258 px.
    ImGuiWindow* last = ImGui::FindWindowByName(name);
    float width = last ? last->Size.x : kMenuBodyMinWidth + 2.0f * kPopupPadding.x;
    ImVec2 position(title.Min.x, title.Max.y + kMenuPopupGap);
    // Kept inside the main window.
    position.x = std::max(0.0f, std::min(position.x, display.x - width));
    // The body may reach down to 4 px above the bottom edge; the floor of 40 px keeps the limit
    // positive in a very low window.
    float max_height = std::max(display.y - position.y - kPopupBottomMargin, 40.0f);

    ImGui::SetNextWindowPos(position);
    ImGui::SetNextWindowSizeConstraints(ImVec2(kMenuBodyMinWidth + 2.0f * kPopupPadding.x, 0.0f),
                                        ImVec2(kMenuBodyMaxWidth + 2.0f * kPopupPadding.x, max_height));
    // The three style variables and two colours pushed here are popped after End, and the counts
    // there must match.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, kPopupPadding);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, to_im_vec4(palette.panel));
    ImGui::PushStyleColor(ImGuiCol_Border, to_im_vec4(palette.stroke));
    // NoNav keeps the toolkit's own keyboard navigation out of this window, since the arrows and
    // Enter reach the rows through MenuNav.
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                       ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize |
                                       ImGuiWindowFlags_NoNav;
    ImGui::Begin(name, nullptr, flags);
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // A window inside the main one: kept above the rest of the layout.
    ImGui::BringWindowToDisplayFront(window);

    // Read between Begin and End, so the storage is the popup's own and each menu has its own
    // flag. An arrow key sets the flag after the body is drawn; the next frame reads and clears
    // it, so the view scrolls once, with the moved highlight.
    ImGuiStorage* storage = ImGui::GetStateStorage();
    ImGuiID scroll_id = ImGui::GetID("##scroll_to_highlight");
    MenuNav nav;
    nav.highlight = app.open_top_menu_row;
    nav.activate = keys.activate;
    nav.scroll_to_highlight = storage->GetBool(scroll_id, false);
    storage->SetBool(scroll_id, false);

    menu_contents(index, app, nav, palette);

    // At least 1, so the modulo below is defined even when the body counted no row.
    std::uint64_t count = std::max<std::uint64_t>(nav.row_count, 1);
    if (keys.direction) {
        // Starts from nav.highlight, which the pointer may have moved while the body was drawn.
        auto moved = static_cast<std::int64_t>(nav.highlight % count) + *keys.direction;
        // Wraps at both ends, and the added count corrects a negative remainder. With 5 rows, Up
        // from 0 gives (-1 + 5) % 5 = 4, and Down from 4 gives 0.
        auto wrapped = (moved % static_cast<std::int64_t>(count) + static_cast<std::int64_t>(count)) %
                       static_cast<std::int64_t>(count);
        app.open_top_menu_row = static_cast<std::size_t>(wrapped);
        storage->SetBool(scroll_id, true);
    } else {
        // Rows can vanish or become disabled between frames: a highlight of 7 with 4 rows left
        // becomes 3.
        app.open_top_menu_row = static_cast<std::size_t>(std::min<std::uint64_t>(nav.highlight, count - 1));
    }
    ImRect popup = window->Rect();
    ImGui::End();
    ImGui::PopStyleColor(2);
    ImGui::PopStyleVar(3);

    // A row that acted closes the menu, and the press needs no further test.
    if (nav.close_requested) {
        app.open_top_menu.reset();
        return;
    }
    ImGuiIO& io = ImGui::GetIO();
    if (io.MouseClicked[0] && ImGui::IsMousePosValid(&io.MousePos)) {
        ImVec2 press = io.MousePos;
        // draw_titles has already handled a press on a title; counting it as outside would close
        // the menu that press has just opened.
        bool on_title = std::any_of(titles.begin(), titles.end(), [press](const ImRect& r) { return inside(r, press); });
        // A press inside one of the menu's submenus is inside the menu.
        if (!on_title && !inside(popup, press) && !point_in_submenu_popup(press)) app.open_top_menu.reset();
    }
}

}  // namespace

// A title of five characters gets 5 × 6.4 + 14 = 46 px.
float menu_title_width(std::size_t title_length) { return static_cast<float>(title_length) * 6.4f + 14.0f; }

// Fixed names let menu_bar find the window of a menu that is no longer open. An index past the end
// gets the last name.
const char* menu_popup_window_name(std::size_t menu_index) {
    static constexpr const char* names[kMenuCount] = {
        "##rv8_top_menu_popup_0", "##rv8_top_menu_popup_1", "##rv8_top_menu_popup_2", "##rv8_top_menu_popup_3",
        "##rv8_top_menu_popup_4", "##rv8_top_menu_popup_5", "##rv8_top_menu_popup_6", "##rv8_top_menu_popup_7",
        "##rv8_top_menu_popup_8", "##rv8_top_menu_popup_9",
    };
    return names[std::min(menu_index, kMenuCount - 1)];
}

void menu_bar(EditorApp& app) {
    // A copy, so a row that changes the app's palette cannot change the colours halfway through
    // the frame.
    const Palette palette = app.palette;
    float row_width = ImGui::GetContentRegionAvail().x;
    float row_left = ImGui::GetCursorScreenPos().x;
    bool alt_held = ImGui::GetIO().KeyAlt;

    // Must come before the titles, so that their highlight and the popup already follow Left,
    // Right and Escape.
    MenuKeys keys = read_menu_keys(app);
    std::optional<std::size_t> open_after_keys = app.open_top_menu;

    std::array<ImRect, kMenuCount> titles;
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kMenuTitleSpacing, 0.0f));
    draw_titles(app, palette, alt_held, open_after_keys, titles);
    ImGui::PopStyleVar();
    float titles_width = ImGui::GetCursorScreenPos().x - row_left;
    application_bar(app, app_bar_layout(row_width, titles_width), palette);

    // Read again here, because a title may have opened, switched or closed the menu since the keys
    // were applied.
    if (app.open_top_menu) draw_popup(app, *app.open_top_menu, palette, keys, titles);

    // Submenus of a menu that is not open go with it.
    for (std::size_t i = 0; i < kMenuCount; ++i) {
        // Clamped in the same way as the popup name, so an index past the end still protects the
        // submenus of the menu it shows.
        if (app.open_top_menu && std::min(*app.open_top_menu, kMenuCount - 1) == i) continue;
        // The lookup gives null for a menu that has not been drawn yet, and close_submenus_of
        // ignores null.
        close_submenus_of(ImGui::FindWindowByName(menu_popup_window_name(i)));
    }
}

}  // namespace tavorline
