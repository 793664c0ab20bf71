#pragma once

// One panel group as the user sees it: a 22-point header (collapse chevron,
// tabs, the "»" overflow, and the pin, options and close buttons), the
// active panel's body in a scroll area exactly `body_height` tall, and a
// 5-point grip that resizes that height. Drags of a docked header or of a
// tab start here (`dragging_group`, `dragging_tab`); every header drawn
// registers itself in `tab_bar_rects` as a drop target for this frame.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/workspace/panel_groups.h"
#include "doc/model.h"
#include "geometry/geometry.h"

namespace tavorline {

struct EditorApp;

struct PanelFrameColours {
    Rgba panel;
    Rgba panel_alt;
    Rgba stroke;
    Rgba text;
    Rgba text_dim;
    Rgba accent;
};

// Copies taken from the live group when its drawing starts; every change the
// frame makes goes to the live group by `group_index`.
struct PanelGroupFrameInputs {
    bool is_floating = false;
    std::uint64_t group_id = 0;
    std::size_t group_index = 0;
    std::vector<PanelKind> tabs;  // never empty
    std::size_t active_index = 0;
    PanelKind active_kind = PanelKind::Optimize;
    bool collapsed = false;
    float body_height = 0.0f;  // with the room the column granted
    float granted_height = 0.0f;  // that room, part of `body_height`
    std::optional<std::uint64_t> stack_parent;
    std::vector<PanelGroupTitle> other_groups;  // for "Group With..."
    PanelFrameColours colours;
};

inline constexpr float kPanelGripHeight = 5.0f;

// The height the frame takes: the header, and unless collapsed the body (at
// least 1 point) and the grip.
float panel_group_frame_height(bool collapsed, float body_height);

// Draws one group at the cursor, as wide as the space available.
void panel_group_ui(EditorApp& app, const PanelGroupFrameInputs& inputs);

// Draws the group at `index` (nothing for an index past the end or a group
// without tabs) inside a frame filled with `panel` and outlined in `stroke`;
// a group being dragged, or holding the dragged tab, is shaded "Dragging…".
// A docked group's body is `granted_height` taller than its own height: the
// room its column has spare (see panels/body_room.h).
void show_panel_group(EditorApp& app, std::size_t index, bool floating, float granted_height = 0.0f);

}  // namespace tavorline
