/*
 * Rearranges the selected objects of the active layer purely through their bounding boxes. The
 * four operations share one path: gather indices, find the layer, measure boxes, compute a new
 * rectangle for each object, record an undo step, then fit each object into its rectangle. All
 * positions come from boxes measured before the first write, so moving one object never shifts the
 * reference for the next. History has to be pushed before the layer is written, and the closing
 * step that syncs the page, marks the document dirty and sets the status comes last.
 */
#include "app/arrange/align.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <optional>
#include <vector>

#include "app/edit/history.h"
#include "app/edit/selection.h"
#include "app/editor_app.h"
#include "doc/document.h"
#include "geometry/geometry.h"

namespace tavorline {

namespace {

constexpr const char* kRelativeToCanvas = "Relative to Canvas";

// The pages are checked first, so a document without any gives null; callers return on null before
// they read the current page or record history.
Layer* arranged_layer(EditorApp& app) {
    if (app.doc.pages.empty()) return nullptr;
    return active_layer_mut(app);
}

// An object's box as it was before the edit. The index travels with it, so after sorting, or after
// objects without bounds are dropped, a write still reaches the right object.
struct Measured {
    std::size_t index = 0;
    Bounds box;
    float width() const { return box.max.x - box.min.x; }
    float height() const { return box.max.y - box.min.y; }
};

// The gathered objects of the layer that have bounds, in gathering order.
std::vector<Measured> measure(const Layer& layer, const std::vector<std::size_t>& indices) {
    std::vector<Measured> measured;
    measured.reserve(indices.size());
    for (std::size_t index : indices) {
        // A stale index past the end of the layer is skipped, so the result may be shorter than
        // the gathered list, or empty.
        if (index >= layer.objects.size()) continue;
        if (auto box = object_bounds(layer.objects[index])) measured.push_back({index, *box});
    }
    return measured;
}

// Needs a current page, which callers ensure by returning first when there is no layer. The origin
// is 0,0, so the max corner is also the page size.
Bounds canvas_box(const EditorApp& app) {
    const Page& page = current_page_ref(app.doc);
    return {{0.0f, 0.0f}, {page.width, page.height}};
}

// Both corners shift by the same amount, so the requested rectangle keeps the measured size and
// only its place changes.
void fit_moved(Layer& layer, const Measured& item, float dx, float dy) {
    fit_object_to_rect(layer.objects.write(item.index), {item.box.min.x + dx, item.box.min.y + dy},
                       {item.box.max.x + dx, item.box.max.y + dy});
}

// Called after the last object is written, so that the sync works on the finished layer.
void finish_edit(EditorApp& app, std::string message) {
    sync_current_state(current_page_mut(app.doc));
    app.doc.dirty = true;
    app.status = std::move(message);
}

// Orders by the left or top side whichever edge is being distributed. The sort is stable, so
// objects that start at the same place keep their gathering order.
void sort_by_min(std::vector<Measured>& items, bool along_x) {
    std::stable_sort(items.begin(), items.end(), [along_x](const Measured& a, const Measured& b) {
        return along_x ? a.box.min.x < b.box.min.x : a.box.min.y < b.box.min.y;
    });
}

// How Distribute reads one edge name: which axis, the edge value of a box and
// the span of the first and last object against the canvas.
struct DistributeEdge {
    // Picks the sort order, the page side used as extent and the direction of the shift.
    bool along_x = true;
    float (*value)(const Measured&) = nullptr;
    // The edge value the first object has when its box starts at 0 on the page.
    float (*canvas_start)(const Measured& first) = nullptr;
    // The edge value the last object has when its box ends at the page's far side, given as
    // extent.
    float (*canvas_end)(const Measured& last, float extent) = nullptr;
};

// Canvas ends are stated for the edge, not the box, so the outer objects stay inside the page.
// With "left", a page 200 wide and a last object 30 wide, the last left edge goes to 170; with
// "right" it goes to 200.
DistributeEdge distribute_edge(std::string_view edge) {
    if (edge == "left") {
        return {true, [](const Measured& m) { return m.box.min.x; }, [](const Measured&) { return 0.0f; },
                [](const Measured& last, float w) { return w - last.width(); }};
    }
    if (edge == "top") {
        return {false, [](const Measured& m) { return m.box.min.y; }, [](const Measured&) { return 0.0f; },
                [](const Measured& last, float h) { return h - last.height(); }};
    }
    if (edge == "bottom") {
        return {false, [](const Measured& m) { return m.box.max.y; },
                [](const Measured& first) { return first.height(); }, [](const Measured&, float h) { return h; }};
    }
    if (edge == "center_h") {
        return {true, [](const Measured& m) { return (m.box.min.x + m.box.max.x) / 2.0f; },
                [](const Measured& first) { return first.width() / 2.0f; },
                [](const Measured& last, float w) { return w - last.width() / 2.0f; }};
    }
    if (edge == "center_v") {
        return {false, [](const Measured& m) { return (m.box.min.y + m.box.max.y) / 2.0f; },
                [](const Measured& first) { return first.height() / 2.0f; },
                [](const Measured& last, float h) { return h - last.height() / 2.0f; }};
    }
    // "right" and every name not listed.
    return {true, [](const Measured& m) { return m.box.max.x; }, [](const Measured& first) { return first.width(); },
            [](const Measured&, float w) { return w; }};
}

// A fixed gap read from a spacing mode such as "8 px"; nothing for "Evenly"
// or anything that is not a finite number.
std::optional<float> fixed_gap(std::string_view mode) {
    while (mode.ends_with(" px")) mode.remove_suffix(3);
    float gap = 0.0f;
    const char* end = mode.data() + mode.size();
    auto [stop, error] = std::from_chars(mode.data(), end, gap);
    // The whole remaining text must be the number: "8 px" gives 8, "Evenly" fails to parse, and "8
    // pt" stops early and is refused. A negative number is accepted and makes neighbours overlap.
    if (mode.empty() || error != std::errc() || stop != end || !std::isfinite(gap)) return std::nullopt;
    return gap;
}

}  // namespace

void align_selection(EditorApp& app, std::string_view edge) {
    std::vector<std::size_t> indices = selection_or_primary(app);
    Layer* layer = arranged_layer(app);
    if (indices.empty() || !layer) return;
    // A lone object has no others to line up with, so it uses the page whatever the setting says.
    bool to_canvas = indices.size() < 2 || app.align_to_canvas;
    std::vector<Measured> items = measure(*layer, indices);
    Bounds reference = canvas_box(app);
    if (!to_canvas && !items.empty()) {
        // Grows from the first box to the union of all measured boxes.
        reference = items.front().box;
        for (const Measured& item : items) {
            reference.min = {std::min(reference.min.x, item.box.min.x), std::min(reference.min.y, item.box.min.y)};
            reference.max = {std::max(reference.max.x, item.box.max.x), std::max(reference.max.y, item.box.max.y)};
        }
    }
    push_history(app, "Align");
    float reference_width = reference.max.x - reference.min.x;
    float reference_height = reference.max.y - reference.min.y;
    for (const Measured& item : items) {
        float w = item.width(), h = item.height();
        float x0 = item.box.min.x, y0 = item.box.min.y;
        // Only one coordinate changes, the other axis keeps its place. For "center_x" with a
        // reference from 0 to 200 and a width of 50, x0 becomes 75. An unlisted name leaves the
        // box where it was.
        if (edge == "left") x0 = reference.min.x;
        else if (edge == "right") x0 = reference.max.x - w;
        else if (edge == "top") y0 = reference.min.y;
        else if (edge == "bottom") y0 = reference.max.y - h;
        else if (edge == "center_x") x0 = reference.min.x + (reference_width - w) / 2.0f;
        else if (edge == "center_y") y0 = reference.min.y + (reference_height - h) / 2.0f;
        fit_object_to_rect(layer->objects.write(item.index), {x0, y0}, {x0 + w, y0 + h});
    }
    finish_edit(app, fmt::format("Aligned {} object(s) ({}, {})", indices.size(), edge,
                                 to_canvas ? kRelativeToCanvas : "Relative to Object"));
}

void distribute_selection(EditorApp& app, std::string_view edge) {
    std::vector<std::size_t> indices = selection_or_primary(app);
    Layer* layer = arranged_layer(app);
    if (indices.empty() || !layer) return;
    if (indices.size() == 1) {
        // One object cannot be spread out, so it is aligned to the page instead. "center_h" falls
        // to the default "center_x", and the undo step and status are those of Align.
        std::string_view align_edge = "center_x";
        if (edge == "top" || edge == "left" || edge == "right" || edge == "bottom") align_edge = edge;
        else if (edge == "center_v") align_edge = "center_y";
        align_selection(app, align_edge);
        return;
    }
    std::vector<Measured> items = measure(*layer, indices);
    // Leaves before history is recorded, and guarantees that the divisor below is at least 1.
    if (items.size() < 2) return;
    DistributeEdge rule = distribute_edge(edge);
    sort_by_min(items, rule.along_x);
    const Measured& first = items.front();
    const Measured& last = items.back();
    float start = rule.value(first), end = rule.value(last);
    if (app.align_to_canvas) {
        const Page& page = current_page_ref(app.doc);
        float extent = rule.along_x ? page.width : page.height;
        start = rule.canvas_start(first);
        end = rule.canvas_end(last, extent);
    }
    push_history(app, "Distribute");
    float steps = static_cast<float>(items.size() - 1);
    for (std::size_t k = 0; k < items.size(); ++k) {
        // Spaces the chosen edge evenly, not the gaps. Left edges at 0, 10 and 100 become 0, 50
        // and 100: the first and last stay and the middle one shifts by 40.
        float target = start + static_cast<float>(k) / steps * (end - start);
        float shift = target - rule.value(items[k]);
        fit_moved(*layer, items[k], rule.along_x ? shift : 0.0f, rule.along_x ? 0.0f : shift);
    }
    finish_edit(app, fmt::format("Distributed selection ({})", edge));
}

void match_size(EditorApp& app, bool width, bool height) {
    std::vector<std::size_t> indices = selection_or_primary(app);
    Layer* layer = arranged_layer(app);
    if (indices.empty() || !layer) return;
    bool to_canvas = app.align_to_canvas || indices.size() == 1;
    std::vector<Measured> items = measure(*layer, indices);
    Bounds canvas = canvas_box(app);
    Vec2f target = canvas.max;
    if (!to_canvas) {
        // The target is at least 1 in each direction, even if every object is flat, such as a
        // level line. Width and height are maximised separately and may come from different
        // objects.
        target = {1.0f, 1.0f};
        for (const Measured& item : items) target = {std::max(target.x, item.width()), std::max(target.y, item.height())};
    }
    push_history(app, "Match Size");
    for (const Measured& item : items) {
        Vec2f lo = item.box.min, hi = item.box.max;
        if (width) {
            // Against the page the object is also moved to span it from 0; otherwise the left side
            // stays and the right side follows the new width. Height works the same way from the
            // top.
            if (to_canvas) {
                lo.x = 0.0f;
                hi.x = canvas.max.x;
            } else {
                hi.x = lo.x + target.x;
            }
        }
        if (height) {
            if (to_canvas) {
                lo.y = 0.0f;
                hi.y = canvas.max.y;
            } else {
                hi.y = lo.y + target.y;
            }
        }
        fit_object_to_rect(layer->objects.write(item.index), lo, hi);
    }
    finish_edit(app, fmt::format("Matched size ({})", to_canvas ? kRelativeToCanvas : "Relative to Largest Object"));
}

void space_objects(EditorApp& app, bool horizontal) {
    if (app.selection.size() <= 1) {
        distribute_selection(app, horizontal ? "center_h" : "center_v");
        return;
    }
    Layer* layer = arranged_layer(app);
    if (!layer) return;
    std::optional<float> gap = fixed_gap(app.spacing_mode);
    std::vector<Measured> items = measure(*layer, app.selection);
    if (items.size() < 2) return;
    sort_by_min(items, horizontal);
    auto min_of = [horizontal](const Measured& m) { return horizontal ? m.box.min.x : m.box.min.y; };
    auto extent_of = [horizontal](const Measured& m) { return horizontal ? m.width() : m.height(); };
    if (!gap) {
        // Evenly keeps the span from the first object's start to the end of the last in sorted
        // order. Widths 10, 20 and 30 across 100 leave 40, so each gap is 20 and the objects start
        // at 0, 30 and 70.
        float total = (horizontal ? items.back().box.max.x : items.back().box.max.y) - min_of(items.front());
        float sizes = 0.0f;
        for (const Measured& item : items) sizes += extent_of(item);
        // Objects that overlap overall would give a negative gap; at 0 they are laid edge to edge
        // and the row may grow past its old end.
        gap = std::max((total - sizes) / static_cast<float>(items.size() - 1), 0.0f);
    }
    push_history(app, "Space Objects");
    // The first object stays put as the anchor, and each later one starts where the previous one
    // ends plus the gap.
    float position = min_of(items.front());
    for (const Measured& item : items) {
        float shift = position - min_of(item);
        fit_moved(*layer, item, horizontal ? shift : 0.0f, horizontal ? 0.0f : shift);
        position += extent_of(item) + *gap;
    }
    finish_edit(app, fmt::format("Spaced objects {} ({})", horizontal ? "horizontally" : "vertically", app.spacing_mode));
}

}  // namespace tavorline
