#include "app/tools.h"

namespace tavorline {

std::string_view tool_name(Tool tool) {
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

}  // namespace tavorline
