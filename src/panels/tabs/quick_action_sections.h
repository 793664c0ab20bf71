#pragma once

// The sections of the shared quick-action body that live in files of their
// own. Each draws into the current window with the palette copy the shared
// body took.

#include "app/theme.h"

namespace tavorline {

struct EditorApp;

void image_editing_section(EditorApp& app, const Palette& palette);
void document_library_section(EditorApp& app, const Palette& palette);

// Item spacing of the wrapping button rows.
inline constexpr float kWrapRowSpacingX = 3.0f;
inline constexpr float kWrapRowSpacingY = 2.0f;

}  // namespace tavorline
