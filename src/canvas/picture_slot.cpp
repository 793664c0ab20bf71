/*
 * Keeps finished paintings of the canvas as pictures and reuses them while what they show is
 * unchanged. A key with the view state and copies of the layers are compared with the current
 * ones, and a match gives the shift at which the old picture still fits. When nothing matches,
 * objects are painted into a scratch draw list, which is rendered into the slot's picture or added
 * to it. The picture is then drawn into the window as textured rectangles in whole framebuffer
 * pixels. A slot's key has to describe the picture it holds, since both the comparison and the
 * drawing read it.
 */
#include "canvas/picture_slot.h"

#include <imgui_internal.h>

namespace tavorline {

namespace {

bool same_selection(const SelectionLookup& a, const SelectionLookup& b) {
    return a.active_layer == b.active_layer && a.in_active_layer == b.in_active_layer && a.cross_layer == b.cross_layer;
}

bool same_point(ImVec2 a, ImVec2 b) { return a.x == b.x && a.y == b.y; }

bool same_pane(const PaneKey& a, const PaneKey& b) {
    return same_point(a.min, b.min) && same_point(a.max, b.max) && a.preview == b.preview;
}

}  // namespace

PixelRect pixel_rect_of(ImVec2 min, ImVec2 max, ImVec2 scale) {
    return {pixel_floor(min.x * scale.x), pixel_floor(min.y * scale.y), pixel_ceil(max.x * scale.x), pixel_ceil(max.y * scale.y)};
}

// The shift is rounded once and added to both edges, so the rectangle keeps its size.
PixelRect shifted_rect(const PixelRect& r, ImVec2 shift, ImVec2 scale) {
    const int dx = static_cast<int>(std::lround(shift.x * scale.x)), dy = static_cast<int>(std::lround(shift.y * scale.y));
    return {r.x0 + dx, r.y0 + dy, r.x1 + dx, r.y1 + dy};
}

// The binary search needs the positions in ascending order.
bool holds_position(const ObjectPositions& positions, std::size_t position) {
    return std::binary_search(positions.begin(), positions.end(), position);
}

// Compares just the layer count and the object count of each layer, so that objects can afterwards
// be paired by index.
bool same_layer_structure(const std::vector<Layer>& a, const std::vector<Layer>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t l = 0; l < a.size(); ++l) {
        if (a[l].objects.size() != b[l].objects.size()) return false;
    }
    return true;
}

// Layer visibility, opacity and web flag are compared for the whole list, whatever the range;
// objects are compared from `from` to `to`.
bool same_painted_objects(const std::vector<Layer>& a, const std::vector<Layer>& b, std::size_t from, std::size_t to,
                          const ObjectPositions& excluded, std::optional<std::pair<std::size_t, std::size_t>> skipped) {
    if (!same_layer_structure(a, b)) return false;
    for (std::size_t l = 0; l < a.size(); ++l) {
        if (a[l].visible != b[l].visible || !(a[l].opacity == b[l].opacity) || a[l].is_web_layer != b[l].is_web_layer) return false;
    }
    bool same = true;
    // `skipped` names an object by layer and index, while `excluded` holds positions counted
    // across layers, so both forms are tested.
    auto ignored = [&](std::size_t layer, std::size_t index, std::size_t position) {
        return (skipped && skipped->first == layer && skipped->second == index) || holds_position(excluded, position);
    };
    each_changed_object(a, b, from, to, ignored, [&](std::size_t) { return same = false; });
    return same;
}

// The origin is left out of the equality test because its difference is the result. Objects are
// not compared here; shift_to does that.
std::optional<ImVec2> PictureKey::shift_from(const PictureKey& then) const {
    bool same = same_point(display, then.display) && same_point(scale, then.scale) && same_point(clip_min, then.clip_min) &&
                same_point(clip_max, then.clip_max) && zoom == then.zoom && page_size.x == then.page_size.x &&
                page_size.y == then.page_size.y && panes.size() == then.panes.size() &&
                infinite == then.infinite && to == then.to && excluded == then.excluded &&
                page_fill == then.page_fill && preview_fill == then.preview_fill &&
                transparent_bg == then.transparent_bg && palette == then.palette && tool == then.tool &&
                show_web_layers == then.show_web_layers && inline_edit == then.inline_edit &&
                selected_points == then.selected_points && same_selection(selection, then.selection) &&
                onion == then.onion && glyphs == then.glyphs;
    // The pane counts were compared above, so a mismatch stops the loop before `then.panes` is
    // indexed.
    for (std::size_t i = 0; same && i < panes.size(); ++i) same = same_pane(panes[i], then.panes[i]);
    if (!same) return std::nullopt;
    const ImVec2 shift(origin.x - then.origin.x, origin.y - then.origin.y);
    // An unmoved picture fits even if its panes are cut, so this comes before the pane test.
    if (shift.x == 0.0f && shift.y == 0.0f) return shift;
    // A move must be whole pixels, or the picture would be resampled and blur. At scale 1.5 a
    // shift of 2 is 3 pixels and passes; a shift of 1 is 1.5 and does not.
    if (shift.x * scale.x != std::round(shift.x * scale.x) || shift.y * scale.y != std::round(shift.y * scale.y)) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < panes.size(); ++i) {
        if (!panes[i].uncut || !then.panes[i].uncut) return std::nullopt;
    }
    return shift;
}

// `now_onion` must not be null when `now.onion` is set. The cheaper key comparison runs first, and
// its success also means that `to` and `excluded` are the same in both keys.
std::optional<ImVec2> PictureSlot::shift_to(const PictureKey& now, const std::vector<Layer>& now_layers,
                                            const std::vector<Layer>* now_onion) const {
    if (!picture) return std::nullopt;
    std::optional<ImVec2> shift = now.shift_from(key);
    if (!shift || !same_painted_objects(now_layers, layers, 0, now.to, now.excluded, now.skipped())) return std::nullopt;
    if (now.onion && !same_painted_objects(*now_onion, onion_layers, 0, kNoPosition, {}, std::nullopt)) return std::nullopt;
    return shift;
}

void PaneSource::paint(ImDrawList* painter, const PanePart& part) const {
    for (const CanvasPane& pane : *panes) {
        draw_canvas_pane(painter, pane.min, pane.max, *app, *view, *selection, pane.preview, pane.label, pane.covered, part);
    }
}

PanePart objects_part(std::size_t from, std::size_t to) {
    PanePart part;
    part.shadow = false;
    part.background = false;
    part.frame = false;
    part.objects_from = from;
    part.objects_to = to;
    return part;
}

// `positions` must be ascending and not empty, and must outlive the part, which keeps a pointer to
// it. Positions 3, 7 and 9 give the range 3 to 10, with the end exclusive.
PanePart listed_objects_part(const ObjectPositions& positions) {
    PanePart part = objects_part(positions.front(), positions.back() + 1);
    part.only = &positions;
    return part;
}

// The bounds come from the raw vertices, so they can reach beyond the clip rectangle.
std::optional<PixelRect> vertex_pixels(const ImDrawList& painter, ImVec2 scale) {
    if (painter.VtxBuffer.empty()) return std::nullopt;
    ImVec2 min = painter.VtxBuffer[0].pos, max = min;
    for (const ImDrawVert& vertex : painter.VtxBuffer) {
        min = ImVec2(std::min(min.x, vertex.pos.x), std::min(min.y, vertex.pos.y));
        max = ImVec2(std::max(max.x, vertex.pos.x), std::max(max.y, vertex.pos.y));
    }
    return pixel_rect_of(min, max, scale);
}

void release_picture_slot(WindowContext& window, PictureSlot& slot) {
    // The handle has to be released before the slot is cleared, as the slot holds it.
    if (slot.picture && window.release_picture) window.release_picture(slot.picture->handle);
    slot = PictureSlot{};
}

ImDrawList& reset_scratch_painter(std::unique_ptr<ImDrawList>& scratch, const ImDrawList* window_painter,
                                  std::optional<ImVec4> clip) {
    if (!scratch) scratch = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
    ImDrawList& painter = *scratch;
    // The reset also clears the flags and the texture and clip stacks, so these are set again
    // after it.
    painter._ResetForNewFrame();
    painter.Flags = window_painter->Flags;
    painter.PushTextureID(ImGui::GetIO().Fonts->TexID);
    if (clip) painter.PushClipRect(ImVec2(clip->x, clip->y), ImVec2(clip->z, clip->w));
    else painter.PushClipRect(window_painter->GetClipRectMin(), window_painter->GetClipRectMax());
    return painter;
}

namespace {

// The draw data of the one painter, with the window's own mapping.
ImDrawData picture_draw_data(ImDrawList*& list, ImVec2 display, ImVec2 scale) {
    // Drops a trailing command without elements, so it does not reach the renderer.
    list->_PopUnusedDrawCmd();
    ImDrawData data;
    data.Valid = true;
    // This stores the address of the caller's pointer, which is why `list` is a reference and must
    // outlive the returned data.
    data.CmdLists = &list;
    data.CmdListsCount = 1;
    data.TotalVtxCount = list->VtxBuffer.Size;
    data.TotalIdxCount = list->IdxBuffer.Size;
    data.DisplayPos = ImGui::GetMainViewport()->Pos;
    data.DisplaySize = display;
    data.FramebufferScale = scale;
    return data;
}

}  // namespace

// Paints on top of the existing picture. On failure the slot is emptied, so the caller has to
// render the whole picture again; the painter is reset either way.
bool add_to_picture_slot(WindowContext& window, PictureSlot& slot, ImDrawList& painter, ImVec2 display, ImVec2 scale) {
    ImDrawList* list = &painter;
    ImDrawData data = picture_draw_data(list, display, scale);
    const bool added = slot.picture && window.add_to_picture && window.add_to_picture(slot.picture->handle, data);
    painter._ResetForNewFrame();
    if (!added) release_picture_slot(window, slot);
    return added;
}

bool render_picture_slot(WindowContext& window, PictureSlot& slot, ImDrawList& painter, ImVec2 display, ImVec2 scale) {
    ImDrawList* list = &painter;
    ImDrawData data = picture_draw_data(list, display, scale);
    // Handle 0 stands for a slot without a picture. The key and layers are not updated here.
    std::optional<RenderedPicture> rendered = window.render_picture(slot.picture ? slot.picture->handle : 0, data);
    painter._ResetForNewFrame();
    if (!rendered) {
        release_picture_slot(window, slot);
        return false;
    }
    slot.picture = rendered;
    return true;
}

void draw_picture_slot(ImDrawList* painter, const WindowContext& window, const PictureSlot& slot, ImVec2 shift,
                       const PixelRect& target) {
    draw_picture_slot(painter, window, slot, shift, std::span<const PixelRect>(&target, 1));
}

// Targets are window pixels; subtracting the shift gives the picture pixel to sample. With a
// display width of 400 at scale 2 and a shift of 10, target x 100 samples pixel 80 of 800, a tenth
// of the way across the picture's uv range.
void draw_picture_slot(ImDrawList* painter, const WindowContext& window, const PictureSlot& slot, ImVec2 shift,
                       std::span<const PixelRect> targets) {
    // This also returns for an empty list. Past this point the slot must hold a picture.
    if (std::all_of(targets.begin(), targets.end(), [](const PixelRect& target) { return target.empty(); })) return;
    const PictureKey& key = slot.key;
    const RenderedPicture& picture = *slot.picture;
    const float width = key.display.x * key.scale.x, height = key.display.y * key.scale.y;
    auto uv = [&](float x, float y) {
        return ImVec2(picture.uv_min.x + (picture.uv_max.x - picture.uv_min.x) * x / width,
                      picture.uv_min.y + (picture.uv_max.y - picture.uv_min.y) * y / height);
    };
    const float sx = shift.x * key.scale.x, sy = shift.y * key.scale.y;
    // The callback runs when the draw list is rendered, so its blend state covers the images
    // queued after it, until the reset below.
    painter->AddCallback(window.picture_blend, nullptr);
    for (const PixelRect& target : targets) {
        if (target.empty()) continue;
        painter->AddImage(picture.texture,
                          ImVec2(static_cast<float>(target.x0) / key.scale.x, static_cast<float>(target.y0) / key.scale.y),
                          ImVec2(static_cast<float>(target.x1) / key.scale.x, static_cast<float>(target.y1) / key.scale.y),
                          uv(static_cast<float>(target.x0) - sx, static_cast<float>(target.y0) - sy),
                          uv(static_cast<float>(target.x1) - sx, static_cast<float>(target.y1) - sy));
    }
    painter->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
}

}  // namespace tavorline
