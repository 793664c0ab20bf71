/*
 * Writes path geometry as SVG text. Each segment is judged by the two handles that face it, the
 * outgoing one of its start and the incoming one of its end, and becomes a line only if neither
 * bends. The same test answers whether a path has curves at all.
 */
#include "formats/svg_paths/path_data.h"

#include "formats/markup_text.h"

namespace tavorline {

namespace {

constexpr float kHandleEpsilon = 1.1920929e-7f;

bool bends(Vec2f offset) { return offset.x * offset.x + offset.y * offset.y > kHandleEpsilon; }

std::string pair(Vec2f p) { return plain_number(p.x) + "," + plain_number(p.y); }

}  // namespace

bool path_has_curves(const Path& path) {
    for (const PathHandles& handle : path.handles) {
        if (bends(handle.incoming) || bends(handle.outgoing)) return true;
    }
    return false;
}

std::string svg_path_data(const Path& path) {
    const std::size_t count = path.points.size();
    if (count == 0) return {};
    // Points past the end of `handles` get a default PathHandles, so the list may be shorter than
    // the points.
    auto handle = [&](std::size_t i) { return i < path.handles.size() ? path.handles[i] : PathHandles{}; };
    std::string data = "M " + pair(path.points[0]);
    // A closed path has one more segment, back to point 0 through the modulo below: three points
    // give 3 segments closed, 2 open.
    const std::size_t segments = path.closed ? count : count - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const std::size_t j = (i + 1) % count;
        const Vec2f out = handle(i).outgoing;
        const Vec2f in = handle(j).incoming;
        if (!bends(out) && !bends(in)) {
            data += " L " + pair(path.points[j]);
        } else {
            // Handles are offsets from their own point, while "C" takes absolute positions, hence
            // the additions.
            data += " C " + pair(path.points[i] + out) + " " + pair(path.points[j] + in) + " " + pair(path.points[j]);
        }
    }
    if (path.closed) data += " Z";
    return data;
}

std::string svg_point_list(const std::vector<Vec2f>& points) {
    std::string out;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) out += ' ';
        out += pair(points[i]);
    }
    return out;
}

std::string svg_point_list_one_decimal(const std::vector<Vec2f>& points) {
    std::string out;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) out += ' ';
        out += fixed_number(points[i].x, 1) + "," + fixed_number(points[i].y, 1);
    }
    return out;
}

}  // namespace tavorline
