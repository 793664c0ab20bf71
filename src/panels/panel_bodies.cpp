#include "panels/panel_bodies.h"

#include <array>

#include "app/editor_app.h"

namespace tavorline {

namespace {

// The kinds sharing a body: each entry stores its mode, then draws.
void pages_body(EditorApp& app) {
    app.layers_panel_mode = 0;
    pages_states_layers_panel(app);
}
void states_body(EditorApp& app) {
    app.layers_panel_mode = 1;
    pages_states_layers_panel(app);
}
void layers_body(EditorApp& app) {
    app.layers_panel_mode = 2;
    pages_states_layers_panel(app);
}
void special_characters_body(EditorApp& app) {
    app.quick_action_section = 0;
    quick_actions_panel(app);
}
void image_editing_body(EditorApp& app) {
    app.quick_action_section = 1;
    quick_actions_panel(app);
}
void auto_shapes_body(EditorApp& app) {
    app.quick_action_section = 2;
    quick_actions_panel(app);
}
void document_library_body(EditorApp& app) {
    app.quick_action_section = 3;
    quick_actions_panel(app);
}
void css_properties_body(EditorApp& app) {
    app.quick_action_section = 4;
    quick_actions_panel(app);
}

// One record per kind, in kind order.
constexpr std::array<PanelBody, kPanelKindCount> kPanelBodies = {
    optimize_panel,           // Optimize
    history_panel,            // History
    align_panel,              // Align
    path_panel,               // Path
    pages_body,               // Pages
    states_body,              // States
    layers_body,              // Layers
    styles_panel,             // Styles
    colors_panel,             // ColorPalette
    color_mixer_panel,        // ColorMixer
    swatch_grid,              // Swatches
    info_panel,               // Info
    special_characters_body,  // SpecialChars
    image_editing_body,       // ImageEditing
    auto_shapes_body,         // AutoShapes
    auto_shape_panel,         // AutoShapeProps
    document_library_body,    // DocumentLibrary
    common_library_panel,     // CommonLibrary
    css_properties_body,      // CssProperties
    url_panel,                // Url
    behaviors_panel,          // Behaviors
};

}  // namespace

PanelBody panel_body_of(PanelKind kind) {
    auto index = static_cast<std::size_t>(kind);
    return index < kPanelBodies.size() ? kPanelBodies[index] : nullptr;
}

void dock_panel_body(EditorApp& app, PanelKind kind) {
    if (PanelBody body = panel_body_of(kind)) body(app);
}

}  // namespace tavorline
