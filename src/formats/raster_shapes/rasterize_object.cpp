#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "formats/raster_shapes/raster_pixels.h"
#include "geometry/geometry.h"
#include "geometry/triangulate.h"

namespace tavorline {

namespace {

// The stored colours a and b mixed at t, premultiplied as the canvas mixes
// them, then drawn at the object's alpha.
Rgba mixed_color(Rgba a, Rgba b, float t, std::uint8_t alpha) {
    auto mix = [t](std::uint8_t from, std::uint8_t to) {
        float v = static_cast<float>(from) * (1.0f - t) + static_cast<float>(to) * t + 0.5f;
        return static_cast<std::uint8_t>(clamp_value(v, 0.0f, 255.0f));
    };
    return drawn_color(Rgba{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)}, alpha);
}

// What a covered pixel of a filled shape receives: the object gradient at the
// pixel, else the fill colour, else nothing.
class FillPaint {
public:
    FillPaint(const Obj& object, std::uint8_t alpha) : alpha_(alpha) {
        if (object.gradient) {
            gradient_ = *object.gradient;
            if (auto box = object_bounds(object)) {
                origin_ = box->min;
                extent_ = {std::max(std::fabs(box->max.x - box->min.x), 1.0f),
                           std::max(std::fabs(box->max.y - box->min.y), 1.0f)};
            } else {
                box_missing_ = true;
            }
            direction_ = gradient_->end_pos - gradient_->start_pos;
            length_squared_ = direction_.x * direction_.x + direction_.y * direction_.y;
            flat_ = length_squared_ <= 1e-12f || !std::isfinite(length_squared_);
        } else if (object.fill) {
            solid_ = drawn_color(*object.fill, alpha);
            has_solid_ = true;
        }
    }

    bool paints() const { return gradient_.has_value() || has_solid_; }
    bool uniform() const { return !gradient_; }
    Rgba solid() const { return solid_; }

    Rgba at(std::int64_t x, std::int64_t y) const {
        if (!gradient_) return solid_;
        float t = 0.5f;
        if (!flat_) {
            Vec2f p{0.5f, 0.5f};
            if (!box_missing_) {
                p = {(static_cast<float>(x) - origin_.x) / extent_.x, (static_cast<float>(y) - origin_.y) / extent_.y};
            }
            const Vec2f from_start = p - gradient_->start_pos;
            t = (from_start.x * direction_.x + from_start.y * direction_.y) / length_squared_;
            t = std::isfinite(t) ? clamp_value(t, 0.0f, 1.0f) : 0.5f;
        }
        return mixed_color(gradient_->start, gradient_->end, t, alpha_);
    }

private:
    std::uint8_t alpha_;
    std::optional<GradientFill> gradient_;
    Rgba solid_;
    bool has_solid_ = false;
    Vec2f origin_;
    Vec2f extent_{1.0f, 1.0f};
    Vec2f direction_;
    float length_squared_ = 0.0f;
    bool flat_ = true;
    bool box_missing_ = false;
};

// Covers columns [first, last] of row y, both inside the image.
inline void paint_run(RgbaImage& image, std::int64_t y, std::int64_t first, std::int64_t last, Rgba color) {
    if (color.a == 255) {
        // An opaque colour replaces the pixels: one 4-byte store each.
        std::uint8_t* p = image.pixels.data() + (static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(first)) * 4;
        std::uint8_t* const end = p + static_cast<std::size_t>(last - first + 1) * 4;
        for (; p != end; p += 4) std::memcpy(p, &color, 4);
        return;
    }
    PixelBlender blender(image);
    for (std::int64_t x = first; x <= last; ++x) blender.blend(x, y, color);
}

inline void paint_run(RgbaImage& image, std::int64_t y, std::int64_t first, std::int64_t last, const FillPaint& paint) {
    if (paint.uniform()) {
        paint_run(image, y, first, last, paint.solid());
        return;
    }
    PixelBlender blender(image);
    for (std::int64_t x = first; x <= last; ++x) blender.blend(x, y, paint.at(x, y));
}

std::int64_t ceil_to_int(float value) { return saturate_cast<std::int32_t>(std::ceil(value)); }

// Largest d in [lo, hi] for which `holds` is true, lo − 1 when none; `holds`
// must be true up to some value and false from there on.
template <class Predicate>
std::int64_t last_index_where(std::int64_t lo, std::int64_t hi, Predicate holds) {
    std::int64_t end = hi + 1;
    std::int64_t start = lo;
    while (start < end) {
        const std::int64_t mid = start + (end - start) / 2;
        if (holds(mid)) {
            start = mid + 1;
        } else {
            end = mid;
        }
    }
    return start - 1;
}

// The column ⌈x − ½⌉ from which a crossing at x counts, held to [0, width]
// (NaN to 0): crossings left of the image all count from column 0, those
// right of it never.
std::int64_t crossing_column(float x, float right_edge) {
    float v = x - 0.5f;
    v = v > -1.0f ? v : -1.0f;
    v = v < right_edge ? v : right_edge;
    const std::int32_t whole = static_cast<std::int32_t>(v);
    return std::max(whole + (static_cast<float>(whole) < v ? 1 : 0), 0);
}

// Even-odd fill of a ring, sampled at pixel centres: a pixel is inside when
// an odd number of the row's edge crossings lie at or before its column
// (a crossing at x counts from column ⌈x − ½⌉ on). An edge crosses the
// centre lines of one run of rows, and the column of its crossing moves
// monotonically along that run, so the run falls into stretches of one
// column each, found by galloping along it. A stretch flips its column's bit
// in the first row of the stretch and in the row after it; each row's flips
// are then the running parity of these marks down the rows, and the row's
// pixels inside are the running parity of its flips along it. Only the rows
// the edges reach and the 64-column words their points span are worked
// through. So a ring costs its edges and the columns they pass through, plus
// its bounding box's pixels ÷ 64, however many edges a row meets (a comb of a
// million steep teeth meets them all on every row), and gives the pixels that
// pairing each row's sorted crossings gives.
void fill_ring(RgbaImage& image, const std::vector<Vec2f>& ring, const FillPaint& paint) {
    struct RowEdge {
        std::int64_t first_row = 0, end_row = 0;  // the rows whose centre line it crosses
        std::uint32_t from = 0;                   // edge from ring[from] to the next point
    };
    const std::size_t n = ring.size();
    const std::int64_t width = image.width;
    const float right_edge = static_cast<float>(width);
    auto centre = [](std::int64_t y) { return static_cast<float>(y) + 0.5f; };
    auto column_at = [right_edge](Vec2f a, Vec2f b, float y) {
        return crossing_column(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), right_edge);
    };
    std::vector<RowEdge> edges;
    edges.reserve(n);
    // The rows and columns the crossings take; a crossing's column moves
    // monotonically along its edge, so an edge's first and last give its range.
    std::int64_t last_row = 0, first_column = width, last_column = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2f a = ring[i];
        const Vec2f b = ring[(i + 1) % n];
        if (std::isnan(a.y) || std::isnan(b.y) || a.y == b.y) continue;
        // low ≤ y + ½ < high: one run of rows, found from the estimate at its ends.
        const float low = std::min(a.y, b.y), high = std::max(a.y, b.y);
        std::int64_t first = std::max<std::int64_t>(ceil_to_int(low - 0.5f) - 1, 0);
        std::int64_t end = std::min<std::int64_t>(ceil_to_int(high - 0.5f) + 1, image.height);
        while (first < end && !(low <= centre(first))) ++first;
        while (end > first && !(centre(end - 1) < high)) --end;
        if (first >= end) continue;
        edges.push_back({first, end, static_cast<std::uint32_t>(i)});
        last_row = std::max(last_row, end);
        for (std::int64_t row : {first, end - 1}) {
            const std::int64_t column = column_at(a, b, centre(row));
            first_column = std::min(first_column, column);
            last_column = std::max(last_column, column);
        }
    }
    // Crossings right of the image flip nothing: no pixel is inside.
    if (edges.empty() || first_column >= width) return;
    std::sort(edges.begin(), edges.end(),
              [](const RowEdge& p, const RowEdge& q) { return p.first_row < q.first_row; });

    // Only the words of the columns the crossings mark are worked through:
    // left of them no flip lies, and right of them a run still open ends at
    // the image's edge.
    const std::int64_t first_word = first_column / 64;
    const std::int64_t last_word = std::min(last_column, width - 1) / 64;
    const auto words = static_cast<std::size_t>(last_word - first_word + 1);
    // Bands of about 512 KiB of marks, so that they stay in the cache.
    constexpr std::size_t kBandBits = std::size_t{1} << 22;
    const std::int64_t band_rows = static_cast<std::int64_t>(std::max<std::size_t>(kBandBits / (words * 64), 1));
    std::vector<std::uint64_t> marks;
    std::vector<std::uint64_t> flips(words);
    std::vector<std::uint32_t> active;
    std::size_t next_edge = 0;
    for (std::int64_t band = edges.front().first_row; band < last_row;) {
        const std::int64_t band_end = std::min<std::int64_t>(band + band_rows, last_row);
        while (next_edge < edges.size() && edges[next_edge].first_row < band_end) {
            active.push_back(static_cast<std::uint32_t>(next_edge++));
        }
        std::erase_if(active, [&](std::uint32_t e) { return edges[e].end_row <= band; });
        if (active.empty()) {
            if (next_edge == edges.size()) break;
            band = edges[next_edge].first_row;
            continue;
        }
        marks.assign(static_cast<std::size_t>(band_end - band) * words, 0);
        auto mark = [&](std::int64_t y, std::int64_t column) {
            const auto word = static_cast<std::size_t>(column / 64 - first_word);  // below `words` by the ranges above
            if (y < band_end && word < words) {
                marks[static_cast<std::size_t>(y - band) * words + word] ^= std::uint64_t{1} << (column % 64);
            }
        };
        for (std::uint32_t e : active) {
            const Vec2f a = ring[edges[e].from];
            const Vec2f b = ring[(edges[e].from + 1) % n];
            std::int64_t y = std::max(edges[e].first_row, band);
            const std::int64_t end = std::min(edges[e].end_row, band_end);
            if (y >= end) continue;
            auto column_of = [&](std::int64_t row) { return column_at(a, b, centre(row)); };
            std::int64_t column = column_of(y);
            while (y < end) {
                // The last row of the stretch in `column`: gallop, then halve.
                std::int64_t same = y, step = 1, differs = end, next_column = column;
                while (same + 1 < end) {
                    const std::int64_t probe = std::min(same + step, end - 1);
                    const std::int64_t probed = column_of(probe);
                    if (probed != column) {
                        differs = probe;
                        next_column = probed;
                        break;
                    }
                    same = probe;
                    step *= 2;
                }
                while (differs - same > 1 && differs < end) {
                    const std::int64_t middle = same + (differs - same) / 2;
                    const std::int64_t probed = column_of(middle);
                    if (probed == column) {
                        same = middle;
                    } else {
                        differs = middle;
                        next_column = probed;
                    }
                }
                if (column < width) {
                    mark(y, column);
                    mark(same + 1, column);
                }
                y = same + 1;
                column = next_column;
            }
        }
        std::fill(flips.begin(), flips.end(), 0);
        for (std::int64_t y = band; y < band_end; ++y) {
            const std::uint64_t* row_marks = marks.data() + static_cast<std::size_t>(y - band) * words;
            std::uint64_t before = 0;  // whether the pixel before the word is inside
            std::int64_t run_start = 0;
            for (std::size_t w = 0; w < words; ++w) {
                flips[w] ^= row_marks[w];
                // Bit i of `inside`: the parity of the flips at bits 0…i, and before.
                std::uint64_t inside = flips[w];
                for (int shift = 1; shift < 64; shift *= 2) inside ^= inside << shift;
                if (before) inside = ~inside;
                std::uint64_t changes = inside ^ ((inside << 1) | before);
                while (changes != 0) {
                    const int bit = std::countr_zero(changes);
                    changes &= changes - 1;
                    const std::int64_t x = (first_word + static_cast<std::int64_t>(w)) * 64 + bit;
                    if ((inside >> bit) & 1) {
                        run_start = x;
                    } else {
                        paint_run(image, y, run_start, x - 1, paint);
                    }
                }
                before = inside >> 63;
            }
            // No flip lies past the last column, so a run still open ends there.
            if (before) paint_run(image, y, run_start, width - 1, paint);
        }
        band = band_end;
    }
}

void outline(RgbaImage& image, const std::vector<Vec2f>& points, bool closed, Rgba color) {
    auto segment = [&](Vec2f a, Vec2f b) {
        draw_pixel_line(image, round_to_int(a.x), round_to_int(a.y), round_to_int(b.x), round_to_int(b.y), color);
    };
    for (std::size_t i = 0; i + 1 < points.size(); ++i) segment(points[i], points[i + 1]);
    if (closed && !points.empty()) segment(points.back(), points.front());
}

// The inclusive pixel block of a box given by two corners, clipped.
struct Block {
    Span columns;
    Span rows;
};

Block pixel_block(const RgbaImage& image, Vec2f a, Vec2f b) {
    return {clip_span(round_to_int(a.x), round_to_int(b.x), image.width),
            clip_span(round_to_int(a.y), round_to_int(b.y), image.height)};
}

// Largest column offset in [0, reach_x] that `inside` accepts (−1 for none):
// the plain formula's guess, checked and corrected with `inside` itself.
template <class Inside>
std::int64_t ellipse_row_reach(float rx, float v, std::int64_t reach_x, Inside inside) {
    const float rest = 1.0f - v * v;
    std::int64_t d = rest > 0.0f ? saturate_cast<std::int64_t>(rx * std::sqrt(rest)) : 0;
    d = std::clamp<std::int64_t>(d, 0, reach_x);
    // A few steps settle a guess that rounding put off by one; a guess still
    // off after them is settled by halving.
    constexpr int kSteps = 4;
    if (inside(d)) {
        for (int step = 0; step < kSteps && d < reach_x; ++step, ++d) {
            if (!inside(d + 1)) return d;
        }
        return d == reach_x ? d : last_index_where(d, reach_x, inside);
    }
    for (int step = 0; step < kSteps && d > 0; ++step) {
        if (inside(--d)) return d;
    }
    return last_index_where(0, d - 1, inside);
}

// The largest d in [0, from] that `inside` accepts (−1 for none), for a
// reach known to be at most `from`: a few steps down, then halving.
template <class Inside>
std::int64_t settle_down(std::int64_t from, Inside inside) {
    std::int64_t d = from;
    for (int step = 0; step < 4 && d >= 0; ++step, --d) {
        if (inside(d)) return d;
    }
    return last_index_where(0, d, inside);
}

// (d / rx)² for the column offsets d of an ellipse, each worked out once
// when the ellipse is narrow enough to keep them, else on each call.
class ColumnSquares {
public:
    ColumnSquares(float rx, std::int64_t reach_x) : rx_(rx) {
        if (reach_x >= static_cast<std::int64_t>(kKept)) return;
        const auto count = static_cast<std::size_t>(reach_x) + 1;
        if (count > kLocal) heap_.resize(count);
        table_ = count > kLocal ? heap_.data() : local_;
        for (std::size_t d = 0; d < count; ++d) table_[d] = square(static_cast<std::int64_t>(d));
    }
    ColumnSquares(const ColumnSquares&) = delete;
    ColumnSquares& operator=(const ColumnSquares&) = delete;

    float operator()(std::int64_t d) const { return table_ ? table_[d] : square(d); }

private:
    static constexpr std::size_t kLocal = 64;
    static constexpr std::size_t kKept = 16384;
    float square(std::int64_t d) const {
        const float u = static_cast<float>(d) / rx_;
        return u * u;
    }

    float rx_;
    float* table_ = nullptr;
    float local_[kLocal];
    std::vector<float> heap_;
};

struct DrawShape {
    RgbaImage& image;
    const Obj& object;
    std::uint8_t alpha;

    void operator()(const Rect& rect) const {
        FillPaint paint(object, alpha);
        if (!paint.paints()) return;
        Block block = pixel_block(image, rect.min, rect.max);
        if (block.columns.empty()) return;
        for (std::int64_t y = block.rows.first; y <= block.rows.last; ++y) {
            paint_run(image, y, block.columns.first, block.columns.last, paint);
        }
    }

    void operator()(const Ellipse& ellipse) const {
        FillPaint paint(object, alpha);
        if (!paint.paints()) return;
        const std::int64_t cx = round_to_int(ellipse.center.x);
        const std::int64_t cy = round_to_int(ellipse.center.y);
        const float rx = std::max(std::fabs(ellipse.radius.x), 1.0f);
        const float ry = std::max(std::fabs(ellipse.radius.y), 1.0f);
        const std::int64_t reach_x = saturate_cast<std::int32_t>(std::floor(rx));
        const std::int64_t reach_y = saturate_cast<std::int32_t>(std::floor(ry));
        const Span rows = clip_span(cy - reach_y, cy + reach_y, image.height);
        const Span columns = clip_span(cx - reach_x, cx + reach_x, image.width);
        if (columns.empty() || rows.empty()) return;
        // Rows at equal distance above and below the centre cover the same
        // columns (the test only sees the square of the distance), so each
        // distance is worked out once for both. Farther rows cover fewer
        // columns, so each row's reach is found from the one before.
        const ColumnSquares squares(rx, reach_x);
        const std::int64_t near = std::max<std::int64_t>(0, std::min(cy - rows.last, rows.first - cy));
        const std::int64_t far = std::min(reach_y, std::max(cy - rows.first, rows.last - cy));
        std::optional<std::int64_t> reach;
        for (std::int64_t k = near; k <= far; ++k) {
            const float v = static_cast<float>(k) / ry;
            const float vv = v * v;
            // A pixel at column offset d from the centre is inside when
            // (d / rx)² + v² ≤ 1. In floats too that only grows with |d|, so
            // each row covers one run, from −reach to +reach: found with the
            // same test at its ends, then filled as a run.
            auto inside = [&](std::int64_t d) { return squares(d) + vv <= 1.0f; };
            reach = reach ? settle_down(*reach, inside) : ellipse_row_reach(rx, v, reach_x, inside);
            if (*reach < 0) break;
            const std::int64_t first = std::max(cx - *reach, columns.first);
            const std::int64_t last = std::min(cx + *reach, columns.last);
            if (first > last) continue;
            for (std::int64_t y : {cy - k, cy + k}) {
                if (y >= rows.first && y <= rows.last) paint_run(image, y, first, last, paint);
                if (k == 0) break;
            }
        }
    }

    void operator()(const Line& line) const {
        const std::optional<Rgba>& color = object.stroke ? object.stroke : object.fill;
        if (!color) return;
        draw_pixel_line(image, round_to_int(line.a.x), round_to_int(line.a.y), round_to_int(line.b.x),
                        round_to_int(line.b.y), drawn_color(*color, alpha));
    }

    void operator()(const Polygon& polygon) const {
        const std::vector<Vec2f> points = polygon_points(polygon.center.x, polygon.center.y, polygon.radius,
                                                         polygon.sides, polygon.star_inner, polygon.angle_rad);
        fill_if_simple(points);
        if (object.stroke && !points.empty()) outline(image, points, true, drawn_color(*object.stroke, alpha));
    }

    void operator()(const Path& path) const {
        const std::vector<Vec2f> points = flatten_path(path.points, path.handles, path.closed, 0.25f);
        if (path.closed) fill_if_simple(points);
        if (object.stroke) {
            outline(image, points, path.closed && points.size() >= 3, drawn_color(*object.stroke, alpha));
        }
    }

    void operator()(const Text& text) const {
        if (object.fill) rasterize_text(image, text, drawn_color(*object.fill, alpha));
    }

    void operator()(const Gradient& gradient) const {
        Block block = pixel_block(image, gradient.min, gradient.max);
        if (block.columns.empty()) return;
        const std::int64_t y0 = round_to_int(gradient.min.y);
        const std::int64_t y1 = round_to_int(gradient.max.y);
        const std::int64_t top = std::min(y0, y1);
        const std::int64_t span = std::max(y0, y1) - top;
        const float divisor = span >= 2 ? static_cast<float>(span) : 1.0f;
        for (std::int64_t y = block.rows.first; y <= block.rows.last; ++y) {
            const float t = clamp_value(static_cast<float>(y - top) / divisor, 0.0f, 1.0f);
            const Rgba color = mixed_color(gradient.from, gradient.to, t, alpha);
            paint_run(image, y, block.columns.first, block.columns.last, color);
        }
    }

    void operator()(const Bitmap& bitmap) const { rasterize_bitmap(image, bitmap, alpha); }

    void operator()(const Group& group) const {
        for (const Obj& child : group.children) rasterize_with_drop_shadows(image, child, alpha);
    }

    void operator()(const Slice&) const {}
    void operator()(const SymbolInstance&) const {}

    void fill_if_simple(const std::vector<Vec2f>& ring) const {
        FillPaint paint(object, alpha);
        if (!paint.paints()) return;
        // Only a ring that triangulates (simple, with area) is filled; the
        // object's cache keeps the answer for repeated exports.
        if (!cached_triangulation(object.triangulation, ring)) return;
        fill_ring(image, ring, paint);
    }
};

}  // namespace

void rasterize_object(RgbaImage& image, const Obj& object, std::uint8_t alpha) {
    if (alpha == 0 || image.width == 0 || image.height == 0 || !image_is_consistent(image)) return;
    std::visit(DrawShape{image, object, alpha}, object.kind);
}

}  // namespace tavorline
