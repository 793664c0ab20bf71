/*
 * Supplies the bar's texts and fits its controls into the menu row. The layout starts from the
 * wide widths, drops the left group when the row is too short, and falls back to a compact right
 * group that grows into the spare room. The chooser texts and marks are read from the app's state
 * on each call.
 */
#include "app/menus/app_bar.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "app/editor_app.h"
#include "doc/document.h"

namespace tavorline {

std::string zoom_percent_text(float zoom) { return fmt::format("{}%", std::lround(zoom * 100.0f)); }

// The closest presets, 0.06 and 0.12, lie further apart than twice the tolerance, so at most one
// preset matches a zoom.
bool zoom_preset_current(float zoom, float preset) { return std::abs(zoom - preset) < 0.01f; }

std::string mode_chooser_text(const EditorApp& app) {
    if (app.panels_hidden) return "Full Screen (Tab)";
    return app.workspace_preset;
}

// Compares the preset name, not the row's text: "RV8 Dual-Column" is current when the workspace
// holds "Dual-Column".
bool workspace_row_current(const EditorApp& app, const WorkspacePresetRow& row) {
    return !app.panels_hidden && app.workspace_preset == row.preset;
}

namespace {

AppBarLayout compact_layout() {
    AppBarLayout layout;
    layout.mode_width = 48.0f;
    layout.theme_width = 56.0f;
    layout.link_width = 54.0f;
    layout.spacing = 4.0f;
    layout.left_group = false;
    layout.compact = true;
    return layout;
}

// The narrow bar takes the room the titles leave, up to the wide widths: the
// link first, then the Mode chooser, then the theme.
AppBarLayout widened_compact_layout(float row_width, float titles_width) {
    // The compact group is 342 wide. A row of 800 with titles of 400 leaves 54 after one more
    // spacing: the link takes 30 to reach 84, Mode takes the other 24 to reach 72, and the theme
    // stays at 56.
    AppBarLayout layout = compact_layout();
    const AppBarLayout wide;
    // Whole points, so that the controls keep whole-point edges.
    float spare = std::floor(row_width - titles_width - layout.right_group_width() - layout.spacing);
    auto widen = [&spare](float& width, float widest) {
        // A negative spare adds nothing, and the inner maximum keeps the upper bound from falling
        // below the lower one, which std::clamp requires.
        const float more = std::clamp(spare, 0.0f, std::max(widest - width, 0.0f));
        width += more;
        spare -= more;
    };
    // A NaN would pass through std::clamp into the widths.
    if (!std::isfinite(spare)) return layout;
    widen(layout.link_width, wide.link_width);
    widen(layout.mode_width, wide.mode_width);
    widen(layout.theme_width, wide.theme_width);
    return layout;
}

}  // namespace

// With titles of 400 the full bar needs 1057 and the bar without its left group 914; a row of 905
// gets the compact group. A NaN row width fails each comparison and ends there too.
AppBarLayout app_bar_layout(float row_width, float titles_width) {
    if (row_width < kNarrowMenuBarWidth) return widened_compact_layout(row_width, titles_width);
    AppBarLayout wide;
    if (titles_width + kAppBarLeftGroupWidth + wide.right_group_width() <= row_width) return wide;
    wide.left_group = false;
    if (titles_width + wide.right_group_width() <= row_width) return wide;
    return widened_compact_layout(row_width, titles_width);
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
