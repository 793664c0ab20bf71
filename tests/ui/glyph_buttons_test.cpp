/*
 * Tests the line glyphs for alignment and path operations and the icon buttons that carry them.
 * The shape tests need no toolkit: they ask for a glyph's list of shapes within a fixed area and
 * compare kinds, colours and points. The button test runs real frames in the harness with the
 * pointer over the button, then reads the vertex colours it left in the window's draw list to tell
 * which fill, outline and glyph colour were used.
 */
#include <gtest/gtest.h>

#include <set>

#include "ui/glyph_buttons.h"
#include "ui/painter_colors.h"
#include "ui_harness.h"

using namespace tavorline;

namespace {

// The shape mirrored left-right (or top-bottom) within the area.
GlyphShape mirrored(GlyphShape shape, GlyphArea area, bool horizontal) {
    for (Vec2f& point : shape.points) {
        if (horizontal) {
            // Reflects about the area's middle. Both areas used here span x from 2.5 to 19.5, so x
            // becomes 22 - x and the left edge 2.5 lands on the right edge 19.5.
            point.x = area.min.x + area.max.x - point.x;
        } else {
            point.y = area.min.y + area.max.y - point.y;
        }
    }
    // A flip swaps which corner of a rectangle comes first: corners at x 4 and 8 become 18 and 14.
    // They are put back in least-first order, since same_shapes compares point by point and would
    // call the same rectangle different. Other kinds keep the order of their points.
    if (shape.kind == GlyphShapeKind::FilledRect || shape.kind == GlyphShapeKind::OutlinedRect) {
        Vec2f a = shape.points[0];
        Vec2f b = shape.points[1];
        shape.points = {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
    }
    return shape;
}

// Shapes are matched in drawing order, so the same shapes listed in another order do not count as
// equal. Kind, colour and width must match exactly, while points may differ by 1e-4, which absorbs
// the rounding of the mirroring sum.
bool same_shapes(const std::vector<GlyphShape>& a, const std::vector<GlyphShape>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].color != b[i].color || a[i].width != b[i].width ||
            a[i].points.size() != b[i].points.size()) {
            return false;
        }
        for (std::size_t p = 0; p < a[i].points.size(); ++p) {
            if (std::abs(a[i].points[p].x - b[i].points[p].x) > 1e-4f ||
                std::abs(a[i].points[p].y - b[i].points[p].y) > 1e-4f) {
                return false;
            }
        }
    }
    return true;
}

const GlyphArea kAlignArea{{2.5f, 2.5f}, {19.5f, 17.5f}};
const GlyphArea kPathArea{{2.5f, 2.5f}, {19.5f, 15.5f}};
const Rgba kGlyph = opaque(221, 221, 221);

}  // namespace

TEST(GlyphShapes, EdgeAlignmentsAreMirrorImages) {
    auto mirror_all = [](std::vector<GlyphShape> shapes, bool horizontal) {
        for (GlyphShape& shape : shapes) shape = mirrored(shape, kAlignArea, horizontal);
        return shapes;
    };
    EXPECT_TRUE(same_shapes(mirror_all(align_glyph(2, kAlignArea, kGlyph), true), align_glyph(4, kAlignArea, kGlyph)));
    EXPECT_TRUE(same_shapes(mirror_all(align_glyph(5, kAlignArea, kGlyph), false), align_glyph(7, kAlignArea, kGlyph)));
    // The distribute glyphs are not mirrored: kind 8's bars are 3.8 and 4.2 px high, kind 10's both 4.
    auto heights = [](std::uint8_t kind) {
        std::vector<float> result;
        // Gathers the outlined bars in drawing order and leaves out the glyph's other shapes. The
        // height comes out positive because the first point is taken as the top corner.
        for (const GlyphShape& shape : align_glyph(kind, kAlignArea, kGlyph)) {
            if (shape.kind == GlyphShapeKind::OutlinedRect) result.push_back(shape.points[1].y - shape.points[0].y);
        }
        return result;
    };
    auto near = [](std::vector<float> got, std::vector<float> want) {
        if (got.size() != want.size()) return false;
        for (std::size_t i = 0; i < got.size(); ++i) {
            if (std::abs(got[i] - want[i]) > 1e-4f) return false;
        }
        return true;
    };
    EXPECT_TRUE(near(heights(8), {3.8f, 4.2f}));
    EXPECT_TRUE(near(heights(10), {4.0f, 4.0f}));
}

TEST(GlyphShapes, EveryKindDrawsWithTheGlyphColours) {
    Rgba g42 = scale_color(kGlyph, 0.42f);
    Rgba g75 = scale_color(kGlyph, 0.75f);
    for (std::uint8_t kind = 0; kind < kAlignGlyphCount; ++kind) {
        auto shapes = align_glyph(kind, kAlignArea, kGlyph);
        // Checked before the colours, because the loop over the shapes would pass without testing
        // a thing if the list were empty.
        EXPECT_FALSE(shapes.empty()) << int(kind);
        for (const GlyphShape& shape : shapes) EXPECT_TRUE(shape.color == kGlyph || shape.color == g42) << int(kind);
    }
    for (std::uint8_t kind = 0; kind < kPathGlyphCount; ++kind) {
        auto shapes = path_glyph(kind, kPathArea, kGlyph);
        EXPECT_FALSE(shapes.empty()) << int(kind);
        for (const GlyphShape& shape : shapes) {
            EXPECT_TRUE(shape.color == kGlyph || shape.color == g42 || shape.color == g75 ||
                        shape.color == (Rgba{0, 0, 0, 160}))
                << int(kind);
        }
    }
    // Kinds run from 0 to the count less one, so the count itself is the first unknown kind and
    // must give an empty list.
    EXPECT_TRUE(align_glyph(kAlignGlyphCount, kAlignArea, kGlyph).empty());
    EXPECT_TRUE(path_glyph(kPathGlyphCount, kPathArea, kGlyph).empty());
}

TEST(GlyphShapes, FreelyPlacedPathGlyphsStayInsideTheirArea) {
    for (std::uint8_t kind : {7, 16, 24, 30, 33, 34, 35, 36, 37}) {
        for (const GlyphShape& shape : path_glyph(kind, kPathArea, kGlyph)) {
            for (Vec2f point : shape.points) {
                // The radius is counted on both sides of a point, so a round shape must fit whole
                // and not just by its centre: a centre at x 5 with radius 3 reaches 2, outside the
                // area's 2.5.
                float reach = shape.radius;
                EXPECT_GE(point.x - reach, kPathArea.min.x - 1e-4f) << int(kind);
                EXPECT_LE(point.x + reach, kPathArea.max.x + 1e-4f) << int(kind);
                EXPECT_GE(point.y - reach, kPathArea.min.y - 1e-4f) << int(kind);
                EXPECT_LE(point.y + reach, kPathArea.max.y + 1e-4f) << int(kind);
            }
        }
    }
}

TEST(GlyphButtons, FaceFollowsStateAndDisabledKeepsItsPlainLook) {
    Palette palette = dark_palette();
    Rgba disabled_glyph = scale_color(palette.text_dim, 0.6f);
    EXPECT_EQ(glyph_color(palette, false), disabled_glyph);

    struct Case {
        bool align;
        bool enabled;
        bool selected;
        Rgba fill;
        Rgba outline;
    };
    const Case cases[] = {
        {true, true, false, palette.well, palette.accent},
        {true, false, false, palette.panel_alt, palette.stroke},  // hovered but disabled: never the accent
        {true, false, true, scale_color(palette.accent, 0.32f), palette.selection},
        {false, true, false, palette.well, palette.accent},
        {false, false, false, palette.panel_alt, palette.stroke},
    };
    ui_test::UiHarness ui;
    // This lies 10 by 9 px inside the corner where the button is placed, so the pointer is over it
    // in each case, the disabled ones included.
    ui.move_mouse(ImVec2(20, 19));
    for (const Case& test : cases) {
        std::set<ImU32> painted;
        bool clicked = false;
        for (int frame = 0; frame < 4; ++frame) {
            // Frame 0 lets the window appear under the pointer, frame 1 presses, frame 2 releases
            // and frame 3 shows the settled look. The click is gathered over the four frames,
            // whereas the colours are cleared and read anew, so those tested belong to the last
            // one.
            ui.set_mouse_button(0, frame == 1);
            ui.frame([&] {
                ImGui::SetNextWindowPos(ImVec2(0, 0));
                ImGui::SetNextWindowSize(ImVec2(200, 100));
                ImGui::Begin("glyphs", nullptr, ImGuiWindowFlags_NoDecoration);
                ImGui::SetCursorScreenPos(ImVec2(10, 10));
                ImDrawList* list = ImGui::GetWindowDrawList();
                // Vertices before this index belong to the window itself, whose background could
                // otherwise supply an expected colour.
                int from = list->VtxBuffer.Size;
                IconButtonResponse response = test.align ? align_icon_button(palette, 2, test.enabled, test.selected, "Align Left Edge")
                                                         : path_op_icon_button(palette, 0, test.enabled, "Join Paths (Ctrl+J)");
                clicked |= response.clicked;
                painted.clear();
                for (int i = from; i < list->VtxBuffer.Size; ++i) painted.insert(list->VtxBuffer[i].col);
                ImGui::End();
            });
        }
        EXPECT_TRUE(clicked) << "clicks are reported whether enabled or not";
        EXPECT_TRUE(painted.count(to_im_color(test.fill))) << test.align << test.enabled << test.selected;
        EXPECT_TRUE(painted.count(to_im_color(test.outline))) << test.align << test.enabled << test.selected;
        EXPECT_TRUE(painted.count(to_im_color(test.enabled ? palette.text : disabled_glyph)));
    }
}
