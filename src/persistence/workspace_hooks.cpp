#include "persistence/workspace_hooks.h"

#include "app/editor_app.h"

namespace tavorline {

std::uint64_t workspace_signature(const EditorApp&) { return 0; }

void autosave_workspace(EditorApp&) {}

bool restore_saved_workspace(EditorApp&) { return false; }

void apply_workspace_preset(EditorApp& app, const std::string& name) {
    // The chrome side of the iconic presets; the panel arrangement comes
    // with the workspace code.
    if (name == "Iconic Mode" || name == "Iconic Mode With Panel Names") {
        app.tools_zone = ToolsZone::Left;
        app.show_tools = true;
        app.tools_collapsed = false;
        app.panels_hidden = false;
        app.right_dock_collapsed = true;
    }
    app.workspace_preset = name;
}

}  // namespace tavorline
