/*
 * Works out ruler scales, tick lengths, number labels and the indices of evenly spaced lines
 * across a visible stretch. A unit selects its table row, whose steps are turned into screen
 * pixels through resolution and zoom until one is wide enough. The line search takes a plain
 * origin and spacing, so it knows nothing of units.
 */
#include "app/canvas/rulers.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "app/editor_app.h"

namespace tavorline {

namespace {

// Looked up by the unit's numeric value, so the rows must keep the order of the enumeration. Major
// steps must ascend, because the first one that is wide enough is taken.
constexpr std::array<RulerUnitInfo, 4> kUnits = {{
    {"px", "Pixels (px)", {10, 25, 50, 100, 250, 500, 1000}, 5},
    {"in", "Inches (Imperial)", {0.25f, 0.5f, 1, 2, 5, 10, 25}, 8},
    {"cm", "Centimeters (Metric)", {0.5f, 1, 2, 5, 10, 25, 50}, 10},
    {"mm", "Millimeters (Metric)", {5, 10, 25, 50, 100, 250, 500}, 5},
}};

}  // namespace

const RulerUnitInfo& ruler_unit_info(RulerUnits unit) {
    auto index = static_cast<std::size_t>(unit);
    // A value outside the table falls back to the pixel row.
    return kUnits[index < kUnits.size() ? index : 0];
}

float ruler_pixels_per_unit(RulerUnits unit, std::uint32_t dpi) {
    // Resolutions under 72 count as 72, so a document with 0 still gets a usable scale.
    float inch = static_cast<float>(std::max<std::uint32_t>(dpi, 72));
    switch (unit) {
        case RulerUnits::In: return inch;
        case RulerUnits::Cm: return inch / 2.54f;
        case RulerUnits::Mm: return inch / 25.4f;
        default: return 1.0f;
    }
}

RulerStep ruler_step(RulerUnits unit, std::uint32_t dpi, float zoom) {
    const RulerUnitInfo& info = ruler_unit_info(unit);
    float per_unit = ruler_pixels_per_unit(unit, dpi);
    RulerStep result;
    result.subdivisions = info.subdivisions;
    // If no step reaches the minimum, the loop runs out and the last, largest step stays in the
    // result.
    for (float step : info.major_steps) {
        result.step = step;
        result.spacing = step * per_unit * zoom;
        if (result.spacing >= kMinRulerStep) break;
    }
    return result;
}

float minor_tick_length(RulerUnits unit, int k, int n) {
    // With 8 subdivisions in inches, k = 4 gives 9, k = 2 and 6 give 6.5, and odd k give 4. An odd
    // count such as 5 has no middle tick.
    if (n % 2 == 0 && k == n / 2) return 9.0f;
    if (unit == RulerUnits::In && k % 2 == 0) return 6.5f;
    return 4.0f;
}

std::string format_ruler_number(float value) {
    float rounded = std::round(value);
    // Absorbs float error in positions: 2.999 is shown as "3".
    if (std::fabs(value - rounded) < 0.01f) {
        // "-0" for a value just below zero, as the sign of the value shows.
        if (rounded == 0.0f && std::signbit(value)) return "-0";
        return fmt::format("{:.0f}", rounded);
    }
    // Two decimals are always written, so trimming zeros stops at the point at the latest: "2.50"
    // becomes "2.5".
    std::string text = fmt::format("{:.2f}", value);
    while (!text.empty() && text.back() == '0') text.pop_back();
    while (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

LineRange line_range(float lo, float hi, float origin, float spacing) {
    LineRange range;
    // Written as negated comparisons so that NaN also ends here with the default range.
    if (!(spacing > 0.0f) || !std::isfinite(spacing) || !std::isfinite(origin) || !(lo <= hi)) return range;
    // Flooring puts the first line at or before `lo`: for 0 to 100 with origin 30 and spacing 20,
    // the indices run from -2 (at -10) to 3 (at 90).
    double first = std::floor((static_cast<double>(lo) - origin) / spacing);
    double last = std::floor((static_cast<double>(hi) - origin) / spacing);
    // Far beyond what a 64-bit index or a float position can tell apart:
    // such lines can never be placed inside the rectangle.
    constexpr double kReach = 1e15;
    if (!(std::fabs(first) < kReach) || !(std::fabs(last) < kReach)) return range;
    range.first = static_cast<std::int64_t>(first);
    // The reach test above makes both casts well defined; the cap then drops lines from the far
    // end, never from the start.
    range.last = std::min(static_cast<std::int64_t>(last), range.first + kMaxLinesPerAxis - 1);
    return range;
}

std::optional<float> grid_spacing(float grid_size, float zoom) {
    float spacing = std::max(grid_size, 4.0f) * zoom;
    // std::max returns its first argument when that is NaN, so the minimum of 4 has to be applied
    // separately.
    if (std::isnan(grid_size)) spacing = 4.0f * zoom;
    if (!(spacing >= kMinGridSpacing) || !std::isfinite(spacing)) return std::nullopt;
    return spacing;
}

void cycle_ruler_units(EditorApp& app) {
    // The 4 must equal the number of rows in the unit table for the cycle to visit each unit.
    auto next = static_cast<std::uint8_t>((static_cast<std::uint8_t>(app.ruler_units) + 1) % 4);
    app.ruler_units = static_cast<RulerUnits>(next);
    app.status = fmt::format("Ruler units: {}", ruler_unit_info(app.ruler_units).status_name);
}

}  // namespace tavorline
