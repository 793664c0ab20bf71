#pragma once

// Small documents for the arrange, align, page and insert tests.

#include <fmt/format.h>
#include <optional>
#include <vector>

#include "app/editor_app.h"
#include "doc/document.h"
#include "geometry/geometry.h"
#include "platform/theme_probe.h"
#include "../support/states.h"

namespace tavorline::testing {

// A state whose document is one page of the given size with layers
// "Layer 1" and "Web Layer", no history and nothing selected.
inline EditorApp page_app(float width = 800.0f, float height = 600.0f) {
    EditorApp app = test_app_state();
    app.doc = new_default_document(width, height);
    app.undo_stack.clear();
    app.redo_stack.clear();
    app.active_layer = 0;
    app.primary_selection.reset();
    app.selection.clear();
    app.status = "unchanged";
    return app;
}

inline Obj rect_object(float x0, float y0, float x1, float y1) {
    return new_object(Rect{{x0, y0}, {x1, y1}}, opaque(200, 0, 0), std::nullopt);
}

inline ObjectList& layer_objects(EditorApp& app, std::size_t layer = 0) {
    return current_page_mut(app.doc).layers[layer].objects;
}

inline Bounds bounds_of(EditorApp& app, std::size_t index, std::size_t layer = 0) {
    return object_bounds(layer_objects(app, layer)[index]).value();
}

inline std::vector<std::string> undo_labels(const EditorApp& app) {
    std::vector<std::string> labels;
    for (const UndoSnapshot& step : app.undo_stack) labels.push_back(step.label);
    return labels;
}

}  // namespace tavorline::testing
