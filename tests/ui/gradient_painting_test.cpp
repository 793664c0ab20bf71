#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "canvas/object_painter.h"
#include "doc/document.h"
#include "ui_harness.h"

using namespace tavorline;

namespace {

constexpr int kWidth = 1360, kHeight = 860;

double edge(ImVec2 a, ImVec2 b, ImVec2 p) {
    return (static_cast<double>(b.x) - a.x) * (static_cast<double>(p.y) - a.y) -
           (static_cast<double>(b.y) - a.y) * (static_cast<double>(p.x) - a.x);
}

// How many of the list's triangles paint each pixel of the display: those
// that hold its centre, where their colour is not wholly transparent, within
// their clip rectangle. A centre on an edge two triangles share goes to one
// of them, as a GPU's fill rule gives it.
std::vector<int> coverage(const ImDrawList& list) {
    std::vector<int> count(static_cast<std::size_t>(kWidth) * kHeight, 0);
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
        if (cmd.UserCallback) continue;
        for (unsigned int i = 0; i + 2 < cmd.ElemCount; i += 3) {
            const ImDrawVert* v[3];
            for (int k = 0; k < 3; ++k) v[k] = &list.VtxBuffer[cmd.VtxOffset + list.IdxBuffer[cmd.IdxOffset + i + k]];
            if (edge(v[0]->pos, v[1]->pos, v[2]->pos) < 0) std::swap(v[1], v[2]);
            const double area = edge(v[0]->pos, v[1]->pos, v[2]->pos);
            if (area == 0) continue;
            auto holds = [](double e, ImVec2 a, ImVec2 b) { return e > 0 || (e == 0 && (b.y > a.y || (b.y == a.y && b.x < a.x))); };
            const float lo_x = std::max({std::min({v[0]->pos.x, v[1]->pos.x, v[2]->pos.x}), cmd.ClipRect.x, 0.0f});
            const float lo_y = std::max({std::min({v[0]->pos.y, v[1]->pos.y, v[2]->pos.y}), cmd.ClipRect.y, 0.0f});
            const float hi_x = std::min({std::max({v[0]->pos.x, v[1]->pos.x, v[2]->pos.x}), cmd.ClipRect.z, float(kWidth)});
            const float hi_y = std::min({std::max({v[0]->pos.y, v[1]->pos.y, v[2]->pos.y}), cmd.ClipRect.w, float(kHeight)});
            for (int y = static_cast<int>(std::floor(lo_y)); y < static_cast<int>(std::ceil(hi_y)); ++y) {
                for (int x = static_cast<int>(std::floor(lo_x)); x < static_cast<int>(std::ceil(hi_x)); ++x) {
                    const ImVec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                    if (p.x < cmd.ClipRect.x || p.x >= cmd.ClipRect.z || p.y < cmd.ClipRect.y || p.y >= cmd.ClipRect.w) continue;
                    const double e0 = edge(v[1]->pos, v[2]->pos, p), e1 = edge(v[2]->pos, v[0]->pos, p),
                                 e2 = edge(v[0]->pos, v[1]->pos, p);
                    if (!holds(e0, v[1]->pos, v[2]->pos) || !holds(e1, v[2]->pos, v[0]->pos) || !holds(e2, v[0]->pos, v[1]->pos)) {
                        continue;
                    }
                    const double alpha = (e0 * (v[0]->col >> 24) + e1 * (v[1]->col >> 24) + e2 * (v[2]->col >> 24)) / area;
                    if (alpha > 0) ++count[static_cast<std::size_t>(y) * kWidth + x];
                }
            }
        }
    }
    return count;
}

// How far a point lies inside a rectangle (negative outside).
float inside_rect(ImVec2 p, ImVec4 r) { return std::min({p.x - r.x, r.z - p.x, p.y - r.y, r.w - p.y}); }

Obj object_with_gradient(Shape shape, const GradientFill& gradient) {
    Obj object = new_object(std::move(shape), std::nullopt, std::nullopt);
    object.gradient = gradient;
    return object;
}

}  // namespace

// Every pixel of a translucent gradient is painted once, so its colour is
// blended once: linear bands meet without overlapping, radial rings lie
// side by side instead of stacked, with smoothed boundaries or, where the
// step is a level or two, sharp ones, also where the clip cuts them; and
// nothing is painted outside the shape. Gradient fills of other shapes hold
// to the same. Zoomed to 170 % from a fractional origin, so that band and
// ring edges fall between pixel centres.
TEST(GradientPainting, EachPixelIsPaintedOnce) {
    const Rgba half_red{100, 20, 20, 128}, half_blue{20, 20, 100, 128};
    struct Case {
        const char* name;
        Obj object;
        // How far a screen point lies inside the shape (negative outside).
        std::function<float(ImVec2)> inside;
        std::optional<ImVec4> clip = std::nullopt;
        float opacity = 1.0f;
    };
    const ImVec2 origin(50.3f, 40.6f);
    const float zoom = 1.7f;
    auto in_rect = [&](Vec2f a, Vec2f b) {
        const ImVec4 r(origin.x + a.x * zoom, origin.y + a.y * zoom, origin.x + b.x * zoom, origin.y + b.y * zoom);
        return [r](ImVec2 p) { return inside_rect(p, r); };
    };
    const Vec2f lo{10, 10}, hi{410, 310};
    const GradientFill fill{half_red, half_blue, {0, 0}, {1, 1}};
    std::vector<Case> cases;
    auto shape = [](Gradient gradient) { return new_object(gradient, std::nullopt, std::nullopt); };
    cases.push_back({"a translucent linear gradient", shape(Gradient{lo, hi, half_red, half_blue, false}), in_rect(lo, hi)});
    cases.push_back({"a translucent radial gradient", shape(Gradient{lo, hi, half_red, half_blue, true}), in_rect(lo, hi)});
    cases.push_back({"a translucent radial gradient cut by the clip", shape(Gradient{lo, hi, half_red, half_blue, true}),
                     in_rect(lo, hi), ImVec4(180.25f, 120.5f, 420.75f, 390.4f)});
    cases.push_back({"an opaque-coloured radial gradient at half opacity, a level between rings",
                     shape(Gradient{lo, hi, opaque(60, 60, 60), opaque(36, 36, 36), true}), in_rect(lo, hi), std::nullopt, 0.5f});
    cases.push_back({"a rectangle with a translucent gradient fill", object_with_gradient(Rect{lo, hi, 0, true}, fill),
                     in_rect(lo, hi)});
    cases.push_back({"an ellipse with a translucent gradient fill",
                     object_with_gradient(Ellipse{{210, 160}, {200, 150}, true}, fill),
                     [&](ImVec2 p) {
                         const float dx = (p.x - origin.x) / zoom - 210, dy = (p.y - origin.y) / zoom - 160;
                         // Measured in screen px along the shorter radius, near enough for the margins below.
                         return (1.0f - std::sqrt(dx * dx / (200.0f * 200.0f) + dy * dy / (150.0f * 150.0f))) * 150.0f * zoom;
                     }});

    EditorApp app = ui_test::grey_page_state();
    ui_test::UiHarness ui(ImVec2(kWidth, kHeight));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SelectionLookup selection = selection_lookup(app);
        std::vector<int> count;
        ui.frame([&] {
            ImDrawList* list = ImGui::GetForegroundDrawList();
            if (c.clip) list->PushClipRect(ImVec2(c.clip->x, c.clip->y), ImVec2(c.clip->z, c.clip->w));
            PaintContext context;
            context.painter = list;
            context.app = &app;
            context.selection = &selection;
            context.origin = origin;
            context.zoom = zoom;
            draw_object(context, c.object, c.opacity, 0, 0, true);
            if (c.clip) list->PopClipRect();
            count = coverage(*list);
        });
        int twice = 0, missed = 0, outside = 0, checked = 0;
        ImVec2 first_wrong(-1, -1);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const ImVec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                float depth = c.inside(p);
                if (c.clip) depth = std::min(depth, inside_rect(p, *c.clip));
                const int n = count[static_cast<std::size_t>(y) * kWidth + x];
                // A pixel's width of leeway at each edge: which pixels an edge takes is the rasteriser's.
                bool wrong = false;
                if (depth > 1.0f) {
                    ++checked;
                    if (n > 1) ++twice, wrong = true;
                    if (n == 0) ++missed, wrong = true;
                } else if (depth < -1.0f && n != 0) {
                    ++outside, wrong = true;
                }
                if (wrong && first_wrong.x < 0) first_wrong = p;
            }
        }
        EXPECT_GT(checked, 10000);
        EXPECT_EQ(twice, 0) << "first wrong pixel at " << first_wrong.x << ", " << first_wrong.y;
        EXPECT_EQ(missed, 0) << "first wrong pixel at " << first_wrong.x << ", " << first_wrong.y;
        EXPECT_EQ(outside, 0) << "painted outside the shape; first at " << first_wrong.x << ", " << first_wrong.y;
    }
}
