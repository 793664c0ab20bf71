/*
 * Sizes the tool palette and carries it between its docked and floating zones while its grip is
 * dragged. A drag writes only `tools_zone` and `tools_floating_pos`; the position to draw is
 * derived from that stored corner with the same ranges, and leaves the app untouched.
 */
#include "app/tools/palette_frame.h"

#include <algorithm>
#include <cmath>

#include "app/editor_app.h"
#include "base/numeric.h"

namespace tavorline {

namespace {

// The drag's range for the floating corner; an empty range pins to its
// lower bound, and a NaN lands there too.
float held_within(float value, float lo, float hi) {
    // Written as a negation so that a NaN bound also returns `lo` and clamp_value gets an ordered
    // range.
    if (!(hi > lo)) return lo;
    return clamp_value(value, lo, hi);
}

float right_margin(bool collapsed) { return collapsed ? 52.0f : 60.0f; }

}  // namespace

float docked_palette_width(bool collapsed) { return collapsed ? 40.0f : 76.0f; }
float floating_palette_content_width(bool collapsed) { return collapsed ? 40.0f : 52.0f; }

std::string_view collapse_glyph(ToolsZone zone, bool collapsed) {
    return (zone == ToolsZone::Right) != collapsed ? ">>" : "<<";
}

std::string_view collapse_tooltip(bool collapsed) {
    return collapsed ? "Expand tool palette" : "Collapse tool palette";
}

int grip_dot_count(float grip_width) {
    // A width of 26 gives (26 − 6) / 4 = 5 dots. The clamp runs on the float, so a huge width is
    // cut to 6 before the cast to int.
    float dots = std::floor((grip_width - 6.0f) / 4.0f);
    return static_cast<int>(clamp_value(dots, 3.0f, 6.0f));
}

void drag_tool_palette(EditorApp& app, Bounds content, Vec2f pointer, Vec2f delta) {
    if (!std::isfinite(pointer.x) || !std::isfinite(pointer.y)) return;
    const Vec2f grip_offset{16.0f, 6.0f};
    switch (app.tools_zone) {
        case ToolsZone::Left:
            if (pointer.x > content.min.x + kPaletteTearOff) {
                app.tools_zone = ToolsZone::Floating;
                // The corner is set so that the pointer sits 16 right of it and 6 below. The
                // ranges are not applied in this frame; the next floating frame does that.
                app.tools_floating_pos = pointer - grip_offset;
            }
            break;
        case ToolsZone::Right:
            if (pointer.x < content.max.x - kPaletteTearOff) {
                app.tools_zone = ToolsZone::Floating;
                app.tools_floating_pos = pointer - grip_offset;
            }
            break;
        case ToolsZone::Floating: {
            float dx = std::isfinite(delta.x) ? delta.x : 0.0f;
            float dy = std::isfinite(delta.y) ? delta.y : 0.0f;
            app.tools_floating_pos.x = held_within(app.tools_floating_pos.x + dx, content.min.x,
                                                   content.max.x - right_margin(app.tools_collapsed));
            app.tools_floating_pos.y = held_within(app.tools_floating_pos.y + dy, content.min.y + 50.0f,
                                                   content.max.y - 120.0f);
            // The pointer decides the docking, not the corner. Tearing off takes more than 48 and
            // docking 28 or less, so a pointer hovering near one threshold does not flip the zone
            // back and forth.
            if (pointer.x <= content.min.x + kPaletteSnapBack) app.tools_zone = ToolsZone::Left;
            else if (pointer.x >= content.max.x - kPaletteSnapBack) app.tools_zone = ToolsZone::Right;
            break;
        }
    }
}

Vec2f floating_palette_shown_position(const EditorApp& app, Bounds content) {
    return {held_within(app.tools_floating_pos.x, content.min.x, content.max.x - right_margin(app.tools_collapsed)),
            held_within(app.tools_floating_pos.y, content.min.y + 50.0f, content.max.y - 120.0f)};
}

DockedPaletteSplit docked_palette_split(float height) {
    float h = std::max(height, 0.0f);
    // The strip is served first: a height of 100 splits into 70 and 30, a height of 20 into 0 and
    // 20.
    float strip = std::min(h, 30.0f);
    return {std::max(h - strip, 0.0f), strip};
}

}  // namespace tavorline
