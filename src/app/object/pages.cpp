/*
 * Adds, removes, switches and resizes pages, and manages the layers and animation states of the
 * current one. New sizes pass through `checked_canvas_size` before the undo step is recorded, so a
 * refused size changes nothing but the status. `sync_current_state` runs after layers are edited
 * and before states are copied or left, which keeps the stored state in step with `page.layers`.
 * Inserted and removed pages are reported to the history by index.
 */
#include "app/object/pages.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>

#include "app/edit/history.h"
#include "app/edit/selection.h"
#include "app/editor_app.h"
#include "app/pen.h"
#include "base/numeric.h"
#include "doc/document.h"
#include "geometry/geometry.h"

namespace tavorline {

namespace {

// Crop and fit do not go below this many pixels a side.
constexpr float kMinCropSide = 16.0f;

// Saturates because converting a float too large for the integer type is undefined.
long long whole(float value) { return saturate_cast<long long>(std::round(value)); }

// (index + delta) modulo count, never negative; count is at least 1.
std::size_t wrapped(std::size_t index, std::int64_t delta, std::size_t count) {
    auto n = static_cast<std::int64_t>(count);
    // Reducing `delta` first keeps the sum small however large it is, and adding n lifts a
    // negative step: index 0, delta -1, count 3 gives (0 - 1 + 3) % 3 = 2.
    std::int64_t step = delta % n;
    return static_cast<std::size_t>((static_cast<std::int64_t>(index % count) + step + n) % n);
}

// Covers hidden layers too, so all content keeps its relative position.
void translate_page_objects(Page& page, float dx, float dy) {
    for (Layer& layer : page.layers) {
        for (std::size_t i = 0; i < layer.objects.size(); ++i) translate_object(layer.objects.write(i), dx, dy);
    }
}

// The document holds a second copy of the size, and both have to change together.
void set_page_size(EditorApp& app, Page& page, Vec2f size) {
    page.width = size.x;
    page.height = size.y;
    app.doc.width = size.x;
    app.doc.height = size.y;
}

// Resizes the current page; false (with the refusal in `status`) when the size is refused.
bool resize_current_page(EditorApp& app, float width, float height, float anchor_x, float anchor_y) {
    if (app.doc.pages.empty()) return false;
    auto size = checked_canvas_size(width, height);
    if (!size.ok()) {
        app.status = size.error();
        return false;
    }
    push_history(app, "Canvas Size");
    Page& page = current_page_mut(app.doc);
    // The anchor is the share of the growth placed before the content: from 800 to 1000 wide, 0
    // shifts by 0, 0.5 by 100 and 1 by 200. This needs the old page size, so it runs before
    // `set_page_size`.
    float dx = anchor_x * (size->x - page.width);
    float dy = anchor_y * (size->y - page.height);
    // Objects are left untouched when the shift is too small to matter, as with an anchor of 0.
    if (std::fabs(dx) > 0.001f || std::fabs(dy) > 0.001f) {
        translate_page_objects(page, dx, dy);
        sync_current_state(page);
    }
    set_page_size(app, page, *size);
    app.doc.dirty = true;
    app.status = fmt::format("Canvas resized to {} × {} px", whole(size->x), whole(size->y));
    return true;
}

}  // namespace

Result<Vec2f> checked_canvas_size(float width, float height) {
    // Comes first because NaN and infinity have no meaningful pixel count for the steps below.
    if (!std::isfinite(width) || !std::isfinite(height)) {
        return make_error("Canvas size must be a finite number of pixels");
    }
    // Partial pixels count as whole ones for the memory check: 10.2 needs 11 columns.
    auto columns = saturate_cast<std::size_t>(std::ceil(std::max(width, 1.0f)));
    auto rows = saturate_cast<std::size_t>(std::ceil(std::max(height, 1.0f)));
    if (!rgba_byte_count(columns, rows)) {
        return make_error(fmt::format("Canvas size {} × {} px is too large", whole(width), whole(height)));
    }
    // The fraction is kept in the returned size. A side that passes the byte check but exceeds
    // `kMaxCanvasSide` is shortened, not refused.
    return Vec2f{clamp_value(width, 1.0f, kMaxCanvasSide), clamp_value(height, 1.0f, kMaxCanvasSide)};
}

void switch_page(EditorApp& app, std::int64_t delta) {
    std::size_t count = app.doc.pages.size();
    if (count < 2) return;
    // Wraps at both ends, so stepping forward from the last page leads to the first. The selection
    // is cleared because its indices belong to the page being left.
    app.doc.current_page = wrapped(current_page_index(app.doc), delta, count);
    clear_selection(app);
    app.status = fmt::format("Switched to Page {} of {}", app.doc.current_page + 1, count);
}

void switch_state(EditorApp& app, std::int64_t delta) {
    if (app.doc.pages.empty()) return;
    Page& page = current_page_mut(app.doc);
    std::size_t count = page.states.size();
    if (count < 2) return;
    // `current_state` is limited to the last state before stepping, so an outdated index cannot
    // distort the result.
    std::size_t target = wrapped(std::min(page.current_state, count - 1), delta, count);
    select_state(page, target);
    clear_selection(app);
    app.status = fmt::format("Switched to Animation State {} of {}", target + 1, count);
}

void add_page(EditorApp& app) {
    if (app.doc.pages.empty()) return;
    const Page& current = current_page_ref(app.doc);
    std::size_t count = app.doc.pages.size();
    // Built before `push_back`, which may reallocate the pages and leave `current` dangling.
    // `count` is the old size and therefore the new page's index.
    Page page = new_page(fmt::format("Page {}", count + 1), current.width, current.height);
    app.doc.pages.push_back(std::move(page));
    history_page_inserted(app, count);
    app.doc.current_page = count;
    clear_selection(app);
    app.active_layer = 0;
    app.doc.dirty = true;
    app.status = fmt::format("Added Page {}", count + 1);
}

void delete_current_page(EditorApp& app) {
    if (app.doc.pages.size() < 2) return;
    std::size_t index = current_page_index(app.doc);
    app.doc.pages.erase(app.doc.pages.begin() + static_cast<std::ptrdiff_t>(index));
    history_page_removed(app, index);
    // Moves to the page before the deleted one, or to the new first page: deleting index 2 shows
    // index 1. The size check above guarantees that one page remains.
    app.doc.current_page = index == 0 ? 0 : index - 1;
    app.doc.dirty = true;
}

void duplicate_current_page(EditorApp& app) {
    if (app.doc.pages.empty()) return;
    Page copy = clone_page(current_page_ref(app.doc));
    copy.name = fmt::format("{} copy", copy.name);
    // The copy goes to the end of the list, not next to its source.
    app.doc.pages.push_back(std::move(copy));
    std::size_t index = app.doc.pages.size() - 1;
    history_page_inserted(app, index);
    app.doc.current_page = index;
    app.doc.dirty = true;
}

void add_layer(EditorApp& app) {
    if (app.doc.pages.empty()) return;
    push_history(app, "New Layer");
    Page& page = current_page_mut(app.doc);
    std::size_t count = page.layers.size();
    Layer layer;
    layer.name = fmt::format("Layer {}", count + 1);
    // The new layer goes in front of the first web layer, or at the end if there is none. With two
    // ordinary layers and a web layer it gets index 2 and the name "Layer 4", since the count
    // includes the web layer.
    auto web = std::find_if(page.layers.begin(), page.layers.end(), [](const Layer& l) { return l.is_web_layer; });
    // Taken before the insertion, which invalidates `web`.
    auto index = static_cast<std::size_t>(web - page.layers.begin());
    page.layers.insert(web, std::move(layer));
    sync_current_state(page);
    app.active_layer = index;
    app.doc.dirty = true;
    app.status = fmt::format("Added Layer {}", count + 1);
}

void add_state(EditorApp& app) {
    if (app.doc.pages.empty()) return;
    Page& page = current_page_mut(app.doc);
    // Saves the edits into the state being left before `select_state` switches to the new one.
    sync_current_state(page);
    page.states.push_back(new_state(fmt::format("State {}", page.states.size() + 1)));
    select_state(page, page.states.size() - 1);
    app.primary_selection.reset();
    app.doc.dirty = true;
    app.status = fmt::format("Added Animation State {}", page.states.size());
}

void duplicate_state(EditorApp& app) {
    if (app.doc.pages.empty()) return;
    Page& page = current_page_mut(app.doc);
    sync_current_state(page);
    // Read after the sync, so the copy includes the latest edits. `source` points into `states`
    // and must not be used after the `push_back` below.
    const AnimationState& source = page.states[std::min(page.current_state, page.states.size() - 1)];
    AnimationState copy;
    copy.name = fmt::format("State {}", page.states.size() + 1);
    copy.delay_cs = source.delay_cs;
    copy.layers = source.layers;
    page.states.push_back(std::move(copy));
    select_state(page, page.states.size() - 1);
    app.doc.dirty = true;
    app.status = "Duplicated current animation state";
}

void tween_three_states(EditorApp& app) {
    const Layer* layer = nullptr;
    if (!app.doc.pages.empty()) {
        const Page& page = current_page_ref(app.doc);
        if (app.active_layer < page.layers.size()) layer = &page.layers[app.active_layer];
    }
    if (!layer || !app.primary_selection || *app.primary_selection >= layer->objects.size()) {
        app.status = "Select an object to tween across 3 animation states";
        return;
    }
    // Each step starts again from this clone, so shifts and fading are counted from the original
    // and do not build up.
    Obj base = clone_object(layer->objects[*app.primary_selection]);
    Page& page = current_page_mut(app.doc);
    sync_current_state(page);
    for (int step = 1; step <= 3; ++step) {
        // Fetched anew each round because `push_back` can move the states. `current_state` does
        // not change, so all three steps copy the same state.
        const AnimationState& source = page.states[std::min(page.current_state, page.states.size() - 1)];
        AnimationState state;
        state.name = fmt::format("State {}", page.states.size() + 1);
        state.delay_cs = source.delay_cs;
        state.layers = source.layers;
        Obj copy = clone_object(base);
        auto i = static_cast<float>(step);
        // The steps shift by 36, 14, then 72, 28, then 108, 42, with opacities of 0.82, 0.64 and
        // 0.46; the floor of 0.25 is not reached in three steps.
        translate_object(copy, 36.0f * i, 14.0f * i);
        copy.opacity = std::max(1.0f - 0.18f * i, 0.25f);
        if (!state.layers.empty()) state.layers.front().objects.push_back(std::move(copy));
        page.states.push_back(std::move(state));
    }
    app.doc.dirty = true;
    app.status = "Generated 3 motion-tween animation states";
}

void resize_canvas(EditorApp& app, float width, float height, float anchor_x, float anchor_y) {
    resize_current_page(app, width, height, anchor_x, anchor_y);
}

void rotate_canvas_90(EditorApp& app) {
    if (app.doc.pages.empty()) return;
    const Page& page = current_page_ref(app.doc);
    // Swaps the two sides and, with both anchors 0, leaves the objects where they are. The status
    // is replaced only on success, so a refusal stays readable.
    if (resize_current_page(app, page.height, page.width, 0.0f, 0.0f)) app.status = "Rotated canvas 90°";
}

void crop_canvas(EditorApp& app, float left, float top, float right, float bottom) {
    if (app.doc.pages.empty()) return;
    // An infinite left edge would otherwise get through: `right - left` is minus infinity, is
    // raised to 16, and the objects would move by infinity.
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom)) {
        app.status = "Canvas size must be a finite number of pixels";
        return;
    }
    auto size = checked_canvas_size(std::max(right - left, kMinCropSide), std::max(bottom - top, kMinCropSide));
    if (!size.ok()) {
        app.status = size.error();
        return;
    }
    push_history(app, "Crop Canvas");
    Page& page = current_page_mut(app.doc);
    // The crop corner becomes the origin: with left 100 and top 50, an object at 120, 60 lands at
    // 20, 10. Objects outside the new area are moved too, not deleted.
    translate_page_objects(page, -left, -top);
    set_page_size(app, page, *size);
    sync_current_state(page);
    app.doc.dirty = true;
    // Has to read `app.tool` before it is set to the pointer below.
    if (app.tool != Tool::Pointer) app.previous_tool = app.tool;
    if (!app.pen_points.empty()) {
        // The pen path was drawn on the content just moved: it moves along before it is ended.
        for (Vec2f& point : app.pen_points) point = point - Vec2f{left, top};
        finish_pen_path(app, false);
    }
    app.tool = Tool::Pointer;
    app.status = fmt::format("Cropped canvas to {} × {} px", whole(size->x), whole(size->y));
}

void fit_canvas(EditorApp& app) {
    if (app.doc.pages.empty()) return;
    Page& page = current_page_mut(app.doc);
    // The limits start inverted, so the first box with ordinary coordinates replaces all four.
    constexpr float kLargest = std::numeric_limits<float>::max();
    Vec2f lo{kLargest, kLargest}, hi{-kLargest, -kLargest};
    bool found = false;
    for (const Layer& layer : page.layers) {
        // Hidden layers do not count towards the size, though their objects still move with the
        // rest below.
        if (!layer.visible) continue;
        for (const Obj& object : layer.objects) {
            auto box = object_bounds(object);
            if (!box) continue;
            found = true;
            // Written so that a NaN coordinate never replaces the value held.
            if (box->min.x < lo.x) lo.x = box->min.x;
            if (box->min.y < lo.y) lo.y = box->min.y;
            if (box->max.x > hi.x) hi.x = box->max.x;
            if (box->max.y > hi.y) hi.y = box->max.y;
        }
    }
    // Without a box the limits are still inverted, and the shift would be by the largest float.
    if (!found) {
        app.status = "No objects on canvas to fit";
        return;
    }
    auto size = checked_canvas_size(std::max(hi.x - lo.x, kMinCropSide), std::max(hi.y - lo.y, kMinCropSide));
    if (!size.ok()) {
        app.status = size.error();
        return;
    }
    push_history(app, "Fit Canvas");
    translate_page_objects(page, -lo.x, -lo.y);
    set_page_size(app, page, *size);
    sync_current_state(page);
    app.fit_view_requested = true;
    app.doc.dirty = true;
    app.status = fmt::format("Fit canvas to {} × {} px", whole(size->x), whole(size->y));
}

void add_thirds_guides(EditorApp& app) {
    if (app.doc.pages.empty()) return;
    Page& page = current_page_mut(app.doc);
    // Replaces the page's existing guides. A page 900 wide gets vertical guides at 300 and 600.
    page.guides_h = {page.height / 3.0f, 2.0f * page.height / 3.0f};
    page.guides_v = {page.width / 3.0f, 2.0f * page.width / 3.0f};
    app.show_guides = true;
    app.doc.dirty = true;
    app.status = "Added 3×3 rule-of-thirds guides";
}

}  // namespace tavorline
