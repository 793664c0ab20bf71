#pragma once

// What the Properties tab of the inspector shows and what its one-object
// view's controls do. The view draws from a copy of the primary object taken
// at the start of the frame; every edit here goes to the live document.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/inspector/edit_gestures.h"
#include "doc/model.h"
#include "geometry/geometry.h"

namespace tavorline {

struct EditorApp;

enum class PropertiesView : std::uint8_t { MultiSelection, OneObject, Canvas };

// Two or more entries in `selection`: the multi-selection view (whatever the
// primary); else the one-object view when the primary names an object of the
// active layer; else the canvas and tool options.
PropertiesView properties_view(const EditorApp& app);

// A copy of the primary object of the active layer, when there is one.
std::optional<Obj> primary_snapshot(const EditorApp& app);

// Renames the live primary object as one undo step "Rename" (status untouched).
void rename_primary(EditorApp& app, const std::string& name);

// The geometry grid's values from the object's bounds: x, y, and a width and
// height of at least 1 (a side that is not a number shows as 1).
struct GeometryFields {
    float width = 1.0f;
    float x = 0.0f;
    float height = 1.0f;
    float y = 0.0f;
};
GeometryFields geometry_fields(const Bounds& bounds);

inline constexpr float kMinObjectSide = 1.0f;
inline constexpr float kMaxObjectSide = 16384.0f;

// Gives the live primary object the grid's rectangle, one "Edit Geometry"
// step per gesture (a drag, a committed typed value). With W and H as the
// grid showed them, X and Y move the object and change nothing else; a new
// W or H scales it to that size, its shape kept (`scale_object`: a polygon
// or a text scales evenly), its top-left corner at X and Y. A value that is
// not finite changes nothing; width and height are held to 1..16384.
void fit_primary_to_fields(EditorApp& app, const GeometryFields& fields, EditGesture gesture = {});

// ---- Fill, stroke, width and opacity (every selected object, one undo step per gesture) ----

// The fill check box: ticked gives `fill_color` ("Fill Color"), unticked
// removes fill and gradient ("No Fill").
void toggle_selection_fill(EditorApp& app, bool ticked);
// A swatch's colour and present flag: a colour also becomes the current
// fill (stroke) colour for new objects ("Fill Color", "Stroke Color"); no
// colour removes it ("No Fill", "No Stroke"). Undo gives back the exact
// colour before.
void pick_selection_fill(EditorApp& app, Rgba color, bool present, EditGesture gesture = {});
void pick_selection_stroke(EditorApp& app, Rgba color, bool present, EditGesture gesture = {});

inline constexpr float kMaxStrokeWidth = 64.0f;
// Held to 0..64; not finite: nothing ("Stroke Width").
void edit_selection_stroke_width(EditorApp& app, float width, EditGesture gesture = {});
// The opacity drag's 0..100; not finite: nothing ("Opacity").
void edit_selection_opacity_percent(EditorApp& app, float percent, EditGesture gesture = {});

// ---- Gradient ----

// "+ Gradient": from the object's fill (else `fill_color`) at the top
// centre to its stroke (else `stroke_color`) at the bottom centre.
GradientFill new_gradient_for(const EditorApp& app, const Obj& snapshot);
// Records "Edit Gradient" and gives the selection that gradient (its fill
// becomes the start colour), or removes it.
void add_selection_gradient(EditorApp& app, const Obj& snapshot);
void remove_selection_gradient(EditorApp& app);
// A gradient swatch changed its colour: one "Edit Gradient" step for the
// gesture held through `held_control` (see edit_gestures.h).
void edit_selection_gradient_colors(EditorApp& app, const GradientFill& gradient, std::uint32_t held_control,
                                    std::uint64_t frame);

}  // namespace tavorline
