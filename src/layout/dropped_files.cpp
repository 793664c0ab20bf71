// Files dragged onto the main window: the overlay while they hover (when
// the platform reports it) and the drop itself, handed to the core
// (src/app/files/dropped_files.h) with the frame's Shift.

#include "layout/dropped_files.h"

#include <imgui.h>

#include <utility>
#include <vector>

#include "app/editor_app.h"
#include "app/files/dropped_files.h"
#include "regions/regions.h"
#include "ui/painter_colors.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

constexpr const char* kDropMessage = "Drop Image / SVG to Import onto Canvas (Shift: Open Tab)";

// Painted on the foreground draw list, so it lies above the windows even though it opens none of
// its own.
void drop_overlay(const EditorApp& app) {
    const Palette& palette = app.palette;
    LayoutArea usable = usable_area();
    ImDrawList* painter = ImGui::GetForegroundDrawList();
    painter->AddRectFilled(usable.min, usable.max, to_im_color(scale_color(palette.selection, 0.1f)));
    painter->AddRect(ImVec2(usable.min.x + 4.0f, usable.min.y + 4.0f), ImVec2(usable.max.x - 4.0f, usable.max.y - 4.0f),
                     to_im_color(palette.accent), 4.0f, 0, 2.0f);
    ImVec2 centre((usable.min.x + usable.max.x) * 0.5f, (usable.min.y + usable.max.y) * 0.5f);
    // The box is a fixed 340 by 44, whatever the length of the message: around a centre at (500,
    // 300) it runs from (330, 278) to (670, 322).
    ImVec2 box_min(centre.x - 170.0f, centre.y - 22.0f), box_max(centre.x + 170.0f, centre.y + 22.0f);
    painter->AddRectFilled(box_min, box_max, to_im_color(scale_color(palette.panel, 0.95f)), 4.0f);
    painter->AddRect(box_min, box_max, to_im_color(palette.accent), 4.0f, 0, 1.0f);
    ImFont* font = window_context().fonts.body ? window_context().fonts.body : ImGui::GetFont();
    // FLT_MAX with a wrap width of 0 measures the message as a single unbroken line; half that
    // size is then taken off the centre to place the text.
    ImVec2 size = font->CalcTextSizeA(12.5f, FLT_MAX, 0.0f, kDropMessage);
    painter->AddText(font, 12.5f, ImVec2(centre.x - size.x * 0.5f, centre.y - size.y * 0.5f), to_im_color(palette.text),
                     kDropMessage);
}

}  // namespace

void dropped_files(EditorApp& app) {
    WindowContext& context = window_context();
    if (context.files_hovering) drop_overlay(app);
    if (context.dropped_items.empty()) return;
    // The queue is emptied before the handler runs, so one drop is handled once and not again on
    // the next frame. Items queued meanwhile stay there for a later call.
    std::vector<DroppedItem> items = std::exchange(context.dropped_items, {});
    handle_dropped_items(app, items, ImGui::GetIO().KeyShift);
}

}  // namespace tavorline
