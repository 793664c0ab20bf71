/*
 * Lays out a sample page from the current page's width and height and adds it to the document.
 * build_demo_showcase records one history step, works out the shared measures, collects the
 * objects in a local vector through the small helpers above it, then hands them to add_object in
 * that order. The order matters because the backdrop fills the page and has to go in before what
 * stands on it. Selections are cleared at the end and a view fit is requested.
 */
#include "app/demo.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/edit/history.h"
#include "app/edit/object_ops.h"
#include "app/editor_app.h"
#include "doc/document.h"
#include "geometry/geometry.h"

namespace tavorline {

namespace {

// The upper bound is applied last, so it wins if lo exceeds hi, where std::clamp would be
// undefined. A NaN v comes out as lo, because std::max keeps its first argument when the
// comparison fails.
float clamp_to(float v, float lo, float hi) { return std::min(hi, std::max(lo, v)); }

Obj text_object(std::string text, Vec2f at, float size, bool bold, Rgba fill) {
    return new_object(Text{at, std::move(text), size, bold, false, "Sans-Serif"}, fill, std::nullopt);
}

// The shape is given in units of fs around the centre (fx, fy), with y growing downwards. With fs
// = 140 and the centre at (274, 282.4), the tip {0, -1} lands at (274, 142.4). Layers built with
// the same centre and scale therefore stay nested at any page size.
Obj flame(std::string name, float fx, float fy, float fs, std::initializer_list<Vec2f> shape, Rgba fill,
          std::optional<Rgba> stroke) {
    Path path;
    path.closed = true;
    for (Vec2f p : shape) path.points.push_back({fx + p.x * fs, fy + p.y * fs});
    Obj object = new_object(std::move(path), fill, stroke);
    object.name = std::move(name);
    return object;
}

struct Feature {
    const char* title;
    const char* description;
    Rgba accent;
};

}  // namespace

void build_demo_showcase(EditorApp& app) {
    // Has to come before the first add_object, so that undo returns to the page without the
    // showcase.
    push_history(app, "Load Demo Showcase");

    const Page& page = current_page_ref(app.doc);
    // On a 1920×1080 page the measures are c = 64, hh = 420, fx = 274, fs = 140, x0 = 421, bw =
    // 300, bh = 64 and g = 36. Most proportional values there exceed their upper bound, so the
    // bounds decide.
    const float W = page.width, H = page.height;
    const float c = clamp_to(0.035f * W, 24, 64);
    const float hh = clamp_to(0.4f * H, 200, 420);
    const float fx = c + clamp_to(0.12f * W, 90, 210);
    const float fy = c + 0.52f * hh;
    const float fs = clamp_to(0.36f * hh, 54, 140);
    // The text column starts 1.05 fs right of the flame's centre; the widest flame point is at
    // 0.68 fs, so the two do not overlap.
    const float x0 = fx + 1.05f * fs;
    const float by = c + 0.68f * hh;
    const float bw = clamp_to(0.16f * W, 180, 300);
    const float bh = clamp_to(0.16f * hh, 44, 64);
    const float ls = clamp_to(0.38f * bh, 15, 22);
    const float g = clamp_to(0.02f * W, 16, 36);
    // Four cards and three gaps share the width between the margins: (1920 - 128 - 108) / 4 = 421.
    // On a narrow page the floor of 140 wins over fitting the row inside the margins.
    const float cw = std::max(0.25f * (W - 2 * c - 3 * g), 140.0f);
    const float ct = c + hh + clamp_to(0.04f * H, 24, 48);
    // The cards reach down to the bottom margin but keep a height of at least 220, even if that
    // passes the page's end.
    const float cb = std::max(H - c, ct + 220);

    std::vector<Obj> objects;
    // Matches the number of objects pushed below: nine for the backdrop and hero, three for each
    // of four cards, and one slice.
    objects.reserve(22);

    Obj backdrop = new_object(Gradient{{0, 0}, {W, H}, opaque(22, 24, 34), opaque(14, 15, 22), true},
                              std::nullopt, std::nullopt);
    backdrop.name = "Studio Backdrop";
    objects.push_back(std::move(backdrop));

    Obj hero = new_object(Rect{{c, c}, {W - c, c + hh}, 16, true}, opaque(30, 34, 48), opaque(232, 163, 61));
    hero.name = "Hero Brand Card";
    hero.width = 2;
    hero.effects.push_back(DropShadow{8, 90, 14, Rgba{0, 0, 0, 150}, true});
    objects.push_back(std::move(hero));

    Obj outer = flame("Tavorline Flame Outer", fx, fy, fs,
                      {{0, -1}, {0.42f, -0.35f}, {0.68f, 0.22f}, {0.46f, 0.78f}, {0, 0.92f},
                       {-0.48f, 0.78f}, {-0.66f, 0.18f}, {-0.32f, -0.42f}},
                      opaque(230, 74, 38), opaque(255, 190, 90));
    outer.width = 2;
    outer.effects.push_back(Glow{14, opaque(255, 130, 40), false, true});
    objects.push_back(std::move(outer));
    objects.push_back(flame("Tavorline Flame Mid", fx, fy, fs,
                            {{0.04f, -0.56f}, {0.36f, 0.10f}, {0.28f, 0.64f}, {0, 0.76f}, {-0.32f, 0.58f},
                             {-0.24f, 0.02f}},
                            opaque(245, 158, 42), std::nullopt));
    objects.push_back(flame("Tavorline Flame Core", fx, fy, fs,
                            {{0, -0.12f}, {0.18f, 0.34f}, {0, 0.62f}, {-0.18f, 0.34f}},
                            opaque(255, 232, 110), std::nullopt));

    Obj title = text_object("Tavorline", {x0, c + 0.26f * hh}, clamp_to(0.18f * hh, 32, 64), true,
                            opaque(250, 208, 68));
    title.name = "Hero Brand Title";
    objects.push_back(std::move(title));

    const std::string subtitle_text =
        "Open Source Raster & Vector Graphics Editor \xC2\xB7 Lanternix-inspired workflow";
    // The available width runs from the text column to the card's right edge less 24 of padding:
    // 1856 - 421 - 24 = 1411 on a 1920 page.
    float subtitle_size = fit_text_size(subtitle_text, clamp_to(0.068f * hh, 16, 26), (W - c) - x0 - 24);
    Obj subtitle = text_object(subtitle_text, {x0, c + 0.5f * hh}, subtitle_size, false, opaque(198, 206, 224));
    subtitle.name = "Hero Subtitle";
    objects.push_back(std::move(subtitle));

    Obj button = new_object(Rect{{x0, by}, {x0 + bw, by + bh}, 10, true}, opaque(232, 163, 61),
                            opaque(255, 224, 150));
    button.name = "Primary CTA Button";
    // The white highlight goes through premultiplied because its channels depend on alpha; black
    // has zero channels at any alpha, so the plain Rgba is enough.
    button.effects.push_back(Bevel{2, premultiplied(255, 255, 255, 180), Rgba{0, 0, 0, 140}, true});
    objects.push_back(std::move(button));

    Obj label = text_object("Explore Showcase \xE2\x86\x92", {x0 + 28, by + 0.5f * bh + 0.36f * ls}, ls, true,
                            opaque(24, 20, 14));
    label.name = "CTA Button Label";
    objects.push_back(std::move(label));

    const std::array<Feature, 4> features = {{
        {"Vector + Bitmap", "Boolean paths, dynamic\nAuto Shapes & raster tools", opaque(66, 153, 225)},
        {"Live Filters", "Drop Shadow, Glow, Bevel\n& 21 dockable panels", opaque(237, 137, 54)},
        {"Web & Slices", "PNG, WebP, SVG, HTML5\n2-Up & 4-Up optimization", opaque(72, 187, 120)},
        {"MCP & Headless CLI", "JSON-RPC 2.0 server,\n60+ commands & scripts", opaque(159, 122, 234)},
    }};
    for (std::size_t i = 0; i < features.size(); ++i) {
        const Feature& feature = features[i];
        // With cw = 421 and g = 36 the cards start at 64, 521, 978 and 1435, and the last one ends
        // at 1856, exactly the right margin.
        const float x = c + static_cast<float>(i) * (cw + g);
        Obj card = new_object(Rect{{x, ct}, {x + cw, cb}, 12, true}, opaque(28, 32, 44), feature.accent);
        card.name = std::string("Feature Card: ") + feature.title;
        card.width = 1.5f;
        card.effects.push_back(DropShadow{6, 45, 10, Rgba{0, 0, 0, 140}, true});
        objects.push_back(std::move(card));

        // Text is inset by 24 on both sides of the card, hence the cw - 48 passed as available
        // width.
        float title_size = fit_text_size(feature.title, clamp_to(0.068f * cw, 18, 28), cw - 48);
        Obj card_title = text_object(feature.title, {x + 24, ct + 36}, title_size, true, feature.accent);
        card_title.name = std::string(feature.title) + " Title";
        objects.push_back(std::move(card_title));

        float body_size = fit_text_size(feature.description, clamp_to(0.048f * cw, 14, 20), cw - 48);
        Obj body = text_object(feature.description, {x + 24, ct + 96}, body_size, false, opaque(190, 198, 214));
        body.name = std::string(feature.title) + " Body";
        objects.push_back(std::move(body));
    }

    // Uses the same rectangle as the button, so the link area follows it at any page size; a
    // change to the button's rectangle must be made here too.
    objects.push_back(new_object(Slice{{x0, by}, {x0 + bw, by + bh}, kRepositoryUrl, "Launch Tavorline", "_blank",
                                       "PNG32", false},
                                 std::nullopt, std::nullopt));

    for (Obj& object : objects) add_object(app, std::move(object));

    app.active_layer = 0;
    app.primary_selection.reset();
    app.selection.clear();
    app.selected_points.clear();
    app.cross_layer_selection.clear();
    app.fit_view_requested = true;
    app.status = "Loaded Tavorline 1920×1080 Brand & Feature Showcase";
}

}  // namespace tavorline
