/*
 * Holds the tool palette's static table and the logic behind its controls, without drawing
 * anything. Entries form groups and groups form sections; a group is addressed by a flat index
 * counted through the sections, and this index is what a flyout request stores. `app.tool` decides
 * which entry a group button shows. `app.tool_flyout` is set by `request_flyout` and cleared by
 * `finish_flyout_frame`, which has to run after the flyout was drawn in that frame. Layout choices
 * depend on the width alone, and option values are clamped both when read and when stored.
 */
#include "app/tools/palette.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/edit/targets.h"
#include "app/editor_app.h"
#include "app/properties.h"
#include "app/view.h"
#include "base/numeric.h"

namespace tavorline {

namespace {

using T = Tool;

// Each entry is a tooltip, an icon number and a tool. Icon numbers do not identify a tool, as some
// are shared: 14 by both marquees, 21 by Pencil and Freeform Path, 34 by Replace Color and Paint
// Bucket. The first entry of an array is its group's default face, so order matters and no array
// may be empty.
constexpr ToolEntry kPointer[] = {{"Pointer (V) — select and move", 11, T::Pointer}};
constexpr ToolEntry kSubselection[] = {{"Subselection (A) — edit path nodes", 12, T::Subselection}};
constexpr ToolEntry kTransform[] = {{"Scale / Transform (Q)", 13, T::ScaleTransform}};
constexpr ToolEntry kCrop[] = {{"Crop (C) — drag to crop the canvas", 17, T::Crop}};
constexpr ToolEntry kMarquee[] = {{"Marquee Select (M)", 14, T::MarqueeSelect}, {"Oval Marquee", 14, T::OvalMarquee}};
constexpr ToolEntry kLasso[] = {{"Lasso Select (L)", 15, T::LassoSelect}};
constexpr ToolEntry kWand[] = {{"Magic Wand (W)", 16, T::MagicWand}};
constexpr ToolEntry kBrush[] = {{"Brush (B)", 20, T::Brush}};
constexpr ToolEntry kPencil[] = {{"Pencil (B)", 21, T::Pencil}};
constexpr ToolEntry kEraser[] = {{"Eraser (E)", 22, T::Eraser}};
constexpr ToolEntry kRetouch[] = {
    {"Blur", 36, T::Blur}, {"Sharpen", 37, T::Sharpen}, {"Dodge — lighten", 38, T::Dodge}, {"Burn — darken", 39, T::Burn}};
constexpr ToolEntry kStamp[] = {
    {"Rubber Stamp (S) — duplicate at cursor", 23, T::RubberStamp},
    {"Replace Color — click a fill to find/replace it", 34, T::ReplaceColor},
    {"Red Eye Removal — correct red-dominant pixels", 55, T::RedEyeRemoval}};
constexpr ToolEntry kLine[] = {{"Line (N)", 24, T::Line}};
constexpr ToolEntry kPen[] = {
    {"Pen (P) — click points; double-click or Enter finishes", 30, T::Pen},
    {"Freeform Path (F) — draw with the current stroke", 21, T::FreeformPath}};
constexpr ToolEntry kAutoShapes[] = {
    {"Rectangle (U)", 25, T::Rectangle}, {"Rounded Rectangle", 26, T::RoundedRectangle}, {"Ellipse", 27, T::Ellipse},
    {"Polygon Auto Shape", 28, T::Polygon}, {"Star Auto Shape", 29, T::Star}};
constexpr ToolEntry kText[] = {{"Text (T)", 32, T::Text}};
constexpr ToolEntry kKnife[] = {{"Knife — split the selected path", 31, T::Knife}};
constexpr ToolEntry kWebObjects[] = {{"Rectangle Slice (K)", 40, T::Slice}, {"Rectangle Hotspot (J)", 41, T::Hotspot}};
constexpr ToolEntry kPicker[] = {{"Color Picker / Eyedropper (I)", 33, T::ColorPicker}};
constexpr ToolEntry kBucket[] = {{"Paint Bucket (G)", 34, T::PaintBucket}};
constexpr ToolEntry kGradient[] = {{"Gradient (G)", 35, T::Gradient}};
constexpr ToolEntry kHand[] = {{"Hand (H) — pan", 18, T::Hand}};
constexpr ToolEntry kZoom[] = {{"Zoom (Z) — click to zoom in, Alt+click out", 19, T::Zoom}};
constexpr ToolEntry kFit[] = {{"Fit in Window (Ctrl+0)", 44, T::FitInWindow}};

// The order of groups here and in the arrays below fixes the flat indices: 0–6 select, 7–11
// bitmap, 12–16 vector, 17 web, 18–20 colors and 21–23 view. Inserting a group shifts all later
// ones, and `kToolGroupCount` has to follow.
constexpr ToolGroup kSelectGroups[] = {
    {"Pointer", kPointer}, {"Subselection", kSubselection}, {"Transform", kTransform}, {"Crop", kCrop},
    {"Marquee", kMarquee}, {"Lasso", kLasso},           {"Magic Wand", kWand}};
constexpr ToolGroup kBitmapGroups[] = {
    {"Brush", kBrush}, {"Pencil", kPencil}, {"Eraser", kEraser}, {"Retouch", kRetouch}, {"Rubber Stamp", kStamp}};
constexpr ToolGroup kVectorGroups[] = {
    {"Line", kLine}, {"Pen", kPen}, {"Auto Shapes", kAutoShapes}, {"Text", kText}, {"Knife", kKnife}};
constexpr ToolGroup kWebGroups[] = {{"Web Objects", kWebObjects}};
constexpr ToolGroup kColorGroups[] = {{"Color Picker", kPicker}, {"Paint Bucket", kBucket}, {"Gradient", kGradient}};
constexpr ToolGroup kViewGroups[] = {{"Hand", kHand}, {"Zoom", kZoom}, {"Fit", kFit}};

// The spans refer to the constant arrays above, which live as long as the program, so pointers and
// references into the table stay valid. The section names are also the keys `section_label`
// compares against.
constexpr ToolSection kSections[] = {
    {"SELECT", kSelectGroups}, {"BITMAP", kBitmapGroups}, {"VECTOR", kVectorGroups},
    {"WEB", kWebGroups},       {"COLORS", kColorGroups},  {"VIEW", kViewGroups},
};

}  // namespace

std::span<const ToolSection> tool_palette() { return kSections; }

// Subtracts each section's size until the index falls inside one. Index 13 becomes 6 after SELECT
// and 1 after BITMAP, which is the Pen group in VECTOR. From 24 on the result is null.
const ToolGroup* tool_group_at(std::size_t flat_index) {
    for (const ToolSection& section : kSections) {
        if (flat_index < section.groups.size()) return &section.groups[flat_index];
        flat_index -= section.groups.size();
    }
    return nullptr;
}

// The match is exact and case-sensitive; a name without a case here gets the generic "Tools"
// label.
SectionLabel section_label(std::string_view name) {
    if (name == "SELECT") return {"Select", "SEL", "Selection tools"};
    if (name == "BITMAP") return {"Bitmap", "BMP", "Bitmap tools"};
    if (name == "VECTOR") return {"Vector", "VEC", "Vector tools"};
    if (name == "WEB") return {"Web", "WEB", "Web tools"};
    if (name == "COLORS") return {"Colors", "CLR", "Color tools"};
    if (name == "VIEW") return {"View", "VIEW", "View tools"};
    return {"Tools", "Tools", "Tools"};
}

// Two thresholds give three forms. Below 48 there is one button per row with short labels; from 48
// there are two per row; from 76 the buttons, headers and gaps also grow. A width of 60 therefore
// gives two buttons of side 20 with full labels and compact options.
PaletteForm palette_form(float width) {
    PaletteForm form;
    // A NaN width counts as the narrowest form.
    const bool narrow = !(width >= 48.0f);
    const bool wide = width >= 76.0f;
    form.buttons_per_row = narrow ? 1 : 2;
    form.short_labels = narrow;
    form.section_space = wide ? 3.0f : 1.0f;
    form.header_height = wide ? 14.0f : 12.0f;
    form.button_side = wide ? 24.0f : 20.0f;
    form.compact_options = !wide;
    return form;
}

// The fallback to the first entry needs a group that is not empty.
const ToolEntry& group_face(const ToolGroup& group, Tool current) {
    for (const ToolEntry& entry : group.entries) {
        if (entry.tool == current) return entry;
    }
    return group.entries.front();
}

// Needed beside `group_face`, whose result does not tell whether the entry is the current tool or
// just the fallback.
bool group_active(const ToolGroup& group, Tool current) {
    return std::any_of(group.entries.begin(), group.entries.end(),
                       [current](const ToolEntry& entry) { return entry.tool == current; });
}

// A single-entry group gives "Brush (B) · Brush"; a larger one gives its name and size, as in
// "Retouch — 4 tools.", whatever the current tool is.
std::string group_tooltip(const ToolGroup& group, Tool current) {
    if (group.entries.size() == 1) return fmt::format("{} · {}", group_face(group, current).tooltip, group.name);
    return fmt::format("{} — {} tools. Click the corner triangle or right-click for the group.", group.name,
                       group.entries.size());
}

// Takes 40% of the shorter side, held within 8..10: a button of side 20 gives 8 and one of side 24
// gives 9.6.
float corner_zone_side(float width, float height) {
    return clamp_value(0.4f * std::min(width, height), 8.0f, 10.0f);
}

void choose_tool(EditorApp& app, Tool tool) {
    set_tool(app, tool);
    app.status = fmt::format("{} selected", tool_name(tool));
}

// When it returns true nothing has been changed, and opening the flyout is left to the caller. The
// corner of a single-entry group acts like the rest of the button.
bool click_group_button(EditorApp& app, const ToolGroup& group, bool in_corner) {
    if (in_corner && group.entries.size() > 1) return true;
    const ToolEntry& face = group_face(group, app.tool);
    if (face.tool == Tool::FitInWindow) {
        // Fit is an action, not a tool to keep: the current tool stays.
        zoom_to_fit(app);
        app.status = "Fit in window";
        return false;
    }
    choose_tool(app, face.tool);
    return false;
}

Vec2f flyout_anchor(Vec2f button_top_right) { return {button_top_right.x + 2.0f, button_top_right.y - 2.0f}; }

void request_flyout(EditorApp& app, std::size_t flat_index, Vec2f anchor) {
    // Overwrites an earlier request, so one flyout at most is open.
    app.tool_flyout = ToolFlyout{flat_index, anchor};
}

void finish_flyout_frame(EditorApp& app, std::optional<Tool> chosen, bool escape_pressed, bool requested_this_frame,
                         bool click_outside) {
    if (!app.tool_flyout) return;
    // A choice comes first, so it takes effect even if the same click or key would also close the
    // flyout.
    if (chosen) {
        choose_tool(app, *chosen);
        app.tool_flyout.reset();
        return;
    }
    // The click that requested the flyout lies outside it and would close it at once, hence the
    // check for this frame's request. Escape closes it regardless.
    if (escape_pressed || (!requested_this_frame && click_outside)) app.tool_flyout.reset();
}

bool tool_options_shown(Tool tool) { return tool == Tool::Polygon || tool == Tool::Star; }

ToolOptionValues tool_option_values(const EditorApp& app) {
    ToolOptionValues values;
    // Clamped while still unsigned, so a huge count becomes 24 instead of turning negative in the
    // cast to int.
    values.sides = static_cast<int>(std::clamp<std::uint32_t>(app.polygon_sides, kPaletteMinSides, kPaletteMaxSides));
    values.percent = clamp_value(app.star_inner_ratio * 100.0f, kPaletteMinInnerPercent, kPaletteMaxInnerPercent);
    return values;
}

// Stores the ratio as a fraction of the percentage: 48 becomes 0.48, and 5 is raised to 10 and
// stored as 0.1. Sides are clamped before the cast to unsigned, so -1 becomes 3 and not a huge
// number.
void store_tool_options(EditorApp& app, ToolOptionValues values) {
    app.polygon_sides = static_cast<std::uint32_t>(std::clamp(values.sides, kPaletteMinSides, kPaletteMaxSides));
    // A NaN or infinite percentage is replaced by the ratio already stored, so bad field input
    // does not reset the star's shape.
    float percent = std::isfinite(values.percent) ? values.percent : app.star_inner_ratio * 100.0f;
    app.star_inner_ratio = clamp_value(percent, kPaletteMinInnerPercent, kPaletteMaxInnerPercent) / 100.0f;
}

std::string_view fill_stroke_action_label(FillStrokeAction action) {
    switch (action) {
        case FillStrokeAction::SwapColors: return "Swap Fill & Stroke (X)";
        case FillStrokeAction::DefaultColors: return "Default Colors (D)";
        case FillStrokeAction::NoFill: return "No Fill on Selection";
        case FillStrokeAction::FullScreenCanvas: return "Full-Screen Canvas (Tab / F4)";
    }
    return {};
}

// Icons run from 67 in the order of the enumerators, so `DefaultColors` gets 68. Reordering the
// enum would change the icons.
std::uint8_t fill_stroke_action_icon(FillStrokeAction action) { return static_cast<std::uint8_t>(67 + static_cast<int>(action)); }

// Swapping and resetting touch only the app's current colors and record no undo step here;
// selected objects keep theirs.
void run_fill_stroke_action(EditorApp& app, FillStrokeAction action) {
    switch (action) {
        case FillStrokeAction::SwapColors: std::swap(app.fill_color, app.stroke_color); break;
        case FillStrokeAction::DefaultColors:
            app.fill_color = opaque(255, 255, 255);
            app.stroke_color = opaque(0, 0, 0);
            break;
        case FillStrokeAction::NoFill:
            // Fills and gradients are lost here, so the change is undoable.
            edit_page_layers(app, "No Fill", [&] { set_fill_color(app, std::nullopt); });
            break;
        case FillStrokeAction::FullScreenCanvas: toggle_full_screen_canvas(app); break;
    }
}

ActionsForm actions_form(float width) {
    // The negated comparison sends NaN to Compact along with widths below 56. From 56 up to but
    // not including 110 the form is Medium.
    if (!(width >= 56.0f)) return ActionsForm::Compact;
    return width < 110.0f ? ActionsForm::Medium : ActionsForm::Full;
}

}  // namespace tavorline
