/*
 * Builds one document step by step as shared input for tests of markup output. Its values are
 * chosen to be awkward: text that needs escaping, fractional and reversed coordinates, a zero line
 * width, hidden items and an empty slice area. The objects go on the first layer, two more layers
 * are inserted behind it, and links go on the last layer. The order matters because references
 * into the layer vector are held along the way.
 */
#pragma once

// A small document that uses every element the SVG and HTML writers know.

#include "doc/document.h"

namespace tavorline::markup_test {

// Works on its own copy, so the object passed in keeps its old name.
inline Obj named(Obj object, std::string name) {
    object.name = std::move(name);
    return object;
}

inline Document fixture_document() {
    Document doc = new_default_document(320.0f, 200.0f);
    doc.name = "Fixture & <Friends>.lx.png";
    Page& page = current_page_mut(doc);
    page.bg_color = opaque(240, 240, 240);
    // This reference is used only up to the first insert into page.layers, which may reallocate
    // the vector and leave it dangling.
    Layer& art = page.layers[0];

    Obj card = new_object(Rect{{10, 10}, {110, 60}, 6.0f, true}, opaque(232, 163, 61), opaque(40, 40, 40));
    card.width = 2.0f;
    card.effects.push_back(DropShadow{4, 45, 3, Rgba{0, 0, 0, 120}, true});
    art.objects.push_back(named(card, "Card"));

    Obj badge = new_object(Ellipse{{160, 40}, {25, -15}, true}, opaque(66, 153, 225), std::nullopt);
    // The gradient comes on top of the solid fill given above, so a writer has to choose between
    // two paints.
    badge.gradient = GradientFill{opaque(255, 0, 0), opaque(0, 0, 255), {0, 0}, {1, 1}};
    badge.opacity = 0.75f;
    art.objects.push_back(named(badge, "Badge"));

    Obj rule = new_object(Line{{10, 80}, {300.5f, 80}}, std::nullopt, opaque(0, 128, 0));
    rule.width = 0.0f;
    art.objects.push_back(named(rule, "Rule"));

    art.objects.push_back(named(new_object(Polygon{{230, 40}, 20.0f, 5, 0.5f, 0.0f}, opaque(250, 208, 68), opaque(0, 0, 0)),
                                "Star"));

    Path wave;
    wave.points = {{10, 100}, {60, 100}, {60, 140}};
    // There is one handles entry per point, and only the middle point has nonzero ones; the zigzag
    // below sets no handles at all.
    wave.handles = {PathHandles{}, PathHandles{{-10, 0}, {10, 0}}, PathHandles{}};
    wave.closed = true;
    art.objects.push_back(named(new_object(wave, opaque(72, 187, 120), std::nullopt), "Wave"));

    Path zigzag;
    zigzag.points = {{80, 100}, {90, 120.25f}, {100, 100}};
    art.objects.push_back(named(new_object(zigzag, opaque(1, 2, 3), opaque(159, 122, 234)), "Zigzag"));

    Text caption;
    caption.at = {120, 120};
    caption.text = "A < B & C \"quoted\"";
    caption.size = 14.0f;
    caption.bold = true;
    caption.italic = true;
    caption.font_family = "Sans & \"Serif\"";
    art.objects.push_back(named(new_object(caption, opaque(20, 20, 20), std::nullopt), "Caption"));

    art.objects.push_back(named(
        new_object(Gradient{{200, 100}, {300, 160}, opaque(22, 24, 34), opaque(200, 210, 220), true}, std::nullopt,
                   std::nullopt),
        "Glow Panel"));

    Bitmap photo;
    photo.at = {10, 150};
    photo.size = {40, 30};
    photo.pixel_size = {1, 1};
    // One RGBA pixel, 1×1×4 = 4 bytes, is stretched to 40×30, so pixel size and drawn size differ.
    photo.pixels = {255, 0, 0, 255};
    art.objects.push_back(named(new_object(photo, std::nullopt, std::nullopt), "Photo"));

    Group pair;
    pair.children.push_back(new_object(Rect{{60, 150}, {80, 170}}, opaque(10, 20, 30), std::nullopt));
    Obj hidden_child = new_object(Rect{{85, 150}, {105, 170}}, std::nullopt, opaque(30, 20, 10));
    hidden_child.visible = false;
    hidden_child.gradient = GradientFill{opaque(0, 0, 0), opaque(255, 255, 255), {0, 0}, {0, 1}};
    pair.children.push_back(hidden_child);
    art.objects.push_back(named(new_object(pair, std::nullopt, std::nullopt), "Pair"));

    Obj hidden = new_object(Rect{{0, 0}, {5, 5}}, opaque(255, 0, 0), std::nullopt);
    hidden.visible = false;
    art.objects.push_back(named(hidden, "Hidden"));

    // This slice sits on the drawing layer, among ordinary objects, and gets no name or link.
    Slice inline_slice;
    inline_slice.min = {10, 10};
    inline_slice.max = {20, 20};
    art.objects.push_back(new_object(inline_slice, std::nullopt, std::nullopt));

    Layer notes;
    notes.name = "My \"main\" layer";
    notes.opacity = 0.5f;
    notes.objects.push_back(new_object(Rect{{120, 150}, {170, 190}}, opaque(255, 255, 255), opaque(0, 0, 0)));
    page.layers.insert(page.layers.begin() + 1, notes);

    Layer hidden_layer;
    hidden_layer.name = "Hidden Layer";
    hidden_layer.visible = false;
    hidden_layer.objects.push_back(new_object(Rect{{0, 0}, {50, 50}}, opaque(255, 0, 0), std::nullopt));
    Slice hidden_hotspot;
    // Equal corners give an area of zero width and height, on a layer that is hidden as well.
    hidden_hotspot.min = {300, 190};
    hidden_hotspot.max = {300, 190};
    hidden_hotspot.is_hotspot = true;
    hidden_layer.objects.push_back(new_object(hidden_hotspot, std::nullopt, std::nullopt));
    page.layers.insert(page.layers.begin() + 2, hidden_layer);

    // Taken only after both inserts, which could have moved the layers. They went in at positions
    // 1 and 2, so a layer that was last before is still last.
    Layer& web = page.layers.back();
    Slice link;
    // The corners are given in reverse, min beyond max, and with fractions, so a writer has to
    // order them before it can give a position and size.
    link.min = {110.4f, 60.6f};
    link.max = {10, 10};
    link.url = "https://example.com/?a=1&b=2";
    link.alt = "Say \"hi\" <now>";
    link.target = "_blank";
    web.objects.push_back(new_object(link, std::nullopt, std::nullopt));
    Slice script;
    script.min = {150, 20};
    script.max = {170, 60};
    script.url = "javascript:alert(1)";
    script.is_hotspot = true;
    web.objects.push_back(new_object(script, std::nullopt, std::nullopt));
    // Comes last, after the final change to the page's layers.
    sync_current_state(page);
    return doc;
}

}  // namespace tavorline::markup_test
