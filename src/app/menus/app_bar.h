#pragma once

// The application bar beside the menu titles: its choosers' tables and texts,
// and the sizes of its controls in the wide and the narrow layout.

#include <array>
#include <string>
#include <string_view>

namespace tavorline {

struct EditorApp;

// Under this width of the menu bar row the bar leaves out its left group and
// shortens its texts.
inline constexpr float kNarrowMenuBarWidth = 900.0f;

inline constexpr std::array<float, 15> ZOOM_PRESETS = {0.06f, 0.12f, 0.25f, 0.33f, 0.5f, 0.66f, 1.0f, 1.5f,
                                                        2.0f,  3.0f,  4.0f,  8.0f,  16.0f, 32.0f, 64.0f};

struct WorkspacePresetRow {
    std::string_view text;
    std::string_view preset;  // the name handed to the workspace
};

inline constexpr std::array<WorkspacePresetRow, 6> WORKSPACE_PRESET_ROWS = {{
    {"Expanded Mode", "Expanded Mode"},
    {"RV8 Dual-Column", "Dual-Column"},
    {"All Panels Floating", "All Panels Floating"},
    {"Iconic Mode", "Iconic Mode"},
    {"Iconic Mode With Panel Names", "Iconic Mode With Panel Names"},
    {"Netbook Mode", "Netbook Mode"},
}};

// The bar's texts that name keys; each key does what its control does.
inline constexpr const char* kBrowseFilesTip = "Browse files (Ctrl+Alt+O)";
inline constexpr const char* kHandToolTip = "Hand Tool (H)";
inline constexpr const char* kZoomToolTip = "Zoom Tool (Z)";
inline constexpr const char* kFullScreenCanvasRow = "Full Screen Canvas (Tab / F4)";
inline constexpr const char* kCommandPaletteTip = "Search commands, tools and panels (Ctrl+K / Ctrl+P)";

// "{}%" with the zoom as a whole percentage.
std::string zoom_percent_text(float zoom);
bool zoom_preset_current(float zoom, float preset);

// The Mode chooser's button text (cut to the chooser where it is drawn).
std::string mode_chooser_text(const EditorApp& app);
bool workspace_row_current(const EditorApp& app, const WorkspacePresetRow& row);

struct AppBarLayout {
    float zoom_width = 68.0f;
    float mode_width = 122.0f;
    float demos_width = 104.0f;
    float theme_width = 108.0f;
    float palette_width = 64.0f;
    float link_width = 84.0f;
    float spacing = 8.0f;
    std::string_view link_text = "GitHub ↗";  // cut before its arrow where it does not fit
    bool left_group = true;
    bool compact = false;  // the right group's narrow widths

    float right_group_width() const {
        return link_width + palette_width + theme_width + demos_width + mode_width + 4.0f * spacing;
    }
};

// Width of the left group: a separator, three icon buttons and the zoom
// chooser, 2 px apart.
inline constexpr float kAppBarLeftGroupWidth = 1.0f + 3.0f * 22.0f + 68.0f + 4.0f * 2.0f;

// The bar for a row of `row_width` whose titles take `titles_width`. Under
// 900 px the left group is left out and the right group is compact. A wider
// row that cannot hold everything beside the titles leaves out the left group
// first and then makes the right group compact, so that no control covers
// another or falls off the row. A compact group takes the room the titles
// leave, up to the wide widths: the link first, then Mode, then the theme.
AppBarLayout app_bar_layout(float row_width, float titles_width);

// Web pages the bar opens in the browser.
std::string_view repository_url();
struct TutorialLink {
    std::string_view text;
    std::string_view url;
};
inline constexpr std::size_t kTutorialCount = 4;
const std::array<TutorialLink, kTutorialCount>& tutorial_links();

inline constexpr const char* kDemoTemplateName = "Full_HD_1080p_Showcase";

}  // namespace tavorline
