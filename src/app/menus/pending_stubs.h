#pragma once
// TEMPORARY: stand-ins until the workspace operations land.
#include <string>
#include "app/workspace/panel_groups.h"
namespace tavorline {
struct EditorApp;
void open_or_focus_panel(EditorApp& app, PanelKind kind);
}
