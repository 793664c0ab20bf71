/*
 * Paints a fixed-size area by hand and lays invisible toolkit buttons over it to catch the clicks.
 * show_welcome_screen makes a WelcomePainter from the window's draw list and cursor, and the
 * helpers paint through it in offsets from that corner. entry_row and close_box report their
 * clicks, which are kept until all drawing is done. The area is then handed to the layout as one
 * item, so that the checkbox and buttons follow below it. At most one outcome is applied at the
 * end: a row's action, a plain close, or the demo.
 */
#include "layout/chrome/welcome.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <optional>

#include "app/demo.h"
#include "app/editor_app.h"
#include "app/layout/chrome/welcome.h"
#include "ui/icons.h"
#include "ui/painter_colors.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

// Rows, dividers and boxes below are placed by hand for this size: the left rows end at 24 + 250 =
// 274, short of the middle line at 305, and the right ones at 323 + 255 = 578. A new width or
// height needs those numbers checked again.
constexpr float kWidth = 610.0f;
constexpr float kHeight = 365.0f;
constexpr Rgba kMonogramFill = opaque(36, 34, 20);
constexpr Icon kFilePlusIcon = 0;     // U+E236
constexpr Icon kOpenFolderIcon = 1;   // U+E256
constexpr Icon kLayerStackIcon = 8;   // U+E466

// Paints on the welcome area; coordinates are offsets from its top-left.
struct WelcomePainter {
    ImDrawList* painter;
    ImVec2 origin;

    ImVec2 at(float x, float y) const { return ImVec2(origin.x + x, origin.y + y); }

    void rect(float x0, float y0, float x1, float y1, Rgba color) const {
        painter->AddRectFilled(at(x0, y0), at(x1, y1), to_im_color(color));
    }
    void outline(float x0, float y0, float x1, float y1, Rgba color, float thickness = 1.0f) const {
        // Moves the path in by half the thickness so that the stroke stays inside the rectangle: a
        // 2-point outline on a 42-point box is given corners at 1 and 41.
        float inset = thickness * 0.5f;
        painter->AddRect(at(x0 + inset, y0 + inset), at(x1 - inset, y1 - inset), to_im_color(color), 0.0f, 0,
                         thickness);
    }
    void line(float x0, float y0, float x1, float y1, Rgba color) const {
        painter->AddLine(at(x0, y0), at(x1, y1), to_im_color(color));
    }
    ImVec2 measure(ImFont* font, float size, std::string_view text) const {
        return font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
    }
    // The text's left end and vertical middle on the point.
    void text_left_centre(ImFont* font, float size, float x, float y, Rgba color, std::string_view text) const {
        ImVec2 extent = measure(font, size, text);
        painter->AddText(font, size, at(x, y - extent.y * 0.5f), to_im_color(color), text.data(),
                         text.data() + text.size());
    }
    void text_top_left(ImFont* font, float size, float x, float y, Rgba color, std::string_view text) const {
        painter->AddText(font, size, at(x, y), to_im_color(color), text.data(), text.data() + text.size());
    }
    void text_centred(ImFont* font, float size, float cx, float cy, Rgba color, std::string_view text) const {
        ImVec2 extent = measure(font, size, text);
        painter->AddText(font, size, at(cx - extent.x * 0.5f, cy - extent.y * 0.5f), to_im_color(color),
                         text.data(), text.data() + text.size());
    }
    void icon(float x, float y, Icon glyph, Rgba color) const {
        draw_icon(painter, at(x, y), at(x + 14.0f, y + 14.0f), glyph, to_im_color(color));
    }
    // The small "Qv" box of the create and link rows.
    void monogram_box(float x, float y, const Palette& palette, ImFont* font) const {
        rect(x, y, x + 14.0f, y + 14.0f, kMonogramFill);
        outline(x, y, x + 14.0f, y + 14.0f, palette.banner_text);
        text_centred(font, 8.5f, x + 7.0f, y + 7.0f, palette.banner_text, "Qv");
    }
};

// Theme fonts may be null; the toolkit's current font then stands in, so that the painter has a
// font to measure with.
ImFont* font_or_default(ImFont* font) { return font ? font : ImGui::GetFont(); }

// A clickable row with its widget id (the section id and the row index);
// hovered rows are lit. True when clicked.
bool entry_row(const WelcomePainter& area, const WelcomeEntry& entry, float x0, float y0, float width, float height,
               const Palette& palette) {
    ImGui::SetCursorScreenPos(area.at(x0, y0));
    // The rows share the "##entry" label, so the two pushed ids are what keeps them apart; entries
    // with the same id and row would clash.
    ImGui::PushID(entry.id.data(), entry.id.data() + entry.id.size());
    ImGui::PushID(static_cast<int>(entry.row));
    bool clicked = ImGui::InvisibleButton("##entry", ImVec2(width, height));
    bool hovered = ImGui::IsItemHovered();
    ImGui::PopID();
    ImGui::PopID();
    // Painted before the caller adds its icon and text, so the highlight lies behind them.
    if (hovered) area.rect(x0, y0, x0 + width, y0 + height, scale_color(palette.text, 0.22f));
    return clicked;
}

void banner(const EditorApp& app, const WelcomePainter& area, const Palette& palette, const UiFonts& fonts) {
    area.rect(0, 0, kWidth, 76, palette.banner);
    for (int i = 0; i < 24; ++i) {
        // Slanted strokes: i = 0 runs from 180 at the top to 142 at the bottom, i = 23 from 594 to
        // 556, so all 24 fit in the width and the limits do not come into play.
        float top_x = std::min(180.0f + 18.0f * static_cast<float>(i), kWidth);
        float bottom_x = std::clamp(180.0f + 18.0f * static_cast<float>(i) - 38.0f, 0.0f, kWidth);
        area.line(top_x, 0, bottom_x, 76, Rgba{10, 10, 10, 10});
    }
    float title_x = 20.0f;
    if (app.logo_texture) {
        area.painter->AddImage(texture_id(*app.logo_texture), area.at(18, 12), area.at(18 + 44, 12 + 44));
        // Clears the logo, which ends at 18 + 44 = 62, by 10 points.
        title_x = 72.0f;
    }
    area.text_left_centre(font_or_default(fonts.banner), 32.0f, title_x, 26, palette.banner_text, "Qv");
    area.text_left_centre(font_or_default(fonts.body), 12.5f, 20, 58, palette.banner_text,
                          "Lanternix-inspired graphics workflow · Tavorline");
}

// Called after banner because the box lies on top of it, from x = 580 to 602 and y = 8 to 28. The
// click is just reported; show_welcome_screen hides the screen once everything is drawn.
bool close_box(const WelcomePainter& area, const Palette& palette, const UiFonts& fonts) {
    float x = kWidth - 30.0f;
    float y = 8.0f;
    ImGui::SetCursorScreenPos(area.at(x, y));
    bool clicked = ImGui::InvisibleButton("welcome-close", ImVec2(22, 20));
    bool hovered = ImGui::IsItemHovered();
    area.rect(x, y, x + 22, y + 20, hovered ? scale_color(palette.accent, 0.45f) : Rgba{0, 0, 0, 90});
    area.text_centred(font_or_default(fonts.body), 11.0f, x + 11, y + 10, opaque(255, 255, 255), "✕");
    if (hovered) ImGui::SetTooltip("Close Welcome Screen");
    return clicked;
}

void heading(const WelcomePainter& area, const UiFonts& fonts, float x, float y, const Palette& palette,
             std::string_view text) {
    area.text_top_left(font_or_default(fonts.body), 13.0f, x, y, palette.text, text);
}

}  // namespace

void show_welcome_screen(EditorApp& app, const Palette& palette) {
    const UiFonts& fonts = window_context().fonts;
    ImFont* body = font_or_default(fonts.body);
    ImFont* small = font_or_default(fonts.small);
    WelcomePainter area{ImGui::GetWindowDrawList(), ImGui::GetCursorScreenPos()};
    ImVec2 start = area.origin;
    // Holds the clicked row's action until the end, so that no action changes the app while rows
    // are still being drawn.
    std::optional<WelcomeAction> chosen;
    bool close = false;

    area.rect(0, 0, kWidth, kHeight, palette.welcome);
    area.outline(0, 0, kWidth, kHeight, palette.stroke);
    banner(app, area, palette, fonts);
    close = close_box(area, palette, fonts);
    area.line(kWidth / 2, 86, kWidth / 2, kHeight - 94, palette.stroke);

    // The loops below read entries 0-3, 4-5, 6-7 and 8-10, so the table must hold at least 11, in
    // that order.
    const auto& entries = welcome_entries();
    const float x0 = 24.0f;
    heading(area, fonts, x0, 90, palette, "Open a Recent Item");
    for (std::size_t i = 0; i < 4; ++i) {
        const WelcomeEntry& entry = entries[i];
        float top = 114.0f + 24.0f * static_cast<float>(i);
        if (entry_row(area, entry, x0, top, 250, 20, palette)) chosen = entry.action;
        bool open = entry.action == WelcomeAction::OpenBrowser;
        area.icon(x0 + 2, top + 3, open ? kOpenFolderIcon : kFilePlusIcon, open ? palette.banner_text : palette.text_dim);
        area.text_left_centre(body, 11.5f, x0 + 22, top + 10, palette.text, entry.text);
    }

    const float x1 = kWidth / 2 + 18.0f;
    heading(area, fonts, x1, 90, palette, "Create New");
    for (std::size_t j = 0; j < 2; ++j) {
        const WelcomeEntry& entry = entries[4 + j];
        float top = 114.0f + 24.0f * static_cast<float>(j);
        if (entry_row(area, entry, x1, top, 255, 20, palette)) chosen = entry.action;
        area.monogram_box(x1 + 2, top + 3, palette, small);
        area.text_left_centre(body, 11.5f, x1 + 22, top + 10, palette.text, entry.text);
    }
    // The two rows above end at 114 + 24 + 20 = 158, which leaves 14 points before this heading at
    // 172.
    const float extend_y = 90.0f + 82.0f;
    heading(area, fonts, x1, extend_y, palette, "Extend");
    for (std::size_t k = 0; k < 2; ++k) {
        const WelcomeEntry& entry = entries[6 + k];
        float top = extend_y + 22.0f + 22.0f * static_cast<float>(k);
        if (entry_row(area, entry, x1, top, 255, 19, palette)) chosen = entry.action;
        area.icon(x1 + 2, top + 2.5f, kLayerStackIcon, palette.banner_text);
        area.text_left_centre(body, 11.0f, x1 + 22, top + 9.5f, palette.text, entry.text);
    }

    area.line(8, kHeight - 88, kWidth - 8, kHeight - 88, palette.stroke);
    area.line(kWidth / 2, kHeight - 82, kWidth / 2, kHeight - 6, palette.stroke);
    for (std::size_t k = 0; k < 3; ++k) {
        const WelcomeEntry& entry = entries[8 + k];
        float top = kHeight - 80.0f + 23.0f * static_cast<float>(k);
        if (entry_row(area, entry, x0, top, 220, 19, palette)) chosen = entry.action;
        area.monogram_box(x0 + 2, top + 2.5f, palette, small);
        area.text_left_centre(body, 11.0f, x0 + 22, top + 9.5f, palette.text, entry.text);
    }
    const float box_x = kWidth / 2 + 22.0f;
    const float box_y = kHeight - 70.0f;
    area.rect(box_x, box_y, box_x + 42, box_y + 42, kMonogramFill);
    area.outline(box_x, box_y, box_x + 42, box_y + 42, palette.banner_text, 2.0f);
    area.text_centred(font_or_default(fonts.banner), 20.0f, box_x + 21, box_y + 21, palette.banner_text, "Qv");
    if (app.logo_texture) {
        float logo_x = box_x + 42.0f + 12.0f;
        // Level with the box beside it: the logo spans 292 to 340 and the box 295 to 337, both
        // centred on 316.
        area.painter->AddImage(texture_id(*app.logo_texture), area.at(logo_x, kHeight - 73),
                               area.at(logo_x + 48, kHeight - 73 + 48));
    }

    // The area is one item for the layout below it.
    ImGui::SetCursorScreenPos(start);
    // Painting takes no layout space and the rows left the cursor somewhere inside the area, so
    // the full size is reserved from the restored start.
    ImGui::Dummy(ImVec2(kWidth, kHeight));
    ImGui::Separator();

    // The button row.
    bool dont_show_before = app.welcome_dont_show;
    ImGui::Checkbox("Don't show again", &app.welcome_dont_show);
    // Compared with the value before the checkbox: ticking it closes the screen, but a screen
    // opened with the box already ticked stays up, and so does one where the tick is removed.
    bool ticked = app.welcome_dont_show && !dont_show_before;
    ImGui::SameLine();
    bool blank = ImGui::Button("Start Blank 1080p Canvas");
    ImGui::SameLine();
    bool demo = ImGui::Button("Load Tavorline Demo");

    // A row's action goes first and is left to hide the screen itself; the other two branches
    // clear the flag here.
    if (chosen) {
        run_welcome_action(app, *chosen);
    } else if (close || ticked || blank) {
        app.welcome_visible = false;
    } else if (demo) {
        build_demo_showcase(app);
        app.welcome_visible = false;
    }
}

}  // namespace tavorline
