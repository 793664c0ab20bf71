#pragma once

// What the quick-action panels do (Special Characters, Image Editing, Auto
// Shapes, Document Library, CSS Properties), the Common Library panel and the
// Symbol Properties tab: their tables and the operations their clicks run.
// The panels in src/panels/tabs only draw these and call them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/object/insert_shapes.h"
#include "app/tools.h"

namespace tavorline {

struct EditorApp;

// ---- The shared body's sections ----

enum class QuickActionSection : std::uint8_t {
    SpecialCharacters, ImageEditing, AutoShapes, DocumentLibrary, CssProperties,
};

// 0 Special Characters, 1 Image Editing, 2 Auto Shapes, 3 Document Library,
// anything else CSS Properties.
QuickActionSection quick_action_section_of(std::size_t value);

// ---- Special Characters ----

struct SpecialCharacter {
    std::string_view text;  // UTF-8, one character
    char32_t code_point;
};

inline constexpr std::size_t kSpecialCharacterRows = 5;
inline constexpr std::size_t kSpecialCharacterColumns = 9;
inline constexpr std::size_t kSpecialCharacterCount = kSpecialCharacterRows * kSpecialCharacterColumns;

// Row by row, left to right.
const std::array<SpecialCharacter, kSpecialCharacterCount>& special_characters();

// Appends the character to the primary object when it is a `Text` (no undo
// step: "Appended '{}' to selected text"); otherwise inserts it as a new
// 36 px "Sans-Serif" `Text` at the page centre under the step "Insert
// Character", selected alone ("Inserted special character '{}'"). A page
// without layers takes nothing: no step, the selection and status stay.
void insert_special_character(EditorApp& app, std::string_view character);

// ---- Auto Shapes ----

struct AutoShapeEntry {
    AutoShapeKind kind;
    std::string_view label;
    std::uint8_t icon;  // index into the icon set
};

inline constexpr std::size_t kAutoShapeColumns = 2;

// Six rows of two, in kind order.
const std::array<AutoShapeEntry, kAutoShapeKindCount>& auto_shape_table();

// ---- Image Editing ----

struct ImageToolButton {
    Tool tool;
    std::uint8_t icon;
    std::string_view hover;
};

struct ColorAdjustmentButton {
    std::string_view label;
    std::string_view adjustment;  // the name `adjust_color` takes
};

enum class ImagePass : std::uint8_t { Blur, Sharpen, FlipHorizontal, FlipVertical, Rotate90 };

struct ImagePassButton {
    ImagePass pass;
    std::string_view label;
};

const std::array<ImageToolButton, 5>& image_tool_buttons();
const std::array<ColorAdjustmentButton, 6>& color_adjustment_buttons();
const std::array<ImagePassButton, 5>& image_pass_buttons();

// A tool button: the tool becomes current as `set_tool` makes it (the old one
// remembered when it changes, a pen path in progress finished open unless the
// tool is the Pen). No step, no status.
void choose_image_tool(EditorApp& app, Tool tool);

// One filter or transform pass, one undo step at most: Blur and Sharpen Pass
// retouch the primary object (`retouch_with_tool` records the bitmap's step),
// the others flip or turn the selection.
void run_image_pass(EditorApp& app, ImagePass pass);

// ---- CSS Properties ----

// The CSS rules of the primary object, or nothing without one (a stale index
// counts as none).
std::optional<std::string> primary_css_rules(const EditorApp& app);

// Hands the primary object's rules to the clipboard output ("CSS properties
// copied to system clipboard"); the document is untouched. False without a
// primary object.
bool copy_css_to_clipboard(EditorApp& app);

// ---- Document Library, Symbol Properties ----

// A `SymbolInstance` of the symbol at the page centre − (32, 32), scale 1.2,
// under the step "Place Symbol", selected alone ("Placed Symbol #{} instance"
// with the id + 1). A page without layers takes nothing: no step, the
// selection and status stay.
void place_symbol_instance(EditorApp& app, std::uint64_t symbol_id);

// ---- Common Library ----

inline constexpr std::size_t kCommonWidgetCount = 10;

// In display order; each name is what `insert_common_widget` takes.
const std::array<std::string_view, kCommonWidgetCount>& common_widget_names();

}  // namespace tavorline
