#pragma once

// What the window shell does around each frame besides drawing it: the
// workspace auto-save rule, the periodic save and the clear colour.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "app/editor_app.h"

namespace tavorline {

// The saved workspace as the hooks use it.
struct WorkspaceSaver {
    std::function<std::uint64_t(const EditorApp&)> signature;  // of the layout only
    std::function<void(EditorApp&)> save;                      // writes the snapshot
};

inline constexpr double kAutosaveSpacing = 2.5;    // seconds between two automatic saves
inline constexpr double kSaveHookInterval = 30.0;  // the shell's own periodic save

// The current document or any open document has unsaved changes.
bool some_document_dirty(const EditorApp& app);

// Runs after every frame at input-clock time `now`: saves the workspace when
// the layout changed, or a document is dirty and input came since the last
// save (`input_frames`: an idle window has nothing new to write), and the
// last save is at least 2.5 s old. Returns the delay until a save still pending is due: the frame
// to ask for then, so the save happens on time without frames in between.
// A screenshot run never writes the workspace, so it cannot overwrite the
// user's saved one.
std::optional<double> run_autosave_rule(EditorApp& app, double now, const WorkspaceSaver& saver);

// The shell's periodic and final save.
void run_save_hook(EditorApp& app, const WorkspaceSaver& saver);

// The palette's `bg` as opaque floats.
std::array<float, 4> clear_color(const EditorApp& app);

}  // namespace tavorline
