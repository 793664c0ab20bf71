#pragma once

// One pane of the canvas: the current page's shadow and background, its
// objects, the onion skin and the page frame, with an optional caption.

#include <imgui.h>

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/canvas_mapping.h"
#include "canvas/object_painter.h"

namespace tavorline {

struct EditorApp;

// One pane of the view mode: its rectangle, caption, whether it shows the
// page as the export would, and how much of its left and top the rulers
// cover (the caption and the mode labels move out from under them).
struct CanvasPane {
    ImVec2 min;
    ImVec2 max;
    std::string label;
    bool preview = false;
    ImVec2 covered;
};

// Which part of a pane to paint, bottom to top: the page's shadow, its
// background with the onion skin, the working layers' objects whose
// positions in painting order (all layers' objects counted bottom up) lie in
// [objects_from, objects_to) (and that `paints` accepts, when set; only
// those at the sorted positions `only` holds, when set), then the
// page frame, mode label and caption. Painting the parts in turn gives the
// same pixels as painting the whole. `painted`, when set, is told where on
// screen each object painted lies: the bounds of its vertices. Without
// `cut`, nothing is cut to the pane or the page: the caller cuts it where it
// draws it. The objects `nudged` accepts are painted `nudge` points off
// where they lie (a moving object where its picture shows it).
struct PanePart {
    bool shadow = true;
    bool background = true;
    std::size_t objects_from = 0;
    std::size_t objects_to = std::numeric_limits<std::size_t>::max();
    std::function<bool(std::size_t position)> paints;
    const std::vector<std::size_t>* only = nullptr;
    std::function<void(std::size_t position, ImVec2 min, ImVec2 max)> painted;
    // Called between objects once the painter holds `full_at` vertices or
    // more, to hand them on and empty it, keeping its clip and texture.
    std::function<void()> full;
    int full_at = 0;
    std::function<bool(std::size_t position)> nudged;
    ImVec2 nudge;
    bool frame = true;
    bool cut = true;
};

// Paints the pane `pane_min`..`pane_max` through `view` (the same mapping
// for every pane). A preview pane shows the page as a flat export would.
// `covered` is how much of the pane's left and top the rulers hide: the
// caption and the mode labels move out from under them.
void draw_canvas_pane(ImDrawList* painter, ImVec2 pane_min, ImVec2 pane_max, EditorApp& app, const CanvasMapping& view,
                      const SelectionLookup& selection, bool preview, std::string_view label, ImVec2 covered,
                      const PanePart& part = {});

// The transparency checkerboard: light grey with 12 px darker cells, the
// first 180 rows and 240 columns of cells drawn.
void draw_checkerboard(ImDrawList* painter, ImVec2 min, ImVec2 max);

}  // namespace tavorline
