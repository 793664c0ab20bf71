#pragma once

// The little diagrams of the Align and Path panels' buttons as plain shapes,
// so they can be checked without a painter.

#include <cstdint>
#include <vector>

#include "app/theme.h"
#include "doc/model.h"

namespace tavorline {

enum class GlyphShapeKind : std::uint8_t {
    FilledRect,     // points[0] = min, points[1] = max
    OutlinedRect,   // points[0] = min, points[1] = max
    Line,           // points[0] → points[1]
    Polyline,       // open
    ClosedPolyline,
    FilledCircle,   // points[0] = centre
    OutlinedCircle, // points[0] = centre
};

struct GlyphShape {
    GlyphShapeKind kind = GlyphShapeKind::Line;
    std::vector<Vec2f> points;
    float radius = 0.0f;
    float width = 1.0f;  // line or outline width
    Rgba color;
};

struct GlyphArea {
    Vec2f min;
    Vec2f max;

    Vec2f center() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
};

inline constexpr std::uint8_t kAlignGlyphCount = 19;
inline constexpr std::uint8_t kPathGlyphCount = 38;

// The glyph colour g: `text` when enabled, `text_dim` at 60 % when not.
Rgba glyph_color(const Palette& palette, bool enabled);

std::vector<GlyphShape> align_glyph(std::uint8_t kind, GlyphArea area, Rgba glyph);
std::vector<GlyphShape> path_glyph(std::uint8_t kind, GlyphArea area, Rgba glyph);

}  // namespace tavorline
