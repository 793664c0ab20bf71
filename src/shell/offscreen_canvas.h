#pragma once

// Offscreen pictures for the canvas: OpenGL framebuffers that a draw list is
// rendered into once and that are then drawn as textures (see
// `WindowContext::render_picture`). Needs the toolkit's OpenGL 3 renderer
// set up and the OpenGL context current.

#include "ui/window_context.h"

namespace tavorline {

// Fills the context's picture hooks, unless the environment variable
// TAVORLINE_CANVAS_CACHE is "off" (then the canvas paints everything in every
// frame, as a reference for its pictures).
void install_offscreen_pictures(WindowContext& context);

// Frees every picture and empties the hooks; call before the OpenGL context
// goes.
void release_offscreen_pictures(WindowContext& context);

// An OpenGL texture of the picture, sampled as the window samples every
// bitmap (linear, clamped at the edges); returns its name.
unsigned int upload_rgba_texture(const RgbaImage& image);

// Whether TAVORLINE_CANVAS_CACHE asks for the canvas to be painted without pictures.
bool canvas_cache_disabled();

}  // namespace tavorline
