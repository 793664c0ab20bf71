#pragma once

// Selection by area: the rectangular and oval marquee and the lasso, turned
// into a selection across layers by `select_hits`.

#include <cstddef>
#include <utility>
#include <vector>

#include "app/tools.h"
#include "doc/model.h"

namespace tavorline {

struct EditorApp;

using ObjectRef = std::pair<std::size_t, std::size_t>;  // (layer, object)

// Replaces the selection by the hits, or adds them after it with Shift. Hits
// in the active layer go to `selection`, the others to the cross-layer
// pairs; when only other layers were hit, the first pair's layer becomes
// the active one.
void select_hits(EditorApp& app, const std::vector<ObjectRef>& hits, bool shift);

// A Marquee gesture's release (Crop aside): `start` and `end` snapped, `raw`
// the unsnapped release position for a click.
void marquee_release(EditorApp& app, Vec2f start, Vec2f end, Vec2f raw, bool shift);

// A Lasso gesture's release with its loop.
void lasso_release(EditorApp& app, const std::vector<Vec2f>& loop, Vec2f raw, bool shift);

// Even-odd test of a point against a closed loop.
bool point_in_loop(const std::vector<Vec2f>& loop, Vec2f point);

}  // namespace tavorline
