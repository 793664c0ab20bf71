#pragma once

// The state keeps colours premultiplied; the OpenGL backend blends straight
// alpha. Every colour handed to the toolkit passes through these.

#include <imgui.h>

#include "doc/model.h"

namespace tavorline {

// Straight-alpha packed colour for draw lists.
ImU32 to_im_color(Rgba premultiplied_color);
// Straight-alpha colour for style fields.
ImVec4 to_im_vec4(Rgba premultiplied_color);

// All four channels scaled by f as floor(c × f + 0.5), clamped to 0..255;
// on a premultiplied colour this is the colour at f opacity.
Rgba scale_color(Rgba color, float factor);

}  // namespace tavorline
