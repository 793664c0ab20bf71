#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tavorline {

struct EditorApp;

enum class AutoShapeKind : std::uint8_t {
    RoundedRectangle, Star, SmartPolygon, Arrow, TalkBubble, Pie, Doughnut, Spiral, CogGear,
    ChamferRectangle, LShape, Cross,
};

inline constexpr std::size_t kAutoShapeKindCount = 12;

// The kind at a list index (the Auto Shapes panel and the dispatcher pass indices).
std::optional<AutoShapeKind> auto_shape_kind_at(std::size_t index);
std::string_view auto_shape_name(AutoShapeKind kind);

// Ready-made objects around the current page's centre; each records one undo
// step and leaves the new object as the only selection.
void insert_auto_shape(EditorApp& app, AutoShapeKind kind);
void add_shadow_card(EditorApp& app);
void add_picture_frame(EditorApp& app);
// Names not in the Common Library give the "NEW" badge.
void insert_common_widget(EditorApp& app, std::string_view name);
// A slice or hotspot over the primary object, or 160 × 60 at the page centre.
void add_web_slice(EditorApp& app, bool is_hotspot);

}  // namespace tavorline
