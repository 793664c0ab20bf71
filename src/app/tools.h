#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "doc/model.h"

namespace tavorline {

struct EditorApp;

enum class Tool : std::uint8_t {
    Pointer, Subselection, ScaleTransform, MarqueeSelect, OvalMarquee, LassoSelect, MagicWand,
    Crop, Hand, Zoom, FitInWindow, Brush, Pencil, Eraser, Blur, Sharpen, Dodge, Burn,
    RubberStamp, ReplaceColor, RedEyeRemoval, Line, Rectangle, RoundedRectangle, Ellipse,
    Polygon, Star, Pen, FreeformPath, Knife, Text, Slice, Hotspot, ColorPicker, PaintBucket,
    Gradient,
};

inline constexpr std::size_t kToolCount = 36;

std::string_view tool_name(Tool tool);

// The pointer gesture in progress on the canvas. The canvas fills in the kind
// of gesture; the editing core only needs to know whether one is running.
struct CanvasDrag {
    std::uint8_t kind = 0;
    Vec2f start;
    Vec2f current;
    std::vector<Vec2f> points;
    std::optional<std::size_t> object;
};

// Snap lines hit during a move drag, each (x1, y1, x2, y2) in document units.
struct SmartGuideLines {
    std::vector<std::array<float, 4>> lines;
};

}  // namespace tavorline
