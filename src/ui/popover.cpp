/*
 * Places, shows and closes small windows beside a control. begin_popover sizes the window from
 * what end_popover stored when it was last drawn, and the two hand one entry over through a stack,
 * so popovers can nest. end_popover also records the rectangles it drew; in the next frame
 * take_press_closing_popovers uses them to swallow a press outside, and popover_was_open reports
 * that one was drawn. settle_tooltips runs after the drawing and reads the current frame's
 * rectangles. That record is reached through drawn_popovers, which turns it over once per frame.
 */
#include "ui/popover.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "app/colors/swatch_popover.h"
#include "doc/model.h"
#include "ui/frame_events.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

// What begin_popover knows and end_popover needs again; `measured` is the size read at the start,
// kept to compare with the new one.
struct OpenPopover {
    ImGuiStorage* storage = nullptr;  // the control's window, where the measured size is kept
    ImGuiID width_key = 0;
    ImGuiID height_key = 0;
    ImVec2 measured;
    ImRect anchor;
    float padding = 0.0f;
    bool measuring = false;
    bool opened_now = false;
};

// Innermost popover last: each begin_popover pushes one entry and each end_popover pops it.
std::vector<OpenPopover>& open_popovers() {
    static std::vector<OpenPopover> stack;
    return stack;
}

// The popovers drawn in this frame (their rectangles) and whether any was
// drawn in the frame before, for the shortcuts and the tooltips.
struct DrawnPopovers {
    ImGuiContext* context = nullptr;
    int frame = -1;
    std::vector<ImRect> rects;    // shown ones
    std::vector<ImRect> anchors;  // their controls
    bool any = false;             // measured ones too
    bool any_in_frame_before = false;
    std::vector<ImRect> rects_before, anchors_before;
};

// The first call in a frame starts an empty record and moves the old one into the "before" fields;
// later calls in that frame return the same record. So it does not matter which function asks
// first.
DrawnPopovers& drawn_popovers() {
    static DrawnPopovers drawn;
    ImGuiContext* context = ImGui::GetCurrentContext();
    const int frame = ImGui::GetFrameCount();
    if (drawn.context != context || drawn.frame != frame) {
        DrawnPopovers next;
        next.context = context;
        next.frame = frame;
        // Only a record from exactly one frame ago counts. If a frame passed without a call, or
        // the context changed, the "before" fields stay empty and an old rectangle cannot swallow
        // a press.
        if (drawn.context == context && drawn.frame == frame - 1) {
            next.any_in_frame_before = drawn.any;
            next.rects_before = std::move(drawn.rects);
            next.anchors_before = std::move(drawn.anchors);
        }
        drawn = std::move(next);
    }
    return drawn;
}

void hide_held_button(ImGuiIO& io, int button) {
    io.MouseDown[button] = false;
    io.MouseClicked[button] = false;
    io.MouseDoubleClicked[button] = false;
    // The toolkit tells a click by a held time of exactly 0.
    io.MouseDownDuration[button] = std::max(io.MouseDownDuration[button], FLT_MIN);
}

// The right and bottom edges are outside: a rectangle from 10 to 20 contains 10 but not 20.
bool contains(const ImRect& rect, ImVec2 point) {
    return point.x >= rect.Min.x && point.x < rect.Max.x && point.y >= rect.Min.y && point.y < rect.Max.y;
}

// Escape in this frame's input; the popover takes it from what comes after.
bool take_escape() {
    bool pressed = false;
    ImGuiIO& io = ImGui::GetIO();
    for (InputEvent& input : window_context().events) {
        // An Escape that a text field kept for itself does not close the popover. One already
        // consumed still counts as pressed here; it is just not consumed a second time.
        if (!is_escape_press(input) || input.kept_by_field) continue;
        pressed = true;
        if (!input.consumed) consume_event(io, input);
        input.closed_popup = true;
    }
    return pressed;
}

bool pressed_outside(const ImRect& popover, const ImRect& anchor) {
    // A press swallowed by take_press_closing_popovers is hidden from IsMouseClicked, so the frame
    // number it left behind is the only sign of it here.
    if (window_context().popover_press_frame == ImGui::GetFrameCount()) return true;
    if (!ImGui::IsMousePosValid()) return false;
    bool pressed = false;
    for (int b = 0; b < ImGuiMouseButton_COUNT; ++b) pressed = pressed || ImGui::IsMouseClicked(b);
    if (!pressed) return false;
    const ImVec2 at = ImGui::GetIO().MousePos;
    return !contains(popover, at) && !contains(anchor, at);
}

Bounds bounds_of(const ImRect& r) { return Bounds{{r.Min.x, r.Min.y}, {r.Max.x, r.Max.y}}; }

Bounds work_area() {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    return Bounds{{viewport->WorkPos.x, viewport->WorkPos.y},
                  {viewport->WorkPos.x + viewport->WorkSize.x, viewport->WorkPos.y + viewport->WorkSize.y}};
}

// Moves a window that has been drawn in this frame, with what it drew.
void move_drawn_window(ImGuiWindow* window, ImVec2 delta) {
    // Vertices are already in screen coordinates, so changing the window's position alone would
    // leave its picture where it was.
    for (ImDrawVert& vertex : window->DrawList->VtxBuffer) {
        vertex.pos.x += delta.x;
        vertex.pos.y += delta.y;
    }
    // ClipRect holds min x, min y, max x, max y in x, y, z, w; left unmoved, it would cut off the
    // shifted picture.
    for (ImDrawCmd& command : window->DrawList->CmdBuffer) {
        command.ClipRect.x += delta.x;
        command.ClipRect.z += delta.x;
        command.ClipRect.y += delta.y;
        command.ClipRect.w += delta.y;
    }
    window->Pos.x += delta.x;
    window->Pos.y += delta.y;
}

// Where a tooltip that overlaps a popover goes: beside it, right before
// left, else under or over it; its top kept near where the toolkit put it.
ImVec2 beside_popover(const ImRect& tooltip, const ImRect& popover, const Bounds& area) {
    constexpr float kGap = 4.0f;
    const ImVec2 size = tooltip.GetSize();
    // The upper limit is raised to the lower one when the tooltip is larger than the area, because
    // std::clamp needs its limits in order.
    const float top = std::clamp(tooltip.Min.y, area.min.y + kGap, std::max(area.max.y - kGap - size.y, area.min.y + kGap));
    const float left = std::clamp(tooltip.Min.x, area.min.x + kGap, std::max(area.max.x - kGap - size.x, area.min.x + kGap));
    // With an area 800 wide and a tooltip 100 wide, a popover ending at 690 leaves room on the
    // right (794 <= 796), so x is 694. One spanning 600 to 700 does not (804), so the tooltip goes
    // left, to 496.
    if (popover.Max.x + kGap + size.x <= area.max.x - kGap) return ImVec2(popover.Max.x + kGap, top);
    if (popover.Min.x - kGap - size.x >= area.min.x + kGap) return ImVec2(popover.Min.x - kGap - size.x, top);
    if (popover.Max.y + kGap + size.y <= area.max.y - kGap) return ImVec2(left, popover.Max.y + kGap);
    if (popover.Min.y - kGap - size.y >= area.min.y + kGap) return ImVec2(left, popover.Min.y - kGap - size.y);
    // No side has room: the tooltip stays where it was.
    return tooltip.Min;
}

// The item whose tooltip is being waited for, and the time since which it has been asked for in
// every frame without a break.
struct TooltipWatch {
    ImGuiContext* context = nullptr;
    ImGuiID item = 0;
    int frame = -1;  // the last frame a tooltip was asked for
    double since = 0.0;
};

TooltipWatch& tooltip_watch() {
    static TooltipWatch watch;
    return watch;
}

}  // namespace

bool begin_popover(const char* name, const ImRect& anchor, const PopoverStyle& style) {
    OpenPopover popover;
    // Storage and keys are taken before Begin, while the control's window is still current; after
    // it they would belong to the popover. The keys do not include `name`: the ID stack at this
    // point tells one control's size from another's.
    popover.storage = ImGui::GetStateStorage();
    popover.width_key = ImGui::GetID("##popover_measured_width");
    popover.height_key = ImGui::GetID("##popover_measured_height");
    popover.measured = ImVec2(popover.storage->GetFloat(popover.width_key, 0.0f),
                              popover.storage->GetFloat(popover.height_key, 0.0f));
    popover.anchor = anchor;
    popover.padding = style.padding;
    popover.opened_now = style.opened_now;
    // A size kept from an earlier opening skips the unseen frame. The width has to be known only
    // when the style does not fix it.
    popover.measuring = !(popover.measured.y >= 1.0f) || (style.width <= 0.0f && !(popover.measured.x >= 1.0f));

    ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                             ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                             ImGuiWindowFlags_NoFocusOnAppearing;
    const Bounds area = work_area();
    float alpha = ImGui::GetStyle().Alpha;
    if (popover.measuring) {
        // Drawn unseen and untouchable once, to learn its size.
        const Vec2f size{style.width > 0.0f ? style.width : 1.0f, 1.0f};
        const PopoverPlacement place = popover_placement(bounds_of(anchor), size, area);
        ImGui::SetNextWindowPos(ImVec2(place.rect.min.x, place.rect.min.y), ImGuiCond_Always);
        // A size of 0 on an axis lets the toolkit fit the window to its contents there, so a fixed
        // width is kept while the height is found.
        ImGui::SetNextWindowSize(ImVec2(std::max(style.width, 0.0f), 0.0f), ImGuiCond_Always);
        flags |= ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoScrollbar;
        alpha = 0.0f;
        // The measured size is used by the next begin_popover, so another frame is needed soon for
        // the popover to appear.
        request_repaint(0.0);
    } else {
        Vec2f size{style.width > 0.0f ? style.width : popover.measured.x, popover.measured.y};
        PopoverPlacement place = popover_placement(bounds_of(anchor), size, area);
        // The scroll bar takes its width from the contents, so the window is widened by it and
        // placed again: 200 with a bar of 14 becomes 214.
        if (place.scrolls) {
            size.x += ImGui::GetStyle().ScrollbarSize;
            place = popover_placement(bounds_of(anchor), size, area);
        }
        ImGui::SetNextWindowPos(ImVec2(place.rect.min.x, place.rect.min.y), ImGuiCond_Always);
        ImGui::SetNextWindowSize(ImVec2(place.rect.max.x - place.rect.min.x, place.rect.max.y - place.rect.min.y),
                                 ImGuiCond_Always);
        if (!place.scrolls) flags |= ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;
    }
    // These pushes stay in force for the contents too. end_popover pops two colours and four
    // variables, so the counts there must change with the ones here.
    ImGui::PushStyleColor(ImGuiCol_WindowBg, style.background);
    ImGui::PushStyleColor(ImGuiCol_Border, style.border);
    ImGui::PushStyleVar(ImGuiStyleVar_Alpha, alpha);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, style.rounding);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(style.padding, style.padding));
    const bool visible = ImGui::Begin(name, nullptr, flags);
    // Above the panels and the canvas, whichever was focused last.
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    // Pushed even when Begin returns false, which is why end_popover has to follow in either case.
    open_popovers().push_back(popover);
    return visible;
}

PopoverEnd end_popover() {
    PopoverEnd end;
    // Copied, since the entry is gone after the pop.
    OpenPopover popover = open_popovers().back();
    open_popovers().pop_back();
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // Taken from the layout cursor and not from the window's size, so a shortened popover still
    // reports the full height of its contents. It has to be read before End, after which another
    // window is current.
    const ImVec2 content(window->DC.CursorMaxPos.x - window->DC.CursorStartPos.x,
                         window->DC.CursorMaxPos.y - window->DC.CursorStartPos.y);
    // Rounded up so that the contents are not cut: 120.3 with a padding of 8 on both sides is
    // 136.3, stored as 137.
    const ImVec2 measured(std::ceil(content.x + 2.0f * popover.padding), std::ceil(content.y + 2.0f * popover.padding));
    end.rect = window->Rect();
    if (take_escape()) end.close = true;
    // The press that opened the popover is still a click in this frame and must not close it at
    // once.
    if (!popover.opened_now && pressed_outside(end.rect, popover.anchor)) end.close = true;
    ImGui::End();
    ImGui::PopStyleVar(4);
    ImGui::PopStyleColor(2);

    popover.storage->SetFloat(popover.width_key, measured.x);
    popover.storage->SetFloat(popover.height_key, measured.y);
    // Its size changed (the wheel was shown, say): placed anew next frame.
    if (std::fabs(measured.x - popover.measured.x) > 0.5f || std::fabs(measured.y - popover.measured.y) > 0.5f) {
        request_repaint(0.0);
    }
    DrawnPopovers& drawn = drawn_popovers();
    drawn.any = true;
    // A popover still being measured is invisible, so it must neither catch presses nor push
    // tooltips aside; `any` alone tells popover_was_open about it.
    if (!popover.measuring) {
        drawn.rects.push_back(end.rect);
        drawn.anchors.push_back(popover.anchor);
    }
    return end;
}

void take_press_closing_popovers() {
    ImGuiIO& io = ImGui::GetIO();
    WindowContext& context = window_context();
    int& held = context.popover_press_button;
    // A press swallowed in an earlier frame is hidden again for as long as the button is down, and
    // then its release, so that no widget sees half a click.
    if (held >= 0 && held < ImGuiMouseButton_COUNT) {
        if (io.MouseDown[held]) {
            hide_held_button(io, held);
        } else {
            io.MouseReleased[held] = false;
            held = -1;
        }
    }
    // This frame's popovers are not drawn yet, so the press is judged by where they stood in the
    // frame before, which is what the user saw.
    const DrawnPopovers& drawn = drawn_popovers();
    if (drawn.rects_before.empty() || !ImGui::IsMousePosValid()) return;
    const ImVec2 at = io.MousePos;
    auto on = [at](const std::vector<ImRect>& rects) {
        return std::any_of(rects.begin(), rects.end(), [at](const ImRect& r) { return contains(r, at); });
    };
    // A press on a popover or its control goes through: the control needs it to close its own
    // popover.
    if (on(drawn.rects_before) || on(drawn.anchors_before)) return;
    for (int b = 0; b < ImGuiMouseButton_COUNT; ++b) {
        if (!io.MouseClicked[b]) continue;
        held = b;
        // Tells pressed_outside, later in this frame, about the press that the next call hides.
        context.popover_press_frame = ImGui::GetFrameCount();
        hide_held_button(io, b);
    }
}

bool popover_was_open() {
    // drawn_popovers reads the frame count from the context, so it must not be reached without
    // one.
    if (!ImGui::GetCurrentContext()) return false;
    if (drawn_popovers().any_in_frame_before) return true;
    // A popup left open but no longer drawn (its control went) holds nothing
    // back; a modal question is its dialog's, which takes Escape as its Cancel.
    for (const ImGuiPopupData& popup : GImGui->OpenPopupStack) {
        if (popup.Window && popup.Window->WasActive && !(popup.Window->Flags & ImGuiWindowFlags_Modal)) return true;
    }
    return false;
}

void close_toolkit_popups_on_escape() {
    ImGuiContext& g = *GImGui;
    // With no popup open, Escape is left for others. Otherwise the first one not kept by a field
    // closes the popups and the scan stops there.
    if (g.OpenPopupStack.Size == 0) return;
    for (InputEvent& input : window_context().events) {
        if (is_escape_press(input) && !input.kept_by_field) {
            ImGui::ClosePopupsOverWindow(nullptr, true);
            // Only the popup closes, not the window it was opened from.
            if (!input.consumed) consume_event(g.IO, input);
            input.closed_popup = true;
            return;
        }
    }
}

// Works on finished windows: it hides those whose wait is not over and shifts the rest, so it must
// run before the frame is rendered.
void settle_tooltips() {
    ImGuiContext& g = *GImGui;
    std::vector<ImGuiWindow*> tooltips;
    for (ImGuiWindow* window : g.Windows) {
        if ((window->Flags & ImGuiWindowFlags_Tooltip) && window->Active && !window->Hidden &&
            window->LastFrameActive == g.FrameCount) {
            tooltips.push_back(window);
        }
    }
    TooltipWatch& watch = tooltip_watch();
    if (tooltips.empty()) {
        // Breaks the run of frames, so the next tooltip waits the full time again, even on the
        // same item.
        watch.frame = -1;
        return;
    }
    // The item the pointer rests on; items without an id of their own
    // count as their window.
    const ImGuiID item = g.HoveredId != 0 ? g.HoveredId : (g.HoveredWindow ? g.HoveredWindow->ID : 0);
    // The wait restarts on another context or item, or after a frame without a tooltip.
    if (watch.context != &g || watch.frame != g.FrameCount - 1 || watch.item != item) {
        watch = TooltipWatch{&g, item, g.FrameCount, g.Time};
    }
    watch.frame = g.FrameCount;
    const double waited = g.Time - watch.since;
    // At a delay of 0.5 s, a tooltip first asked for at 10.0 is hidden at 10.2 and a repaint is
    // requested for 0.3 s later; without it a still pointer might bring no new frame. Tooltips of
    // a drag and drop show at once.
    if (!g.DragDropActive && waited < kTooltipDelaySeconds) {
        for (ImGuiWindow* window : tooltips) window->Hidden = true;
        request_repaint(kTooltipDelaySeconds - waited);
        return;
    }
    const std::vector<ImRect>& popovers = drawn_popovers().rects;
    const Bounds area = work_area();
    for (ImGuiWindow* window : tooltips) {
        for (const ImRect& popover : popovers) {
            // Read anew for each popover, since avoiding the one before may have moved the window.
            const ImRect drawn = window->Rect();
            if (!drawn.Overlaps(popover)) continue;
            const ImVec2 to = beside_popover(drawn, popover, area);
            move_drawn_window(window, ImVec2(to.x - drawn.Min.x, to.y - drawn.Min.y));
        }
    }
}

}  // namespace tavorline
