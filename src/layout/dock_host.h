#pragma once

// The dock step of the main layout (dock_host.cpp).

#include "regions/regions.h"

namespace tavorline {

struct EditorApp;

// The left inner dock column and the Panels Dock, cut off `remaining`. The
// groups drawn register their tab bars for this frame.
void dock_columns(EditorApp& app, LayoutArea& remaining);

}  // namespace tavorline
