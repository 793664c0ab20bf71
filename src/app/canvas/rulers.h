#pragma once

// Decisions behind the rulers, the grid and the guides: the unit table, the
// major step a ruler uses at a zoom, the tick labels, and which ticks or
// lines fall inside the canvas rectangle.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/options.h"

namespace tavorline {

struct EditorApp;

inline constexpr float kRulerBand = 16.0f;          // width of each ruler band, screen px
inline constexpr float kMinRulerStep = 42.0f;       // a major step at least this far apart on screen
inline constexpr float kMinorTickMinSpacing = 24.0f;
inline constexpr float kMinGridSpacing = 8.0f;
// No loop over ticks, grid lines or dashes runs more often than this,
// whatever a file says about the page or the view.
inline constexpr std::int64_t kMaxLinesPerAxis = 4096;

struct RulerUnitInfo {
    std::string_view short_name;
    std::string_view status_name;
    std::array<float, 7> major_steps;  // in units
    int subdivisions = 5;
};

const RulerUnitInfo& ruler_unit_info(RulerUnits unit);

// Document pixels per unit: 1 for px; inches, centimetres and millimetres
// from the document resolution, counted as at least 72 ppi.
float ruler_pixels_per_unit(RulerUnits unit, std::uint32_t dpi);

struct RulerStep {
    float step = 0.0f;     // s, in units
    float spacing = 0.0f;  // M = s × pixels per unit × zoom, screen px
    int subdivisions = 5;  // n
};

// The first of the unit's steps that is at least 42 screen px apart, or the
// last one when none is.
RulerStep ruler_step(RulerUnits unit, std::uint32_t dpi, float zoom);

// The length of minor tick k of n: 9 px for the middle one (even n), for
// inches 6.5 px on the other even ticks, 4 px otherwise.
float minor_tick_length(RulerUnits unit, int k, int n);

// The tick label: a whole number when within 0.01 of one, else two
// decimals without trailing zeros or point.
std::string format_ruler_number(float value);

// The whole numbers i with origin + i × spacing between lo and hi (both
// included), widened by one step below so that the minor ticks before the
// first major tick are reached. Nothing when the spacing or the range is not
// usable; at most kMaxLinesPerAxis of them.
struct LineRange {
    std::int64_t first = 0;
    std::int64_t last = -1;  // empty when last < first
    bool empty() const { return last < first; }
};
LineRange line_range(float lo, float hi, float origin, float spacing);

// The grid spacing on screen, max(grid size, 4) × zoom, or nothing when it
// is below 8 px (or not a number).
std::optional<float> grid_spacing(float grid_size, float zoom);

// Click on the corner box: px → in → cm → mm → px, with the status naming the unit.
void cycle_ruler_units(EditorApp& app);

}  // namespace tavorline
