#include "canvas/moving_picture.h"

#include <algorithm>
#include <cmath>
#include <span>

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
    std::size_t k = 0, position = picture.moving.front();
    auto near = [tolerance](Vec2f a, Vec2f b) { return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance; };
    auto moved_with_the_rest = [&](const Obj& now, const Obj& then) {
        if (picture.moving[k] != position++) return true;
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

// Paints the moving objects and their marks into the picture, uncut, over
// the whole window, noting where each of them paints.
bool paint_moving_picture(WindowContext& window, std::unique_ptr<ImDrawList>& scratch, MovingPicture& picture,
                          PictureKey key, const PaneSource& source, const std::vector<Layer>& layers,
                          const ObjectPositions& moving) {
    const ImVec2 corner = ImGui::GetMainViewport()->Pos;
    ImDrawList& painter = reset_scratch_painter(scratch, source.window_painter,
                                                ImVec4(corner.x, corner.y, corner.x + key.display.x, corner.y + key.display.y));
    PanePart part = listed_objects_part(moving);
    part.cut = false;
    std::vector<ObjectExtent> extents;
    part.painted = [&](std::size_t position, ImVec2 min, ImVec2 max) {
        extents.push_back({position, pixel_rect_of(min, max, key.scale)});
    };
    source.paint(&painter, part);
    picture.painted = vertex_pixels(painter, key.scale).value_or(PixelRect{});
    if (!render_picture_slot(window, picture.slot, painter, key.display, key.scale)) {
        picture.moving.clear();
        picture.extents.clear();
        return false;
    }
    picture.slot.key = std::move(key);
    picture.slot.layers = layers;
    picture.moving = moving;
    picture.extents = std::move(extents);
    picture.bounds.clear();
    std::size_t k = 0, position = moving.front();
    each_object_pair(layers, layers, moving.front(), moving.back() + 1, [&](const Obj& object, const Obj&) {
        if (moving[k] == position++) {
            picture.bounds.push_back(object_bounds(object));
            ++k;
        }
        return true;
    });
    return true;
}

// How the objects that reach a tile of the canvas stack there: whether a
// moving object reaches it, and whether, where an object that stays (over
// the lowest moving object of all) and a moving one overlap in it, the one
// that stays lies over or under the moving one.
struct TileStack {
    bool moving = false;
    bool stays_over = false;
    bool stays_under = false;
};

// How a stretch of tiles is drawn.
enum class TileDrawing {
    Still,      // no moving object: the page without them
    Picture,    // the page without them, their picture over it
    Over,       // the page under the lowest, their picture, the objects that stay painted over it
    Painted,    // the page under the lowest, the objects from it up painted
};

TileDrawing tile_drawing(const TileStack& stack) {
    if (!stack.moving) return TileDrawing::Still;
    if (!stack.stays_over) return TileDrawing::Picture;
    if (!stack.stays_under) return TileDrawing::Over;
    return TileDrawing::Painted;
}

// The rectangle a pixel larger on each side.
PixelRect grown(const PixelRect& r) { return {r.x0 - 1, r.y0 - 1, r.x1 + 1, r.y1 + 1}; }

// Square tiles this many pixels wide.
constexpr int kTilePixels = 16;

// The canvas's tiles, row by row, those at its right and bottom edges cut.
struct TileGrid {
    PixelRect canvas;
    int columns = 0, rows = 0;

    explicit TileGrid(const PixelRect& area)
        : canvas(area), columns((area.x1 - area.x0 + kTilePixels - 1) / kTilePixels),
          rows((area.y1 - area.y0 + kTilePixels - 1) / kTilePixels) {}

    // Calls `visit(tile)` for each tile that pixels a pixel around `pixels` fall in.
    template <class Visit>
    void each_tile(const PixelRect& pixels, Visit&& visit) const {
        const PixelRect r = grown(pixels).intersect(canvas);
        if (r.empty()) return;
        const int c0 = (r.x0 - canvas.x0) / kTilePixels, c1 = (r.x1 - 1 - canvas.x0) / kTilePixels;
        const int r0 = (r.y0 - canvas.y0) / kTilePixels, r1 = (r.y1 - 1 - canvas.y0) / kTilePixels;
        for (int row = r0; row <= r1; ++row) {
            for (int column = c0; column <= c1; ++column) visit(row * columns + column);
        }
    }

    PixelRect pixels(int column0, int column1, int row0, int row1) const {
        return {canvas.x0 + column0 * kTilePixels, canvas.y0 + row0 * kTilePixels,
                std::min(canvas.x0 + column1 * kTilePixels, canvas.x1), std::min(canvas.y0 + row1 * kTilePixels, canvas.y1)};
    }
};

// A rectangle of tiles drawn alike.
struct TileStretch {
    TileDrawing drawing;
    int column0, column1;  // [column0, column1)
    int row0, row1;
};

// Painted tiles are joined into few tall stretches, so that an object is
// painted in few of them: in each band of this many columns, the rows one
// after another that hold painted tiles make one stretch, as wide as those
// tiles reach, every tile in it painted.
constexpr int kBandTiles = 6;

std::vector<TileStretch> tile_stretches(const TileGrid& grid, const std::vector<TileDrawing>& drawings,
                                        std::vector<int>& stretch_of) {
    std::vector<TileStretch> stretches;
    stretch_of.assign(drawings.size(), -1);
    auto tile = [&](int row, int column) { return static_cast<std::size_t>(row * grid.columns + column); };
    for (int band = 0; band < grid.columns; band += kBandTiles) {
        const int band_end = std::min(band + kBandTiles, grid.columns);
        int open = -1;
        for (int row = 0; row < grid.rows; ++row) {
            int first = band_end, end = band;
            for (int column = band; column < band_end; ++column) {
                if (drawings[tile(row, column)] != TileDrawing::Painted) continue;
                first = std::min(first, column);
                end = column + 1;
            }
            if (first >= end) {
                open = -1;
                continue;
            }
            if (open < 0) {
                open = static_cast<int>(stretches.size());
                stretches.push_back({TileDrawing::Painted, first, end, row, row + 1});
            } else {
                TileStretch& stretch = stretches[static_cast<std::size_t>(open)];
                stretch.column0 = std::min(stretch.column0, first);
                stretch.column1 = std::max(stretch.column1, end);
                stretch.row1 = row + 1;
            }
        }
    }
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        for (int row = stretches[i].row0; row < stretches[i].row1; ++row) {
            for (int column = stretches[i].column0; column < stretches[i].column1; ++column) {
                stretch_of[tile(row, column)] = static_cast<int>(i);
            }
        }
    }
    // The other tiles: runs of a row drawn alike, joined with the runs of
    // the same columns in the rows under them.
    std::vector<int> above, current;  // the stretches the previous row and this one end, left to right
    for (int row = 0; row < grid.rows; ++row) {
        current.clear();
        std::size_t a = 0;
        for (int column = 0; column < grid.columns;) {
            if (stretch_of[tile(row, column)] >= 0) {
                ++column;
                continue;
            }
            const TileDrawing drawing = drawings[tile(row, column)];
            int end = column + 1;
            while (end < grid.columns && stretch_of[tile(row, end)] < 0 && drawings[tile(row, end)] == drawing) ++end;
            while (a < above.size() && stretches[static_cast<std::size_t>(above[a])].column0 < column) ++a;
            int index = -1;
            if (a < above.size()) {
                TileStretch& over = stretches[static_cast<std::size_t>(above[a])];
                if (over.column0 == column && over.column1 == end && over.drawing == drawing) {
                    over.row1 = row + 1;
                    index = above[a];
                }
            }
            if (index < 0) {
                index = static_cast<int>(stretches.size());
                stretches.push_back({drawing, column, end, row, row + 1});
            }
            for (int c = column; c < end; ++c) stretch_of[static_cast<std::size_t>(row * grid.columns + c)] = index;
            current.push_back(index);
            column = end;
        }
        std::swap(above, current);
    }
    return stretches;
}

}  // namespace

std::optional<PlacedMovingPicture> place_moving_picture(WindowContext& window, std::unique_ptr<ImDrawList>& scratch,
                                                        MovingPicture& picture, const PictureKey& common,
                                                        const PaneSource& source, const std::vector<Layer>& layers,
                                                        const ObjectPositions& moving, const PixelRect& canvas,
                                                        const PixelRect& display) {
    const EditorApp& app = *source.app;
    if (!picture.heavy || moving.empty() || !app.drag || app.drag->kind != DragKind::MoveSelection) return std::nullopt;
    if (source.panes->size() != 1 || source.panes->front().preview) return std::nullopt;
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
    }
    const bool settled = now - picture.rest_since >= kSettleSeconds - 1e-3;
    if (!settled) request_repaint(std::max(kSettleSeconds - (now - picture.rest_since), 0.0));
    const ImVec2 shift = pixel_shift(place->offset);
    return PlacedMovingPicture{shift, ImVec2(shift.x - place->offset.x * common.zoom, shift.y - place->offset.y * common.zoom),
                               settled};
}

void restart_rest(MovingPicture& picture) {
    picture.rest_since = ImGui::GetTime();
    request_repaint(kSettleSeconds);
}

void draw_moving_composite(ImDrawList* painter, const WindowContext& window, const PaneSource& source,
                           const MovingComposite& composite, const PixelRect& canvas) {
    if (canvas.empty()) return;
    const MovingPicture& picture = *composite.picture;
    const std::vector<ObjectExtent>& stays = composite.still->extents;  // the objects over the lowest moving one
    const ImVec2 scale = composite.still->key.scale;
    auto draw_moving = [&](std::span<const PixelRect> targets) {
        const ImVec4& pane = composite.pane_cut;
        painter->PushClipRect(ImVec2(pane.x, pane.y), ImVec2(pane.z, pane.w), true);
        if (composite.page_cut) {
            const ImVec4& page = *composite.page_cut;
            painter->PushClipRect(ImVec2(page.x, page.y), ImVec2(page.z, page.w), true);
        }
        draw_picture_slot(painter, window, picture.slot, composite.moving_shift, targets);
        if (composite.page_cut) painter->PopClipRect();
        painter->PopClipRect();
    };
    // Nothing that stays lies over the lowest moving object: the moving
    // objects' picture over the page without them.
    if (std::none_of(stays.begin(), stays.end(),
                     [&](const ObjectExtent& extent) { return extent.position > composite.lowest; })) {
        draw_picture_slot(painter, window, *composite.still, composite.still_shift, canvas);
        const PixelRect& painted = picture.painted;
        const PixelRect box = shifted_rect(grown(painted), composite.moving_shift, scale).intersect(canvas);
        if (!painted.empty() && !box.empty()) draw_moving(std::span<const PixelRect>(&box, 1));
        return;
    }
    const TileGrid grid(canvas);
    const std::size_t tiles = static_cast<std::size_t>(grid.columns * grid.rows);
    std::vector<TileStack> stacks(tiles);
    // Where each moving object lies now, a pixel more on each side, and the
    // moving objects that reach each tile.
    std::vector<PixelRect> moved(picture.extents.size());
    std::vector<std::size_t> reach_from(tiles + 1, 0);
    for (std::size_t i = 0; i < moved.size(); ++i) {
        moved[i] = shifted_rect(picture.extents[i].pixels, composite.moving_shift, scale);
        grid.each_tile(moved[i], [&](int tile) { ++reach_from[static_cast<std::size_t>(tile) + 1]; });
        moved[i] = grown(moved[i]);
    }
    for (std::size_t t = 0; t < tiles; ++t) reach_from[t + 1] += reach_from[t];
    std::vector<std::size_t> reaching(reach_from.back()), filled(reach_from.begin(), reach_from.end() - 1);
    for (std::size_t i = 0; i < moved.size(); ++i) {
        const PixelRect& r = moved[i];
        grid.each_tile({r.x0 + 1, r.y0 + 1, r.x1 - 1, r.y1 - 1}, [&](int tile) {
            stacks[static_cast<std::size_t>(tile)].moving = true;
            reaching[filled[static_cast<std::size_t>(tile)]++] = i;
        });
    }
    for (const ObjectExtent& extent : stays) {
        if (extent.position <= composite.lowest) continue;
        const PixelRect r = shifted_rect(extent.pixels, composite.still_shift, scale);
        const PixelRect around = grown(r);
        grid.each_tile(r, [&](int tile) {
            const std::size_t t = static_cast<std::size_t>(tile);
            TileStack& stack = stacks[t];
            if (!stack.moving || (stack.stays_over && stack.stays_under)) return;
            const int row = tile / grid.columns, column = tile % grid.columns;
            const PixelRect here = grid.pixels(column, column + 1, row, row + 1).intersect(around);
            for (std::size_t k = reach_from[t]; k < reach_from[t + 1]; ++k) {
                const std::size_t m = reaching[k];
                if (here.intersect(moved[m]).empty()) continue;
                if (extent.position > picture.extents[m].position) stack.stays_over = true;
                else stack.stays_under = true;
            }
        });
    }
    std::vector<TileDrawing> drawings(stacks.size());
    std::transform(stacks.begin(), stacks.end(), drawings.begin(), tile_drawing);
    std::vector<int> stretch_of;
    const std::vector<TileStretch> stretches = tile_stretches(grid, drawings, stretch_of);

    // The objects each stretch paints, in painting order: those that stay
    // over the moving ones, and where they interleave, the moving ones too.
    std::vector<ObjectPositions> painted(stretches.size());
    auto note = [&](const ObjectExtent& extent, ImVec2 shift, bool moves) {
        grid.each_tile(shifted_rect(extent.pixels, shift, scale), [&](int tile) {
            const int index = stretch_of[static_cast<std::size_t>(tile)];
            const TileDrawing drawing = stretches[static_cast<std::size_t>(index)].drawing;
            if (drawing == TileDrawing::Painted || (drawing == TileDrawing::Over && !moves)) {
                ObjectPositions& positions = painted[static_cast<std::size_t>(index)];
                if (positions.empty() || positions.back() != extent.position) positions.push_back(extent.position);
            }
        });
    };
    for (std::size_t s = 0, m = 0; s < stays.size() || m < picture.extents.size();) {
        if (s < stays.size() && stays[s].position <= composite.lowest) {
            ++s;
        } else if (m < picture.extents.size() && (s == stays.size() || picture.extents[m].position < stays[s].position)) {
            note(picture.extents[m++], composite.moving_shift, true);
        } else {
            note(stays[s++], composite.still_shift, false);
        }
    }

    std::vector<PixelRect> still, under, moving;
    for (const TileStretch& stretch : stretches) {
        const PixelRect pixels = grid.pixels(stretch.column0, stretch.column1, stretch.row0, stretch.row1);
        const bool below_lowest = stretch.drawing == TileDrawing::Over || stretch.drawing == TileDrawing::Painted;
        (below_lowest ? under : still).push_back(pixels);
        if (stretch.drawing == TileDrawing::Picture || stretch.drawing == TileDrawing::Over) moving.push_back(pixels);
    }
    draw_picture_slot(painter, window, *composite.still, composite.still_shift, still);
    draw_picture_slot(painter, window, *composite.under, composite.under_shift, under);
    if (!moving.empty()) draw_moving(moving);
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        if (painted[i].empty()) continue;
        const PixelRect pixels = grid.pixels(stretches[i].column0, stretches[i].column1, stretches[i].row0, stretches[i].row1);
        painter->PushClipRect(ImVec2(static_cast<float>(pixels.x0) / scale.x, static_cast<float>(pixels.y0) / scale.y),
                              ImVec2(static_cast<float>(pixels.x1) / scale.x, static_cast<float>(pixels.y1) / scale.y), true);
        PanePart part = listed_objects_part(painted[i]);
        part.nudged = [&picture](std::size_t position) { return holds_position(picture.moving, position); };
        part.nudge = composite.nudge;
        source.paint(painter, part);
        painter->PopClipRect();
    }
}

void release_unused_moving_picture(WindowContext& window, MovingPicture& picture, int frame) {
    if (!picture.slot.picture || picture.slot.used_frame >= frame - 1) return;
    release_picture_slot(window, picture.slot);
    picture.moving.clear();
    picture.bounds.clear();
    picture.extents.clear();
}

}  // namespace tavorline
