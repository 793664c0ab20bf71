#include "canvas/canvas_picture.h"

#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "app/canvas/view_math.h"
#include "app/editor_app.h"
#include "canvas/canvas_pane.h"
#include "doc/document.h"
#include "geometry/geometry.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
// Moving objects that paint more vertices than this in a frame get a
// picture of their own while a drag moves them all by one offset.
constexpr int kMovingPictureVertices = 20000;
// How long the pointer rests in such a drag before the moving objects are
// painted as they are again, so that a held drag shows its exact pixels.
constexpr double kSettleSeconds = 0.25;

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

int pixel_floor(float v) { return static_cast<int>(std::clamp(std::floor(v), -1e8f, 1e8f)); }
int pixel_ceil(float v) { return static_cast<int>(std::clamp(std::ceil(v), -1e8f, 1e8f)); }

// The pixels a rectangle of points touches.
PixelRect pixels_of(ImVec2 min, ImVec2 max, ImVec2 scale) {
    return {pixel_floor(min.x * scale.x), pixel_floor(min.y * scale.y), pixel_ceil(max.x * scale.x), pixel_ceil(max.y * scale.y)};
}

// Positions in painting order (all layers' objects counted bottom up), sorted.
using Positions = std::vector<std::size_t>;

bool holds(const Positions& positions, std::size_t position) {
    return std::binary_search(positions.begin(), positions.end(), position);
}

bool same_structure(const std::vector<Layer>& a, const std::vector<Layer>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t l = 0; l < a.size(); ++l) {
        if (a[l].objects.size() != b[l].objects.size()) return false;
    }
    return true;
}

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

// Both lists paint the same objects at [from, to), leaving out the objects
// at `excluded` and the one at `skipped` (layer, index).
bool same_objects(const std::vector<Layer>& a, const std::vector<Layer>& b, std::size_t from, std::size_t to,
                  const Positions& excluded, std::optional<std::pair<std::size_t, std::size_t>> skipped) {
    if (!same_structure(a, b)) return false;
    for (std::size_t l = 0; l < a.size(); ++l) {
        if (a[l].visible != b[l].visible || !(a[l].opacity == b[l].opacity) || a[l].is_web_layer != b[l].is_web_layer) return false;
    }
    bool same = true;
    auto ignored = [&](std::size_t layer, std::size_t index, std::size_t position) {
        return (skipped && skipped->first == layer && skipped->second == index) || holds(excluded, position);
    };
    each_changed_object(a, b, from, to, ignored, [&](std::size_t) { return same = false; });
    return same;
}

bool same_selection(const SelectionLookup& a, const SelectionLookup& b) {
    return a.active_layer == b.active_layer && a.in_active_layer == b.in_active_layer && a.cross_layer == b.cross_layer;
}

bool same_point(ImVec2 a, ImVec2 b) { return a.x == b.x && a.y == b.y; }

// What one pane adds to a picture.
struct PaneKey {
    ImVec2 min;
    ImVec2 max;
    bool preview = false;
    bool uncut = false;  // the pane shows the whole page: a whole-pixel pan moves it unchanged

    bool same_as(const PaneKey& o) const {
        return same_point(min, o.min) && same_point(max, o.max) && preview == o.preview;
    }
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
    std::size_t to = 0;   // the objects at [0, to), the background under them
    Positions excluded;   // but not these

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
    std::optional<ImVec2> shift_from(const PictureKey& then) const {
        bool same = same_point(display, then.display) && same_point(scale, then.scale) && same_point(clip_min, then.clip_min) &&
                    same_point(clip_max, then.clip_max) && zoom == then.zoom && page_size.x == then.page_size.x &&
                    page_size.y == then.page_size.y && panes.size() == then.panes.size() &&
                    infinite == then.infinite && to == then.to && excluded == then.excluded &&
                    page_fill == then.page_fill && preview_fill == then.preview_fill &&
                    transparent_bg == then.transparent_bg && palette == then.palette && tool == then.tool &&
                    show_web_layers == then.show_web_layers && inline_edit == then.inline_edit &&
                    selected_points == then.selected_points && same_selection(selection, then.selection) &&
                    onion == then.onion && glyphs == then.glyphs;
        for (std::size_t i = 0; same && i < panes.size(); ++i) same = panes[i].same_as(then.panes[i]);
        if (!same) return std::nullopt;
        const ImVec2 shift(origin.x - then.origin.x, origin.y - then.origin.y);
        if (shift.x == 0.0f && shift.y == 0.0f) return shift;
        if (shift.x * scale.x != std::round(shift.x * scale.x) || shift.y * scale.y != std::round(shift.y * scale.y)) {
            return std::nullopt;
        }
        for (std::size_t i = 0; i < panes.size(); ++i) {
            if (!panes[i].uncut || !then.panes[i].uncut) return std::nullopt;
        }
        return shift;
    }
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
                                   const std::vector<Layer>* now_onion) const {
        if (!picture) return std::nullopt;
        std::optional<ImVec2> shift = now.shift_from(key);
        if (!shift || !same_objects(now_layers, layers, 0, now.to, now.excluded, now.skipped())) return std::nullopt;
        if (now.onion && !same_objects(*now_onion, onion_layers, 0, kNone, {}, std::nullopt)) return std::nullopt;
        return shift;
    }
};

// The moving objects of a drag that moves them all by one offset, with
// their marks, painted once over transparent black, uncut, and placed at
// the offset in each frame. Its layers are those it was painted from.
struct MovingPicture {
    PictureSlot slot;
    Positions moving;
    std::vector<std::optional<Bounds>> bounds;  // of each moving object, when painted
    PixelRect painted;                          // where its vertices lie
};

// One canvas widget's pictures (the main canvas, each floating canvas).
struct CanvasEntry {
    ImGuiID id = 0;
    int used_frame = -1;
    // The gesture in progress: the working layers when it began, and the
    // positions of the objects it has changed since.
    bool in_gesture = false;
    std::vector<Layer> gesture_layers;
    Positions changed;
    // Whether its moving objects painted more than kMovingPictureVertices,
    // and where the lowest of them last came to rest, since when.
    bool heavy = false;
    std::optional<Bounds> rest_at;
    double rest_since = 0.0;
    // The page without the moving objects (at rest: the whole page), and
    // the page under the lowest of them.
    std::array<PictureSlot, 2> slots;
    MovingPicture moving_picture;
};

}  // namespace

struct CanvasPictures {
    std::vector<std::unique_ptr<CanvasEntry>> canvases;
    std::unique_ptr<ImDrawList> painter;  // reused, so that its buffers keep their capacity
};

namespace {

CanvasPictures& pictures_of(WindowContext& window) {
    if (!window.canvas_pictures) window.canvas_pictures = std::make_shared<CanvasPictures>();
    return *window.canvas_pictures;
}

CanvasEntry& canvas_entry(CanvasPictures& pictures, ImGuiID id) {
    for (auto& entry : pictures.canvases) {
        if (entry->id == id) return *entry;
    }
    auto entry = std::make_unique<CanvasEntry>();
    entry->id = id;
    pictures.canvases.push_back(std::move(entry));
    return *pictures.canvases.back();
}

void release_slot(WindowContext& window, PictureSlot& slot) {
    if (slot.picture && window.release_picture) window.release_picture(slot.picture->handle);
    slot = PictureSlot{};
}

void add_sorted(Positions& positions, std::size_t position) {
    auto at = std::lower_bound(positions.begin(), positions.end(), position);
    if (at == positions.end() || *at != position) positions.insert(at, position);
}

// Whether the gesture in progress changes the selected objects.
bool gesture_edits_selection(const EditorApp& app) {
    if (app.pen_handle_drag) return true;
    if (!app.drag) return false;
    switch (app.drag->kind) {
        case DragKind::Marquee:
        case DragKind::DrawShape:
        case DragKind::Pan:
        case DragKind::Stroke:
        case DragKind::Lasso: return false;
        default: return true;
    }
}

// The objects that move in this frame: during a canvas gesture, the
// selected objects when the gesture edits them, and every object the
// gesture has changed so far. Nothing at rest.
Positions moving_objects(CanvasEntry& entry, const EditorApp& app, const SelectionLookup& selection,
                         const std::vector<Layer>& layers) {
    const bool gesture = app.drag.has_value() || app.pen_handle_drag.has_value();
    if (!gesture) {
        entry.in_gesture = false;
        entry.gesture_layers.clear();
        entry.changed.clear();
        entry.heavy = false;
        entry.rest_at.reset();
        return {};
    }
    if (!entry.in_gesture || !same_structure(layers, entry.gesture_layers)) {
        // A gesture that adds or removes objects starts over from what is there now.
        entry.in_gesture = true;
        entry.gesture_layers = layers;
        entry.changed.clear();
        entry.heavy = false;
        entry.rest_at.reset();
    } else {
        auto known = [&](std::size_t, std::size_t, std::size_t position) { return holds(entry.changed, position); };
        each_changed_object(layers, entry.gesture_layers, 0, kNone, known, [&](std::size_t position) {
            add_sorted(entry.changed, position);
            return true;
        });
    }
    Positions moving = entry.changed;
    if (!gesture_edits_selection(app)) return moving;
    std::size_t base = 0;
    for (std::size_t l = 0; l < layers.size(); base += layers[l].objects.size(), ++l) {
        const std::size_t count = layers[l].objects.size();
        if (l == selection.active_layer) {
            for (std::size_t i = 0; i < std::min(count, selection.in_active_layer.size()); ++i) {
                if (selection.in_active_layer[i]) moving.push_back(base + i);
            }
        }
        for (const auto& [layer, index] : selection.cross_layer) {
            if (layer == l && index < count) moving.push_back(base + index);
        }
    }
    std::sort(moving.begin(), moving.end());
    moving.erase(std::unique(moving.begin(), moving.end()), moving.end());
    return moving;
}

std::size_t object_count(const std::vector<Layer>& layers) {
    std::size_t count = 0;
    for (const Layer& layer : layers) count += layer.objects.size();
    return count;
}

// What the panes are painted from in this frame.
struct PaneSource {
    ImDrawList* window_painter = nullptr;
    const std::vector<CanvasPane>* panes = nullptr;
    EditorApp* app = nullptr;
    const CanvasMapping* view = nullptr;
    const SelectionLookup* selection = nullptr;

    void paint(ImDrawList* painter, const PanePart& part) const {
        for (const CanvasPane& pane : *panes) {
            draw_canvas_pane(painter, pane.min, pane.max, *app, *view, *selection, pane.preview, pane.label, pane.covered, part);
        }
    }
};

// The reused draw list, emptied, clipped to the canvas as the window's is
// (or to `clip`).
ImDrawList& scratch_painter(CanvasPictures& pictures, const ImDrawList* window_painter,
                            std::optional<ImVec4> clip = std::nullopt) {
    if (!pictures.painter) pictures.painter = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
    ImDrawList& painter = *pictures.painter;
    painter._ResetForNewFrame();
    painter.Flags = window_painter->Flags;
    painter.PushTextureID(ImGui::GetIO().Fonts->TexID);
    if (clip) painter.PushClipRect(ImVec2(clip->x, clip->y), ImVec2(clip->z, clip->w));
    else painter.PushClipRect(window_painter->GetClipRectMin(), window_painter->GetClipRectMax());
    return painter;
}

// Renders what `painter` holds into the slot's picture, with the window's
// own mapping, so that every vertex lands where the window would put it and
// the picture holds the very pixels it would paint; empties the painter.
// False (the slot emptied) when no picture could be made.
bool render_into_slot(WindowContext& window, PictureSlot& slot, ImDrawList& painter, ImVec2 display, ImVec2 scale) {
    painter._PopUnusedDrawCmd();
    ImDrawList* lists[] = {&painter};
    ImDrawData data;
    data.Valid = true;
    data.CmdLists = lists;
    data.CmdListsCount = 1;
    data.TotalVtxCount = painter.VtxBuffer.Size;
    data.TotalIdxCount = painter.IdxBuffer.Size;
    data.DisplayPos = ImGui::GetMainViewport()->Pos;
    data.DisplaySize = display;
    data.FramebufferScale = scale;
    std::optional<RenderedPicture> rendered = window.render_picture(slot.picture ? slot.picture->handle : 0, data);
    painter._ResetForNewFrame();
    if (!rendered) {
        release_slot(window, slot);
        return false;
    }
    slot.picture = rendered;
    return true;
}

// Makes sure the slot's picture shows what `key` describes, painting it
// afresh when it does not; gives how far to move the picture to draw it, or
// nothing when no picture could be made. Objects at positions from
// `extents_from` on have their extents noted.
std::optional<ImVec2> ensure_picture(WindowContext& window, CanvasPictures& pictures, PictureSlot& slot, PictureKey key,
                                     const PaneSource& source, const std::vector<Layer>& layers,
                                     const std::vector<Layer>* onion_layers, std::size_t extents_from) {
    slot.used_frame = ImGui::GetFrameCount();
    if (auto shift = slot.shift_to(key, layers, onion_layers)) return shift;

    ImDrawList& painter = scratch_painter(pictures, source.window_painter);
    std::vector<ObjectExtent> extents;
    PanePart part;
    part.shadow = false;
    part.frame = false;
    part.objects_to = key.to;
    if (!key.excluded.empty()) part.paints = [&key](std::size_t position) { return !holds(key.excluded, position); };
    if (extents_from != kNone) {
        part.painted = [&](std::size_t position, ImVec2 min, ImVec2 max) {
            if (position >= extents_from) extents.push_back({position, pixels_of(min, max, key.scale)});
        };
    }
    for (const CanvasPane& pane : *source.panes) {
        draw_canvas_pane(&painter, pane.min, pane.max, *source.app, *source.view, *source.selection, pane.preview, {},
                         pane.covered, part);
    }
    // The panes come one after another: an object's extents in every pane, joined.
    std::stable_sort(extents.begin(), extents.end(),
                     [](const ObjectExtent& a, const ObjectExtent& b) { return a.position < b.position; });
    if (!render_into_slot(window, slot, painter, key.display, key.scale)) return std::nullopt;
    slot.key = std::move(key);
    slot.layers = layers;
    if (onion_layers) slot.onion_layers = *onion_layers;
    else slot.onion_layers.clear();
    slot.extents.clear();
    for (const ObjectExtent& extent : extents) {
        if (!slot.extents.empty() && slot.extents.back().position == extent.position) {
            PixelRect& known = slot.extents.back().pixels;
            known = {std::min(known.x0, extent.pixels.x0), std::min(known.y0, extent.pixels.y0),
                     std::max(known.x1, extent.pixels.x1), std::max(known.y1, extent.pixels.y1)};
        } else {
            slot.extents.push_back(extent);
        }
    }
    return ImVec2(0.0f, 0.0f);
}

// Draws the part of the picture that shows on `target` (whole pixels, one
// texel each), moved by `shift`.
void draw_picture(ImDrawList* painter, const WindowContext& window, const PictureSlot& slot, ImVec2 shift,
                  const PixelRect& target) {
    if (target.empty()) return;
    const PictureKey& key = slot.key;
    const RenderedPicture& picture = *slot.picture;
    const float width = key.display.x * key.scale.x, height = key.display.y * key.scale.y;
    auto uv = [&](float x, float y) {
        return ImVec2(picture.uv_min.x + (picture.uv_max.x - picture.uv_min.x) * x / width,
                      picture.uv_min.y + (picture.uv_max.y - picture.uv_min.y) * y / height);
    };
    const float sx = shift.x * key.scale.x, sy = shift.y * key.scale.y;
    painter->AddCallback(window.picture_blend, nullptr);
    painter->AddImage(picture.texture,
                      ImVec2(static_cast<float>(target.x0) / key.scale.x, static_cast<float>(target.y0) / key.scale.y),
                      ImVec2(static_cast<float>(target.x1) / key.scale.x, static_cast<float>(target.y1) / key.scale.y),
                      uv(static_cast<float>(target.x0) - sx, static_cast<float>(target.y0) - sy),
                      uv(static_cast<float>(target.x1) - sx, static_cast<float>(target.y1) - sy));
    painter->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
}

int canvas_glyph_count(const UiFonts& fonts) {
    int count = 0;
    for (const ImFont* font : fonts.canvas) count += font ? font->Glyphs.Size : 0;
    if (fonts.small) count += fonts.small->Glyphs.Size;
    if (const ImFont* font = ImGui::GetFont()) count += font->Glyphs.Size;
    return count;
}

PixelRect shifted(const PixelRect& r, ImVec2 shift, ImVec2 scale) {
    const int dx = static_cast<int>(std::lround(shift.x * scale.x)), dy = static_cast<int>(std::lround(shift.y * scale.y));
    return {r.x0 + dx, r.y0 + dy, r.x1 + dx, r.y1 + dy};
}

// Calls `visit(now, then)` for the objects at positions [from, to) of two
// lists of the same structure, in order, while it returns true.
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

// Everything but the place an object is painted at is as it was.
bool painted_alike(const Obj& now, const Obj& then) {
    return now.kind.index() == then.kind.index() && now.fill == then.fill && now.gradient == then.gradient &&
           now.stroke == then.stroke && now.width == then.width && now.opacity == then.opacity &&
           now.blend_mode == then.blend_mode && now.visible == then.visible && now.effects == then.effects;
}

// Where the moving objects are now against their picture: how far they all
// moved since it was painted (in document units), and where the first of
// them lies, the mark of the drag's rest.
struct MovingPlace {
    Vec2f offset;
    std::optional<Bounds> first;
};

// One offset for every moving object, within `tolerance`; nothing when they
// moved apart or changed otherwise.
std::optional<MovingPlace> moving_place(const MovingPicture& picture, const std::vector<Layer>& layers, float tolerance) {
    MovingPlace place;
    std::optional<Vec2f> offset;
    std::size_t k = 0;
    auto near = [tolerance](Vec2f a, Vec2f b) { return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance; };
    const bool alike = each_object_pair(layers, picture.slot.layers, picture.moving.front(), picture.moving.back() + 1,
                                        [&](const Obj& now, const Obj& then) {
        const std::optional<Bounds>& was = picture.bounds[k++];
        if (!painted_alike(now, then)) return false;
        const std::optional<Bounds> is = object_bounds(now);
        if (is.has_value() != was.has_value()) return false;
        if (!is) return true;
        if (!place.first) place.first = is;
        const Vec2f moved = is->min - was->min;
        if (!offset) offset = moved;
        return near(moved, *offset) && near(is->max - was->max, *offset);
    });
    if (!alike) return std::nullopt;
    place.offset = offset.value_or(Vec2f{});
    return place;
}

// Paints the moving objects (at positions [front, back], every one moving)
// and their marks into the picture, uncut, over the whole window.
bool paint_moving_picture(WindowContext& window, CanvasPictures& pictures, MovingPicture& picture, PictureKey key,
                          const PaneSource& source, const std::vector<Layer>& layers, const Positions& moving) {
    const ImVec2 corner = ImGui::GetMainViewport()->Pos;
    ImDrawList& painter = scratch_painter(pictures, source.window_painter,
                                          ImVec4(corner.x, corner.y, corner.x + key.display.x, corner.y + key.display.y));
    PanePart part;
    part.shadow = false;
    part.background = false;
    part.frame = false;
    part.cut = false;
    part.objects_from = moving.front();
    part.objects_to = moving.back() + 1;
    source.paint(&painter, part);
    picture.painted = {};
    if (!painter.VtxBuffer.empty()) {
        ImVec2 min = painter.VtxBuffer[0].pos, max = min;
        for (const ImDrawVert& vertex : painter.VtxBuffer) {
            min = ImVec2(std::min(min.x, vertex.pos.x), std::min(min.y, vertex.pos.y));
            max = ImVec2(std::max(max.x, vertex.pos.x), std::max(max.y, vertex.pos.y));
        }
        picture.painted = pixels_of(min, max, key.scale);
    }
    if (!render_into_slot(window, picture.slot, painter, key.display, key.scale)) {
        picture = MovingPicture{};
        return false;
    }
    picture.slot.key = std::move(key);
    picture.slot.layers = layers;
    picture.moving = moving;
    picture.bounds.clear();
    each_object_pair(layers, layers, moving.front(), moving.back() + 1, [&](const Obj& object, const Obj&) {
        picture.bounds.push_back(object_bounds(object));
        return true;
    });
    return true;
}

// How far to move the moving objects' picture in this frame (whole pixels,
// in points), painting it first when it does not show them; nothing when
// they are painted live instead: they paint little, the drag does more than
// move them all by one offset, or the pointer has rested long enough for
// the exact pixels.
std::optional<ImVec2> place_moving_picture(WindowContext& window, CanvasPictures& pictures, CanvasEntry& entry,
                                           const PictureKey& common, const PaneSource& source,
                                           const std::vector<Layer>& layers, const Positions& moving,
                                           const PixelRect& canvas, const PixelRect& display_pixels) {
    const EditorApp& app = *source.app;
    if (!entry.heavy || moving.empty() || !app.drag || app.drag->kind != DragKind::MoveSelection) return std::nullopt;
    if (source.panes->size() != 1 || source.panes->front().preview) return std::nullopt;
    // Objects between the moving ones that stay would have to be painted between them.
    if (moving.back() - moving.front() + 1 != moving.size()) return std::nullopt;
    MovingPicture& picture = entry.moving_picture;
    picture.slot.used_frame = ImGui::GetFrameCount();
    PictureKey key = common;
    key.to = moving.back() + 1;
    const ImVec2 scale = common.scale;
    // A twentieth of a pixel, in document units.
    const float tolerance = 0.05f / (common.zoom * std::max(scale.x, scale.y));
    auto pixel_shift = [&](Vec2f offset) {
        return ImVec2(std::round(offset.x * common.zoom * scale.x) / scale.x, std::round(offset.y * common.zoom * scale.y) / scale.y);
    };
    std::optional<MovingPlace> place;
    if (picture.slot.picture && picture.moving == moving && same_structure(layers, picture.slot.layers)) {
        const std::optional<ImVec2> view_shift = key.shift_from(picture.slot.key);
        if (view_shift && view_shift->x == 0.0f && view_shift->y == 0.0f) place = moving_place(picture, layers, tolerance);
    }
    if (place) {
        // The part of the picture that comes onto the canvas must have been
        // inside the window when it was painted.
        const ImVec2 shift = pixel_shift(place->offset);
        const PixelRect seen = shifted(canvas, ImVec2(-shift.x, -shift.y), scale).intersect(picture.painted);
        if (!seen.empty() && !display_pixels.contains(seen)) place.reset();
    }
    if (!place) {
        if (!paint_moving_picture(window, pictures, picture, std::move(key), source, layers, moving)) return std::nullopt;
        place = MovingPlace{};
        for (const std::optional<Bounds>& bounds : picture.bounds) {
            if (bounds) {
                place->first = bounds;
                break;
            }
        }
    }
    const double now = ImGui::GetTime();
    if (!entry.rest_at || !place->first || !(*entry.rest_at == *place->first)) {
        entry.rest_at = place->first;
        entry.rest_since = now;
    } else if (now - entry.rest_since >= kSettleSeconds - 1e-3) {
        return std::nullopt;
    }
    request_repaint(std::max(kSettleSeconds - (now - entry.rest_since), 0.0));
    return pixel_shift(place->offset);
}

// Where objects that paint inside `painted` must be drawn: a pixel more on
// each side. A side that comes near the canvas's edge goes past it, so that
// the canvas's own clip cuts there as it would without pictures.
PixelRect drawing_box(PixelRect painted, const PixelRect& canvas, const PixelRect& display_pixels) {
    PixelRect box{painted.x0 - 1, painted.y0 - 1, painted.x1 + 1, painted.y1 + 1};
    if (box.x0 <= canvas.x0 + 1) box.x0 = display_pixels.x0 - 1;
    if (box.y0 <= canvas.y0 + 1) box.y0 = display_pixels.y0 - 1;
    if (box.x1 >= canvas.x1 - 1) box.x1 = display_pixels.x1 + 1;
    if (box.y1 >= canvas.y1 - 1) box.y1 = display_pixels.y1 + 1;
    return box;
}

}  // namespace

bool draw_panes_from_pictures(ImDrawList* painter, const std::vector<CanvasPane>& panes, EditorApp& app,
                              const CanvasMapping& view, const SelectionLookup& selection) {
    WindowContext& window = window_context();
    const ImGuiIO& io = ImGui::GetIO();
    if (!window.render_picture || !window.picture_blend || panes.empty()) return false;
    const ImVec2 scale = io.DisplayFramebufferScale;
    const ImVec2 display = io.DisplaySize;
    if (!(scale.x > 0.0f) || !(scale.y > 0.0f) || display.x * scale.x > static_cast<float>(window.max_texture_size) ||
        display.y * scale.y > static_cast<float>(window.max_texture_size)) {
        return false;
    }

    CanvasPictures& pictures = pictures_of(window);
    CanvasEntry& entry = canvas_entry(pictures, ImGui::GetID("##canvas_pictures"));
    entry.used_frame = ImGui::GetFrameCount();
    const Page& page = current_page_ref(app.doc);
    const Positions moving = moving_objects(entry, app, selection, page.layers);

    PictureKey common;
    common.display = display;
    common.scale = scale;
    common.clip_min = painter->GetClipRectMin();
    common.clip_max = painter->GetClipRectMax();
    common.origin = view.origin;
    common.zoom = view.zoom;
    common.infinite = app.infinite_canvas;
    const Vec2f size = view_page_size(app.doc);
    common.page_size = size;
    const ImVec2 p = view.origin;
    const ImVec2 q(p.x + size.x * view.zoom, p.y + size.y * view.zoom);
    const PixelRect page_pixels = pixels_of(p, q, scale);
    for (const CanvasPane& pane : panes) {
        PaneKey key;
        key.min = pane.min;
        key.max = pane.max;
        key.preview = pane.preview;
        const PixelRect shown = pixels_of(ImVec2(std::max(pane.min.x, common.clip_min.x), std::max(pane.min.y, common.clip_min.y)),
                                          ImVec2(std::min(pane.max.x, common.clip_max.x), std::min(pane.max.y, common.clip_max.y)),
                                          scale);
        // Shrunk by a pixel: a clip edge part way into a pixel cuts it.
        const PixelRect inside{shown.x0 + 1, shown.y0 + 1, shown.x1 - 1, shown.y1 - 1};
        key.uncut = !(app.infinite_canvas && !pane.preview) && inside.contains(page_pixels);
        common.panes.push_back(key);
    }
    common.page_fill = page.bg_color;
    common.preview_fill = app.doc.optimize.transparency ? page.bg_color : app.doc.optimize.matte;
    common.transparent_bg = page.transparent_bg;
    common.palette = app.palette;
    common.tool = app.tool;
    common.show_web_layers = app.show_web_layers;
    common.inline_edit = app.inline_edit_object;
    common.selected_points = app.selected_points;
    common.selection = selection;
    common.glyphs = canvas_glyph_count(window.fonts);

    PaneSource source{painter, &panes, &app, &view, &selection};
    // The onion skin shows in editing panes only.
    const std::vector<Layer>* onion = nullptr;
    const bool editing_pane = std::any_of(panes.begin(), panes.end(), [](const CanvasPane& pane) { return !pane.preview; });
    if (app.onion_skin && editing_pane && page.states.size() >= 2) {
        std::size_t current = std::min(page.current_state, page.states.size() - 1);
        if (current >= 1) onion = &page.states[current - 1].layers;
    }
    common.onion = onion != nullptr;

    // The page without the moving objects, with the extents of the objects
    // over them noted; and, while objects move, the page under the lowest.
    const std::size_t total = object_count(page.layers);
    PictureKey still = common;
    still.to = total;
    still.excluded = moving;
    const std::size_t over_from = moving.empty() ? kNone : moving.back() + 1;
    std::optional<ImVec2> still_shift = ensure_picture(window, pictures, entry.slots[0], std::move(still), source, page.layers,
                                                       onion, over_from);
    if (!still_shift) return false;
    std::optional<ImVec2> under_shift;
    if (!moving.empty()) {
        PictureKey under = common;
        under.to = moving.front();
        under_shift = ensure_picture(window, pictures, entry.slots[1], std::move(under), source, page.layers, onion, kNone);
        if (!under_shift) return false;
    }

    const PixelRect display_pixels{0, 0, pixel_ceil(display.x * scale.x), pixel_ceil(display.y * scale.y)};
    const PixelRect canvas = pixels_of(common.clip_min, common.clip_max, scale).intersect(display_pixels);

    PanePart shadow;
    shadow.background = false;
    shadow.objects_to = 0;
    shadow.frame = false;
    source.paint(painter, shadow);

    // Where the moving objects paint: the bounds of their vertices, measured
    // by painting them aside, or their picture's moved to where it goes.
    PixelRect box;
    const std::optional<ImVec2> moving_shift =
        place_moving_picture(window, pictures, entry, common, source, page.layers, moving, canvas, display_pixels);
    if (moving_shift) {
        const PixelRect painted = entry.moving_picture.painted;
        if (!painted.empty()) box = drawing_box(shifted(painted, *moving_shift, scale), canvas, display_pixels);
    } else if (!moving.empty()) {
        ImDrawList& measure = scratch_painter(pictures, painter);
        PanePart part;
        part.shadow = false;
        part.background = false;
        part.frame = false;
        part.objects_from = moving.front();
        part.objects_to = moving.back() + 1;
        part.paints = [&moving](std::size_t position) { return holds(moving, position); };
        source.paint(&measure, part);
        if (!measure.VtxBuffer.empty()) {
            ImVec2 min = measure.VtxBuffer[0].pos, max = min;
            for (const ImDrawVert& vertex : measure.VtxBuffer) {
                min = ImVec2(std::min(min.x, vertex.pos.x), std::min(min.y, vertex.pos.y));
                max = ImVec2(std::max(max.x, vertex.pos.x), std::max(max.y, vertex.pos.y));
            }
            box = drawing_box(pixels_of(min, max, scale), canvas, display_pixels);
        }
        if (measure.VtxBuffer.Size > kMovingPictureVertices) entry.heavy = true;
        measure._ResetForNewFrame();
    }

    const PixelRect inner = box.intersect(canvas);
    if (inner.empty()) {
        draw_picture(painter, window, entry.slots[0], *still_shift, canvas);
    } else {
        // The still page around the box; in it the page under the moving
        // objects, then the objects from the lowest moving one up, those
        // over them only where they reach into the box.
        draw_picture(painter, window, entry.slots[0], *still_shift, {canvas.x0, canvas.y0, canvas.x1, inner.y0});
        draw_picture(painter, window, entry.slots[0], *still_shift, {canvas.x0, inner.y1, canvas.x1, canvas.y1});
        draw_picture(painter, window, entry.slots[0], *still_shift, {canvas.x0, inner.y0, inner.x0, inner.y1});
        draw_picture(painter, window, entry.slots[0], *still_shift, {inner.x1, inner.y0, canvas.x1, inner.y1});
        painter->PushClipRect(ImVec2(static_cast<float>(box.x0) / scale.x, static_cast<float>(box.y0) / scale.y),
                              ImVec2(static_cast<float>(box.x1) / scale.x, static_cast<float>(box.y1) / scale.y), true);
        draw_picture(painter, window, entry.slots[1], *under_shift, inner);
        if (moving_shift) {
            // Cut where the pane and the page cut the objects.
            const CanvasPane& pane = panes.front();
            painter->PushClipRect(pane.min, pane.max, true);
            if (!app.infinite_canvas) painter->PushClipRect(ImVec2(std::round(p.x), std::round(p.y)), ImVec2(std::round(q.x), std::round(q.y)), true);
            draw_picture(painter, window, entry.moving_picture.slot, *moving_shift, inner);
            if (!app.infinite_canvas) painter->PopClipRect();
            painter->PopClipRect();
        } else {
            PanePart live;
            live.shadow = false;
            live.background = false;
            live.frame = false;
            live.objects_from = moving.front();
            live.objects_to = moving.back() + 1;
            source.paint(painter, live);
        }
        Positions reaching;
        for (const ObjectExtent& extent : entry.slots[0].extents) {
            if (!shifted(extent.pixels, *still_shift, scale).intersect(inner).empty()) reaching.push_back(extent.position);
        }
        if (!reaching.empty()) {
            PanePart over;
            over.shadow = false;
            over.background = false;
            over.frame = false;
            over.objects_from = reaching.front();
            over.objects_to = reaching.back() + 1;
            over.paints = [&reaching](std::size_t position) { return holds(reaching, position); };
            source.paint(painter, over);
        }
        painter->PopClipRect();
    }

    PanePart frame;
    frame.shadow = false;
    frame.background = false;
    frame.objects_to = 0;
    source.paint(painter, frame);
    return true;
}

void release_unused_canvas_pictures() {
    WindowContext& window = window_context();
    if (!window.canvas_pictures) return;
    const int frame = ImGui::GetFrameCount();
    auto& canvases = window.canvas_pictures->canvases;
    for (auto it = canvases.begin(); it != canvases.end();) {
        CanvasEntry& entry = **it;
        for (PictureSlot& slot : entry.slots) {
            if (slot.picture && slot.used_frame < frame - 1) release_slot(window, slot);
        }
        if (entry.moving_picture.slot.picture && entry.moving_picture.slot.used_frame < frame - 1) {
            release_slot(window, entry.moving_picture.slot);
            entry.moving_picture = MovingPicture{};
        }
        if (entry.used_frame < frame - 1) {
            it = canvases.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace tavorline
