/*
 * Turns the points collected by the pen into one selected path object, or drops them when there
 * are too few, and leaves the pen state empty either way.
 */
#include "app/pen.h"

#include <utility>

#include "app/edit/history.h"
#include "app/edit/object_ops.h"
#include "app/edit/selection.h"
#include "app/editor_app.h"
#include "doc/document.h"

namespace tavorline {

void finish_pen_path(EditorApp& app, bool close) {
    const std::size_t count = app.pen_points.size();
    if (count < 2) {
        app.pen_points.clear();
        app.pen_handles.clear();
        app.pen_handle_drag.reset();
        return;
    }
    push_history(app, "Draw Path");
    Path path;
    // The exchange empties the pen's lists while moving them out, so the next path starts fresh;
    // `count` was taken before this.
    path.points = std::exchange(app.pen_points, {});
    path.handles = std::exchange(app.pen_handles, {});
    app.pen_handle_drag.reset();
    path.handles.resize(count);  // one pair per point: cut, or padded with zero offsets
    // Two points with `close` set still give an open path, which then gets no fill.
    path.closed = close && count >= 3;
    const bool closed = path.closed;
    Obj object = new_object(std::move(path), closed ? std::optional(app.fill_color) : std::nullopt,
                            app.stroke_color);
    std::size_t index = add_object(app, std::move(object));
    select_only(app, index);
    app.status = closed ? "Closed vector path created"
                        : "Open vector path created — use Subselection (A) to edit nodes";
}

}  // namespace tavorline
