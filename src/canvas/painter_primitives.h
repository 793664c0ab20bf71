#pragma once

// The painting helpers the object painter, the effect previews and the pane
// drawing share, on the toolkit's draw list. Colours come in as stored
// (premultiplied) and are converted at each call. Every helper keeps each
// vertex reservation under the 16-bit index limit, so any mesh, outline or
// text from a file can be painted.

#include <imgui.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "doc/model.h"

namespace tavorline {

// Fills the triangles (indices into `points`) in one colour.
void fill_polygon(ImDrawList* painter, std::span<const ImVec2> points, std::span<const Triangle> triangles, Rgba color);

// Fills the triangles with the gradient evaluated at each point against the
// frame, at the opacity factor.
void fill_polygon_gradient(ImDrawList* painter, ImVec2 frame_min, ImVec2 frame_max, std::span<const ImVec2> points,
                           std::span<const Triangle> triangles, const GradientFill& gradient, float opacity);

// A regular polygon (convex: filled as one polygon) or a star (a fan from the
// centre) from its outline points.
void fill_star_polygon(ImDrawList* painter, std::span<const ImVec2> points, float star_inner, ImVec2 center, Rgba color);

// A fan (0, i, i + 1) for i = 1 … n − 1 and (0, n, 1) over a centre in front
// of n outline points.
std::vector<Triangle> fan_triangles(std::size_t outline_points);

// An open or closed polyline; long ones are painted in pieces.
void stroke_polyline(ImDrawList* painter, std::span<const ImVec2> points, bool closed, ImU32 color, float thickness);

// The outline points of an ellipse (the toolkit has no ellipse), enough of
// them for a smooth edge at its size on screen.
void ellipse_points(std::vector<ImVec2>& out, ImVec2 center, ImVec2 radius);
void fill_ellipse(ImDrawList* painter, ImVec2 center, ImVec2 radius, ImU32 color);
void stroke_ellipse(ImDrawList* painter, ImVec2 center, ImVec2 radius, ImU32 color, float thickness);

// The radial gradient shape over min..max: 24 rings from `from` at the
// centre to `to`, which also fills the corners, at the opacity factor.
// Opaque, they are discs stacked from the outermost in, and what lies
// inside `covered` (an opaque rectangle painted later) is left out;
// translucent, they lie side by side, so each point is blended once. Only
// what the clip rectangle shows is painted, with outlines only as fine as
// its size on screen and the steps between the rings need.
void paint_radial_gradient(ImDrawList* painter, ImVec2 min, ImVec2 max, Rgba from, Rgba to, float opacity,
                           const ImVec4* covered = nullptr);

// Text of the canvas font at an explicit size with its top-left corner at
// `top_left`, its own line breaks kept; painted line by line in short pieces
// and only where the clip rectangle can show it.
void paint_text_block(ImDrawList* painter, ImFont* font, float size, ImVec2 top_left, ImU32 color,
                      std::string_view text);
// The laid-out size of such a text.
ImVec2 measure_text_block(ImFont* font, float size, std::string_view text);

// The text shortened to `width` with "…" in the given font and size,
// measuring each character once.
std::string elide_text_to_width(ImFont* font, float size, std::string_view text, float width);

}  // namespace tavorline
