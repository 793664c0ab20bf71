#include "canvas/canvas_picture.h"

#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "app/canvas/view_math.h"
#include "app/editor_app.h"
#include "canvas/canvas_pane.h"
#include "canvas/moving_picture.h"
#include "canvas/picture_slot.h"
#include "doc/document.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

// The vertices a picture is painted in at most (and one object's more).
constexpr int kPictureBatchVertices = 1 << 17;

// One canvas widget's pictures (the main canvas, each floating canvas).
struct CanvasEntry {
    ImGuiID id = 0;
    int used_frame = -1;
    // The gesture in progress: the working layers when it began, and the
    // positions of the objects it has changed since.
    bool in_gesture = false;
    std::vector<Layer> gesture_layers;
    ObjectPositions changed;
    // The page without the moving objects (at rest: the whole page), the
    // page under the lowest of them, and the whole page while a drag of
    // many rests; the moving objects themselves.
    std::array<PictureSlot, 3> slots;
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

void add_sorted(ObjectPositions& positions, std::size_t position) {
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
ObjectPositions moving_objects(CanvasEntry& entry, const EditorApp& app, const SelectionLookup& selection,
                               const std::vector<Layer>& layers) {
    const bool gesture = app.drag.has_value() || app.pen_handle_drag.has_value();
    if (!gesture) {
        entry.in_gesture = false;
        entry.gesture_layers.clear();
        entry.changed.clear();
        entry.moving_picture.heavy = false;
        entry.moving_picture.rest_at.reset();
        return {};
    }
    if (!entry.in_gesture || !same_layer_structure(layers, entry.gesture_layers)) {
        // A gesture that adds or removes objects starts over from what is there now.
        entry.in_gesture = true;
        entry.gesture_layers = layers;
        entry.changed.clear();
        entry.moving_picture.heavy = false;
        entry.moving_picture.rest_at.reset();
    } else {
        auto known = [&](std::size_t, std::size_t, std::size_t position) { return holds_position(entry.changed, position); };
        each_changed_object(layers, entry.gesture_layers, 0, kNoPosition, known, [&](std::size_t position) {
            add_sorted(entry.changed, position);
            return true;
        });
    }
    ObjectPositions moving = entry.changed;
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

// Makes sure the slot's picture shows what `key` describes, painting it
// afresh when it does not; gives how far to move the picture to draw it, or
// nothing when no picture could be made. Objects at positions from
// `extents_from` on have their extents noted.
std::optional<ImVec2> ensure_picture(WindowContext& window, CanvasPictures& pictures, PictureSlot& slot, PictureKey key,
                                     const PaneSource& source, const std::vector<Layer>& layers,
                                     const std::vector<Layer>* onion_layers, std::size_t extents_from) {
    slot.used_frame = ImGui::GetFrameCount();
    if (auto shift = slot.shift_to(key, layers, onion_layers)) return shift;

    ImDrawList& painter = reset_scratch_painter(pictures.painter, source.window_painter);
    std::vector<ObjectExtent> extents;
    PanePart part;
    part.shadow = false;
    part.frame = false;
    part.objects_to = key.to;
    if (!key.excluded.empty()) part.paints = [&key](std::size_t position) { return !holds_position(key.excluded, position); };
    if (extents_from != kNoPosition) {
        part.painted = [&](std::size_t position, ImVec2 min, ImVec2 max) {
            if (position >= extents_from) extents.push_back({position, pixel_rect_of(min, max, key.scale)});
        };
    }
    // A big page goes into the picture in batches, so that what the painter
    // holds (and keeps between frames) stays bounded.
    bool started = false, failed = false;
    if (window.add_to_picture) {
        part.full_at = kPictureBatchVertices;
        part.full = [&] {
            if (failed) return;
            const ImVector<ImVec4> clips = painter._ClipRectStack;
            const ImVector<ImTextureID> textures = painter._TextureIdStack;
            const ImDrawListFlags flags = painter.Flags;
            failed = !(started ? add_to_picture_slot(window, slot, painter, key.display, key.scale)
                               : render_picture_slot(window, slot, painter, key.display, key.scale));
            started = true;
            painter.Flags = flags;
            for (const ImTextureID& texture : textures) painter.PushTextureID(texture);
            for (const ImVec4& clip : clips) painter.PushClipRect(ImVec2(clip.x, clip.y), ImVec2(clip.z, clip.w));
        };
    }
    for (const CanvasPane& pane : *source.panes) {
        draw_canvas_pane(&painter, pane.min, pane.max, *source.app, *source.view, *source.selection, pane.preview, {},
                         pane.covered, part);
    }
    // The panes come one after another: an object's extents in every pane, joined.
    std::stable_sort(extents.begin(), extents.end(),
                     [](const ObjectExtent& a, const ObjectExtent& b) { return a.position < b.position; });
    const bool rendered = started ? !failed && add_to_picture_slot(window, slot, painter, key.display, key.scale)
                                  : render_picture_slot(window, slot, painter, key.display, key.scale);
    if (!rendered) {
        painter._ResetForNewFrame();
        release_picture_slot(window, slot);
        return std::nullopt;
    }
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

int canvas_glyph_count(const UiFonts& fonts) {
    int count = 0;
    for (const ImFont* font : fonts.canvas) count += font ? font->Glyphs.Size : 0;
    if (fonts.small) count += fonts.small->Glyphs.Size;
    if (const ImFont* font = ImGui::GetFont()) count += font->Glyphs.Size;
    return count;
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
    const ObjectPositions moving = moving_objects(entry, app, selection, page.layers);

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
    const PixelRect page_pixels = pixel_rect_of(p, q, scale);
    for (const CanvasPane& pane : panes) {
        PaneKey key;
        key.min = pane.min;
        key.max = pane.max;
        key.preview = pane.preview;
        const PixelRect shown =
            pixel_rect_of(ImVec2(std::max(pane.min.x, common.clip_min.x), std::max(pane.min.y, common.clip_min.y)),
                          ImVec2(std::min(pane.max.x, common.clip_max.x), std::min(pane.max.y, common.clip_max.y)), scale);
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
    // over the lowest of them noted; and, while objects move, the page under the lowest.
    const std::size_t total = object_count(page.layers);
    PictureKey still = common;
    still.to = total;
    still.excluded = moving;
    const std::size_t over_from = moving.empty() ? kNoPosition : moving.front() + 1;
    std::optional<ImVec2> still_shift = ensure_picture(window, pictures, entry.slots[0], std::move(still), source, page.layers,
                                                       onion, over_from);
    if (!still_shift) return false;
    std::optional<ImVec2> under_shift;
    if (!moving.empty()) {
        PictureKey under = common;
        under.to = moving.front();
        under_shift = ensure_picture(window, pictures, entry.slots[1], std::move(under), source, page.layers, onion, kNoPosition);
        if (!under_shift) return false;
    }

    const PixelRect display_pixels{0, 0, pixel_ceil(display.x * scale.x), pixel_ceil(display.y * scale.y)};
    const PixelRect canvas = pixel_rect_of(common.clip_min, common.clip_max, scale).intersect(display_pixels);

    PanePart shadow;
    shadow.background = false;
    shadow.objects_to = 0;
    shadow.frame = false;
    source.paint(painter, shadow);

    const std::optional<PlacedMovingPicture> placed = place_moving_picture(window, pictures.painter, entry.moving_picture,
                                                                            common, source, page.layers, moving, canvas,
                                                                            display_pixels);
    // At rest, the page as it is, painted once for the rest; objects that
    // change while the pointer rests start the rest again.
    bool settled = false;
    if (placed && placed->settled) {
        PictureKey whole = common;
        whole.to = total;
        PictureSlot& slot = entry.slots[2];
        if (slot.picture && !slot.shift_to(whole, page.layers, onion)) {
            restart_rest(entry.moving_picture);
        } else {
            const std::optional<ImVec2> whole_shift =
                ensure_picture(window, pictures, slot, std::move(whole), source, page.layers, onion, kNoPosition);
            if (!whole_shift) return false;
            draw_picture_slot(painter, window, slot, *whole_shift, canvas);
            settled = true;
        }
    }
    if (placed && !settled) {
        // Cut where the pane and the page cut the objects.
        MovingComposite composite;
        composite.still = &entry.slots[0];
        composite.still_shift = *still_shift;
        composite.under = &entry.slots[1];
        composite.under_shift = *under_shift;
        composite.picture = &entry.moving_picture;
        composite.moving_shift = placed->shift;
        composite.nudge = placed->nudge;
        composite.lowest = moving.front();
        const CanvasPane& pane = panes.front();
        composite.pane_cut = ImVec4(pane.min.x, pane.min.y, pane.max.x, pane.max.y);
        if (!app.infinite_canvas) composite.page_cut = ImVec4(std::round(p.x), std::round(p.y), std::round(q.x), std::round(q.y));
        draw_moving_composite(painter, window, source, composite, canvas);
    } else if (!placed) {
        // Where the moving objects paint, measured by painting them aside.
        PixelRect box;
        if (!moving.empty()) {
            ImDrawList& measure = reset_scratch_painter(pictures.painter, painter);
            source.paint(&measure, listed_objects_part(moving));
            if (const std::optional<PixelRect> painted = vertex_pixels(measure, scale)) {
                box = drawing_box(*painted, canvas, display_pixels);
            }
            // So many that they are drawn from a picture of their own from the next frame on.
            if (measure.VtxBuffer.Size > kMovingPictureVertices) entry.moving_picture.heavy = true;
            measure._ResetForNewFrame();
        }
        const PixelRect inner = box.intersect(canvas);
        if (inner.empty()) {
            draw_picture_slot(painter, window, entry.slots[0], *still_shift, canvas);
        } else {
            // The still page around the box; in it the page under the moving
            // objects, then the objects from the lowest moving one up, those
            // over them only where they reach into the box.
            const PixelRect around[] = {{canvas.x0, canvas.y0, canvas.x1, inner.y0},
                                        {canvas.x0, inner.y1, canvas.x1, canvas.y1},
                                        {canvas.x0, inner.y0, inner.x0, inner.y1},
                                        {inner.x1, inner.y0, canvas.x1, inner.y1}};
            draw_picture_slot(painter, window, entry.slots[0], *still_shift, around);
            painter->PushClipRect(ImVec2(static_cast<float>(box.x0) / scale.x, static_cast<float>(box.y0) / scale.y),
                                  ImVec2(static_cast<float>(box.x1) / scale.x, static_cast<float>(box.y1) / scale.y), true);
            draw_picture_slot(painter, window, entry.slots[1], *under_shift, inner);
            source.paint(painter, objects_part(moving.front(), moving.back() + 1));
            ObjectPositions reaching;
            for (const ObjectExtent& extent : entry.slots[0].extents) {
                if (extent.position > moving.back() &&
                    !shifted_rect(extent.pixels, *still_shift, scale).intersect(inner).empty()) {
                    reaching.push_back(extent.position);
                }
            }
            if (!reaching.empty()) source.paint(painter, listed_objects_part(reaching));
            painter->PopClipRect();
        }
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
            if (slot.picture && slot.used_frame < frame - 1) release_picture_slot(window, slot);
        }
        release_unused_moving_picture(window, entry.moving_picture, frame);
        if (entry.used_frame < frame - 1) {
            it = canvases.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace tavorline
