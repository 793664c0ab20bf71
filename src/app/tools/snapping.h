#pragma once

// Snapping of tool positions: `snap_point` (declared with the tool entry
// points) pulls a position to guides, page edges and centre lines, then to
// the grid; the smart snap pulls a moving selection's edges and centre to
// guides, page lines and the other objects of its layer.

#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// Reach of `snap_point` in document units: 6 screen pixels, the zoom
// counting as at least 0.25. A point snaps when strictly nearer than this.
float snap_reach(float zoom);
// Reach of the smart snap: the same held within 3..14 units.
float smart_snap_reach(float zoom);

// After a move by the pointer: moves the selection (and the drag's current
// position) further by the smart snap's offset and records the snap lines.
// Returns true when it moved anything.
bool smart_snap_selection(EditorApp& app);

}  // namespace tavorline
