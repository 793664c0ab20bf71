#pragma once

namespace tavorline {

struct EditorApp;

// The drop step of the main layout: files dragged over or dropped on the
// window (dropped_files.cpp).
void dropped_files(EditorApp& app);

}  // namespace tavorline
