#pragma once

// Bitmap objects reach the screen as textures from the state's texture
// cache, made once per distinct pixel content and size.

#include <imgui.h>

#include <optional>

#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// The texture of a bitmap, made on a miss; nothing when its pixel data is
// shorter than its size or no texture can be made. The stored (straight)
// bytes are uploaded as they are: the backend blends straight alpha, which
// composites as the premultiplied texture would. A bitmap larger than the
// largest texture is uploaded scaled down to fit.
std::optional<ImTextureID> bitmap_texture(EditorApp& app, const Bitmap& bitmap);

// Once per frame, before the canvas draws: frees the textures the cache let
// go of since the last frame and lets go of the pixel hashes of buffers not
// drawn in the frame before.
void release_cached_textures(EditorApp& app);

}  // namespace tavorline
