#pragma once

// One cached picture of the canvas (see canvas_picture.h): what it was
// painted from, so that a later frame can tell whether it still shows what
// painting would show, and how it is rendered and drawn.

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "app/tools.h"
#include "canvas/canvas_mapping.h"
#include "canvas/canvas_pane.h"
#include "canvas/object_painter.h"
#include "doc/model.h"
#include "ui/window_context.h"

namespace tavorline {

inline constexpr std::size_t kNoPosition = std::numeric_limits<std::size_t>::max();

// A rectangle of whole pixels, top-down: x0 <= x < x1, y0 <= y < y1.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool contains(const PixelRect& r) const { return r.x0 >= x0 && r.y0 >= y0 && r.x1 <= x1 && r.y1 <= y1; }
    PixelRect intersect(const PixelRect& r) const {
        return {std::max(x0, r.x0), std::max(y0, r.y0), std::min(x1, r.x1), std::min(y1, r.y1)};
    }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

inline int pixel_floor(float v) { return static_cast<int>(std::clamp(std::floor(v), -1e8f, 1e8f)); }
inline int pixel_ceil(float v) { return static_cast<int>(std::clamp(std::ceil(v), -1e8f, 1e8f)); }

// The pixels a rectangle of points touches.
PixelRect pixel_rect_of(ImVec2 min, ImVec2 max, ImVec2 scale);
// The rectangle moved by `shift` points, to whole pixels.
PixelRect shifted_rect(const PixelRect& r, ImVec2 shift, ImVec2 scale);

// Positions in painting order (all layers' objects counted bottom up), sorted.
using ObjectPositions = std::vector<std::size_t>;

bool holds_position(const ObjectPositions& positions, std::size_t position);
bool same_layer_structure(const std::vector<Layer>& a, const std::vector<Layer>& b);

// Calls `changed(position)` for each object of `now` at positions
// [from, to) that is not the very object `before` holds there, unless
// `ignored(layer, index, position)`; stops when `changed` returns false. The
// layers must have the same structure.
template <class Ignored, class Changed>
void each_changed_object(const std::vector<Layer>& now, const std::vector<Layer>& before, std::size_t from, std::size_t to,
                         Ignored&& ignored, Changed&& changed) {
    std::size_t base = 0;
    for (std::size_t l = 0; l < now.size() && base < to; base += now[l].objects.size(), ++l) {
        const ObjectList& objects = now[l].objects;
        const std::size_t first = from > base ? from - base : 0;
        const std::size_t last = std::min(objects.size(), to - base);
        if (first >= last || objects.shares_with(before[l].objects)) continue;
        for (std::size_t i = first; i < last; ++i) {
            if (objects.handle(i).shares_with(before[l].objects.handle(i)) || ignored(l, i, base + i)) continue;
            if (!changed(base + i)) return;
        }
    }
}

// Calls `visit(now, then)` for the objects at positions [from, to) of two
// lists of the same structure, in order, while it returns true; false when
// it stopped.
template <class Visit>
bool each_object_pair(const std::vector<Layer>& now, const std::vector<Layer>& then, std::size_t from, std::size_t to,
                      Visit&& visit) {
    std::size_t base = 0;
    for (std::size_t l = 0; l < now.size() && base < to; base += now[l].objects.size(), ++l) {
        const std::size_t first = from > base ? from - base : 0;
        const std::size_t last = std::min(now[l].objects.size(), to - base);
        for (std::size_t i = first; i < last; ++i) {
            if (!visit(now[l].objects[i], then[l].objects[i])) return false;
        }
    }
    return true;
}

// Both lists paint the same objects at [from, to), leaving out the objects
// at `excluded` and the one at `skipped` (layer, index).
bool same_painted_objects(const std::vector<Layer>& a, const std::vector<Layer>& b, std::size_t from, std::size_t to,
                          const ObjectPositions& excluded, std::optional<std::pair<std::size_t, std::size_t>> skipped);

// What one pane adds to a picture.
struct PaneKey {
    ImVec2 min;
    ImVec2 max;
    bool preview = false;
    bool uncut = false;  // the pane shows the whole page: a whole-pixel pan moves it unchanged
};

// Everything a picture's pixels are painted from: when a frame's key equals
// the picture's, the picture shows what painting the part would show.
struct PictureKey {
    ImVec2 display;  // the picture is painted with the window's own mapping
    ImVec2 scale;
    ImVec2 clip_min;  // the canvas's clip rectangle
    ImVec2 clip_max;
    ImVec2 origin;    // the page's corner on screen
    float zoom = 0.0f;
    Vec2f page_size;
    std::vector<PaneKey> panes;
    bool infinite = false;
    std::size_t to = 0;         // the objects at [0, to), the background under them
    ObjectPositions excluded;   // but not these

    Rgba page_fill;
    Rgba preview_fill;
    bool transparent_bg = false;
    Palette palette;
    Tool tool = Tool::Pointer;
    bool show_web_layers = false;
    std::optional<std::size_t> inline_edit;
    std::vector<std::size_t> selected_points;
    SelectionLookup selection;
    bool onion = false;
    int glyphs = 0;  // glyphs baked for the canvas's texts: more come as texts need them

    std::optional<std::pair<std::size_t, std::size_t>> skipped() const {
        if (!inline_edit) return std::nullopt;
        return std::pair(selection.active_layer, *inline_edit);
    }

    // How far the picture painted for `then` must move to show this key;
    // nothing when it cannot. Only a pan by whole pixels that keeps the
    // whole page in every pane moves a picture; otherwise the view must be
    // the same.
    std::optional<ImVec2> shift_from(const PictureKey& then) const;
};

// Where on screen an object of a picture lies, in pixels.
struct ObjectExtent {
    std::size_t position = 0;
    PixelRect pixels;
};

// A picture, what it was painted from, and when it was last drawn. The
// layers are shared copies: comparing them object by object tells whether
// any object the picture shows has changed since.
struct PictureSlot {
    std::optional<RenderedPicture> picture;
    PictureKey key;
    std::vector<Layer> layers;
    std::vector<Layer> onion_layers;
    std::vector<ObjectExtent> extents;  // of the objects over the moving ones, in painting order
    int used_frame = -1;

    std::optional<ImVec2> shift_to(const PictureKey& now, const std::vector<Layer>& now_layers,
                                   const std::vector<Layer>* now_onion) const;
};

// What the panes are painted from in this frame.
struct PaneSource {
    ImDrawList* window_painter = nullptr;
    const std::vector<CanvasPane>* panes = nullptr;
    EditorApp* app = nullptr;
    const CanvasMapping* view = nullptr;
    const SelectionLookup* selection = nullptr;

    void paint(ImDrawList* painter, const PanePart& part) const;
};

// The part of the panes that paints the objects at [from, to) alone: no
// shadow, background or frame.
PanePart objects_part(std::size_t from, std::size_t to);
// The part that paints the objects at `positions` (not empty) alone; it
// refers to `positions`, which must outlive it.
PanePart listed_objects_part(const ObjectPositions& positions);

// The pixels the painter's vertices lie in; nothing when it holds none.
std::optional<PixelRect> vertex_pixels(const ImDrawList& painter, ImVec2 scale);

void release_picture_slot(WindowContext& window, PictureSlot& slot);

// The reused draw list `scratch` (made on first use), emptied, clipped to
// the canvas as the window's is, or to `clip`.
ImDrawList& reset_scratch_painter(std::unique_ptr<ImDrawList>& scratch, const ImDrawList* window_painter,
                                  std::optional<ImVec4> clip = std::nullopt);

// Renders what `painter` holds into the slot's picture, with the window's
// own mapping, so that every vertex lands where the window would put it and
// the picture holds the very pixels it would paint; empties the painter.
// False (the slot emptied) when no picture could be made.
bool render_picture_slot(WindowContext& window, PictureSlot& slot, ImDrawList& painter, ImVec2 display, ImVec2 scale);

// Renders what `painter` holds over the slot's picture as it stands (made
// in this frame by `render_picture_slot`) and empties the painter; false
// (the slot emptied) when it cannot.
bool add_to_picture_slot(WindowContext& window, PictureSlot& slot, ImDrawList& painter, ImVec2 display, ImVec2 scale);

// Draws the part of the picture that shows on `target` (whole pixels, one
// texel each), moved by `shift`.
void draw_picture_slot(ImDrawList* painter, const WindowContext& window, const PictureSlot& slot, ImVec2 shift,
                       const PixelRect& target);
// The same for each of `targets`.
void draw_picture_slot(ImDrawList* painter, const WindowContext& window, const PictureSlot& slot, ImVec2 shift,
                       std::span<const PixelRect> targets);

}  // namespace tavorline
