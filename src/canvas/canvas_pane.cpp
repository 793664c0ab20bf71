#include "canvas/canvas_pane.h"

#include <algorithm>
#include <cmath>

#include "app/canvas/paint_rules.h"
#include "app/canvas/rulers.h"
#include "app/canvas/view_math.h"
#include "app/editor_app.h"
#include "base/numeric.h"
#include "base/utf8.h"
#include "canvas/painter_primitives.h"
#include "doc/document.h"
#include "ui/painter_colors.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

constexpr Rgba kCheckerLight{245, 245, 245, 255};
constexpr Rgba kCheckerDark{212, 212, 212, 255};
constexpr Rgba kPageShadow{0, 0, 0, 95};
constexpr Rgba kModeLabelBox{0, 0, 0, 165};
constexpr Rgba kCaptionBox{0, 0, 0, 175};

float clamp01(float v) { return clamp_value(v, 0.0f, 1.0f); }

// The dashes of one edge from `from` to `to` along x (or y), 7 px long every
// 11 px, only those that can meet the visible span lo..hi.
void dashed_edge(ImDrawList* painter, float from, float to, float fixed, bool horizontal, float lo, float hi, ImU32 color) {
    LineRange range = line_range(std::max(lo, from) - 11.0f, std::min(hi, to), from, 11.0f);
    for (std::int64_t i = std::max<std::int64_t>(range.first, 0); i <= range.last; ++i) {
        float start = from + static_cast<float>(i) * 11.0f;
        if (start >= to) break;
        float end = std::min(start + 7.0f, to);
        ImVec2 a = horizontal ? ImVec2(start, fixed) : ImVec2(fixed, start);
        ImVec2 b = horizontal ? ImVec2(end, fixed) : ImVec2(fixed, end);
        painter->AddLine(a, b, color, 1.4f);
    }
}

bool painted_in_pane(const PaintContext& context, const Layer& layer, std::size_t l, const Obj& object, std::size_t o,
                     std::size_t position, bool infinite, bool preview, std::optional<std::size_t> skipped,
                     const PanePart& part) {
    if (!infinite) {
        if (!layer.visible) return false;
        if (layer.is_web_layer && (!context.app->show_web_layers || preview)) return false;
        if (!object.visible) return false;
    }
    if (skipped && l == context.selection->active_layer && o == *skipped) return false;
    return !part.paints || part.paints(position);
}

float paint_factor(const Layer& layer, const Obj& object, bool infinite) {
    float layer_factor = infinite ? layer.opacity * (layer.visible ? 1.0f : 0.28f) : layer.opacity;
    return clamp01(object.opacity * layer_factor * (infinite && !object.visible ? 0.3f : 1.0f));
}

// The screen rectangle in which the object, painted at the factor, leaves
// nothing under it showing: an opaque square-cornered rectangle or
// gradient shape; nothing for any other object.
std::optional<ImVec4> opaque_cover(const PaintContext& context, const Obj& object, float factor) {
    if (factor < 1.0f || !object.effects.empty()) return std::nullopt;
    Vec2f min, max;
    if (const auto* rect = std::get_if<Rect>(&object.kind)) {
        if (object.gradient) {
            if (object.gradient->start.a != 255 || object.gradient->end.a != 255) return std::nullopt;
        } else if (!object.fill || object.fill->a != 255) {
            return std::nullopt;
        }
        if (screen_corner_radius(rect->corner_radius * context.zoom) > 0.0f) return std::nullopt;
        min = rect->min, max = rect->max;
    } else if (const auto* gradient = std::get_if<Gradient>(&object.kind)) {
        if (gradient->from.a != 255 || gradient->to.a != 255) return std::nullopt;
        min = gradient->min, max = gradient->max;
    } else {
        return std::nullopt;
    }
    const ImVec2 a = context.to_screen(min), b = context.to_screen(max);
    const ImVec4 cover(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    if (!(cover.x <= cover.z && cover.y <= cover.w)) return std::nullopt;
    return cover;
}

// Whether the cover leaves no pixel the clip lets through showing: each
// has its centre inside (a filled rectangle paints the pixels whose
// centres it holds).
bool hides_clip(const ImVec4& cover, const ImVec4& clip) {
    const ImVec2 scale = ImGui::GetIO().DisplayFramebufferScale;
    auto covers = [](float lo, float hi, float clip_lo, float clip_hi, float s) {
        return lo * s <= std::floor(clip_lo * s) + 0.45f && hi * s >= std::ceil(clip_hi * s) - 0.45f;
    };
    return covers(cover.x, cover.z, clip.x, clip.z, scale.x) && covers(cover.y, cover.w, clip.y, clip.w, scale.y);
}

float area(const ImVec4& r) { return (r.z - r.x) * (r.w - r.y); }

void draw_layers(const PaintContext& context, const std::vector<Layer>& layers, bool infinite, bool preview,
                 std::optional<std::size_t> skipped, const PanePart& part) {
    const std::size_t from = part.objects_from, to = part.objects_to;
    const ImVector<ImDrawVert>& vertices = context.painter->VtxBuffer;
    PaintContext plain = context;
    PaintContext nudged = context;
    nudged.origin = ImVec2(context.origin.x + part.nudge.x, context.origin.y + part.nudge.y);
    auto context_of = [&](std::size_t position) -> PaintContext& {
        return part.nudged && part.nudged(position) ? nudged : plain;
    };
    // Each object the part paints from painting position `start` on, bottom
    // up: only those at the positions `only` holds, when set.
    auto each_painted = [&](std::size_t start, auto&& visit) {
        std::size_t base = 0;  // the painting position of the layer's first object
        for (std::size_t l = 0; l < layers.size() && base < to; base += layers[l].objects.size(), ++l) {
            const Layer& layer = layers[l];
            if (base + layer.objects.size() <= start) continue;
            const std::size_t first = start > base ? start - base : 0;
            const std::size_t last = std::min(layer.objects.size(), to - base);
            auto one = [&](std::size_t o) {
                if (painted_in_pane(context, layer, l, layer.objects[o], o, base + o, infinite, preview, skipped, part)) {
                    visit(layer, l, o, base + o);
                }
            };
            if (part.only) {
                auto at = std::lower_bound(part.only->begin(), part.only->end(), base + first);
                for (; at != part.only->end() && *at < base + last; ++at) one(*at - base);
            } else {
                for (std::size_t o = first; o < last; ++o) one(o);
            }
        }
    };
    // Nothing under the last object that hides all the clip shows: the
    // objects under it are not painted. Under the others that hide what is
    // under them, each object is told of the largest one over it.
    std::size_t first_shown = from;
    const ImVec4 clip = context.painter->_CmdHeader.ClipRect;
    thread_local std::vector<std::pair<std::size_t, ImVec4>> covers;
    covers.clear();
    each_painted(from, [&](const Layer& layer, std::size_t, std::size_t o, std::size_t position) {
        const Obj& object = layer.objects[o];
        if (auto cover = opaque_cover(context_of(position), object, paint_factor(layer, object, infinite))) {
            if (hides_clip(*cover, clip)) {
                first_shown = position;
                covers.clear();
            } else {
                covers.emplace_back(position, *cover);
            }
        }
    });
    // From the top down: the largest cover over each (the nearest of equals).
    for (std::size_t i = covers.size(); i-- > 1;) {
        if (area(covers[i].second) > area(covers[i - 1].second)) covers[i - 1].second = covers[i].second;
    }
    std::size_t next_cover = 0;
    each_painted(first_shown, [&](const Layer& layer, std::size_t l, std::size_t o, std::size_t position) {
        const Obj& object = layer.objects[o];
        while (next_cover < covers.size() && covers[next_cover].first <= position) ++next_cover;
        PaintContext& object_context = context_of(position);
        object_context.covered = next_cover < covers.size() ? std::optional(covers[next_cover].second) : std::nullopt;
        const int before = vertices.Size;
        draw_object(object_context, object, paint_factor(layer, object, infinite), l, o, !infinite && preview);
        if (part.painted && vertices.Size > before) {
            ImVec2 min = vertices[before].pos, max = min;
            for (int v = before + 1; v < vertices.Size; ++v) {
                min = ImVec2(std::min(min.x, vertices[v].pos.x), std::min(min.y, vertices[v].pos.y));
                max = ImVec2(std::max(max.x, vertices[v].pos.x), std::max(max.y, vertices[v].pos.y));
            }
            part.painted(position, min, max);
        }
        if (part.full && vertices.Size >= part.full_at) part.full();
    });
}

// The page-bounds box, the mode label and the dotted frame of the infinite
// canvas, or the page's plain border.
void draw_page_frame(ImDrawList* painter, const Palette& palette, const Page& page, ImVec2 p, ImVec2 q, ImVec2 pane_min,
                     ImVec2 pane_max, ImVec2 covered, ImFont* label_font, bool infinite) {
    if (infinite) {
        ImU32 accent = to_im_color(palette.accent);
        dashed_edge(painter, p.x, q.x, p.y, true, pane_min.x, pane_max.x, accent);
        dashed_edge(painter, p.x, q.x, q.y, true, pane_min.x, pane_max.x, accent);
        dashed_edge(painter, p.y, q.y, p.x, false, pane_min.y, pane_max.y, accent);
        dashed_edge(painter, p.y, q.y, q.x, false, pane_min.y, pane_max.y, accent);
        if (p.y - 6.0f > pane_min.y + covered.y + 10.0f && label_font) {
            const char* text = "PAGE BOUNDS · flat exports crop here";
            painter->AddText(label_font, 10.0f, ImVec2(p.x + 2.0f, p.y - 6.0f - 10.0f), accent, text);
        }
        std::string mode = infinite_canvas_label(hidden_element_count(page.layers));
        float characters = static_cast<float>(utf8_length(mode));
        ImVec2 box_min(pane_min.x + covered.x + 8.0f, pane_max.y - 26.0f);
        ImVec2 box_max(box_min.x + characters * 6.1f + 18.0f, box_min.y + 19.0f);
        painter->AddRectFilled(box_min, box_max, to_im_color(kModeLabelBox), 3.0f);
        painter->AddRect(box_min, box_max, to_im_color(color_at_opacity(palette.accent, 0.8f)), 3.0f, 0, 1.0f);
        if (label_font) {
            ImVec2 text = measure_text_block(label_font, 10.0f, mode);
            painter->AddText(label_font, 10.0f,
                             ImVec2((box_min.x + box_max.x - text.x) * 0.5f, (box_min.y + box_max.y - text.y) * 0.5f),
                             to_im_color(palette.text), mode.data(), mode.data() + mode.size());
        }
    } else {
        painter->PathRect(p, q);
        painter->PathStroke(to_im_color(palette.stroke), ImDrawFlags_Closed, 1.0f);
    }
}

// The page's checkerboard or fill over min..max; a preview pane of an
// export without transparency shows the matte.
void draw_page_background(ImDrawList* painter, const EditorApp& app, const Page& page, ImVec2 min, ImVec2 max, bool preview) {
    if (page.transparent_bg) {
        draw_checkerboard(painter, min, max);
        return;
    }
    Rgba background = preview && !app.doc.optimize.transparency ? app.doc.optimize.matte : page.bg_color;
    painter->AddRectFilled(min, max, to_im_color(background));
}

}  // namespace

void draw_checkerboard(ImDrawList* painter, ImVec2 min, ImVec2 max) {
    painter->AddRectFilled(min, max, to_im_color(kCheckerLight));
    CheckerCells cells = checkerboard_cells(max.x - min.x, max.y - min.y);
    if (cells.rows < 1 || cells.columns < 1) return;
    // Only the cells the clip rectangle can show are painted; the rest are
    // the same as if they were.
    ImVec4 clip = painter->_CmdHeader.ClipRect;
    auto first = [](float lo, float origin) { return std::max(0, static_cast<int>(std::floor((lo - origin) / kCheckerCell))); };
    int row0 = first(clip.y, min.y), col0 = first(clip.x, min.x);
    ImU32 dark = to_im_color(kCheckerDark);
    for (int r = row0; r < cells.rows; ++r) {
        float top = min.y + kCheckerCell * static_cast<float>(r);
        if (top > clip.w) break;
        for (int c = col0; c < cells.columns; ++c) {
            float left = min.x + kCheckerCell * static_cast<float>(c);
            if (left > clip.z) break;
            if ((r + c) % 2 == 0) continue;
            painter->AddRectFilled(ImVec2(left, top), ImVec2(std::min(left + kCheckerCell, max.x), std::min(top + kCheckerCell, max.y)),
                                   dark);
        }
    }
}

void draw_canvas_pane(ImDrawList* painter, ImVec2 pane_min, ImVec2 pane_max, EditorApp& app, const CanvasMapping& view,
                      const SelectionLookup& selection, bool preview, std::string_view label, ImVec2 covered,
                      const PanePart& part) {
    const Page& page = current_page_ref(app.doc);
    const Palette& palette = app.palette;
    const WindowContext& window = window_context();
    Vec2f size = view_page_size(app.doc);
    ImVec2 p = view.origin;
    ImVec2 q(p.x + size.x * view.zoom, p.y + size.y * view.zoom);
    bool infinite = app.infinite_canvas && !preview;

    if (part.cut) painter->PushClipRect(pane_min, pane_max, true);

    // The page's shadow and background.
    if (!infinite && part.shadow) {
        painter->AddRectFilled(ImVec2(p.x + 4.0f, p.y + 4.0f), ImVec2(q.x + 4.0f, q.y + 4.0f), to_im_color(kPageShadow));
    }
    if (part.background) {
        if (infinite) draw_page_background(painter, app, page, pane_min, pane_max, false);
        else draw_page_background(painter, app, page, p, q, preview);
    }

    PaintContext context;
    context.painter = painter;
    context.app = &app;
    context.selection = &selection;
    context.origin = p;
    context.zoom = view.zoom;
    context.fonts = &window.fonts;
    context.label_font = window.fonts.small ? window.fonts.small : ImGui::GetFont();

    // Objects are cut off at the page unless the canvas is infinite. Clip
    // rectangles on whole pixels, so that the page and what is cut to it
    // end on the same pixel.
    const bool objects = part.objects_from < part.objects_to;
    const bool page_clip = part.cut && !infinite && (part.background || objects);
    if (page_clip) painter->PushClipRect(ImVec2(std::round(p.x), std::round(p.y)), ImVec2(std::round(q.x), std::round(q.y)), true);

    // Onion skin: the state before the current one, faintly.
    if (part.background && app.onion_skin && !preview && page.states.size() >= 2) {
        std::size_t current = std::min(page.current_state, page.states.size() - 1);
        if (current >= 1) {
            for (const Layer& layer : page.states[current - 1].layers) {
                if (!layer.visible || layer.is_web_layer) continue;
                for (std::size_t o = 0; o < layer.objects.size(); ++o) {
                    if (layer.objects[o].visible) draw_object(context, layer.objects[o], 0.22f, 0, o, true);
                }
            }
        }
    }

    // The working layers; the text edited in place is shown by its editor.
    if (objects) draw_layers(context, page.layers, infinite, preview, app.inline_edit_object, part);

    if (page_clip) painter->PopClipRect();

    // The page frame.
    if (part.frame) draw_page_frame(painter, palette, page, p, q, pane_min, pane_max, covered, context.label_font, infinite);

    // The pane's caption.
    if (part.frame && !label.empty() && context.label_font) {
        float pane_width = pane_max.x - pane_min.x - covered.x;
        std::string caption = elide_text_to_width(context.label_font, 11.0f, label, std::max(pane_width - 32.0f, 24.0f));
        ImVec2 text = measure_text_block(context.label_font, 11.0f, caption);
        ImVec2 box_min(pane_min.x + covered.x + 8.0f, pane_min.y + covered.y + 8.0f);
        ImVec2 box_max(box_min.x + std::min(text.x + 16.0f, std::max(pane_width - 16.0f, 0.0f)), box_min.y + 20.0f);
        painter->AddRectFilled(box_min, box_max, to_im_color(kCaptionBox), 3.0f);
        painter->AddText(context.label_font, 11.0f,
                         ImVec2((box_min.x + box_max.x - text.x) * 0.5f, (box_min.y + box_max.y - text.y) * 0.5f),
                         IM_COL32_WHITE, caption.data(), caption.data() + caption.size());
    }

    if (part.cut) painter->PopClipRect();
}

}  // namespace tavorline
