/*
 * Inline helpers for tests: one builds a filled red rectangle without a stroke, the other reaches
 * the active layer's object list for direct editing.
 */
#pragma once

// Shared fixtures of the core tests.

#include "../support/states.h"
#include "app/editor_app.h"
#include "doc/document.h"

namespace tavorline::testing {

inline Obj rect_object(float x0, float y0, float x1, float y1) {
    return new_object(Rect{{x0, y0}, {x1, y1}, 0.0f, true}, opaque(255, 0, 0), std::nullopt);
}

inline ObjectList& active_objects(EditorApp& app) {
    return current_page_mut(app.doc).layers[app.active_layer].objects;
}

}  // namespace tavorline::testing
