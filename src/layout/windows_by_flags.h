#pragma once

namespace tavorline {

struct EditorApp;

// The windows step of the main layout: the windows whose flags are set, in
// their fixed order (windows_by_flags.cpp).
void windows_by_flags(EditorApp& app);

}  // namespace tavorline
