#include "canvas/rulers_view.h"

#include <cfloat>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "app/canvas/paint_rules.h"
#include "app/canvas/rulers.h"
#include "app/editor_app.h"
#include "doc/document.h"
#include "ui/painter_colors.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

ImFont* label_font() {
    ImFont* font = window_context().fonts.ruler;
    return font ? font : ImGui::GetFont();
}

}  // namespace

void draw_grid(ImDrawList* painter, const EditorApp& app, const CanvasMapping& view) {
    if (!app.show_grid) return;
    auto spacing = grid_spacing(app.grid_size, view.zoom);
    if (!spacing) return;
    ImU32 color = to_im_color(color_at_opacity(app.palette.stroke, 0.45f));
    const ImVec2 lo = view.canvas_min, hi = view.canvas_max;
    LineRange columns = line_range(lo.x, hi.x, view.origin.x, *spacing);
    for (std::int64_t i = columns.first; i <= columns.last; ++i) {
        float x = view.origin.x + static_cast<float>(i) * *spacing;
        painter->AddLine(ImVec2(x, lo.y), ImVec2(x, hi.y), color, 0.5f);
    }
    LineRange rows = line_range(lo.y, hi.y, view.origin.y, *spacing);
    for (std::int64_t j = rows.first; j <= rows.last; ++j) {
        float y = view.origin.y + static_cast<float>(j) * *spacing;
        painter->AddLine(ImVec2(lo.x, y), ImVec2(hi.x, y), color, 0.5f);
    }
}

namespace {

// Draws the guides at `guides` (page units) across the canvas, at most one
// per pixel row (or column) the canvas shows: many guides in one pixel look
// as one, guides in neighbouring pixels as one band, and a page of very
// many guides costs what its pixels do. The guides are read once, none
// copied.
void draw_guide_lines(ImDrawList* painter, const std::vector<float>& guides, float origin, float zoom, float lo, float hi,
                      float scale, bool across, ImVec2 canvas_min, ImVec2 canvas_max, ImU32 color) {
    if (guides.empty() || !(hi > lo) || !(scale > 0.0f)) return;
    const float first_pixel = std::floor(lo * scale);
    const auto pixels = static_cast<std::size_t>(std::max(0.0f, std::ceil(hi * scale) - first_pixel) + 1.0f);
    thread_local std::vector<float> shown;  // per pixel: the guide drawn there, or NaN
    shown.assign(pixels, std::numeric_limits<float>::quiet_NaN());
    for (float guide : guides) {
        const float at = origin + guide * zoom;
        // A guide read from a file may be anything; one off the canvas (or not a number) is not drawn.
        if (!(at >= lo && at <= hi)) continue;
        const auto pixel = static_cast<std::size_t>(std::floor(at * scale) - first_pixel);
        if (pixel < pixels && std::isnan(shown[pixel])) shown[pixel] = at;
    }
    // A guide alone is a line; guides in neighbouring pixels, one band.
    for (std::size_t pixel = 0; pixel < pixels; ++pixel) {
        if (std::isnan(shown[pixel])) continue;
        std::size_t last = pixel;
        while (last + 1 < pixels && !std::isnan(shown[last + 1])) ++last;
        const float first_at = shown[pixel], last_at = shown[last];
        if (last == pixel && across) painter->AddLine(ImVec2(canvas_min.x, first_at), ImVec2(canvas_max.x, first_at), color, 1.0f);
        else if (last == pixel) painter->AddLine(ImVec2(first_at, canvas_min.y), ImVec2(first_at, canvas_max.y), color, 1.0f);
        else if (across) painter->AddRectFilled(ImVec2(canvas_min.x, first_at - 0.5f), ImVec2(canvas_max.x, last_at + 0.5f), color);
        else painter->AddRectFilled(ImVec2(first_at - 0.5f, canvas_min.y), ImVec2(last_at + 0.5f, canvas_max.y), color);
        pixel = last;
    }
}

}  // namespace

void draw_guides(ImDrawList* painter, const EditorApp& app, const CanvasMapping& view) {
    if (!app.show_guides) return;
    const Page& page = current_page_ref(app.doc);
    ImU32 color = to_im_color(app.palette.guide);
    const ImVec2 lo = view.canvas_min, hi = view.canvas_max;
    const ImVec2 scale = ImGui::GetIO().DisplayFramebufferScale;
    draw_guide_lines(painter, page.guides_h, view.origin.y, view.zoom, lo.y, hi.y, scale.y, true, lo, hi, color);
    draw_guide_lines(painter, page.guides_v, view.origin.x, view.zoom, lo.x, hi.x, scale.x, false, lo, hi, color);
}

void draw_rulers(ImDrawList* painter, const EditorApp& app, const CanvasMapping& view) {
    if (!app.show_rulers) return;
    const Palette& palette = app.palette;
    const ImVec2 lo = view.canvas_min, hi = view.canvas_max;
    painter->AddRectFilled(lo, ImVec2(hi.x, lo.y + kRulerBand), to_im_color(palette.panel));
    painter->AddRectFilled(lo, ImVec2(lo.x + kRulerBand, hi.y), to_im_color(palette.panel));

    RulerStep step = ruler_step(app.ruler_units, app.doc.dpi, view.zoom);
    const float m = step.spacing;
    const int n = step.subdivisions;
    ImU32 major = to_im_color(palette.text_dim);
    ImU32 minor = to_im_color(color_at_opacity(palette.text_dim, 0.55f));
    ImFont* font = label_font();
    const bool minors = m >= kMinorTickMinSpacing;

    LineRange columns = line_range(lo.x, hi.x, view.origin.x, m);
    for (std::int64_t i = columns.first; i <= columns.last; ++i) {
        float x = view.origin.x + static_cast<float>(i) * m;
        if (x >= lo.x + kRulerBand && x <= hi.x) {
            painter->AddLine(ImVec2(x, lo.y), ImVec2(x, lo.y + kRulerBand), major, 0.8f);
            std::string label = format_ruler_number(step.step * static_cast<float>(i));
            painter->AddText(font, 8.5f, ImVec2(x + 2.0f, lo.y + 1.0f), major, label.c_str());
        }
        if (!minors) continue;
        for (int k = 1; k < n; ++k) {
            float mx = view.origin.x + (static_cast<float>(i) + static_cast<float>(k) / static_cast<float>(n)) * m;
            if (mx < lo.x + kRulerBand || mx > hi.x) continue;
            float length = minor_tick_length(app.ruler_units, k, n);
            painter->AddLine(ImVec2(mx, lo.y + kRulerBand), ImVec2(mx, lo.y + kRulerBand - length), minor, 0.5f);
        }
    }

    LineRange rows = line_range(lo.y, hi.y, view.origin.y, m);
    for (std::int64_t i = rows.first; i <= rows.last; ++i) {
        float y = view.origin.y + static_cast<float>(i) * m;
        if (y >= lo.y + kRulerBand && y <= hi.y) {
            painter->AddLine(ImVec2(lo.x, y), ImVec2(lo.x + kRulerBand, y), major, 0.8f);
            std::string label = format_ruler_number(step.step * static_cast<float>(i));
            painter->AddText(font, 8.0f, ImVec2(lo.x + 2.0f, y + 1.0f), major, label.c_str());
        }
        if (!minors) continue;
        for (int k = 1; k < n; ++k) {
            float my = view.origin.y + (static_cast<float>(i) + static_cast<float>(k) / static_cast<float>(n)) * m;
            if (my < lo.y + kRulerBand || my > hi.y) continue;
            float length = minor_tick_length(app.ruler_units, k, n);
            painter->AddLine(ImVec2(lo.x + kRulerBand, my), ImVec2(lo.x + kRulerBand - length, my), minor, 0.5f);
        }
    }

    // The corner box.
    ImVec2 box_max(lo.x + kRulerBand, lo.y + kRulerBand);
    painter->AddRectFilled(lo, box_max, to_im_color(palette.panel_alt));
    painter->AddRect(lo, box_max, to_im_color(palette.stroke), 0.0f, 0, 1.0f);
    std::string_view unit = ruler_unit_info(app.ruler_units).short_name;
    ImVec2 text = font->CalcTextSizeA(8.5f, FLT_MAX, 0.0f, unit.data(), unit.data() + unit.size());
    painter->AddText(font, 8.5f, ImVec2(lo.x + (kRulerBand - text.x) * 0.5f, lo.y + (kRulerBand - text.y) * 0.5f),
                     to_im_color(palette.accent), unit.data(), unit.data() + unit.size());
}

void ruler_corner_box(EditorApp& app, const CanvasMapping& view) {
    if (!app.show_rulers) return;
    ImGui::SetCursorScreenPos(view.canvas_min);
    if (ImGui::InvisibleButton("ruler_units_corner", ImVec2(kRulerBand, kRulerBand))) cycle_ruler_units(app);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Click to cycle Ruler Units (px / in / cm / mm)");
}

}  // namespace tavorline
