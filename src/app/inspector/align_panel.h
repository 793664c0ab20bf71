#pragma once

// The Align panel: the switch between aligning to the canvas and to the
// selection, the align, distribute, match-size and spacing buttons, and the
// spacing choice.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tavorline {

struct EditorApp;

// The switch button: flips `align_to_canvas` and says so in the status.
void click_align_mode_button(EditorApp& app);
// The label beside it: flips the mode and leaves the status alone.
void click_align_mode_label(EditorApp& app);
// "Relative To Canvas" or "Relative To Object".
std::string_view align_mode_label(const EditorApp& app);
std::string_view align_mode_hover_text(const EditorApp& app);

enum class AlignPanelAction : std::uint8_t { Align, Distribute, MatchSize, Space };

struct AlignPanelButton {
    std::uint8_t glyph;
    std::string_view hover_text;
    AlignPanelAction action;
    std::string_view key;  // Align and Distribute
    bool width = false;    // MatchSize; Space: horizontally
    bool height = false;   // MatchSize
};
// The align row (glyphs 2..7), the distribute row (8..13), match size
// (14..16) and space (17, 18).
const std::array<AlignPanelButton, 6>& align_row_buttons();
const std::array<AlignPanelButton, 6>& distribute_row_buttons();
const std::array<AlignPanelButton, 3>& match_size_buttons_table();
const std::array<AlignPanelButton, 2>& space_buttons_table();

// True while anything is selected; the arrange buttons act only then.
bool align_panel_enabled(const EditorApp& app);
// A click on an arrange button: its operation, or nothing without a selection.
void click_align_panel_button(EditorApp& app, const AlignPanelButton& button);

// "Evenly", "4 px", "8 px", "16 px", "24 px", "32 px".
const std::array<std::string_view, 6>& spacing_choices_table();
// Takes effect at the next spacing button; nothing moves now.
void choose_spacing(EditorApp& app, std::string_view choice);

}  // namespace tavorline
