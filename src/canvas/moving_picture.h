#pragma once

// The objects a drag moves, drawn from a picture of their own: while a drag
// moves many objects by one offset, they and their marks are painted once,
// over transparent black and uncut, and the picture is placed at the offset
// in each frame (to whole pixels) instead of painting them again. Once the
// pointer rests, they are painted as they are again, so that a held drag and
// its end show the very pixels painting everything shows.

#include <imgui.h>

#include <memory>
#include <optional>
#include <vector>

#include "canvas/picture_slot.h"
#include "geometry/geometry.h"

namespace tavorline {

// Moving objects that paint more vertices than this in a frame are drawn
// from a picture of their own while the drag moves them all by one offset.
inline constexpr int kMovingPictureVertices = 20000;
// How long the pointer rests in such a drag before they are painted as they are.
inline constexpr double kSettleSeconds = 0.25;

// What a canvas keeps for the objects a gesture moves. The picture's slot
// holds the layers it was painted from.
struct MovingPicture {
    bool heavy = false;  // they painted more than kMovingPictureVertices when last painted live
    std::optional<Bounds> rest_at;  // where the first of them last came to rest, since when
    double rest_since = 0.0;

    PictureSlot slot;
    ObjectPositions moving;  // the objects the picture shows
    std::vector<std::optional<Bounds>> bounds;  // of each of them, when painted
    PixelRect painted;                          // where its vertices lie
};

// How far to move the moving objects' picture in this frame (whole pixels,
// in points), painting it first when it does not show them; nothing when
// they are to be painted live: they paint little, the gesture does more than
// move them all by one offset, the canvas shows more than one pane, or the
// pointer has rested long enough for the exact pixels. `canvas` and
// `display` are the canvas's and the window's pixels.
std::optional<ImVec2> place_moving_picture(WindowContext& window, std::unique_ptr<ImDrawList>& scratch,
                                           MovingPicture& picture, const PictureKey& common, const PaneSource& source,
                                           const std::vector<Layer>& layers, const ObjectPositions& moving,
                                           const PixelRect& canvas, const PixelRect& display);

// Frees the picture when no frame since the last but one drew it.
void release_unused_moving_picture(WindowContext& window, MovingPicture& picture, int frame);

}  // namespace tavorline
