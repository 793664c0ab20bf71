#pragma once

// The main toolbar: 21 icon buttons in six groups below the menu bar.

#include <array>

#include "doc/model.h"
#include "ui/icons.h"

namespace tavorline {

struct EditorApp;

enum class ToolbarSeparator : std::uint8_t { None, Group, Toolkit };

struct ToolbarButton {
    Icon icon;
    const char* tooltip;  // names the same shortcut as the key table
    void (*run)(EditorApp& app);
    ToolbarSeparator after = ToolbarSeparator::None;
};

const std::array<ToolbarButton, 21>& toolbar_buttons();

// The body of the 28 px strip; `stroke` is the separator colour of the
// palette that was active when the frame began.
void toolbar_strip(EditorApp& app, Rgba stroke);

}  // namespace tavorline
