/*
 * Holds the fixed button tables of the Align panel and turns a click on one of their entries into
 * an arrange operation. Each entry carries its action and that action's arguments, so
 * `click_align_panel_button` needs no knowledge of single buttons. The alignment mode and the
 * spacing choice are only stored in the application here; choosing them moves nothing.
 */
#include "app/inspector/align_panel.h"

#include <string>

#include "app/arrange/align.h"
#include "app/editor_app.h"

namespace tavorline {

namespace {

using A = AlignPanelAction;

// The last field is the key handed to `align_selection`. The centre keys here are "center_x" and
// "center_y", while the distribute row uses "center_v" and "center_h", so keys cannot be moved
// between the two tables.
constexpr std::array<AlignPanelButton, 6> kAlignRow = {{
    {2, "Align Left Edge", A::Align, "left"},
    {3, "Align Horizontal Center", A::Align, "center_x"},
    {4, "Align Right Edge", A::Align, "right"},
    {5, "Align Top Edge", A::Align, "top"},
    {6, "Align Vertical Center", A::Align, "center_y"},
    {7, "Align Bottom Edge", A::Align, "bottom"},
}};

constexpr std::array<AlignPanelButton, 6> kDistributeRow = {{
    {8, "Distribute Top Edges", A::Distribute, "top"},
    {9, "Distribute Vertical Centers", A::Distribute, "center_v"},
    {10, "Distribute Bottom Edges", A::Distribute, "bottom"},
    {11, "Distribute Left Edges", A::Distribute, "left"},
    {12, "Distribute Horizontal Centers", A::Distribute, "center_h"},
    {13, "Distribute Right Edges", A::Distribute, "right"},
}};

// No key is used; the two flags are `width` and `height`, passed to `match_size` in that order.
// The third button sets both.
constexpr std::array<AlignPanelButton, 3> kMatchSize = {{
    {14, "Match Width", A::MatchSize, "", true, false},
    {15, "Match Height", A::MatchSize, "", false, true},
    {16, "Match Width and Height", A::MatchSize, "", true, true},
}};

// The flag is `width`, read here as the direction: true spaces horizontally. `height` keeps its
// default and is not read.
constexpr std::array<AlignPanelButton, 2> kSpace = {{
    {17, "Space Vertically", A::Space, "", false},
    {18, "Space Horizontally", A::Space, "", true},
}};

constexpr std::array<std::string_view, 6> kSpacingChoices = {"Evenly", "4 px", "8 px", "16 px", "24 px", "32 px"};

}  // namespace

// The flip comes first, so the status names the mode now in force.
void click_align_mode_button(EditorApp& app) {
    app.align_to_canvas = !app.align_to_canvas;
    app.status = app.align_to_canvas ? "Align mode: Relative To Canvas" : "Align mode: Relative To Object";
}

void click_align_mode_label(EditorApp& app) { app.align_to_canvas = !app.align_to_canvas; }

std::string_view align_mode_label(const EditorApp& app) {
    return app.align_to_canvas ? "Relative To Canvas" : "Relative To Object";
}

std::string_view align_mode_hover_text(const EditorApp& app) {
    return app.align_to_canvas ? "Relative To Canvas (click to switch to Relative To Object)"
                               : "Relative To Object (click to switch to Relative To Canvas)";
}

const std::array<AlignPanelButton, 6>& align_row_buttons() { return kAlignRow; }
const std::array<AlignPanelButton, 6>& distribute_row_buttons() { return kDistributeRow; }
const std::array<AlignPanelButton, 3>& match_size_buttons_table() { return kMatchSize; }
const std::array<AlignPanelButton, 2>& space_buttons_table() { return kSpace; }

// Either one is enough: a primary object counts even when the `selection` list is empty.
bool align_panel_enabled(const EditorApp& app) { return app.primary_selection.has_value() || !app.selection.empty(); }

void click_align_panel_button(EditorApp& app, const AlignPanelButton& button) {
    // Checked here as well, so a click that arrives without a selection does nothing, however the
    // button was drawn.
    if (!align_panel_enabled(app)) return;
    switch (button.action) {
        case A::Align: align_selection(app, button.key); break;
        case A::Distribute: distribute_selection(app, button.key); break;
        case A::MatchSize: match_size(app, button.width, button.height); break;
        case A::Space: space_objects(app, button.width); break;
    }
}

const std::array<std::string_view, 6>& spacing_choices_table() { return kSpacingChoices; }

// Stores the label itself as the mode, so the strings in `kSpacingChoices` are also values of
// `spacing_mode`; rewording one changes what is stored.
void choose_spacing(EditorApp& app, std::string_view choice) { app.spacing_mode = std::string(choice); }

}  // namespace tavorline
