/*
 * Defines a tab row call that draws nothing and returns.
 */
#include "canvas/document_tab_bar.h"

#include "app/editor_app.h"

namespace tavorline {

void document_tab_bar(EditorApp&) {}

}  // namespace tavorline
