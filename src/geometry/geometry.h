#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "doc/model.h"

namespace tavorline {

struct Bounds {
    Vec2f min;
    Vec2f max;
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

// Layout constants of text and symbol instances, shared by the painters.
inline constexpr float kTextLineHeight = 1.2f;       // × size
inline constexpr float kTextCharWidth = 0.55f;       // × size
inline constexpr float kTextMinWidth = 0.5f;         // × size
inline constexpr float kSymbolUnit = 64.0f;
inline constexpr float kPickDistance = 6.0f;

std::optional<Bounds> object_bounds(const Obj& object);
// Grows the box (made when there is none) to hold `other`; a NaN coordinate
// is passed over.
void include(std::optional<Bounds>& box, const Bounds& other);
void translate_object(Obj& object, float dx, float dy);
void fit_object_to_rect(Obj& object, Vec2f a, Vec2f b);
// Scales the object so that what lies in the box `from` lies in the box
// `to` (both with sides above 0), keeping its shape: each axis is mapped on
// its own, and a line keeps its direction. A polygon or a text cannot be
// stretched: it is scaled evenly, by the factor of the axis that changes (the
// smaller one when both do; a text's size kept within 6..240 unless it
// already lies outside), and the top-left corner of its bounds goes where
// the map takes it.
void scale_object(Obj& object, const Bounds& from, const Bounds& to);
std::vector<Vec2f> polygon_points(float cx, float cy, float radius, std::uint32_t sides,
                                  float star_inner, float angle_rad);
float text_width(std::string_view text, float size);
float fit_text_size(std::string_view text, float size, float width);
bool hit_test(const Obj& object, float x, float y);

// Distance from p to the segment a–b (to a when the segment is degenerate).
float distance_to_segment(Vec2f p, Vec2f a, Vec2f b);

// Number of lines of a text: 1 + the number of '\n'.
std::size_t text_line_count(std::string_view text);

}  // namespace tavorline
