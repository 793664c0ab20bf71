/*
 * Builds a floating PanelGroup from an id, tabs, a position and sizes; the other fields keep their
 * defaults, so tests set collapse, stack parent or a docked zone afterwards.
 */
#pragma once

// Panel groups for the workspace tests.

#include <cstdint>
#include <utility>
#include <vector>

#include "app/workspace/panel_groups.h"

namespace tavorline::testing {

inline PanelGroup floating_group(std::uint64_t id, std::vector<PanelKind> tabs, Vec2f pos, float body_height = 148,
                                 float width = 260) {
    PanelGroup group;
    group.id = id;
    group.tabs = std::move(tabs);
    group.zone = DockZone::Floating;
    group.floating_pos = pos;
    group.body_height = body_height;
    group.floating_width = width;
    return group;
}

}  // namespace tavorline::testing
