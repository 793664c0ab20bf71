#include "app/arrange/arrange.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <optional>

#include "app/edit/history.h"
#include "app/edit/selection.h"
#include "app/editor_app.h"
#include "base/numeric.h"
#include "doc/document.h"
#include "geometry/geometry.h"

namespace tavorline {

namespace {

constexpr float kQuarterTurn = 1.5707964f;
constexpr float kHalfTurn = 3.1415927f;

// The active layer, or nothing when the document has no page or the page no layer.
Layer* arranged_layer(EditorApp& app) {
    if (app.doc.pages.empty()) return nullptr;
    return active_layer_mut(app);
}

// The primary object's place with its bounds, when both exist.
struct PrimaryObject {
    Layer* layer = nullptr;
    std::size_t index = 0;
    Bounds bounds;

    // The object to change: call after recording the step.
    Obj& write() const { return layer->objects.write(index); }
};

std::optional<PrimaryObject> primary_with_bounds(EditorApp& app) {
    Layer* layer = arranged_layer(app);
    if (!layer || !app.primary_selection || *app.primary_selection >= layer->objects.size()) return std::nullopt;
    auto bounds = object_bounds(layer->objects[*app.primary_selection]);
    if (!bounds) return std::nullopt;
    return PrimaryObject{layer, *app.primary_selection, *bounds};
}

void finish_edit(EditorApp& app, std::string message) {
    sync_current_state(current_page_mut(app.doc));
    app.doc.dirty = true;
    app.status = std::move(message);
}

// The quarter turn about n: an offset (dx, dy) from n becomes (dy, −dx).
struct QuarterTurn {
    Vec2f n;
    Vec2f point(Vec2f p) const { return {n.x + (p.y - n.y), n.y - (p.x - n.x)}; }
    // The turn the other way, which undoes `point`.
    Vec2f point_back(Vec2f p) const { return {n.x - (p.y - n.y), n.y + (p.x - n.x)}; }
    static Vec2f offset(Vec2f d) { return {d.y, -d.x}; }
};

void rotate_object(Obj& object, const QuarterTurn& turn) {
    struct Rotate {
        const QuarterTurn& turn;
        void operator()(Rect& s) const { s.min = turn.point(s.min); s.max = turn.point(s.max); }
        void operator()(Gradient& s) const { s.min = turn.point(s.min); s.max = turn.point(s.max); }
        void operator()(Slice& s) const { s.min = turn.point(s.min); s.max = turn.point(s.max); }
        void operator()(Line& s) const { s.a = turn.point(s.a); s.b = turn.point(s.b); }
        void operator()(Ellipse& s) const {
            s.center = turn.point(s.center);
            std::swap(s.radius.x, s.radius.y);
        }
        void operator()(Polygon& s) const { s.angle_rad += kQuarterTurn; }
        void operator()(Path& s) const {
            for (Vec2f& p : s.points) p = turn.point(p);
            for (PathHandles& h : s.handles) {
                h.incoming = QuarterTurn::offset(h.incoming);
                h.outgoing = QuarterTurn::offset(h.outgoing);
            }
        }
        void operator()(Text& s) const { s.at = turn.point(s.at); }
        void operator()(Bitmap& s) const { s.at = turn.point(s.at); }
        void operator()(SymbolInstance& s) const { s.at = turn.point(s.at); }
        void operator()(Group& s) const {
            // Children keep their own orientation: each moves to the turned
            // image of its box. A polygon cannot take an exchanged box at
            // its size, so it turns with the group instead, as one piece
            // with it (its centre and its points the same way), as does a
            // group inside (for the polygons it holds). Turned so, the
            // group's box turns about its centre, and four turns give it back.
            for (std::size_t i = 0; i < s.children.size(); ++i) {
                const Obj& child = s.children[i];
                if (std::holds_alternative<Group>(child.kind)) {
                    rotate_object(s.children.write(i), turn);
                    continue;
                }
                if (std::holds_alternative<Polygon>(child.kind)) {
                    Polygon& polygon = std::get<Polygon>(s.children.write(i).kind);
                    polygon.center = turn.point(polygon.center);
                    polygon.angle_rad -= kQuarterTurn;
                    continue;
                }
                auto box = object_bounds(child);
                if (!box) continue;
                fit_object_to_rect(s.children.write(i), turn.point(box->min), turn.point(box->max));
            }
        }
    };
    std::visit(Rotate{turn}, object.kind);
}

// The box of a group's children that take a box, nested groups' included:
// every kind but polygons, which keep their proportions.
void gather_fitted_bounds(const Group& group, std::optional<Bounds>& box) {
    for (const Obj& child : group.children) {
        if (const auto* inner = std::get_if<Group>(&child.kind)) {
            gather_fitted_bounds(*inner, box);
            continue;
        }
        if (std::holds_alternative<Polygon>(child.kind)) continue;
        if (auto bounds = object_bounds(child)) include(box, *bounds);
    }
}

// The quarter turn the other way of a group: the children that take a box
// are fitted, as one block, into its exchanged box, and a polygon, which
// cannot take an exchanged box at its size, turns as one piece with the
// group about the group's centre at its radius (the clockwise turn undone),
// in nested groups too. The block's exchanged box is the block's own box
// turned about the group's centre, so the group's box becomes the exchanged
// box about the same centre whichever child makes which of its edges, and
// the next press starts from the box this one left: four give every child
// back.
void rotate_group_back(Group& group, const QuarterTurn& turn, const Bounds& from, const Bounds& to) {
    const Vec2f from_size{std::max(from.max.x - from.min.x, 1.0f), std::max(from.max.y - from.min.y, 1.0f)};
    const Vec2f to_size = to.max - to.min;
    auto place = [&](Vec2f p) {
        return Vec2f{to.min.x + (p.x - from.min.x) / from_size.x * to_size.x,
                     to.min.y + (p.y - from.min.y) / from_size.y * to_size.y};
    };
    for (std::size_t i = 0; i < group.children.size(); ++i) {
        const Obj& child = group.children[i];
        if (std::holds_alternative<Group>(child.kind)) {
            rotate_group_back(std::get<Group>(group.children.write(i).kind), turn, from, to);
            continue;
        }
        if (std::holds_alternative<Polygon>(child.kind)) {
            Polygon& polygon = std::get<Polygon>(group.children.write(i).kind);
            polygon.center = turn.point_back(polygon.center);
            polygon.angle_rad += kQuarterTurn;
            continue;
        }
        auto box = object_bounds(child);
        if (!box) continue;
        fit_object_to_rect(group.children.write(i), place(box->min), place(box->max));
    }
}

void rotate_group_back(Group& group, const QuarterTurn& turn) {
    std::optional<Bounds> block;
    gather_fitted_bounds(group, block);
    if (!block) block = Bounds{turn.n, turn.n};  // polygons alone: nothing is fitted
    const Vec2f centre = turn.point_back((block->min + block->max) / 2.0f);
    const Vec2f half = (block->max - block->min) / 2.0f;
    rotate_group_back(group, turn, *block,
                      Bounds{{centre.x - half.y, centre.y - half.x}, {centre.x + half.y, centre.y + half.x}});
}

void mirror_bitmap_pixels(Bitmap& bitmap, bool horizontal) {
    PixelGrid grid = bitmap_pixel_grid(bitmap);
    auto bytes = rgba_byte_count(grid.width, grid.height);
    if (!bytes || bitmap.pixels->size() < *bytes) return;
    std::vector<std::uint8_t>& pixels = bitmap.pixels.write();
    auto pixel = [&](std::size_t row, std::size_t column) { return pixels.begin() + 4 * (row * grid.width + column); };
    if (horizontal) {
        for (std::size_t row = 0; row < grid.height; ++row) {
            for (std::size_t j = 0; j < grid.width / 2; ++j) {
                std::swap_ranges(pixel(row, j), pixel(row, j) + 4, pixel(row, grid.width - 1 - j));
            }
        }
    } else {
        for (std::size_t i = 0; i < grid.height / 2; ++i) {
            std::swap_ranges(pixel(i, 0), pixel(i, 0) + 4 * grid.width, pixel(grid.height - 1 - i, 0));
        }
    }
}

}  // namespace

void rotate_selection_cw(EditorApp& app) {
    auto primary = primary_with_bounds(app);
    if (!primary) return;
    QuarterTurn turn{(primary->bounds.min + primary->bounds.max) / 2.0f};
    push_history(app, "Rotate 90°");
    rotate_object(primary->write(), turn);
    app.texture_cache.clear();
    finish_edit(app, "Rotated 90°");
}

void rotate_selection_ccw(EditorApp& app) {
    auto primary = primary_with_bounds(app);
    if (!primary) return;
    const Bounds& box = primary->bounds;
    Vec2f center = (box.min + box.max) / 2.0f;
    float half_width = (box.max.x - box.min.x) / 2.0f;
    float half_height = (box.max.y - box.min.y) / 2.0f;
    push_history(app, "Rotate 90° CCW");
    Obj& object = primary->write();
    // A polygon keeps its proportions, so it cannot take the exchanged box
    // (the fit would shrink it): it turns about its centre instead, and in
    // a group about the group's.
    if (auto* polygon = std::get_if<Polygon>(&object.kind)) {
        polygon->angle_rad -= kQuarterTurn;
    } else if (auto* group = std::get_if<Group>(&object.kind)) {
        rotate_group_back(*group, QuarterTurn{center});
    } else {
        fit_object_to_rect(object, {center.x - half_height, center.y - half_width},
                           {center.x + half_height, center.y + half_width});
    }
    finish_edit(app, "Rotated selection 90° counter-clockwise");
}

void scale_selection(EditorApp& app, float factor) {
    auto primary = primary_with_bounds(app);
    if (!primary) return;
    const Bounds& box = primary->bounds;
    Vec2f center = (box.min + box.max) / 2.0f;
    Vec2f half = (box.max - box.min) / 2.0f * factor;
    push_history(app, "Scale");
    fit_object_to_rect(primary->write(), center - half, center + half);
    finish_edit(app, fmt::format("Scaled selection by {}%", saturate_cast<long long>(std::round(factor * 100.0f))));
}

void flip_object(Obj& object, float s, bool horizontal) {
    struct Flip {
        Obj& object;
        float s;
        bool horizontal;
        float& axis(Vec2f& p) const { return horizontal ? p.x : p.y; }
        void mirror_point(Vec2f& p) const { axis(p) = s - axis(p); }
        void mirror_offset(Vec2f& d) const { axis(d) = -axis(d); }
        // Mirrored along the axis and stored normalised, min before max.
        void mirror_box(Vec2f& min, Vec2f& max) const {
            Vec2f lo{std::min(min.x, max.x), std::min(min.y, max.y)};
            Vec2f hi{std::max(min.x, max.x), std::max(min.y, max.y)};
            min = lo;
            max = hi;
            axis(min) = s - axis(hi);
            axis(max) = s - axis(lo);
        }
        // Text and symbols are not mirrored themselves; only their box moves.
        void mirror_placement() const {
            auto box = object_bounds(object);
            if (!box) return;
            float shift = horizontal ? s - (box->min.x + box->max.x) : s - (box->min.y + box->max.y);
            translate_object(object, horizontal ? shift : 0.0f, horizontal ? 0.0f : shift);
        }
        void operator()(Rect& r) const { mirror_box(r.min, r.max); }
        void operator()(Slice& r) const { mirror_box(r.min, r.max); }
        void operator()(Gradient& g) const {
            mirror_box(g.min, g.max);
            std::swap(g.from, g.to);
        }
        void operator()(Ellipse& e) const { mirror_point(e.center); }
        void operator()(Line& l) const { mirror_point(l.a); mirror_point(l.b); }
        void operator()(Polygon& p) const {
            mirror_point(p.center);
            p.angle_rad = horizontal ? -p.angle_rad : kHalfTurn - p.angle_rad;
        }
        void operator()(Path& p) const {
            for (Vec2f& point : p.points) mirror_point(point);
            for (PathHandles& h : p.handles) {
                mirror_offset(h.incoming);
                mirror_offset(h.outgoing);
            }
        }
        void operator()(Text&) const { mirror_placement(); }
        void operator()(SymbolInstance&) const { mirror_placement(); }
        void operator()(Bitmap& b) const {
            if (horizontal) b.at.x = s - (b.at.x + b.size.x);
            else b.at.y = s - (b.at.y + b.size.y);
            mirror_bitmap_pixels(b, horizontal);
        }
        void operator()(Group& g) const {
            for (std::size_t i = 0; i < g.children.size(); ++i) flip_object(g.children.write(i), s, horizontal);
        }
    };
    std::visit(Flip{object, s, horizontal}, object.kind);
}

void flip_selection(EditorApp& app, bool horizontal) {
    std::vector<std::size_t> indices = selection_with_primary(app);
    Layer* layer = arranged_layer(app);
    if (indices.empty() || !layer) return;
    std::optional<Bounds> box;
    for (std::size_t index : indices) {
        if (index >= layer->objects.size()) continue;
        auto bounds = object_bounds(layer->objects[index]);
        if (!bounds) continue;
        if (!box) box = *bounds;
        box->min = {std::min(box->min.x, bounds->min.x), std::min(box->min.y, bounds->min.y)};
        box->max = {std::max(box->max.x, bounds->max.x), std::max(box->max.y, bounds->max.y)};
    }
    if (!box) return;
    float s = horizontal ? box->min.x + box->max.x : box->min.y + box->max.y;
    push_history(app, "Flip");
    for (std::size_t index : indices) {
        if (index < layer->objects.size()) flip_object(layer->objects.write(index), s, horizontal);
    }
    app.texture_cache.clear();
    finish_edit(app, horizontal ? "Flipped horizontally" : "Flipped vertically");
}

void reorder_to_front_or_back(EditorApp& app, bool to_front) {
    if (!app.primary_selection || app.doc.pages.empty()) return;
    push_history(app, "Reorder");
    Layer* layer = active_layer_mut(app);
    std::size_t index = *app.primary_selection;
    if (!layer || index >= layer->objects.size()) return;
    ObjectList::Handle object = layer->objects.handle(index);
    layer->objects.erase(layer->objects.begin() + static_cast<std::ptrdiff_t>(index));
    std::size_t target = 0;
    if (to_front) {
        layer->objects.push_back(std::move(object));
        target = layer->objects.size() - 1;
    } else {
        layer->objects.insert(layer->objects.begin(), std::move(object));
    }
    select_only(app, target);
    finish_edit(app, to_front ? "Brought to front" : "Sent to back");
}

void reorder_one_level(EditorApp& app, bool up) {
    Layer* layer = arranged_layer(app);
    if (!app.primary_selection || !layer) return;
    std::size_t count = layer->objects.size();
    std::size_t index = *app.primary_selection;
    if (count < 2 || index >= count) return;
    std::size_t target = up ? std::min(index + 1, count - 1) : (index == 0 ? 0 : index - 1);
    if (target == index) return;
    push_history(app, up ? "Bring Forward" : "Send Backward");
    layer->objects.swap_items(index, target);
    select_only(app, target);
    finish_edit(app, up ? "Brought selection forward one level" : "Sent selection backward one level");
}

}  // namespace tavorline
