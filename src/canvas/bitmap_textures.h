#pragma once

// Bitmap objects reach the screen as textures from the state's texture
// cache, made once per distinct pixel content and size.

#include <imgui.h>

#include <cstdint>
#include <optional>

#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// The texture of a bitmap, made on a miss; nothing when its pixel data is
// shorter than its size or no texture can be made. Where the renderer can
// blend premultiplied colours (`bitmap_textures_premultiplied`), the
// stored (straight) bytes are uploaded premultiplied, so that filtering a
// transparent pixel with its neighbours never darkens what is behind it;
// elsewhere as they are. A bitmap larger than the largest texture is
// uploaded scaled down to fit.
std::optional<ImTextureID> bitmap_texture(EditorApp& app, const Bitmap& bitmap);
bool bitmap_textures_premultiplied();

// Draws the bitmap's texture over min..max at the opacity (0..255),
// blended as the texture was made.
void draw_bitmap_texture(ImDrawList* painter, ImTextureID texture, ImVec2 min, ImVec2 max, std::uint8_t alpha);

// Once per frame, before the canvas draws: frees the textures the cache let
// go of since the last frame and lets go of the pixel hashes of buffers not
// drawn in the frame before.
void release_cached_textures(EditorApp& app);

}  // namespace tavorline
