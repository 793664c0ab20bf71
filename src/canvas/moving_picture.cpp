#include "canvas/moving_picture.h"

#include <algorithm>
#include <cmath>

#include "app/editor_app.h"

namespace tavorline {

namespace {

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
    auto moved_with_the_rest = [&](const Obj& now, const Obj& then) {
        const std::optional<Bounds>& was = picture.bounds[k++];
        if (!painted_alike(now, then)) return false;
        const std::optional<Bounds> is = object_bounds(now);
        if (is.has_value() != was.has_value()) return false;
        if (!is) return true;
        if (!place.first) place.first = is;
        const Vec2f moved = is->min - was->min;
        if (!offset) offset = moved;
        return near(moved, *offset) && near(is->max - was->max, *offset);
    };
    if (!each_object_pair(layers, picture.slot.layers, picture.moving.front(), picture.moving.back() + 1, moved_with_the_rest)) {
        return std::nullopt;
    }
    place.offset = offset.value_or(Vec2f{});
    return place;
}

// Paints the moving objects (at positions [front, back], every one moving)
// and their marks into the picture, uncut, over the whole window.
bool paint_moving_picture(WindowContext& window, std::unique_ptr<ImDrawList>& scratch, MovingPicture& picture,
                          PictureKey key, const PaneSource& source, const std::vector<Layer>& layers,
                          const ObjectPositions& moving) {
    const ImVec2 corner = ImGui::GetMainViewport()->Pos;
    ImDrawList& painter = reset_scratch_painter(scratch, source.window_painter,
                                                ImVec4(corner.x, corner.y, corner.x + key.display.x, corner.y + key.display.y));
    PanePart part = objects_part(moving.front(), moving.back() + 1);
    part.cut = false;
    source.paint(&painter, part);
    picture.painted = vertex_pixels(painter, key.scale).value_or(PixelRect{});
    if (!render_picture_slot(window, picture.slot, painter, key.display, key.scale)) {
        picture.moving.clear();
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

}  // namespace

std::optional<ImVec2> place_moving_picture(WindowContext& window, std::unique_ptr<ImDrawList>& scratch,
                                           MovingPicture& picture, const PictureKey& common, const PaneSource& source,
                                           const std::vector<Layer>& layers, const ObjectPositions& moving,
                                           const PixelRect& canvas, const PixelRect& display) {
    const EditorApp& app = *source.app;
    if (!picture.heavy || moving.empty() || !app.drag || app.drag->kind != DragKind::MoveSelection) return std::nullopt;
    if (source.panes->size() != 1 || source.panes->front().preview) return std::nullopt;
    // Objects between the moving ones that stay would have to be painted between them.
    if (moving.back() - moving.front() + 1 != moving.size()) return std::nullopt;
    picture.slot.used_frame = ImGui::GetFrameCount();
    PictureKey key = common;
    key.to = moving.back() + 1;
    const ImVec2 scale = common.scale;
    // A twentieth of a pixel, in document units.
    const float tolerance = 0.05f / (common.zoom * std::max(scale.x, scale.y));
    auto pixel_shift = [&](Vec2f offset) {
        return ImVec2(std::round(offset.x * common.zoom * scale.x) / scale.x,
                      std::round(offset.y * common.zoom * scale.y) / scale.y);
    };
    std::optional<MovingPlace> place;
    if (picture.slot.picture && picture.moving == moving && same_layer_structure(layers, picture.slot.layers)) {
        const std::optional<ImVec2> view_shift = key.shift_from(picture.slot.key);
        if (view_shift && view_shift->x == 0.0f && view_shift->y == 0.0f) place = moving_place(picture, layers, tolerance);
    }
    if (place) {
        // The part of the picture that comes onto the canvas must have been
        // inside the window when it was painted.
        const ImVec2 shift = pixel_shift(place->offset);
        const PixelRect seen = shifted_rect(canvas, ImVec2(-shift.x, -shift.y), scale).intersect(picture.painted);
        if (!seen.empty() && !display.contains(seen)) place.reset();
    }
    if (!place) {
        if (!paint_moving_picture(window, scratch, picture, std::move(key), source, layers, moving)) return std::nullopt;
        place = MovingPlace{};
        auto first = std::find_if(picture.bounds.begin(), picture.bounds.end(),
                                  [](const std::optional<Bounds>& bounds) { return bounds.has_value(); });
        if (first != picture.bounds.end()) place->first = *first;
    }
    const double now = ImGui::GetTime();
    if (!picture.rest_at || !place->first || !(*picture.rest_at == *place->first)) {
        picture.rest_at = place->first;
        picture.rest_since = now;
    } else if (now - picture.rest_since >= kSettleSeconds - 1e-3) {
        return std::nullopt;
    }
    request_repaint(std::max(kSettleSeconds - (now - picture.rest_since), 0.0));
    return pixel_shift(place->offset);
}

void release_unused_moving_picture(WindowContext& window, MovingPicture& picture, int frame) {
    if (!picture.slot.picture || picture.slot.used_frame >= frame - 1) return;
    release_picture_slot(window, picture.slot);
    picture.moving.clear();
    picture.bounds.clear();
}

}  // namespace tavorline
