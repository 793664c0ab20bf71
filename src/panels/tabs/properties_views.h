#pragma once

// The views of the inspector's Properties tab, each drawn into the current
// window as one row of blocks read from left to right (the multi-selection
// view: three blocks one below the other). `properties_tab_body`
// (panels/tabs/inspector_tabs.h) chooses one every frame.

#include <optional>
#include <vector>

#include "app/theme.h"
#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// One object: kind tile, name, geometry, fill and stroke, the kind's own
// row, gradient and the live filters. `snapshot` is the primary object as
// it was at the start of the frame.
void object_properties(EditorApp& app, const Palette& palette, const Obj& snapshot);

// The live filter section of the one-object view.
void live_filters_header(EditorApp& app, const std::vector<LiveEffect>& effects);
void live_filter_list(EditorApp& app, const std::vector<LiveEffect>& effects, Rgba text_dim);

// Nothing selected: the document, its page and the painting tool's options.
void canvas_properties(EditorApp& app, const Palette& palette);

// Two or more objects selected; `snapshot` is the primary object, if any.
void multi_selection_properties(EditorApp& app, Rgba caption, Rgba count, const std::optional<Obj>& snapshot);

}  // namespace tavorline
