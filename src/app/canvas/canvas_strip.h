#pragma once

// What the strips around the canvas do: the view-mode row with the page
// chooser above it, and below it the toggle strip with the resolution, page
// size and zoom choosers.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/options.h"
#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// ---- View-mode row ----

struct ViewModeEntry {
    ViewMode mode;
    std::string_view label;
    std::uint8_t icon;
};
inline constexpr std::array<ViewModeEntry, 4> kViewModeEntries = {{
    {ViewMode::Original, "Original", 30},
    {ViewMode::Preview, "Preview", 55},
    {ViewMode::TwoUp, "2-Up", 40},
    {ViewMode::FourUp, "4-Up", 13},
}};

inline constexpr float kViewModeEntryHeight = 19.0f;
// 5.8 px per byte of the label plus 24 px for the icon and margins.
float view_mode_entry_width(std::string_view label);

// A click on an entry, also on the selected one: the mode, a view reset and
// "{} view active".
void choose_view_mode(EditorApp& app, ViewMode mode);

// Page chooser: the page becomes current and every selection is cleared.
void choose_page(EditorApp& app, std::size_t index);

// ---- Toggle strip ----

// Narrower than this, the strip takes its compact form.
inline constexpr float kCompactStripWidth = 700.0f;

struct ChooserWidths {
    float resolution;
    float page_size;
    float zoom;
};
ChooserWidths chooser_widths(bool compact);

inline constexpr std::array<std::uint32_t, 7> kDpiPresets = {72, 96, 144, 150, 240, 300, 600};
inline constexpr std::array<int, 10> kZoomPresets = {12, 25, 33, 50, 66, 100, 150, 200, 300, 400};

struct CanvasSizePreset {
    std::string_view label;
    float width;
    float height;
};
inline constexpr std::array<CanvasSizePreset, 8> kCanvasSizePresets = {{
    {"1920×1080 (Full HD 1080p)", 1920, 1080},
    {"2560×1440 (QHD 1440p)", 2560, 1440},
    {"3840×2160 (4K UHD)", 3840, 2160},
    {"1280×720 (HD 720p)", 1280, 720},
    {"1024×768 (XGA Web)", 1024, 768},
    {"800×600 (Classic RV8)", 800, 600},
    {"1080×1080 (Social Square)", 1080, 1080},
    {"512×512 (App Icon)", 512, 512},
}};

std::string resolution_label(std::uint32_t dpi);
// "{} × {}" in whole pixels, or "—" for a size that no whole number of
// pixels gives (check_page_size).
std::string page_size_label(const Page& page);
// round(zoom × 100) as a whole percentage: 0.125 shows "13%".
std::string zoom_label(float zoom);
int zoom_percent(float zoom);

bool canvas_size_preset_selected(const Page& page, const CanvasSizePreset& preset);

// The resolution is saved with the document, so choosing one marks it
// changed (no undo step).
void set_document_resolution(EditorApp& app, std::uint32_t dpi);
void set_zoom_preset(EditorApp& app, int percent);
void choose_canvas_size_preset(EditorApp& app, const CanvasSizePreset& preset);
// "Custom Canvas Size…": the dialog opens on the current page size.
void open_custom_canvas_size(EditorApp& app);
// "Fit in Window (Insert)".
void fit_from_zoom_chooser(EditorApp& app);

std::string export_format_label(const Document& doc, bool compact);

// The snap toggle reads on while any snapping is on; a click sets guide and
// object snapping to the opposite (grid snapping is left as it is).
bool snapping_on(const EditorApp& app);
void toggle_snapping(EditorApp& app);
void toggle_infinite_canvas(EditorApp& app);

}  // namespace tavorline
