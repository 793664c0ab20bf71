/*
 * Names the tools and changes the current one, keeping the one before it for a swap back. Both
 * ways of changing finish a pen path while app.tool still holds the old tool.
 */
#include "app/tools.h"

#include <fmt/format.h>

#include "app/editor_app.h"
#include "app/pen.h"

namespace tavorline {

std::string_view tool_name(Tool tool) {
    // Indexed by the enumerator's value, so a new Tool needs its name at the same place.
    static constexpr std::array<std::string_view, kToolCount> names = {
        "Pointer", "Subselection", "Scale / Transform", "Marquee Select", "Oval Marquee",
        "Lasso Select", "Magic Wand", "Crop", "Hand", "Zoom", "Fit in Window", "Brush", "Pencil",
        "Eraser", "Blur", "Sharpen", "Dodge", "Burn", "Rubber Stamp", "Replace Color",
        "Red Eye Removal", "Line", "Rectangle", "Rounded Rectangle", "Ellipse", "Polygon", "Star",
        "Pen", "Freeform Path", "Knife", "Text", "Slice", "Hotspot", "Color Picker",
        "Paint Bucket", "Gradient",
    };
    auto index = static_cast<std::size_t>(tool);
    return index < names.size() ? names[index] : std::string_view{};
}

void set_tool(EditorApp& app, Tool tool) {
    // Choosing the current tool again keeps the remembered one, so the swap still has somewhere to
    // go.
    if (app.tool != tool) app.previous_tool = app.tool;
    // The pen path in progress belongs to the Pen: leaving it finishes the path.
    if (tool != Tool::Pen && !app.pen_points.empty()) finish_pen_path(app, false);
    app.tool = tool;
}

void swap_to_previous_tool(EditorApp& app) {
    if (!app.previous_tool || *app.previous_tool == app.tool) return;
    Tool target = *app.previous_tool;
    // With Brush current and Hand remembered, this remembers Brush, and a second swap returns to
    // it.
    app.previous_tool = app.tool;
    if (target != Tool::Pen && !app.pen_points.empty()) finish_pen_path(app, false);
    app.tool = target;
    app.status = fmt::format("{} selected", tool_name(app.tool));
}

}  // namespace tavorline
