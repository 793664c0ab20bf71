#pragma once

// What the Layers panel shows and what its rows and buttons do. The list is
// drawn from copies of the rows in view (`layer_list_rows`), never from the
// objects; clicks are applied after the list is drawn.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/inspector/edit_gestures.h"
#include "doc/model.h"

namespace tavorline {

struct EditorApp;

inline constexpr std::array<BlendMode, 7> BLEND_MODES = {
    BlendMode::Normal, BlendMode::Multiply, BlendMode::Screen,    BlendMode::Overlay,
    BlendMode::Darken, BlendMode::Lighten,  BlendMode::Difference,
};
// "Normal", "Multiply", … as shown in the blend combo boxes.
std::string_view blend_mode_name(BlendMode mode);

// A document name as panels show it: at most 200 characters, then "…".
inline constexpr std::size_t kPanelNameCharacters = 200;
std::string panel_name(std::string_view name);

// The chip of an object row: its fill, else its stroke, else green.
Rgba object_chip_color(const Obj& object);

// One row of the list as drawn.
struct LayerListRow {
    bool is_layer = false;
    std::size_t layer = 0;
    std::size_t object = 0;  // object rows only
    std::string label;       // "{} ({})" for a layer, "{} [{}]" for an object
    bool visible = true;
    bool locked = false;     // layer rows
    bool web = false;        // layer rows
    Rgba chip;               // object rows
    bool highlighted = false;
};

// Rows: the top layer first, each followed by its objects frontmost first.
std::size_t layer_list_row_count(const EditorApp& app);
// The rows first .. last − 1 (last held to the row count).
std::vector<LayerListRow> layer_list_rows(const EditorApp& app, std::size_t first, std::size_t last);

// Makes `layer` the active layer; when that changes it, the index list and
// path points (which name objects of the old layer) are emptied.
void make_layer_active(EditorApp& app, std::size_t layer);

// The eye and lock toggles, and the eye of an object row: each click is an
// undo step.
void toggle_layer_visibility(EditorApp& app, std::size_t layer);
void toggle_layer_lock(EditorApp& app, std::size_t layer);
void toggle_object_visibility(EditorApp& app, std::size_t layer, std::size_t object);

// A click on a layer's label: it becomes active, the primary selection clears.
void click_layer_row(EditorApp& app, std::size_t layer);
// A click on an object's label; `toggle` (Shift or Ctrl held) adds it to or
// removes it from the index list.
void click_object_row(EditorApp& app, std::size_t layer, std::size_t object, bool toggle);

// The blend and opacity row, on the active layer (Normal and 100 when it does not exist).
BlendMode active_layer_blend_mode(const EditorApp& app);
float active_layer_opacity_percent(const EditorApp& app);
// Each an undo step when it changes the layer; the opacity one per gesture
// (a drag over many frames is one), held to 0..100, a value that is not
// finite changes nothing.
void set_active_layer_blend_mode(EditorApp& app, BlendMode mode);
void set_active_layer_opacity_percent(EditorApp& app, float percent, EditGesture gesture = {});

// The delete button: deletes the selection when anything is selected (any
// of the three lists), otherwise the active layer ("Delete Layer", one undo
// step), never the web layer or the page's last layer.
void delete_selection_or_layer(EditorApp& app);

}  // namespace tavorline
