#pragma once

// The objects a drag moves, drawn from a picture of their own: while a drag
// moves many objects by one offset, they and their marks are painted once,
// over transparent black and uncut, and the picture is placed at the offset
// in each frame (to whole pixels) instead of painting them again. Once the
// pointer rests, they are painted as they are again (once, into a picture of
// the whole page that the rest's frames draw), so that a held drag and its
// end show the very pixels painting everything shows.
//
// The moving objects need not follow one another in painting order: the
// canvas is cut into tiles, and each tile is drawn as the objects that
// overlap in it stack there. Where no object that stays lies over a moving
// one it overlaps, the picture of the page without them is drawn with their
// picture over it; where those that stay lie over every moving one they
// overlap, the picture of the page under the lowest moving object, their
// picture, and the objects that stay are painted over it; elsewhere, where
// they interleave, the objects from the lowest moving one up are painted
// over the picture of the page under it, the moving ones where their picture
// shows them.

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
    std::vector<ObjectExtent> extents;          // where each of them painted, in painting order
    PixelRect painted;                          // where its vertices lie
};

struct PlacedMovingPicture {
    ImVec2 shift;  // whole pixels, in points
    ImVec2 nudge;  // from where the objects lie to where the picture shows them, in points
    bool settled = false;  // the pointer has rested long enough for the exact pixels
};

// Where to place the moving objects' picture in this frame, painting it
// first when it does not show them; nothing when they are to be painted
// live: they paint little, the gesture does more than move them all by one
// offset, or the canvas shows more than one pane. Once the pointer has
// rested long enough, the placement says so: the page is then drawn as it
// is (from a picture of its own, so that the frames of a long rest cost
// little), and the moving objects' picture is kept for when it moves on.
// `canvas` and `display` are the canvas's and the window's pixels.
std::optional<PlacedMovingPicture> place_moving_picture(WindowContext& window, std::unique_ptr<ImDrawList>& scratch,
                                                        MovingPicture& picture, const PictureKey& common,
                                                        const PaneSource& source, const std::vector<Layer>& layers,
                                                        const ObjectPositions& moving, const PixelRect& canvas,
                                                        const PixelRect& display);

// The pictures and where the moving objects lie in a frame drawn with them.
struct MovingComposite {
    const PictureSlot* still = nullptr;  // the page without the moving objects
    ImVec2 still_shift;
    const PictureSlot* under = nullptr;  // the page under the lowest of them
    ImVec2 under_shift;
    const MovingPicture* picture = nullptr;
    ImVec2 moving_shift;  // where their picture is placed (from place_moving_picture)
    ImVec2 nudge;         // from where they lie to where it shows them, in points
    std::size_t lowest = 0;
    ImVec4 pane_cut;                // where the pane and the page cut the moving objects
    std::optional<ImVec4> page_cut;
};

// Draws the page over `canvas` (the canvas's pixels) from the composite's
// pictures, painting the objects that stay and move where their stacking
// needs it.
void draw_moving_composite(ImDrawList* painter, const WindowContext& window, const PaneSource& source,
                           const MovingComposite& composite, const PixelRect& canvas);

// The objects changed while the pointer rested: the rest starts again.
void restart_rest(MovingPicture& picture);

// Frees the picture when no frame since the last but one drew it.
void release_unused_moving_picture(WindowContext& window, MovingPicture& picture, int frame);

}  // namespace tavorline
