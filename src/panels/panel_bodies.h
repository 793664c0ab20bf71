#pragma once

// The panel bodies: what a panel group's body area (and the iconic strip's
// flyout) shows for each panel kind. `dock_panel_body` is the one place that
// turns a kind into its body; everything else here is a body, drawn into the
// current window, whose scroll area the caller provides. A body keeps no
// state of its own beyond what the toolkit keeps under its widget ids.
//
// Bodies not written yet are empty functions in panel_bodies_empty.cpp;
// whoever writes one gives it a file of its own and deletes its empty
// version there.

#include <cstddef>

#include "app/workspace/panel_groups.h"
#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// Draws the body of the kind. The kinds that share a body store their mode
// (`layers_panel_mode`, `quick_action_section`) before every call, so the
// shared body never relies on a value left by another caller.
void dock_panel_body(EditorApp& app, PanelKind kind);

// The function drawing a kind's body, as the dispatcher calls it.
using PanelBody = void (*)(EditorApp& app);
PanelBody panel_body_of(PanelKind kind);

// ---- Colour panels ----
void colors_panel(EditorApp& app);        // Color Palette
void color_mixer_panel(EditorApp& app);   // Color Mixer
void swatch_grid(EditorApp& app);         // Swatches

// ---- Document panels ----
// Pages (mode 0), States (1) and Layers (2), by `layers_panel_mode`.
void pages_states_layers_panel(EditorApp& app);
void styles_panel(EditorApp& app);
void history_panel(EditorApp& app);
void info_panel(EditorApp& app);
// The kind-specific row of the one-object Properties view: controls that
// depend on the object's kind, editing the live primary object.
void object_row_menu(EditorApp& app, const Shape& kind, BlendMode blend_mode, Rgba label_colour);

// ---- Quick-action panels ----
// Special Characters (section 0), Image Editing (1), Auto Shapes (2),
// Document Library (3) and CSS Properties (4), by `quick_action_section`.
void quick_actions_panel(EditorApp& app);
void common_library_panel(EditorApp& app);

// ---- Inspector panels ----
void optimize_panel(EditorApp& app);
void path_panel(EditorApp& app);
void align_panel(EditorApp& app);
void auto_shape_panel(EditorApp& app);    // Auto Shape Properties
void url_panel(EditorApp& app);
void behaviors_panel(EditorApp& app);
// The Properties tab is drawn by the inspector, not by a panel group
// (panels/tabs/inspector_tabs.h).

}  // namespace tavorline
