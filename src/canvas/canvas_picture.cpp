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

// A span of painting positions (all layers' objects counted bottom up).
struct Span {
    std::size_t first = kNone;
    std::size_t last = 0;

    bool empty() const { return first == kNone; }
    void add(std::size_t position) {
        first = std::min(first, position);
        last = empty() ? position : std::max(last, position);
    }
    void add(const Span& other) {
        if (other.empty()) return;
        add(other.first);
        add(other.last);
    }
};

bool same_structure(const std::vector<Layer>& a, const std::vector<Layer>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t l = 0; l < a.size(); ++l) {
        if (a[l].objects.size() != b[l].objects.size()) return false;
    }
    return true;
}

// Calls `changed(position)` for each object of `now` at positions
// [from, to) that is not the very object `before` holds there, except the
// one at `skipped` (layer, index). The layers must have the same structure.
template <class Changed>
void each_changed_object(const std::vector<Layer>& now, const std::vector<Layer>& before, std::size_t from, std::size_t to,
                         std::optional<std::pair<std::size_t, std::size_t>> skipped, Changed&& changed) {
    std::size_t base = 0;
    for (std::size_t l = 0; l < now.size() && base < to; base += now[l].objects.size(), ++l) {
        const ObjectList& objects = now[l].objects;
        const std::size_t first = from > base ? from - base : 0;
        const std::size_t last = std::min(objects.size(), to - base);
        if (first >= last || objects.shares_with(before[l].objects)) continue;
        for (std::size_t i = first; i < last; ++i) {
            if (skipped && skipped->first == l && skipped->second == i) continue;
            if (!objects.handle(i).shares_with(before[l].objects.handle(i)) && !changed(base + i)) return;
        }
    }
}

// The working layers paint the same objects at [from, to) in both lists.
bool same_objects(const std::vector<Layer>& a, const std::vector<Layer>& b, std::size_t from, std::size_t to,
                  std::optional<std::pair<std::size_t, std::size_t>> skipped) {
    if (!same_structure(a, b)) return false;
    for (std::size_t l = 0; l < a.size(); ++l) {
        if (a[l].visible != b[l].visible || !(a[l].opacity == b[l].opacity) || a[l].is_web_layer != b[l].is_web_layer) return false;
    }
    bool same = true;
    each_changed_object(a, b, from, to, skipped, [&](std::size_t) { return same = false; });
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
    std::vector<PaneKey> panes;
    bool infinite = false;
    bool background = false;
    std::size_t from = 0;
    std::size_t to = 0;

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
                    same_point(clip_max, then.clip_max) && zoom == then.zoom && panes.size() == then.panes.size() &&
                    infinite == then.infinite && background == then.background && from == then.from && to == then.to &&
                    page_fill == then.page_fill && preview_fill == then.preview_fill &&
                    transparent_bg == then.transparent_bg && palette == then.palette && tool == then.tool &&
                    show_web_layers == then.show_web_layers && inline_edit == then.inline_edit &&
                    selected_points == then.selected_points && same_selection(selection, then.selection) &&
                    onion == then.onion;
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

// A picture, what it was painted from, and when it was last drawn. The
// layers are shared copies: comparing them object by object tells whether
// any object the picture shows has changed since.
struct PictureSlot {
    std::optional<RenderedPicture> picture;
    PictureKey key;
    std::vector<Layer> layers;
    std::vector<Layer> onion_layers;
    int used_frame = -1;

    std::optional<ImVec2> shift_to(const PictureKey& now, const std::vector<Layer>& now_layers,
                                   const std::vector<Layer>* now_onion) const {
        if (!picture) return std::nullopt;
        std::optional<ImVec2> shift = now.shift_from(key);
        if (!shift || !same_objects(now_layers, layers, now.from, now.to, now.skipped())) return std::nullopt;
        if (now.onion && !same_objects(*now_onion, onion_layers, 0, kNone, std::nullopt)) return std::nullopt;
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
    Span changed;
    // The picture under the live objects (at rest: the whole page), and the
    // one over them.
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

// The objects this frame paints live: during a canvas gesture, the selected
// objects and every object the gesture has changed so far, with all that
// lies between them in the stack. Nothing at rest.
Span live_span(CanvasEntry& entry, const EditorApp& app, const SelectionLookup& selection, const std::vector<Layer>& layers) {
    const bool gesture = app.drag.has_value() || app.pen_handle_drag.has_value();
    if (!gesture) {
        entry.in_gesture = false;
        entry.gesture_layers.clear();
        entry.changed = {};
        return {};
    }
    if (!entry.in_gesture || !same_structure(layers, entry.gesture_layers)) {
        // A gesture that adds or removes objects starts over from what is there now.
        entry.in_gesture = true;
        entry.gesture_layers = layers;
        entry.changed = {};
    } else {
        each_changed_object(layers, entry.gesture_layers, 0, kNone, std::nullopt, [&](std::size_t position) {
            entry.changed.add(position);
            return true;
        });
    }
    Span live = entry.changed;
    std::size_t base = 0;
    for (std::size_t l = 0; l < layers.size(); base += layers[l].objects.size(), ++l) {
        const std::size_t count = layers[l].objects.size();
        if (l == selection.active_layer) {
            for (std::size_t i = 0; i < std::min(count, selection.in_active_layer.size()); ++i) {
                if (selection.in_active_layer[i]) live.add(base + i);
            }
        }
        for (const auto& [layer, index] : selection.cross_layer) {
            if (layer == l && index < count) live.add(base + index);
        }
    }
    return live;
}

std::size_t object_count(const std::vector<Layer>& layers) {
    std::size_t count = 0;
    for (const Layer& layer : layers) count += layer.objects.size();
    return count;
}

struct PictureRequest {
    ImDrawList* window_painter = nullptr;
    const std::vector<CanvasPane>* panes = nullptr;
    EditorApp* app = nullptr;
    const CanvasMapping* view = nullptr;
    const SelectionLookup* selection = nullptr;
    const std::vector<Layer>* layers = nullptr;
    const std::vector<Layer>* onion_layers = nullptr;
};

// Makes sure the slot's picture shows the part `key` describes, painting it
// afresh when it does not; gives how far to move the picture to draw it, or
// nothing when no picture could be made.
std::optional<ImVec2> ensure_picture(WindowContext& window, CanvasPictures& pictures, PictureSlot& slot, PictureKey key,
                                     const PictureRequest& request) {
    slot.used_frame = ImGui::GetFrameCount();
    if (auto shift = slot.shift_to(key, *request.layers, request.onion_layers)) return shift;

    if (!pictures.painter) pictures.painter = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
    ImDrawList& painter = *pictures.painter;
    painter._ResetForNewFrame();
    painter.Flags = request.window_painter->Flags;
    painter.PushTextureID(ImGui::GetIO().Fonts->TexID);
    painter.PushClipRect(key.clip_min, key.clip_max);
    PanePart part;
    part.shadow = false;
    part.frame = false;
    part.background = key.background;
    part.objects_from = key.from;
    part.objects_to = key.to;
    for (const CanvasPane& pane : *request.panes) {
        draw_canvas_pane(&painter, pane.min, pane.max, *request.app, *request.view, *request.selection, pane.preview, {},
                         pane.covered, part);
    }
    painter._PopUnusedDrawCmd();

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
    slot.layers = *request.layers;
    if (request.onion_layers) slot.onion_layers = *request.onion_layers;
    else slot.onion_layers.clear();
    return ImVec2(0.0f, 0.0f);
}

// Draws the picture over the canvas's clip rectangle, moved by `shift`:
// whole pixels, one texel each.
void draw_picture(ImDrawList* painter, const WindowContext& window, const PictureSlot& slot, ImVec2 shift) {
    const PictureKey& key = slot.key;
    const RenderedPicture& picture = *slot.picture;
    const PixelRect target = pixels_of(key.clip_min, key.clip_max, key.scale)
                                 .intersect(PixelRect{0, 0, pixel_ceil(key.display.x * key.scale.x),
                                                      pixel_ceil(key.display.y * key.scale.y)});
    if (target.empty()) return;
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
    const Span live = live_span(entry, app, selection, page.layers);

    PictureKey common;
    common.display = display;
    common.scale = scale;
    common.clip_min = painter->GetClipRectMin();
    common.clip_max = painter->GetClipRectMax();
    common.origin = view.origin;
    common.zoom = view.zoom;
    common.infinite = app.infinite_canvas;
    const Vec2f size = view_page_size(app.doc);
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

    PictureRequest request;
    request.window_painter = painter;
    request.panes = &panes;
    request.app = &app;
    request.view = &view;
    request.selection = &selection;
    request.layers = &page.layers;
    // The onion skin shows in editing panes only.
    const bool editing_pane = std::any_of(panes.begin(), panes.end(), [](const CanvasPane& pane) { return !pane.preview; });
    if (app.onion_skin && editing_pane && page.states.size() >= 2) {
        std::size_t current = std::min(page.current_state, page.states.size() - 1);
        if (current >= 1) request.onion_layers = &page.states[current - 1].layers;
    }

    // The parts in pictures: under the live objects with the background,
    // and over them; at rest the one picture holds the whole page.
    const std::size_t total = object_count(page.layers);
    std::array<std::optional<ImVec2>, 2> shifts;
    for (std::size_t k = 0; k < 2; ++k) {
        PictureKey key = common;
        key.background = k == 0;
        key.from = k == 0 ? 0 : live.last + 1;
        key.to = live.empty() ? total : k == 0 ? live.first : total;
        if (k == 1 && (live.empty() || key.from >= total)) continue;
        key.onion = key.background && request.onion_layers;
        PictureRequest part = request;
        if (!key.onion) part.onion_layers = nullptr;
        shifts[k] = ensure_picture(window, pictures, entry.slots[k], std::move(key), part);
        if (!shifts[k]) return false;
    }

    PanePart shadow;
    shadow.background = false;
    shadow.objects_to = 0;
    shadow.frame = false;
    PanePart moving;
    moving.shadow = false;
    moving.background = false;
    moving.objects_from = live.empty() ? 0 : live.first;
    moving.objects_to = live.empty() ? 0 : live.last + 1;
    moving.frame = false;
    PanePart frame;
    frame.shadow = false;
    frame.background = false;
    frame.objects_to = 0;
    auto each_pane = [&](const PanePart& part) {
        for (const CanvasPane& pane : panes) {
            draw_canvas_pane(painter, pane.min, pane.max, app, view, selection, pane.preview, pane.label, pane.covered, part);
        }
    };
    each_pane(shadow);
    draw_picture(painter, window, entry.slots[0], *shifts[0]);
    if (!live.empty()) {
        each_pane(moving);
        if (shifts[1]) draw_picture(painter, window, entry.slots[1], *shifts[1]);
    }
    each_pane(frame);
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
