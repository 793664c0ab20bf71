#pragma once

namespace tavorline {

struct EditorApp;

// Ends the pen path in progress (`pen_points`, `pen_handles`). Fewer than two
// points are discarded without a trace; otherwise the path becomes a `Path`
// object (closed only when asked and with at least three points) under the
// undo step "Draw Path" and is selected alone.
void finish_pen_path(EditorApp& app, bool close);

}  // namespace tavorline
