#pragma once

struct GLFWcursor;

namespace tavorline {

// The open hand (something can be grabbed here) and the closed hand (it is
// being dragged): GLFW has no standard shapes for them, so they are drawn
// here. Nothing when the platform refuses custom cursors.
GLFWcursor* create_open_hand_cursor();
GLFWcursor* create_closed_hand_cursor();

}  // namespace tavorline
