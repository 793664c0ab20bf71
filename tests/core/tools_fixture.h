#pragma once

// Gestures for the tool tests: a press, drag updates and a release as the
// canvas hands them over, on the small documents of the edit fixture.

#include <vector>

#include "app/tools/tool_input.h"
#include "edit_fixture.h"

namespace tavorline::testing {

// The canvas passes drag positions snapped unless the tool works raw.
inline Vec2f drag_position(const EditorApp& app, Vec2f raw) {
    return tool_uses_raw_position(app.tool) ? raw : snap_point(app, raw);
}

// Press at `from`, one update per point of `path`, release at its last point.
inline void drag_gesture(EditorApp& app, Vec2f from, const std::vector<Vec2f>& path, bool shift = false,
                         bool alt = false, bool ctrl = false) {
    tool_press(app, from, alt, ctrl, shift);
    for (Vec2f point : path) {
        app.pointer_doc_pos = point;
        tool_drag_update(app, drag_position(app, point), shift);
    }
    tool_release(app, path.empty() ? from : path.back(), shift);
}

inline void click(EditorApp& app, Vec2f at, bool shift = false, bool alt = false, bool ctrl = false) {
    drag_gesture(app, at, {}, shift, alt, ctrl);
}

// Adds an object to a layer of the current page and keeps the state in sync.
inline std::size_t place(EditorApp& app, Obj object, std::size_t layer = 0) {
    auto& objects = current_page_mut(app.doc).layers[layer].objects;
    objects.push_back(std::move(object));
    sync_current_state(current_page_mut(app.doc));
    return objects.size() - 1;
}

inline Obj rect_between(Vec2f min, Vec2f max) {
    return new_object(Rect{min, max, 0.0f, true}, opaque(200, 0, 0), std::nullopt);
}

}  // namespace tavorline::testing
