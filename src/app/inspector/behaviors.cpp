/*
 * Hands out one fixed table of behaviour templates and treats the editor state's list as a stack:
 * a template is copied onto its end and the latest entry comes off first, with no undo step and no
 * dirty mark.
 */
#include "app/inspector/behaviors.h"

#include "app/editor_app.h"

namespace tavorline {

const std::array<Behavior, 5>& behavior_templates() {
    static const std::array<Behavior, 5> templates = {{
        {"onMouseOver", "Simple Rollover", "State 2"},
        {"onMouseOver", "Swap Image", "image.png"},
        {"onClick", "Pop-up Menu", "Nav Menu"},
        {"onClick", "Set Nav Bar Image", "Down"},
        {"onMouseOver", "Set Text of Status Bar", "Ready"},
    }};
    return templates;
}

void add_behavior(EditorApp& app, const Behavior& behavior_template) { app.behaviors.push_back(behavior_template); }

void remove_last_behavior(EditorApp& app) {
    if (!app.behaviors.empty()) app.behaviors.pop_back();
}

}  // namespace tavorline
