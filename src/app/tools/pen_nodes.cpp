/*
 * Builds the Pen's path point by point, and picks and drags the nodes and handles of an existing
 * path. A Pen press that places a point remembers its index, later moves pull that point's
 * handles, and the release forgets the index. A subselection press starts a drag that records the
 * node's index, plus a side when a handle tip was hit, and the two update functions read these
 * back on each move. Pick distances pass through handle_pick_radius with the current zoom.
 */
#include "app/tools/pen_nodes.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/canvas/handles.h"
#include "app/editor_app.h"
#include "app/pen.h"
#include "app/tools/gesture.h"
#include "app/tools/tool_input.h"

namespace tavorline {

namespace {

constexpr float kEpsilon = 1.1920929e-7f;
constexpr float kPenClosePick = 8.0f;
constexpr float kPathHandlePick = 9.0f;
constexpr float kPathNodePick = 10.0f;

float squared_distance(Vec2f a, Vec2f b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

const Path* primary_path(const EditorApp& app) {
    const Obj* primary = primary_selected(app);
    return primary ? std::get_if<Path>(&primary->kind) : nullptr;
}

}  // namespace

void pen_add_point(EditorApp& app, Vec2f raw) {
    const Vec2f point = snap_point(app, raw);
    // The snapped point is compared with the first one, so a press that snaps onto the first point
    // closes the path even if the raw position was further off.
    if (app.pen_points.size() >= 3 &&
        std::sqrt(squared_distance(app.pen_points.front(), point)) <= handle_pick_radius(kPenClosePick, app.doc.zoom)) {
        finish_pen_path(app, true);
        return;
    }
    app.pen_points.push_back(point);
    // Each point gets its handle pair in the same step, so one index addresses both lists.
    app.pen_handles.push_back(PathHandles{});
    if (app.pen_points.size() == 1) {
        app.status = "Pen: click to place the next point · double-click or Enter to finish · click the first point to close";
    } else {
        app.status = fmt::format("Pen: {} points · double-click/Enter to finish", app.pen_points.size());
    }
}

void pen_press(EditorApp& app, Vec2f raw, bool double_click) {
    if (double_click) {
        finish_pen_path(app, false);
        return;
    }
    const std::size_t before = app.pen_points.size();
    pen_add_point(app, raw);
    // pen_add_point returns nothing, so the growth of the list tells a placed point from a closed
    // path. Only a placed point can have its handles pulled.
    if (app.pen_points.size() > before) app.pen_handle_drag = app.pen_points.size() - 1;
    else app.pen_handle_drag.reset();
}

void pen_handle_drag_update(EditorApp& app, Vec2f raw) {
    if (!app.pen_handle_drag) return;
    const std::size_t index = *app.pen_handle_drag;
    // The remembered index may outlast the points it referred to; the drag then ends instead of
    // reading past the list.
    if (index >= app.pen_points.size()) {
        app.pen_handle_drag.reset();
        return;
    }
    if (index >= app.pen_handles.size()) return;
    const Vec2f pull = raw - app.pen_points[index];
    // Handles are offsets from their point, mirrored while the Pen pulls them: a point at (10, 10)
    // pulled to (14, 13) gets outgoing (4, 3) and incoming (−4, −3).
    app.pen_handles[index].outgoing = pull;
    app.pen_handles[index].incoming = Vec2f{-pull.x, -pull.y};
}

void pen_release(EditorApp& app) { app.pen_handle_drag.reset(); }

std::optional<std::size_t> nearest_path_point(const std::vector<Vec2f>& points, Vec2f position, float radius) {
    std::optional<std::size_t> nearest;
    float best = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float d2 = squared_distance(points[i], position);
        if (std::sqrt(d2) > radius) continue;
        if (!nearest || d2 < best) {
            nearest = i;
            best = d2;
        }
    }
    return nearest;
}

bool subselection_press(EditorApp& app, Vec2f raw, Vec2f at, bool shift) {
    const Path* path = primary_path(app);
    if (!path) return false;

    const float reach = handle_pick_radius(kPathHandlePick, app.doc.zoom);
    std::optional<std::pair<std::size_t, std::uint8_t>> handle;
    float best = 0.0f;
    // The shorter list sets the limit, so a path with fewer handle pairs than points is not read
    // out of range.
    const std::size_t count = std::min(path->points.size(), path->handles.size());
    for (std::size_t i = 0; i < count; ++i) {
        const PathHandles& pair = path->handles[i];
        const Vec2f offsets[2] = {pair.incoming, pair.outgoing};
        for (std::uint8_t side = 0; side < 2; ++side) {
            const Vec2f offset = offsets[side];
            // The tip of an unpulled handle lies on its node. Skipping it lets the press fall
            // through to the node test below.
            if (offset.x * offset.x + offset.y * offset.y <= kEpsilon) continue;
            const float d2 = squared_distance(path->points[i] + offset, raw);
            // The nearest tip wins. On a tie the first one visited stays: the lower index, and
            // incoming before outgoing.
            if (d2 <= reach * reach && (!handle || d2 < best)) {
                handle = std::pair{i, side};
                best = d2;
            }
        }
    }
    if (handle) {
        app.selected_points = {handle->first};
        CanvasDrag& drag = start_drag_with_step(app, DragKind::MovePathHandle, at, "Move Path Handle");
        drag.index = handle->first;
        drag.handle_side = handle->second;
        return true;
    }

    auto node = nearest_path_point(path->points, raw, handle_pick_radius(kPathNodePick, app.doc.zoom));
    if (!node) return false;
    auto& selected = app.selected_points;
    const auto found = std::find(selected.begin(), selected.end(), *node);
    // Shift on a selected node removes it and starts no drag; on another node it adds to the
    // selection and goes on to drag. Without Shift, a node that is already selected keeps the
    // whole selection, and another node replaces it.
    if (shift) {
        if (found != selected.end()) {
            selected.erase(found);
            app.status = fmt::format("Deselected anchor {}", *node + 1);
            return true;
        }
        selected.push_back(*node);
    } else if (found == selected.end()) {
        selected = {*node};
    }
    CanvasDrag& drag = start_drag_with_step(app, DragKind::MovePathNode, at, "Move Path Node");
    drag.index = *node;
    return true;
}

void path_node_update(EditorApp& app, Vec2f at) {
    if (!app.drag) return;
    app.drag->current = at;
    const Path* path = primary_path(app);
    const std::size_t index = app.drag->index;
    // The path is checked through the const pointer first, so a pointer that has not moved the
    // node causes no write and no page_changed. The check also ensures that the writable object
    // below is a path with this index.
    if (!path || index >= path->points.size() || path->points[index] == at) return;
    std::get<Path>(writable_primary(app)->kind).points[index] = at;
    page_changed(app);
}

void path_handle_update(EditorApp& app, Vec2f at) {
    if (!app.drag) return;
    app.drag->current = at;
    const Path* path = primary_path(app);
    const std::size_t index = app.drag->index;
    if (!path || index >= path->points.size() || index >= path->handles.size()) return;
    // The handle is stored relative to its node: with the node at (100, 50) and the pointer at
    // (120, 40) it becomes (20, −10). Only the dragged side is written, so the opposite handle
    // stays put, unlike in the Pen's mirrored pull.
    const Vec2f offset = at - path->points[index];
    const PathHandles& current = path->handles[index];
    if ((app.drag->handle_side == 0 ? current.incoming : current.outgoing) == offset) return;
    PathHandles& handles = std::get<Path>(writable_primary(app)->kind).handles[index];
    (app.drag->handle_side == 0 ? handles.incoming : handles.outgoing) = offset;
    page_changed(app);
}

}  // namespace tavorline
