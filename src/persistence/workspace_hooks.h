#pragma once

// Where the desktop shell meets the saved workspace: its start-up restore,
// the auto-save and the layout signature that tells when to save. The
// workspace snapshot code gives these their real bodies; until then nothing
// is saved or restored and the layout signature never changes.

#include <cstdint>
#include <string>

#include "app/workspace/presets.h"

namespace tavorline {

struct EditorApp;

std::uint64_t workspace_signature(const EditorApp& app);
void autosave_workspace(EditorApp& app);
// Applies the saved workspace to a new state; true when one was restored.
bool restore_saved_workspace(EditorApp& app);

}  // namespace tavorline
