/*
 * Opens, places and closes the submenus that hang beside a menu's rows. begin_submenu draws the
 * owning row and, while its popup is open, leaves the popup as the current window for submenu_row;
 * end_submenu must follow a true result and no other. Each popup's rectangle goes into a list for
 * the current frame, so point_in_submenu_popup is useful only after the menu's body has been
 * drawn. Closing works directly on the toolkit's stack of open popups.
 */
#include "menus/submenu_button.h"

#include <imgui_internal.h>

#include <algorithm>
#include <string>
#include <vector>

#include "menus/menu_rows.h"
#include "ui/painter_colors.h"

namespace tavorline {

namespace {

constexpr float kSubmenuRowHeight = 20.0f;
constexpr float kSubmenuGap = 2.0f;

// The submenu popups drawn in the current frame of the current context.
struct SubmenuFrame {
    ImGuiContext* context = nullptr;
    int frame = -1;
    std::vector<ImRect> popups;
};

// The list is emptied by the first access in a new frame or context, so no caller has to reset it:
// rectangles added in frame 10 are gone at the first call in frame 11.
SubmenuFrame& submenu_frame() {
    static SubmenuFrame frame;
    ImGuiContext* context = ImGui::GetCurrentContext();
    int count = ImGui::GetFrameCount();
    if (frame.context != context || frame.frame != count) {
        frame.context = context;
        frame.frame = count;
        frame.popups.clear();
    }
    return frame;
}

// Null when the popup is not open, and also when it has been opened but not yet begun, since it
// has no window until then.
ImGuiWindow* popup_window(ImGuiID popup_id) {
    for (const ImGuiPopupData& popup : GImGui->OpenPopupStack) {
        if (popup.PopupId == popup_id) return popup.Window;
    }
    return nullptr;
}

void close_popup(ImGuiID popup_id) {
    ImVector<ImGuiPopupData>& stack = GImGui->OpenPopupStack;
    for (int level = 0; level < stack.Size; ++level) {
        if (stack[level].PopupId == popup_id) {
            // Closes this level and every popup stacked above it; false leaves the focus where it
            // is. The stack is shorter afterwards, so the loop must not go on.
            ImGui::ClosePopupToLevel(level, false);
            return;
        }
    }
}

// Beside the row's window, on the right, or on the left when the right side
// has no room; never below the bottom of the main window.
ImVec2 popup_position(ImVec2 row_min, ImGuiID popup_id) {
    ImGuiWindow* owner = ImGui::GetCurrentWindow();
    ImGuiWindow* popup = popup_window(popup_id);
    // Until the popup has a window, a size of 180 × 100 is assumed for the fit.
    ImVec2 size = popup ? popup->Size : ImVec2(180.0f, 100.0f);
    ImVec2 display = ImGui::GetIO().DisplaySize;
    float x = owner->Pos.x + owner->Size.x + kSubmenuGap;
    // For an owner at x 100 and 258 px wide, the right side starts at 360. A 180 px popup would
    // end at 540, so on a 500 px display it goes left: 100 - 180 - 2 is negative and becomes 0.
    if (x + size.x > display.x) x = std::max(0.0f, owner->Pos.x - size.x - kSubmenuGap);
    // Moved up by the window padding so that the submenu's first row lines up with the owning row.
    float y = row_min.y - ImGui::GetStyle().WindowPadding.y;
    // The outer max wins for a popup taller than the display, so its top stays visible.
    y = std::max(0.0f, std::min(y, display.y - size.y));
    return ImVec2(x, y);
}

}  // namespace

bool begin_submenu(const char* id, std::string_view label, const Palette& palette, float min_popup_width,
                   float label_inset) {
    // Stays pushed while the submenu is open, until end_submenu; each return of false pops it
    // here.
    ImGui::PushID(id);
    // Both ids are made while the owning window is current; inside the popup the same text would
    // give other ids.
    ImGuiID popup_id = ImGui::GetID("##submenu_popup");
    ImGuiID memory_id = ImGui::GetID("##submenu_was_open");
    ImGuiStorage* storage = ImGui::GetStateStorage();
    // The toolkit may already have closed the popup for the very press that
    // reaches the row, so the state before the press is the one remembered
    // from the last frame.
    bool was_open = storage->GetBool(memory_id, false);

    float width = std::max(ImGui::GetContentRegionAvail().x, kMenuRowMinWidth);
    bool pressed = ImGui::InvisibleButton("##submenu_row", ImVec2(width, kSubmenuRowHeight),
                                          ImGuiButtonFlags_PressedOnClick);
    bool hovered = ImGui::IsItemHovered();
    ImVec2 min = ImGui::GetItemRectMin();
    ImVec2 max = ImGui::GetItemRectMax();
    if (pressed) {
        // If the toolkit has already closed the popup for this press, close_popup finds nothing
        // and the submenu stays closed. Asking only whether it is open now would open it again,
        // and the row could not close its own submenu.
        if (was_open) close_popup(popup_id);
        else ImGui::OpenPopupEx(popup_id);
    }
    // Asked after the press is handled, so the highlight and the popup follow it in the same
    // frame.
    bool open = ImGui::IsPopupOpen(popup_id, ImGuiPopupFlags_None);
    storage->SetBool(memory_id, open);

    ImDrawList* painter = ImGui::GetWindowDrawList();
    if (open) paint_menu_highlight(painter, palette, min, max);
    else if (hovered) painter->AddRectFilled(min, max, to_im_color(palette.well));
    draw_menu_text(painter, 11.0f, ImVec2(min.x + label_inset, min.y + (kSubmenuRowHeight - 11.0f) * 0.5f), palette.text,
                   label);

    if (!open) {
        ImGui::PopID();
        return false;
    }
    ImGui::SetNextWindowPos(popup_position(min, popup_id));
    if (min_popup_width > 0.0f) ImGui::SetNextWindowSizeConstraints(ImVec2(min_popup_width, 0.0f), ImVec2(FLT_MAX, FLT_MAX));
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoTitleBar |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove;
    // On false the toolkit expects no EndPopup, so only the id is popped.
    if (!ImGui::BeginPopupEx(popup_id, flags)) {
        ImGui::PopID();
        return false;
    }
    // The menu that owns the row is brought to the front every frame; the
    // submenu stays above it.
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    ImGui::BringWindowToDisplayFront(window);
    // Recorded so that the menu bar does not take a press in here for one outside the menu.
    submenu_frame().popups.push_back(window->Rect());
    return true;
}

// The order matters: ids are stacked per window and begin_submenu pushed its id in the owner, so
// the popup must end before the pop.
void end_submenu() {
    ImGui::EndPopup();
    ImGui::PopID();
}

// The selectable has a hidden label and the text is painted over it, so that long names are cut
// and emoji swapped as in other rows. `index` must be unique within the submenu, while labels may
// repeat.
bool submenu_row(std::size_t index, std::string_view label, bool selected, std::string_view tooltip) {
    ImGui::PushID(static_cast<int>(index & 0x7fffffff));
    ImVec2 text = menu_text_size(11.0f, label);
    // The text plus 16 px lets a self-sizing popup grow to its longest label.
    float width = std::max(ImGui::GetContentRegionAvail().x, text.x + 16.0f);
    // The flag stops a click from closing the popup by itself; the caller decides, through
    // close_submenu.
    bool clicked = ImGui::Selectable("##submenu_item", selected, ImGuiSelectableFlags_DontClosePopups,
                                     ImVec2(width, kSubmenuRowHeight - 4.0f));
    bool hovered = ImGui::IsItemHovered();
    ImGui::PopID();
    ImVec2 min = ImGui::GetItemRectMin();
    ImVec2 max = ImGui::GetItemRectMax();
    std::string storage;
    std::string_view shown = menu_shown_text(label, storage);
    ImGui::GetWindowDrawList()->AddText(ImVec2(min.x + 4.0f, min.y + (max.y - min.y - ImGui::GetFontSize()) * 0.5f),
                                        ImGui::GetColorU32(ImGuiCol_Text), shown.data(), shown.data() + shown.size());
    if (hovered && !tooltip.empty()) {
        ImGui::BeginTooltip();
        ImGui::TextUnformatted(tooltip.data(), tooltip.data() + tooltip.size());
        ImGui::EndTooltip();
    }
    return clicked;
}

// Acts on the popup being drawn, so it has to be called between begin_submenu and end_submenu.
void close_submenu() { ImGui::CloseCurrentPopup(); }

bool point_in_submenu_popup(ImVec2 point) {
    const std::vector<ImRect>& popups = submenu_frame().popups;
    return std::any_of(popups.begin(), popups.end(), [point](const ImRect& rect) {
        return point.x >= rect.Min.x && point.x <= rect.Max.x && point.y >= rect.Min.y && point.y <= rect.Max.y;
    });
}

// Closes the first submenu in the stack that belongs to `window`, along with any nested in it;
// null is ignored.
void close_submenus_of(ImGuiWindow* window) {
    if (!window) return;
    ImVector<ImGuiPopupData>& stack = GImGui->OpenPopupStack;
    for (int level = 0; level < stack.Size; ++level) {
        const ImGuiPopupData& popup = stack[level];
        ImGuiWindow* parent = popup.Window ? popup.Window->ParentWindow : nullptr;
        // A popup that has been drawn is matched by its parent window. One opened but not yet
        // drawn has no window, so the source window recorded at opening is used instead.
        if (parent == window || (!popup.Window && popup.SourceWindow == window)) {
            ImGui::ClosePopupToLevel(level, false);
            return;
        }
    }
}

}  // namespace tavorline
