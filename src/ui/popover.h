#pragma once

// Popovers: small windows that a control (a swatch, a colour button) opens
// and closes. Each is placed from its size as measured in the frame it was
// last drawn (`popover_placement`), wholly inside the main window and never
// over its control, so a second click on the control reaches it and closes
// the popover. One taller than the room it gets is shortened and scrolls.
// The first frame after opening measures it unseen.
//
//   if (begin_popover(name, anchor, style)) {
//       ... contents ...
//   }
//   PopoverEnd end = end_popover();   // always, as for ImGui::End
//
// Escape in the frame, or a pointer press outside the popover and its
// control (except in the frame it opened), asks to close it.

#include <imgui.h>
#include <imgui_internal.h>

namespace tavorline {

struct PopoverStyle {
    ImVec4 background;
    ImVec4 border;
    float padding = 8.0f;
    float rounding = 6.0f;
    float width = 0.0f;  // the outer width; 0: as wide as its contents
    bool opened_now = false;  // opened in this frame: its press is no outside press
};

// Begins the popover window `name` (unique per control) for the control's
// rectangle `anchor`. True when its contents are to be drawn.
bool begin_popover(const char* name, const ImRect& anchor, const PopoverStyle& style);

struct PopoverEnd {
    bool close = false;  // Escape or a press outside
    ImRect rect;         // where it was drawn
};
PopoverEnd end_popover();

// Whether any popover (also one opening, drawn unseen to be measured) or
// any of the toolkit's own popups (a combo's list, a menu of "+ Add", a
// submenu) was drawn in the previous frame: the popup takes Escape then,
// and no shortcut of the window acts.
bool popover_was_open();

// Before the widgets: a press outside the popovers shown in the frame
// before (and off their controls) closes them and does nothing else: no
// widget or canvas sees it, up to its release.
void take_press_closing_popovers();

// After the shortcuts, before the widgets: Escape in this frame closes the
// toolkit's own popups (menus of "+ Add", combo lists), which otherwise
// ignore it, and goes no further (the window that opened the popup stays).
void close_toolkit_popups_on_escape();

// At the end of the frame's drawing: tooltips show once the pointer has
// rested on their item for a moment (a repaint is asked for then), and one
// that would cover an open popover is moved beside it.
void settle_tooltips();

inline constexpr double kTooltipDelaySeconds = 0.5;

}  // namespace tavorline
