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
#include "ui/window_context.h"

namespace tavorline {

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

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

// One canvas widget's pictures (the main canvas, each floating canvas).
struct CanvasEntry {
    ImGuiID id = 0;
    int used_frame = -1;
    // The gesture in progress: the working layers when it began, and the
    // positions of the objects it has changed since.
    bool in_gesture = false;
    std::vector<Layer> gesture_layers;
    Positions changed;
    // The page without the moving objects (at rest: the whole page), and
    // the page under the lowest of them.
    std::array<PictureSlot, 2> slots;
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
        return {};
    }
    if (!entry.in_gesture || !same_structure(layers, entry.gesture_layers)) {
        // A gesture that adds or removes objects starts over from what is there now.
        entry.in_gesture = true;
        entry.gesture_layers = layers;
        entry.changed.clear();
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

// The reused draw list, emptied, clipped to the canvas as the window's is.
ImDrawList& scratch_painter(CanvasPictures& pictures, const ImDrawList* window_painter) {
    if (!pictures.painter) pictures.painter = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
    ImDrawList& painter = *pictures.painter;
    painter._ResetForNewFrame();
    painter.Flags = window_painter->Flags;
    painter.PushTextureID(ImGui::GetIO().Fonts->TexID);
    painter.PushClipRect(window_painter->GetClipRectMin(), window_painter->GetClipRectMax());
    return painter;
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
    painter._PopUnusedDrawCmd();
    // The panes come one after another: an object's extents in every pane, joined.
    std::stable_sort(extents.begin(), extents.end(),
                     [](const ObjectExtent& a, const ObjectExtent& b) { return a.position < b.position; });

    // The window's own mapping, so that every vertex lands where the window
    // would put it and the picture holds the very pixels it would paint.
    ImDrawList* lists[] = {&painter};
    ImDrawData data;
    data.Valid = true;
    data.CmdLists = lists;
    data.CmdListsCount = 1;
    data.TotalVtxCount = painter.VtxBuffer.Size;
    data.TotalIdxCount = painter.IdxBuffer.Size;
    data.DisplayPos = ImGui::GetMainViewport()->Pos;
    data.DisplaySize = key.display;
    data.FramebufferScale = key.scale;
    std::optional<RenderedPicture> rendered = window.render_picture(slot.picture ? slot.picture->handle : 0, data);
    painter._ResetForNewFrame();
    if (!rendered) {
        release_slot(window, slot);
        return std::nullopt;
    }
    slot.picture = rendered;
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
    int dx = static_cast<int>(shift.x * scale.x), dy = static_cast<int>(shift.y * scale.y);
    return {r.x0 + dx, r.y0 + dy, r.x1 + dx, r.y1 + dy};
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

    // Where the moving objects paint: the bounds of their vertices, a pixel
    // more. A side that comes near the canvas's edge goes past it, so that
    // the canvas's own clip cuts there as it would without pictures.
    PixelRect box;
    if (!moving.empty()) {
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
            box = pixels_of(min, max, scale);
            box = {box.x0 - 1, box.y0 - 1, box.x1 + 1, box.y1 + 1};
            if (box.x0 <= canvas.x0 + 1) box.x0 = display_pixels.x0 - 1;
            if (box.y0 <= canvas.y0 + 1) box.y0 = display_pixels.y0 - 1;
            if (box.x1 >= canvas.x1 - 1) box.x1 = display_pixels.x1 + 1;
            if (box.y1 >= canvas.y1 - 1) box.y1 = display_pixels.y1 + 1;
        }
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
        PanePart live;
        live.shadow = false;
        live.background = false;
        live.frame = false;
        live.objects_from = moving.front();
        live.objects_to = moving.back() + 1;
        source.paint(painter, live);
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
        if (entry.used_frame < frame - 1) {
            it = canvases.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace tavorline
