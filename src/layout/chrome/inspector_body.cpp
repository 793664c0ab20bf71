#include "layout/chrome/inspector_body.h"

#include <imgui.h>

#include "dialogs/automation/intelligence_tab.h"
#include "panels/tabs/inspector_tabs.h"

namespace tavorline {

void inspector_tab_body(EditorApp& app, std::size_t tab, Rgba text_dim) {
    switch (tab) {
        case 0:
            // Keeps the whole area and scrolls what does not fit.
            ImGui::BeginChild("properties_tab", ImVec2(0.0f, 0.0f), false);
            properties_tab_body(app);
            ImGui::EndChild();
            break;
        case 1:
            // The Symbol Properties tab is in panels/tabs/symbol_libraries.cpp.
            ImGui::BeginGroup();
            symbol_properties_tab(app, text_dim);
            ImGui::EndGroup();
            break;
        default:
            intelligence_tab(app);
            break;
    }
}

// The Properties tab's views are in panels/tabs/properties_tab.cpp.

}  // namespace tavorline
