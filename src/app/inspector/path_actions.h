#pragma once

// The Path panel's 38 buttons: what each says when the pointer rests on it
// and what a click does, and the panel's own actions (A–E) on the primary
// object.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tavorline {

struct EditorApp;

enum class PathPanelRow : std::uint8_t { Combine, PathEdge, Alter, EditPoints, PointOperations, SelectPoints };

struct PathPanelButton {
    PathPanelRow row;
    std::string_view hover_text;  // the button's only label
};
inline constexpr std::size_t kPathPanelButtonCount = 38;
// In panel order: a button's index is its glyph number.
const std::array<PathPanelButton, kPathPanelButtonCount>& path_panel_buttons();

// The buttons are enabled while anything is selected (a primary or an entry
// of `selection`).
bool path_panel_enabled(const EditorApp& app);

// A click on the button with that glyph number: nothing while nothing is
// selected (not even a status), else its action.
void click_path_panel_button(EditorApp& app, std::size_t glyph);

// A: the primary's fill becomes its stroke colour (else the current stroke
// colour) and its stroke is removed, under "Convert Stroke to Fill".
// Without a primary object: "Select an object first", nothing recorded.
void convert_stroke_to_fill(EditorApp& app);
// B: the primary (converted to a path first when it is none) runs the other
// way: anchors reversed, handles reversed with incoming and outgoing
// exchanged. A handle list shorter than the anchors is first padded with
// zero handles, so each handle stays on its anchor.
void reverse_path_direction(EditorApp& app);
// C: the Marquee Select tool becomes current.
void convert_path_to_marquee(EditorApp& app);
// D: removes the anchors of `selected_points` from the primary path, keeping
// at least 3 anchors on a closed path and 2 on an open one.
void delete_selected_path_points(EditorApp& app);
// E: the primary becomes a path and the Subselection tool current; the
// status is "{} active" with the button's hover text.
void activate_point_selection(EditorApp& app, std::string_view hover_text);

}  // namespace tavorline
