/*
 * Computes the colours, sizes and counts used to draw a page, from plain values and with no shared
 * state. Gradient colours are mixed first and scaled by the opacity afterwards, with alpha treated
 * like the other channels. Band, copy and cell counts are held to fixed ranges, so extreme input
 * can't ask for unbounded drawing. Text elision measures the whole text once, then searches back
 * from its end.
 */
#include "app/canvas/paint_rules.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <vector>

#include "base/numeric.h"
#include "base/utf8.h"

namespace tavorline {

namespace {

std::uint8_t channel(float value) { return saturate_cast<std::uint8_t>(clamp_value(value, 0.0f, 255.0f)); }

// c × f + 0.5, clamped and truncated.
std::uint8_t scaled(std::uint8_t c, float f) { return channel(std::floor(static_cast<float>(c) * f + 0.5f)); }

Rgba scaled_all(Rgba color, float f) { return Rgba{scaled(color.r, f), scaled(color.g, f), scaled(color.b, f), scaled(color.a, f)}; }

// Adding 0.5 before the truncating cast rounds to nearest: halfway from 0 to 255 is 127.5 + 0.5,
// so 128. `t` is not clamped here; only the resulting channels are.
Rgba mix(Rgba from, Rgba to, float t) {
    auto lerp = [t](std::uint8_t a, std::uint8_t b) {
        return channel(static_cast<float>(a) * (1.0f - t) + static_cast<float>(b) * t + 0.5f);
    };
    return Rgba{lerp(from.r, to.r), lerp(from.g, to.g), lerp(from.b, to.b), lerp(from.a, to.a)};
}

}  // namespace

Rgba color_at_opacity(Rgba color, float factor) { return scaled_all(color, factor); }

float screen_stroke_width(float width, float zoom) {
    float w = width * zoom;
    return w > 0.6f ? w : 0.6f;
}

float screen_corner_radius(float radius) { return clamp_value(std::round(radius), 0.0f, 255.0f); }

float screen_text_size(float size, float zoom) {
    float s = size * zoom;
    return s > 6.0f ? s : 6.0f;
}

int gradient_band_count(float screen_height) {
    // Tested first because std::clamp needs an ordinary integer, and NaN has no meaningful one.
    if (std::isnan(screen_height)) return 48;
    return std::clamp(saturate_cast<int>(screen_height), 48, 128);
}

Rgba gradient_shape_color(Rgba from, Rgba to, float t, float opacity) { return scaled_all(mix(from, to, t), opacity); }

Rgba gradient_fill_color(const GradientFill& gradient, Vec2f frame_min, Vec2f frame_max, Vec2f p, float opacity) {
    constexpr float kEpsilon = 1.1920929e-7f;
    // A frame with no width or height, or with its corners swapped, gets a tiny positive size, so
    // the divisions below never divide by zero.
    Vec2f size{std::max(frame_max.x - frame_min.x, kEpsilon), std::max(frame_max.y - frame_min.y, kEpsilon)};
    Vec2f d = gradient.end_pos - gradient.start_pos;
    // This is the squared length of the gradient axis, which is what the projection below divides
    // by; no square root is needed.
    float length = d.x * d.x + d.y * d.y;
    float t = 0.5f;
    // When start and end nearly coincide there is no direction to project on, and the whole fill
    // takes the midpoint colour.
    if (std::isfinite(length) && length > 1e-12f) {
        Vec2f u{(p.x - frame_min.x) / size.x, (p.y - frame_min.y) / size.y};
        // Projects the point on the axis, in fractions of the frame. With start (0, 0) and end (1,
        // 0), a point a quarter of the way across gives t = 0.25; points beyond either end are
        // clamped to that end's colour.
        t = ((u.x - gradient.start_pos.x) * d.x + (u.y - gradient.start_pos.y) * d.y) / length;
        t = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.5f;
    }
    return scaled_all(mix(gradient.start, gradient.end, t), opacity);
}

int shadow_copy_count(float blur) {
    int n = std::isnan(blur) ? 0 : saturate_cast<int>(std::ceil(blur));
    return std::clamp(n, 1, 6);
}

Rgba shadow_copy_color(Rgba color, float opacity, int copies) {
    // The opacity is shared out among the overlapping copies: 0.6 over 3 copies is 0.6 / 2.7,
    // about 0.22 each. The max keeps a count of 0 from dividing by zero.
    return scaled_all(color, opacity / (0.9f * static_cast<float>(std::max(copies, 1))));
}

Rgba glow_copy_color(Rgba color, float opacity) { return scaled_all(color, 0.35f * opacity); }

CheckerCells checkerboard_cells(float width, float height) {
    // Rounded up so that a partial cell at the edge is still covered: 100 px take 9 cells, not 8.
    auto cells = [](float side) { return std::isnan(side) ? 0 : saturate_cast<int>(std::ceil(side / kCheckerCell)); };
    CheckerCells result{cells(height), cells(width)};
    // If either side has no cells, both counts become 0, so callers never see rows without
    // columns.
    if (result.rows < 1 || result.columns < 1) return CheckerCells{};
    result.rows = std::min(result.rows, 180);
    result.columns = std::min(result.columns, 240);
    return result;
}

std::size_t hidden_element_count(const std::vector<Layer>& layers) {
    std::size_t count = 0;
    for (const Layer& layer : layers) {
        for (const Obj& object : layer.objects) {
            if (!layer.visible || !object.visible) ++count;
        }
    }
    return count;
}

std::string infinite_canvas_label(std::size_t hidden) {
    if (hidden == 0) return "GOD VIEW · all layers and off-page elements visible";
    return fmt::format("GOD VIEW · all layers · {} hidden element(s) ghosted", hidden);
}

std::string elide_text_to_width(std::string_view text, float limit, const std::function<float(char32_t)>& advance) {
    static constexpr std::string_view kEllipsis = "…";
    const float ellipsis = advance(U'…');
    // For each character: where it ends in bytes, and the width of the text
    // up to it as laid out (widest finished line, and the current line).
    struct Mark {
        std::size_t end = 0;
        float widest = 0.0f;
        float line = 0.0f;
    };
    std::vector<Mark> marks;
    Mark at;
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0xFFFD;
        std::size_t length = decode_utf8(text, i, c);
        // Bytes that don't decode are measured as one replacement character each. Advancing by one
        // byte keeps the loop moving to its end.
        if (length == 0) {
            c = 0xFFFD;
            length = 1;
        }
        i += length;
        // A line break closes the current line and banks its width; a carriage return takes no
        // width but still gets a mark.
        if (c == U'\n') {
            at.widest = std::max(at.widest, at.line);
            at.line = 0.0f;
        } else if (c != U'\r') {
            at.line += advance(c);
        }
        // The end is a byte offset just past a whole character, so a cut there never splits a
        // UTF-8 sequence.
        at.end = i;
        marks.push_back(at);
    }
    float full = std::max(at.widest, at.line);
    if (full <= limit) return std::string(text);
    // Widths only grow with k, so the first fitting prefix from the top is
    // the longest one.
    for (std::size_t k = marks.size(); k-- > 0;) {
        // `k` is the number of characters kept, and 0 stands for the empty prefix.
        Mark prefix = k == 0 ? Mark{} : marks[k - 1];
        // The ellipsis widens only the line it follows, not earlier ones. With every character and
        // the ellipsis 10 wide and a limit of 35, "abcde" tries 50, 40, then 30 and becomes "ab…".
        if (std::max(prefix.widest, prefix.line + ellipsis) <= limit) {
            std::string result(text.substr(0, prefix.end));
            result += kEllipsis;
            return result;
        }
    }
    // Reached when even the bare ellipsis is wider than the limit; it is returned all the same.
    return std::string(kEllipsis);
}

}  // namespace tavorline
