#pragma once

// The live filter section of the one-object Properties view: the "+ Add"
// menu's filters, the parameter controls of each kind and the apply step
// that writes an edited filter to the selection.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// The four entries of "+ Add", in menu order.
struct AddFilterEntry {
    std::string_view label;
    LiveEffect filter;
};
const std::array<AddFilterEntry, 4>& add_filter_entries();

// One control of a filter's "Filter Settings": a slider over `value` within
// min..max (label shown at its right), or a colour button on `color`.
struct FilterControl {
    std::string_view label;  // empty for a colour button
    float min = 0.0f;
    float max = 0.0f;
    float* value = nullptr;
    Rgba* color = nullptr;
};
// The controls of the filter's kind, in order, pointing into `filter`.
std::vector<FilterControl> filter_controls(LiveEffect& filter);

// The apply step of the editor at position `index`: the edited copy replaces
// the filter at that position of every selected object (active layer and
// cross-layer) that has one there of the same kind; other objects keep
// theirs. The state is synced, the document marked dirty and the texture
// cache emptied; the status is left alone. The first change of the gesture
// held through `held_control` records "Edit Live Filter" (see
// edit_gestures.h).
void apply_live_filter_edit(EditorApp& app, std::size_t index, const LiveEffect& edited,
                            std::uint32_t held_control, std::uint64_t frame);

}  // namespace tavorline
