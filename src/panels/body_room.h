#pragma once

// A panel body in a dock column whose list could be taller than the group's
// body lets it be (the Layers list short of its largest height) says so
// while it draws; the column hands the group room it has spare below its
// groups from the next frame on (`column_room_grants`).

#include <cstdint>

namespace tavorline {

// How much more height the body would use: negative when it was given more
// than it uses. Ignored outside a panel group's body.
void report_body_room(float more);

// Called by the group frame around one body, in the window that lays out
// the column: keeps what the body asked for on top of `granted`, the room
// the column gave it this frame.
void begin_body_room();
void end_body_room(std::uint64_t group_id, float granted);

// What the group's body asked for in the last frame it was drawn, in the
// current window (the column's); 0 when nothing, and from the time the
// user sized the group by its grip (`mark_group_sized_by_hand`) on, so the
// column never undoes that size.
float body_room_wanted(std::uint64_t group_id);
void mark_group_sized_by_hand(std::uint64_t group_id);

}  // namespace tavorline
