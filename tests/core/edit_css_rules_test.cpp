#include <gtest/gtest.h>

#include "doc/document.h"
#include "formats/css_rules.h"

using namespace tavorline;

TEST(ObjectCssRules, EllipseWithFillAndDropShadow) {
    Obj logo = new_object(Ellipse{{50, 40}, {30, 20}, true}, opaque(232, 163, 61), std::nullopt);
    logo.name = "Logo Mark";
    logo.effects = {DropShadow{5, 45, 5, Rgba{0, 0, 0, 150}, true}};
    EXPECT_EQ(object_css_rules(logo),
              "/* Logo Mark (Ellipse) */\n"
              ".logo-mark {\n"
              "  position: absolute;\n"
              "  left: 20px;\n"
              "  top: 20px;\n"
              "  width: 60px;\n"
              "  height: 40px;\n"
              "  background-color: #E8A33D;\n"
              "  border-radius: 50%;\n"
              "  box-shadow: 4px 4px 5px rgba(0,0,0,0.59);\n"
              "}\n");
}

TEST(ObjectCssRules, OptionalLines) {
    struct Case {
        const char* what;
        Obj object;
        const char* present;  // a line that must be there (empty: none)
        const char* absent;   // a text that must not be there (empty: none)
    };
    auto rect = [](float radius) {
        return new_object(Rect{{0, 0}, {10, 10}, radius, true}, std::nullopt, opaque(1, 2, 3));
    };
    auto with = [](Obj object, auto change) {
        change(object);
        return object;
    };
    const Case cases[] = {
        {"square rect", rect(0), "/* Rectangle (Rectangle) */\n", "border-radius"},
        {"rounded rect", rect(8), "  border-radius: 8px;\n", ""},
        {"rounded label", rect(8), "(Rounded Rect) */\n", ""},
        {"stroke width 0", with(rect(0), [](Obj& o) { o.width = 0; }), "", "border"},
        {"thin stroke", with(rect(0), [](Obj& o) { o.width = 0.4f; }), "  border: 1px solid #010203;\n", ""},
        {"opacity near 1", with(rect(0), [](Obj& o) { o.opacity = 0.9995f; }), "", "opacity"},
        {"half opacity", with(rect(0), [](Obj& o) { o.opacity = 0.5f; }), "  opacity: 0.50;\n", ""},
        {"outer glow", with(rect(0), [](Obj& o) { o.effects = {Glow{6, Rgba{10, 20, 30, 90}, false, true}}; }),
         "  box-shadow: 0 0 6px #0A141E;\n", ""},
        {"inner glow", with(rect(0), [](Obj& o) { o.effects = {Glow{6, Rgba{10, 20, 30, 90}, true, true}}; }),
         "  box-shadow: inset 0 0 6px #0A141E;\n", ""},
        {"disabled effect", with(rect(0), [](Obj& o) { o.effects = {GaussianBlur{4, false}}; }), "", "filter"},
        {"blur", with(rect(0), [](Obj& o) { o.effects = {GaussianBlur{4, true}, Bevel{}, InnerShadow{}}; }),
         "  filter: blur(4.0px);\n", "box-shadow"},
        {"radial gradient",
         new_object(Gradient{{0, 0}, {4, 4}, opaque(255, 0, 0), opaque(0, 0, 255), true}, std::nullopt, std::nullopt),
         "  background-image: radial-gradient(#FF0000, #0000FF);\n", "background-color"},
        {"linear gradient",
         new_object(Gradient{{0, 0}, {4, 4}, opaque(255, 0, 0), opaque(0, 0, 255), false}, std::nullopt, std::nullopt),
         "  background-image: linear-gradient(180deg, #FF0000, #0000FF);\n", ""},
        {"no bounds", new_object(Path{}, std::nullopt, std::nullopt), "/* Path (Vector Path) */\n", "left"},
        // Translucent colours as the canvas shows them: straight, with their alpha.
        {"translucent fill",
         new_object(Rect{{0, 0}, {4, 4}, 0, true}, premultiplied(255, 102, 204, 128), std::nullopt),
         "  background-color: rgba(255,102,203,0.50);\n", "#"},
        {"translucent border", with(rect(0), [](Obj& o) { o.stroke = premultiplied(0, 0, 255, 64); }),
         "  border: 1px solid rgba(0,0,255,0.25);\n", ""},
        {"translucent gradient",
         new_object(Gradient{{0, 0}, {4, 4}, premultiplied(255, 0, 0, 51), Rgba{0, 0, 0, 0}, false}, std::nullopt,
                    std::nullopt),
         "  background-image: linear-gradient(180deg, rgba(255,0,0,0.20), rgba(0,0,0,0.00));\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string css = object_css_rules(c.object);
        if (*c.present) {
            EXPECT_NE(css.find(c.present), std::string::npos) << css;
        }
        if (*c.absent) {
            EXPECT_EQ(css.find(c.absent), std::string::npos) << css;
        }
        EXPECT_TRUE(css.ends_with("}\n"));
    }
}

TEST(ObjectCssRules, ClassNames) {
    EXPECT_EQ(css_class_name("Hero Brand Card"), "hero-brand-card");
    EXPECT_EQ(css_class_name(""), "slice");
    EXPECT_EQ(css_class_name("★"), "-");
    EXPECT_EQ(css_class_name("ÄB"), "-b");  // lower-cased, then each non-ASCII character is one "-"
}
