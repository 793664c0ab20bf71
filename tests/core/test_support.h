#pragma once

// Shared fixtures of the core tests.

#include "app/editor_app.h"
#include "doc/document.h"
#include "platform/theme_probe.h"

namespace tavorline::testing {

// A fresh state whose theme probe answers dark, so tests never start a child.
inline EditorApp fresh_state() {
    set_theme_probe_answer_for_testing(false);
    return new_app_state(std::nullopt);
}

inline Obj rect_object(float x0, float y0, float x1, float y1) {
    return new_object(Rect{{x0, y0}, {x1, y1}, 0.0f, true}, opaque(255, 0, 0), std::nullopt);
}

inline std::vector<Obj>& active_objects(EditorApp& app) {
    return current_page_mut(app.doc).layers[app.active_layer].objects;
}

}  // namespace tavorline::testing
