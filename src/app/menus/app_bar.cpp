#include "app/menus/app_bar.h"

#include <cmath>
#include <fmt/format.h>

#include "app/editor_app.h"
#include "base/numeric.h"
#include "doc/document.h"

namespace tavorline {

std::string zoom_percent_text(float zoom) { return fmt::format("{}%", std::lround(zoom * 100.0f)); }

bool zoom_preset_current(float zoom, float preset) { return std::abs(zoom - preset) < 0.01f; }

std::string mode_chooser_text(const EditorApp& app, bool narrow) {
    if (narrow) return "Mode";
    if (app.panels_hidden) return "Full Screen (Tab)";
    return app.workspace_preset;
}

bool workspace_row_current(const EditorApp& app, const WorkspacePresetRow& row) {
    return !app.panels_hidden && app.workspace_preset == row.preset;
}

AppBarLayout app_bar_layout(bool narrow) {
    AppBarLayout layout;
    if (!narrow) return layout;
    layout.mode_width = 48.0f;
    layout.theme_width = 56.0f;
    layout.link_width = 54.0f;
    layout.spacing = 4.0f;
    layout.link_text = "Git ↗";
    layout.left_group = false;
    return layout;
}

std::string_view repository_url() { return kRepositoryUrl; }

const std::array<TutorialLink, kTutorialCount>& tutorial_links() {
    static const std::array<TutorialLink, kTutorialCount> links = {{
        {"Getting Started", "https://github.com/tavorline/tavorline/wiki/Getting-Started"},
        {"Drawing & Editing", "https://github.com/tavorline/tavorline/wiki/Drawing-and-Editing"},
        {"Pages & States", "https://github.com/tavorline/tavorline/wiki/Pages-and-States"},
        {"Optimize & Export", "https://github.com/tavorline/tavorline/wiki/Optimize-and-Export"},
    }};
    return links;
}

}  // namespace tavorline
