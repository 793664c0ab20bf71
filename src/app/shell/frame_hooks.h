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
    std::function<std::uint64_t(const EditorApp&)> signature;          // of the layout only
    std::function<DocumentsChange(const EditorApp&)> documents_change;  // since the last save
    std::function<void(EditorApp&)> save;                              // writes the snapshot
};

inline constexpr double kAutosaveSpacing = 2.5;    // seconds between two automatic saves of edits or layout
inline constexpr double kSessionSaveSpacing = 0.25;  // the same after a change of what comes back
inline constexpr double kSaveHookInterval = 30.0;  // the shell's own periodic save

// The current document or any open document has unsaved changes.
bool some_document_dirty(const EditorApp& app);

// Runs after every frame at input-clock time `now`: saves the workspace when
// the layout changed or the documents differ from what the last save wrote
// of them, at most every 2.5 s for edits and layout, every 0.25 s for a
// change of what comes back (a save, Save As, open, close, tab switch,
// rename, discard), so a crash brings back what the user last had. Returns
// the delay until a save still pending is due: the frame to ask for then,
// so the save happens on time without frames in between; nothing once all
// is written, so an idle window draws nothing. A screenshot run never
// writes the workspace, nor does a window while another owns it, so neither
// overwrites the user's saved one.
std::optional<double> run_autosave_rule(EditorApp& app, double now, const WorkspaceSaver& saver);

// The shell's periodic and final save.
void run_save_hook(EditorApp& app, const WorkspaceSaver& saver);

// The palette's `bg` as opaque floats.
std::array<float, 4> clear_color(const EditorApp& app);

}  // namespace tavorline
