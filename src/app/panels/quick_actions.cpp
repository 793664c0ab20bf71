/*
 * Holds the tables behind the quick-action panels and runs what their buttons do. The two
 * inserting actions share one order: check that the page has a layer, record the step, build the
 * object at the page centre, add it, select it alone, then set the status. The image passes and
 * the CSS copy work on what is already selected and hand the work to other modules. CSS text
 * leaves through app.window_requests, not through a direct clipboard call.
 */
#include "app/panels/quick_actions.h"

#include <fmt/format.h>

#include "app/arrange/arrange.h"
#include "app/edit/history.h"
#include "app/edit/object_ops.h"
#include "app/edit/selection.h"
#include "app/edit/targets.h"
#include "app/editor_app.h"
#include "app/properties.h"
#include "app/tools/retouch.h"
#include "doc/document.h"
#include "formats/css_rules.h"

namespace tavorline {

namespace {

// The panel's grid is read row by row, so position is row * 9 + column: "«" at index 9 opens the
// second row. Keep 45 entries, because a shorter list still compiles and ends in empty characters.
// Text and code point are written separately and must be changed together.
constexpr std::array<SpecialCharacter, kSpecialCharacterCount> kSpecialCharacters = {{
    {"¡", 0x00A1}, {"¢", 0x00A2}, {"£", 0x00A3}, {"¥", 0x00A5}, {"€", 0x20AC},
    {"§", 0x00A7}, {"©", 0x00A9}, {"®", 0x00AE}, {"™", 0x2122},
    {"«", 0x00AB}, {"»", 0x00BB}, {"°", 0x00B0}, {"±", 0x00B1}, {"×", 0x00D7},
    {"÷", 0x00F7}, {"≈", 0x2248}, {"≠", 0x2260}, {"≤", 0x2264},
    {"≥", 0x2265}, {"∞", 0x221E}, {"‰", 0x2030}, {"†", 0x2020}, {"‡", 0x2021},
    {"•", 0x2022}, {"…", 0x2026}, {"¶", 0x00B6}, {"←", 0x2190},
    {"↑", 0x2191}, {"→", 0x2192}, {"↓", 0x2193}, {"↔", 0x2194}, {"⇒", 0x21D2},
    {"Δ", 0x0394}, {"Ω", 0x03A9}, {"π", 0x03C0}, {"\u00B5", 0x00B5},  // the micro sign, not Greek mu
    {"♠", 0x2660}, {"♣", 0x2663}, {"♥", 0x2665}, {"♦", 0x2666}, {"★", 0x2605},
    {"☆", 0x2606}, {"✓", 0x2713}, {"✕", 0x2715}, {"◊", 0x25CA},
}};

// Icons are shared, so they do not identify a shape: Arrow, Talk Bubble, L-Shape and Cross all use
// 30. Use the kind to tell entries apart.
constexpr std::array<AutoShapeEntry, kAutoShapeKindCount> kAutoShapes = {{
    {AutoShapeKind::RoundedRectangle, "Rounded Rectangle", 26},
    {AutoShapeKind::Star, "Star", 29},
    {AutoShapeKind::SmartPolygon, "Smart Polygon", 28},
    {AutoShapeKind::Arrow, "Arrow", 30},
    {AutoShapeKind::TalkBubble, "Talk Bubble", 30},
    {AutoShapeKind::Pie, "Pie", 27},
    {AutoShapeKind::Doughnut, "Doughnut", 27},
    {AutoShapeKind::Spiral, "Spiral", 27},
    {AutoShapeKind::CogGear, "Cog / Gear", 29},
    {AutoShapeKind::ChamferRectangle, "Chamfer Rectangle", 26},
    {AutoShapeKind::LShape, "L-Shape", 30},
    {AutoShapeKind::Cross, "Cross", 30},
}};

constexpr std::array<ImageToolButton, 5> kImageTools = {{
    {Tool::MagicWand, 16, "Magic Wand Tool (W)"},
    {Tool::Crop, 17, "Crop Tool (C)"},
    {Tool::Blur, 36, "Blur Tool"},
    {Tool::Sharpen, 37, "Sharpen Tool"},
    {Tool::Dodge, 38, "Dodge / Burn Tool"},
}};

constexpr std::array<ColorAdjustmentButton, 6> kColorAdjustments = {{
    {"Brighten +", "brighten"},
    {"Darken -", "darken"},
    {"Contrast +", "contrast"},
    {"Invert", "invert"},
    {"Grayscale", "grayscale"},
    {"Sepia", "sepia"},
}};

constexpr std::array<ImagePassButton, 5> kImagePasses = {{
    {ImagePass::Blur, "Blur Pass"},
    {ImagePass::Sharpen, "Sharpen Pass"},
    {ImagePass::FlipHorizontal, "Flip H"},
    {ImagePass::FlipVertical, "Flip V"},
    {ImagePass::Rotate90, "Rot 90°"},
}};

// These strings serve as both captions and arguments, so rewording one also changes what is asked
// of insert_common_widget.
constexpr std::array<std::string_view, kCommonWidgetCount> kCommonWidgets = {
    "Primary Button", "Checkbox (Checked)", "Radio Button", "Text Input Field", "Dropdown ComboBox",
    "Toggle Switch",  "Modal Card",         "Progress Bar", "Navigation Bar",   "Badge Pill",
};

// An object can only land on a page that has a layer (a loaded file may hold
// a page without one).
bool page_takes_objects(const EditorApp& app) {
    // The order matters: the current page is only looked up once the document is known to have
    // one.
    return !app.doc.pages.empty() && !current_page_ref(app.doc).layers.empty();
}

// Needs a current page, so callers test page_takes_objects first. A page of 800 by 600 gives (400,
// 300).
Vec2f page_centre(const EditorApp& app) {
    const Page& page = current_page_ref(app.doc);
    return {page.width / 2.0f, page.height / 2.0f};
}

}  // namespace

// Mapping by cases instead of a cast means a value past the last section still yields a valid
// enumerator: 4 and 9 both give CssProperties.
QuickActionSection quick_action_section_of(std::size_t value) {
    switch (value) {
        case 0: return QuickActionSection::SpecialCharacters;
        case 1: return QuickActionSection::ImageEditing;
        case 2: return QuickActionSection::AutoShapes;
        case 3: return QuickActionSection::DocumentLibrary;
        default: return QuickActionSection::CssProperties;
    }
}

const std::array<SpecialCharacter, kSpecialCharacterCount>& special_characters() { return kSpecialCharacters; }

void insert_special_character(EditorApp& app, std::string_view character) {
    // Only a primary object that is a Text takes the character. With any other kind, or with none,
    // control falls through to the insertion below.
    if (const Obj* object = primary_object(app)) {
        if (const Text* text = std::get_if<Text>(&object->kind)) {
            // The full new string is built before the edit starts, so the edit does not depend on
            // the pointer into the document. "Hi" and "©" give "Hi©".
            const std::string appended = text->text + std::string(character);
            edit_page_layers(app, "Insert Character", [&] { set_object_text(app, appended); });
            app.status = fmt::format("Appended '{}' to selected text", character);
            return;
        }
    }
    // Checked before the step is recorded, so that a refusal leaves the
    // history (its redo steps and its oldest step) exactly as it was.
    if (!page_takes_objects(app)) return;
    // Recorded before add_object, so that the step holds the page without the new text.
    push_history(app, "Insert Character");
    Text text;
    text.at = page_centre(app);
    text.text = std::string(character);
    text.size = 36.0f;
    text.font_family = "Sans-Serif";
    // The text takes the current fill colour and no stroke. The result of add_object goes straight
    // to select_only, which makes the new object the whole selection.
    select_only(app, add_object(app, new_object(std::move(text), app.fill_color, std::nullopt)));
    app.status = fmt::format("Inserted special character '{}'", character);
}

const std::array<AutoShapeEntry, kAutoShapeKindCount>& auto_shape_table() { return kAutoShapes; }

const std::array<ImageToolButton, 5>& image_tool_buttons() { return kImageTools; }
const std::array<ColorAdjustmentButton, 6>& color_adjustment_buttons() { return kColorAdjustments; }
const std::array<ImagePassButton, 5>& image_pass_buttons() { return kImagePasses; }

void choose_image_tool(EditorApp& app, Tool tool) { set_tool(app, tool); }

void run_image_pass(EditorApp& app, ImagePass pass) {
    // There is no default case, so a compiler that checks enum switches can point out a newly
    // added pass that is not handled here.
    switch (pass) {
        // The bitmap's pixel change is recorded by the retouch itself, as
        // one step, so the pass adds none of its own.
        case ImagePass::Blur: retouch_with_tool(app, Tool::Blur); break;
        case ImagePass::Sharpen: retouch_with_tool(app, Tool::Sharpen); break;
        case ImagePass::FlipHorizontal: flip_selection(app, true); break;
        case ImagePass::FlipVertical: flip_selection(app, false); break;
        case ImagePass::Rotate90: rotate_selection_cw(app); break;
    }
}

std::optional<std::string> primary_css_rules(const EditorApp& app) {
    const Obj* object = primary_object(app);
    if (!object) return std::nullopt;
    return object_css_rules(*object);
}

bool copy_css_to_clipboard(EditorApp& app) {
    std::optional<std::string> rules = primary_css_rules(app);
    // Returning here leaves both the status and an earlier copy request as they were.
    if (!rules) return false;
    // Only a request is stored; the clipboard itself is not touched in this function.
    app.window_requests.copy_text = std::move(*rules);
    app.status = "CSS properties copied to system clipboard";
    return true;
}

void place_symbol_instance(EditorApp& app, std::uint64_t symbol_id) {
    if (!page_takes_objects(app)) return;
    push_history(app, "Place Symbol");
    SymbolInstance instance;
    instance.symbol_id = symbol_id;
    // Shifts the position up and left of the centre: on a page of 800 by 600 the instance is
    // placed at (368, 268).
    instance.at = page_centre(app) - Vec2f{32.0f, 32.0f};
    instance.scale = {1.2f, 1.2f};
    select_only(app, add_object(app, new_object(instance, app.fill_color, app.stroke_color)));
    // Ids count from 0 but are shown from 1, so id 0 reads "Placed Symbol #1 instance".
    app.status = fmt::format("Placed Symbol #{} instance", symbol_id + 1);
}

const std::array<std::string_view, kCommonWidgetCount>& common_widget_names() { return kCommonWidgets; }

}  // namespace tavorline
