#include "app/layout/window_reach.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "base/numeric.h"

namespace tavorline {

namespace {

bool finite(Vec2f v) { return std::isfinite(v.x) && std::isfinite(v.y); }

float side_of(float value) { return std::isfinite(value) && value >= 1.0f ? value : 1.0f; }

// A room that is not finite, or smaller than 1 × 1, is 1 × 1 at its corner.
Bounds usable_room(Bounds room) {
    if (!finite(room.min)) room.min = {0.0f, 0.0f};
    float width = finite(room.max) ? room.max.x - room.min.x : 0.0f;
    float height = finite(room.max) ? room.max.y - room.min.y : 0.0f;
    room.max = {room.min.x + side_of(width), room.min.y + side_of(height)};
    return room;
}

// `value` within lo..hi; hi below lo pins it to lo.
float held(float value, float lo, float hi) { return clamp_value(value, lo, std::max(lo, hi)); }

}  // namespace

WindowPlace keep_in_reach(WindowPlace place, Bounds room, float top_row, ReachRule rule) {
    room = usable_room(room);
    Vec2f size{std::min(side_of(place.size.x), room.max.x - room.min.x),
               std::min(side_of(place.size.y), room.max.y - room.min.y)};
    Vec2f pos = finite(place.pos) ? place.pos : room.min;
    // At least one point of the window stays inside.
    float top = std::isfinite(top_row) ? clamp_value(top_row, 1.0f, size.y) : 1.0f;
    float kept_below = rule == ReachRule::Whole ? size.y : top;
    pos.x = held(pos.x, room.min.x, room.max.x - size.x);
    pos.y = held(pos.y, room.min.y, room.max.y - kept_below);
    if (rule == ReachRule::Shortened) size.y = std::max(std::min(size.y, room.max.y - pos.y), 1.0f);
    return WindowPlace{pos, size};
}

void keep_opening_windows_in_reach(std::span<WindowPlace> places, Bounds main_room, Bounds opening_room) {
    opening_room = usable_room(opening_room);
    // The windows already inside the main window keep their arrangement:
    // they move together by the least that brings their common extent into
    // the opening room (a set taller than it keeps its top row of windows at
    // the room's top). The others are brought in one by one.
    std::vector<bool> inside(places.size(), false);
    std::optional<float> top;
    std::optional<float> bottom;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const WindowPlace& place = places[i];
        inside[i] = keep_in_reach(place, main_room, 0.0f, ReachRule::Whole) == place;
        if (!inside[i]) continue;
        top = std::min(top.value_or(place.pos.y), place.pos.y);
        bottom = std::max(bottom.value_or(place.pos.y + place.size.y), place.pos.y + place.size.y);
    }
    float shift = 0.0f;
    if (top && bottom) {
        float least = opening_room.min.y - *top;
        float most = opening_room.max.y - *bottom;
        shift = least <= most ? clamp_value(0.0f, least, most) : least;
    }
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (inside[i]) places[i].pos.y += shift;
        places[i] = keep_in_reach(places[i], opening_room, 0.0f, ReachRule::Whole);
    }
}

WindowPlace keep_dialog_in_reach(WindowPlace place, Bounds main_room, Bounds dialog_room, float top_row,
                                 DialogMoment moment) {
    WindowPlace whole = keep_in_reach(place, dialog_room, top_row, ReachRule::Whole);
    if (moment != DialogMoment::Shown) return whole;
    // Never taller or wider than the room it opened in, wherever it is moved.
    place.size = whole.size;
    return keep_in_reach(place, main_room, top_row, ReachRule::TopRow);
}

}  // namespace tavorline
