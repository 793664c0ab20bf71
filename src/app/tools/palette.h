#pragma once

// What the tool palette shows and what its controls do: the static table of
// six sections of tool groups, the width classes the palette takes its form
// from, choosing a tool, the flyout's opening and closing, the polygon and
// star options, and the fill, stroke and canvas actions.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "app/tools.h"
#include "doc/model.h"

namespace tavorline {

struct EditorApp;

struct ToolEntry {
    std::string_view tooltip;
    std::uint8_t icon = 0;
    Tool tool = Tool::Pointer;
};

struct ToolGroup {
    std::string_view name;
    std::span<const ToolEntry> entries;
};

struct ToolSection {
    std::string_view name;
    std::span<const ToolGroup> groups;
};

inline constexpr std::size_t kToolSectionCount = 6;
inline constexpr std::size_t kToolGroupCount = 24;

// SELECT, BITMAP, VECTOR, WEB, COLORS, VIEW.
std::span<const ToolSection> tool_palette();

// The group at a flat index counted over all sections in table order.
const ToolGroup* tool_group_at(std::size_t flat_index);

struct SectionLabel {
    std::string_view full;
    std::string_view short_form;
    std::string_view tooltip;
};
SectionLabel section_label(std::string_view section_name);

// The palette's form, chosen afresh each frame from its width.
struct PaletteForm {
    int buttons_per_row = 2;
    bool short_labels = false;
    float section_space = 3.0f;
    float header_height = 14.0f;
    float button_side = 24.0f;
    bool compact_options = false;
};
PaletteForm palette_form(float width);

// The entry a group's button shows: the one of the current tool, else the first.
const ToolEntry& group_face(const ToolGroup& group, Tool current);
bool group_active(const ToolGroup& group, Tool current);

// "… · Group" for one entry; the corner-triangle hint for several.
std::string group_tooltip(const ToolGroup& group, Tool current);

// Side of the lower-right corner zone that opens a group's flyout.
float corner_zone_side(float width, float height);

// Choosing a tool from a group button or the flyout: `set_tool`, then
// "{} selected".
void choose_tool(EditorApp& app, Tool tool);

// A primary click on a group button; `in_corner` when it lay in the corner
// zone of a group of several entries. Returns true when the click asks for
// the group's flyout.
bool click_group_button(EditorApp& app, const ToolGroup& group, bool in_corner);

// Where the flyout of a button with that top-right corner opens.
Vec2f flyout_anchor(Vec2f button_top_right);

// Records the flyout request of this frame (the last one drawn wins).
void request_flyout(EditorApp& app, std::size_t flat_index, Vec2f anchor);

// After the flyout was drawn: a chosen entry picks its tool; otherwise
// Escape, or a click outside the flyout when it was not requested in this
// frame, closes it.
void finish_flyout_frame(EditorApp& app, std::optional<Tool> chosen, bool escape_pressed, bool requested_this_frame,
                         bool click_outside);

// Polygon and star options: ranges of the palette's fields, and the
// write-back of the working copies in every frame they are shown.
inline constexpr int kPaletteMinSides = 3;
inline constexpr int kPaletteMaxSides = 24;
inline constexpr float kPaletteMinInnerPercent = 10.0f;
inline constexpr float kPaletteMaxInnerPercent = 100.0f;
bool tool_options_shown(Tool tool);
struct ToolOptionValues {
    int sides = 5;
    float percent = 48.0f;
};
ToolOptionValues tool_option_values(const EditorApp& app);  // clamped into the ranges
void store_tool_options(EditorApp& app, ToolOptionValues values);

// The fill, stroke and canvas actions block.
enum class FillStrokeAction : std::uint8_t { SwapColors, DefaultColors, NoFill, FullScreenCanvas };
inline constexpr std::size_t kFillStrokeActionCount = 4;
std::string_view fill_stroke_action_label(FillStrokeAction action);
std::uint8_t fill_stroke_action_icon(FillStrokeAction action);
void run_fill_stroke_action(EditorApp& app, FillStrokeAction action);

enum class ActionsForm : std::uint8_t { Compact, Medium, Full };
ActionsForm actions_form(float width);

}  // namespace tavorline
