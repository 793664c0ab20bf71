/*
 * Gives constant answers without touching the state: signature 0, nothing saved, nothing restored.
 */
#include "persistence/workspace_hooks.h"

#include "app/editor_app.h"

namespace tavorline {

std::uint64_t workspace_signature(const EditorApp&) { return 0; }

void autosave_workspace(EditorApp&) {}

bool restore_saved_workspace(EditorApp&) { return false; }

}  // namespace tavorline
