#pragma once

// The state every test and benchmark starts from.

#include "app/editor_app.h"
#include "platform/theme_probe.h"

namespace tavorline {

// A fresh state whose theme probe answers dark, so no test starts a child
// process to ask the desktop.
inline EditorApp test_app_state() {
    set_theme_probe_answer_for_testing(false);
    return new_app_state(std::nullopt);
}

}  // namespace tavorline
