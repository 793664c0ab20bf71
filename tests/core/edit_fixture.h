#pragma once

// Small documents for the editing-operation tests.

#include <memory>

#include "app/editor_app.h"
#include "doc/document.h"
#include "platform/theme_probe.h"
#include "../support/states.h"

namespace tavorline::testing {

// A rectangle 10 wide and 10 high whose left edge is at x, named for tests.
inline Obj rect_at(float x, float y, std::string name = "") {
    Obj object = new_object(Rect{{x, y}, {x + 10.0f, y + 10.0f}, 0.0f, true}, opaque(200, 0, 0), std::nullopt);
    if (!name.empty()) object.name = std::move(name);
    return object;
}

// A state on an 800 × 600 document whose first layer holds `count` rectangles
// named "R0", "R1", … placed 20 px apart, with an in-memory clipboard.
inline EditorApp app_with_rects(std::size_t count) {
    EditorApp app = test_app_state();
    app.doc = new_default_document(800.0f, 600.0f);
    Page& page = current_page_mut(app.doc);
    for (std::size_t i = 0; i < count; ++i) {
        page.layers[0].objects.push_back(rect_at(20.0f * static_cast<float>(i), 0.0f, "R" + std::to_string(i)));
    }
    sync_current_state(page);
    app.active_layer = 0;
    app.status.clear();
    return app;
}

inline MemoryClipboard& memory_clipboard(EditorApp& app) {
    auto clipboard = std::make_shared<MemoryClipboard>();
    app.system_clipboard = clipboard;
    return *clipboard;
}

inline ObjectList& layer_objects(EditorApp& app, std::size_t layer = 0) {
    return current_page_mut(app.doc).layers[layer].objects;
}

// The working layers and their copy in the current state agree.
inline bool state_in_sync(const EditorApp& app) {
    const Page& page = current_page_ref(app.doc);
    return page.states[page.current_state].layers == page.layers;
}

}  // namespace tavorline::testing
