#pragma once

// A vertically scrolling area as wide as the region that is as tall as its
// content, up to a largest height; past that it scrolls. The toolkit's child
// windows have no such sizing, so the height is the content's as measured
// when the area ended in the previous frame (kept in the parent window's
// storage under the id); a change asks for the next frame at once.

namespace tavorline {

// Always pair with `end_fitted_scroll_area`. Returns whether the content is
// visible (the toolkit's BeginChild answer).
bool begin_fitted_scroll_area(const char* id, float max_height);
void end_fitted_scroll_area();

}  // namespace tavorline
