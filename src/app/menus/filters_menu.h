#pragma once

// What the Filters menu shows: the repeat row, the live effects of the
// primary object and the five category submenus with their rows.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/layout/keys.h"
#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// "Repeat {}" with the last added filter's name, or "Repeat Last Filter".
std::string repeat_filter_label(const EditorApp& app);
inline constexpr ShortcutKeys kRepeatFilterKeys = chord::ctrl_alt_shift(Key::X);
bool repeat_filter_enabled(const EditorApp& app);

// The primary object's live effects as the frame starts; empty without a
// primary object. A row acts on a position of this list.
std::vector<LiveEffect> primary_effects(const EditorApp& app);

// "Live effects on selection ({})".
std::string effects_section_caption(std::size_t count);
// "  Drop Shadow — 5px · 45° · blur 5".
std::string effect_caption(const LiveEffect& effect);
// "  Enable Drop Shadow", "  Remove Drop Shadow".
std::string effect_enable_label(const LiveEffect& effect);
std::string effect_remove_label(const LiveEffect& effect);

struct FilterRow {
    std::string_view label;
    ShortcutKeys keys;  // shown as the row's tooltip; none: no tooltip
    void (*action)(EditorApp&) = nullptr;
};

struct FilterCategory {
    std::string_view label;  // "Blur  ▸"
    std::span<const FilterRow> rows;
};

// Adjust Color, Blur, Sharpen, Shadow and Glow, Bevel and Emboss.
std::span<const FilterCategory> filter_categories();

}  // namespace tavorline
