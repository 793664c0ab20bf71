#pragma once

// What the Text menu shows: the primary text object's family and size, and
// the families and sizes to choose from, rebuilt from the current page each
// frame the menu is open.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavorline {

struct EditorApp;

inline constexpr std::array<std::string_view, 5> FONT_FAMILY_PRESETS = {"Sans-Serif", "Serif", "Monospace",
                                                                         "Display", "Geometric"};
inline constexpr std::array<float, 6> TEXT_SIZE_PRESETS = {12.0f, 18.0f, 24.0f, 36.0f, 48.0f, 72.0f};

// Two sizes are the same when they differ by less than this.
inline constexpr float kTextSizeTolerance = 0.01f;
bool same_text_size(float a, float b);

struct CurrentText {
    std::string family;
    float size = 0.0f;
};

// The primary selected object when it is a text of the active layer.
std::optional<CurrentText> current_text(const EditorApp& app);

struct TextChoices {
    // Families in use on the page in order of first use (exact comparison),
    // then the presets not in use.
    std::vector<std::string> families;
    // Sizes in use (the first of sizes within the tolerance kept), then the
    // presets not within the tolerance of one, ascending.
    std::vector<float> sizes;
};

// One pass over the objects directly in the current page's layers (objects
// inside groups are not looked at).
TextChoices text_choices(const EditorApp& app);

// "Current text: Serif · 28 pt", or "Current selection: no text object".
std::string text_menu_caption(const std::optional<CurrentText>& current);
// "Font: Serif  ▸" / "Font  ▸", "Size: 28 pt  ▸" / "Size  ▸".
std::string font_submenu_label(const std::optional<CurrentText>& current);
std::string size_submenu_label(const std::optional<CurrentText>& current);
// "28 pt": the size without decimals.
std::string text_size_label(float size);

}  // namespace tavorline
