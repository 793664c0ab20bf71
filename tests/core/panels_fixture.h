#pragma once

// Small documents for the document panels' tests.

#include <string>

#include "app/editor_app.h"
#include "doc/document.h"
#include "../support/states.h"

namespace tavorline::testing {

inline Obj panel_rect(std::string name, float x = 0.0f, float radius = 0.0f) {
    Obj object = new_object(Rect{{x, 0.0f}, {x + 10.0f, 10.0f}, radius, true}, opaque(200, 0, 0), std::nullopt);
    object.name = std::move(name);
    return object;
}

// An 800 × 600 page with layers "Layer 1" (index 0, objects A0..A2),
// "Layer 2" (index 1, objects B0, B1) and the web layer on top (index 2),
// nothing selected, no history, not modified.
inline EditorApp three_layer_app() {
    EditorApp app = test_app_state();
    app.doc = new_default_document(800.0f, 600.0f);
    Page& page = current_page_mut(app.doc);
    page.layers.clear();
    Layer first;
    first.name = "Layer 1";
    for (int i = 0; i < 3; ++i) first.objects.push_back(panel_rect("A" + std::to_string(i), 20.0f * i));
    Layer second;
    second.name = "Layer 2";
    for (int i = 0; i < 2; ++i) second.objects.push_back(panel_rect("B" + std::to_string(i), 20.0f * i));
    Layer web;
    web.name = "Web Layer";
    web.is_web_layer = true;
    page.layers = {first, second, web};
    page.states.clear();
    sync_current_state(page);
    app.active_layer = 0;
    app.undo_stack.clear();
    app.redo_stack.clear();
    app.doc.dirty = false;
    app.status = "unchanged";
    return app;
}

inline Page& page_of(EditorApp& app) { return current_page_mut(app.doc); }

// The working layers and their copy in the current state agree.
inline bool panel_state_in_sync(const EditorApp& app) {
    const Page& page = current_page_ref(app.doc);
    return page.states[page.current_state].layers == page.layers;
}

}  // namespace tavorline::testing
