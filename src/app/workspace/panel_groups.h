#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "doc/model.h"

namespace tavorline {

enum class PanelKind : std::uint8_t {
    Optimize, History, Align, Path, Pages, States, Layers, Styles, ColorPalette, ColorMixer,
    Swatches, Info, SpecialChars, ImageEditing, AutoShapes, AutoShapeProps, DocumentLibrary,
    CommonLibrary, CssProperties, Url, Behaviors,
};

inline constexpr std::size_t kPanelKindCount = 21;

enum class DockZone : std::uint8_t { RightOuter, RightInner, LeftInner, Floating };

// Where the tool palette or the Panels Dock sits.
enum class ToolsZone : std::uint8_t { Left, Right, Floating };

struct PanelGroup {
    std::uint64_t id = 0;
    std::vector<PanelKind> tabs;
    std::size_t active_tab = 0;
    DockZone zone = DockZone::RightOuter;
    bool collapsed = false;
    float body_height = 118.0f;
    Vec2f floating_pos;
    float floating_width = 272.0f;
    std::optional<std::uint64_t> stack_parent;

    friend bool operator==(const PanelGroup&, const PanelGroup&) = default;
};

// A group's tab bar as drawn in the current frame: a drop target for
// dragged groups and tabs.
struct TabBarRect {
    std::uint64_t group_id = 0;
    Vec2f min;
    Vec2f max;
};

std::string_view panel_title(PanelKind kind);
std::string_view panel_variant_name(PanelKind kind);
float panel_default_body_height(PanelKind kind);

// The five groups of the "Expanded Mode" workspace, ids 1 to 5, all in the
// outer right column.
std::vector<PanelGroup> expanded_panel_groups();

}  // namespace tavorline
