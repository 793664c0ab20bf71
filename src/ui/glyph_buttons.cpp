/*
 * Draws icon buttons from vector shapes instead of font glyphs. The two button functions each
 * choose a face and a shape list and hand both as lambdas to glyph_button, which takes the click,
 * paints the face, paints the shapes over it and shows the tooltip. The face is chosen only after
 * the toolkit has reported the hover, so the colours and the tooltip of a frame agree.
 */
#include "ui/glyph_buttons.h"

#include "ui/painter_colors.h"

namespace tavorline {

namespace {

ImVec2 to_im(Vec2f point) { return ImVec2(point.x, point.y); }

struct Face {
    Rgba fill;
    Rgba outline;
};

IconButtonResponse glyph_button(const char* tooltip, std::uint8_t kind, ImVec2 size, const Palette& palette,
                                bool enabled, auto&& face_for, auto&& glyph_for) {
    // The widget's ID comes from the kind and the tooltip text together, so different kinds may
    // share a tooltip. The text must not change between press and release, or the toolkit sees
    // another widget and the click is lost.
    ImGui::PushID(kind);
    IconButtonResponse response;
    response.clicked = ImGui::InvisibleButton(tooltip, size);
    response.hovered = ImGui::IsItemHovered();
    ImGui::PopID();
    ImVec2 min = ImGui::GetItemRectMin();
    ImVec2 max = ImGui::GetItemRectMax();
    ImDrawList* painter = ImGui::GetWindowDrawList();
    Face face = face_for(response.hovered);
    painter->AddRectFilled(min, max, to_im_color(face.fill));
    painter->AddRect(min, max, to_im_color(face.outline));
    // The picture stays 2.5 clear of each edge: a 22 × 20 button leaves it 17 × 15, a 22 × 18 one
    // 17 × 13.
    GlyphArea area{{min.x + 2.5f, min.y + 2.5f}, {max.x - 2.5f, max.y - 2.5f}};
    paint_glyph_shapes(painter, glyph_for(area, glyph_color(palette, enabled)));
    if (response.hovered) ImGui::SetTooltip("%s", tooltip);
    return response;
}

}  // namespace

// Paints in list order, so later shapes cover earlier ones. A rectangle or line needs two points
// in its shape, a circle one.
void paint_glyph_shapes(ImDrawList* painter, const std::vector<GlyphShape>& shapes) {
    std::vector<ImVec2> points;
    for (const GlyphShape& shape : shapes) {
        ImU32 color = to_im_color(shape.color);
        switch (shape.kind) {
            case GlyphShapeKind::FilledRect:
                painter->AddRectFilled(to_im(shape.points[0]), to_im(shape.points[1]), color);
                break;
            case GlyphShapeKind::OutlinedRect:
                painter->AddRect(to_im(shape.points[0]), to_im(shape.points[1]), color, 0.0f, 0, shape.width);
                break;
            case GlyphShapeKind::Line:
                painter->AddLine(to_im(shape.points[0]), to_im(shape.points[1]), color, shape.width);
                break;
            case GlyphShapeKind::Polyline:
            case GlyphShapeKind::ClosedPolyline:
                points.clear();
                for (Vec2f point : shape.points) points.push_back(to_im(point));
                painter->AddPolyline(points.data(), static_cast<int>(points.size()), color,
                                     shape.kind == GlyphShapeKind::ClosedPolyline ? ImDrawFlags_Closed : 0,
                                     shape.width);
                break;
            case GlyphShapeKind::FilledCircle:
                painter->AddCircleFilled(to_im(shape.points[0]), shape.radius, color);
                break;
            case GlyphShapeKind::OutlinedCircle:
                painter->AddCircle(to_im(shape.points[0]), shape.radius, color, 0, shape.width);
                break;
        }
    }
}

IconButtonResponse align_icon_button(const Palette& palette, std::uint8_t kind, bool enabled, bool selected,
                                     const char* tooltip) {
    auto face = [&](bool hovered) {
        // Selection wins over hover and shows on a disabled button too; hover changes the face
        // only while the button is enabled.
        if (selected) return Face{scale_color(palette.accent, 0.32f), palette.selection};
        if (hovered && enabled) return Face{palette.well, palette.accent};
        return Face{palette.panel_alt, palette.stroke};
    };
    auto glyph = [kind](GlyphArea area, Rgba color) { return align_glyph(kind, area, color); };
    return glyph_button(tooltip, kind, ImVec2(22.0f, 20.0f), palette, enabled, face, glyph);
}

IconButtonResponse path_op_icon_button(const Palette& palette, std::uint8_t kind, bool enabled, const char* tooltip) {
    auto face = [&](bool hovered) {
        if (hovered && enabled) return Face{palette.well, palette.accent};
        return Face{palette.panel_alt, palette.stroke};
    };
    auto glyph = [kind](GlyphArea area, Rgba color) { return path_glyph(kind, area, color); };
    return glyph_button(tooltip, kind, ImVec2(22.0f, 18.0f), palette, enabled, face, glyph);
}

}  // namespace tavorline
