#pragma once

// Setters of one property of the selected objects, called by panels, menus
// and tools (often once per frame while a control is dragged). Only
// `edit_gradient` records an undo step; callers that want one for the others
// record it themselves first. A setter that changes nothing leaves the
// document's dirty flag alone.

#include <optional>
#include <string>

#include "doc/model.h"
#include "geometry/geometry.h"

namespace tavorline {

struct EditorApp;

// Selected objects (active layer and cross-layer).
void set_fill_color(EditorApp& app, std::optional<Rgba> color);  // also removes the gradient
void set_stroke_color(EditorApp& app, std::optional<Rgba> color);
void set_stroke_width(EditorApp& app, float width);
void set_opacity(EditorApp& app, float opacity);  // limited to 0…1
void edit_gradient(EditorApp& app, std::optional<GradientFill> gradient);

// The primary object.
void set_slice_url(EditorApp& app, const std::string& url, const std::string& alt);
void set_font_family(EditorApp& app, const std::string& family);
void toggle_text_bold(EditorApp& app);
void toggle_text_italic(EditorApp& app);
// A size that is not finite changes nothing; callers apply their own limits.
void set_text_size(EditorApp& app, float size);
void set_object_text(EditorApp& app, const std::string& text);
void set_current_object_rect(EditorApp& app, float x0, float y0, float x1, float y1);
// Moves the primary object by (dx, dy); its size and shape stay as they are.
void move_current_object(EditorApp& app, float dx, float dy);
// Scales the primary object from the box `from` to the box `to`, its shape
// kept (`scale_object`).
void scale_current_object(EditorApp& app, const Bounds& from, const Bounds& to);

}  // namespace tavorline
