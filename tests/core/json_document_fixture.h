/*
 * Supplies the document whose written text the JSON tests search for exact pieces, edit and read
 * again. Names, numbers and order set here therefore appear word for word in those tests, and a
 * change here has to be made there too.
 */
#pragma once

// A small document holding one of most kinds of content, for the JSON tests.

#include "doc/model.h"

namespace tavorline {

inline Obj fixture_object(Shape shape, std::string name) {
    Obj object;
    object.kind = std::move(shape);
    object.name = std::move(name);
    return object;
}

inline Document json_fixture_document() {
    Obj box = fixture_object(Rect{{1.0f, 2.0f}, {3.0f, 4.0f}, 0.5f, true}, "Box");
    box.fill = Rgba{10, 20, 30, 255};
    box.gradient = GradientFill{{1, 2, 3, 4}, {5, 6, 7, 8}, {0.5f, 0.0f}, {0.5f, 1.0f}};
    box.blend_mode = BlendMode::Multiply;
    box.effects = {GaussianBlur{2.0f, true}, Glow{3.0f, {0, 0, 0, 9}, true, false}};
    Obj curve = fixture_object(Path{{{0.0f, 0.0f}, {5.0f, 5.0f}}, false, {}}, "Curve");
    curve.stroke = Rgba{0, 0, 0, 255};
    // Two pixels by one at four bytes each, so the list has to hold eight bytes.
    Obj pixels = fixture_object(Bitmap{{0.0f, 0.0f}, {255, 0, 0, 255, 0, 0, 0, 0}, {2.0f, 1.0f}, {0.0f, 0.0f}},
                                "Pixels");
    Obj pair = fixture_object(Group{{fixture_object(Line{{0.0f, 0.0f}, {1.0f, 1.0f}}, "Stick")}}, "Pair");

    Layer layer;
    layer.name = "Layer 1";
    layer.objects = {box, curve, pixels, pair};
    Layer web;
    web.name = "Web Layer";
    web.is_web_layer = true;

    Page page;
    page.name = "Page 1";
    page.width = 64.0f;
    page.height = 32.0f;
    page.layers = {layer, web};
    // Copies the layers, so it must come after they are set. The text of each object thereby
    // occurs twice, first in the page's layers.
    page.states = {AnimationState{"State 1", 7, page.layers}};
    page.guides_h = {8.0f};

    Document doc;
    doc.name = "Fixture";
    doc.width = 64.0f;
    doc.height = 32.0f;
    doc.dpi = 72;
    doc.pages = {page};
    doc.symbols = {SymbolDef{5, "Star", "Graphic", {}}};
    doc.styles = {StylePreset{"Plain", std::nullopt, std::nullopt, Rgba{1, 1, 1, 255}, 1.0f, {}}};
    doc.urls = {"https://example.com/"};
    return doc;
}

}  // namespace tavorline
