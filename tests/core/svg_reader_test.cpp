#include <fmt/format.h>
#include <gtest/gtest.h>

#include "doc/document.h"
#include "formats/svg_reader.h"
#include "formats/svg_writer.h"
#include "formats/vector_formats.h"

using namespace tavorline;

namespace {

Document read(std::string_view text) {
    Result<Document> result = parse_svg_document(text);
    EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error());
    return result.ok() ? std::move(result.value()) : Document{};
}

const ObjectList& objects(const Document& doc) { return current_page_ref(doc).layers.at(0).objects; }

}  // namespace

TEST(SvgReader, EmptyTextGivesTheDefaultDocument) {
    for (const char* text : {"", "no tags at all", "<", "</svg>", "<!-- <rect x=\"1\" -->"}) {
        Document doc = read(text);
        EXPECT_EQ(doc.width, 800.0f) << text;
        EXPECT_EQ(current_page_ref(doc).height, 600.0f) << text;
        EXPECT_TRUE(objects(doc).empty()) << text;
        EXPECT_EQ(doc.pages[0].layers.size(), 2u);
        EXPECT_FALSE(doc.dirty);
    }
}

TEST(SvgReader, RootSize) {
    const std::tuple<const char*, float, float> cases[] = {
        {"<svg width=\"400px\" height=\"300\">", 400, 300},
        {"<svg width=\"10cm\" height=\"5cm\">", 800, 600},
        {"<svg viewBox=\"0 0 100 100\">", 800, 600},
        {"<svg width=\"0\" height=\"300\">", 800, 600},
        {"<svg width=\"400\" height=\"-3\">", 800, 600},
        {"<svg width=\"400\">", 800, 600},
        {"<svg width=\" 5pxpx \" height=\"6e1\">", 5, 60},
        {"<svg width=\"100\" height=\"50\"><svg width=\"x\"><svg width=\"30\" height=\"20\">", 30, 20},
        {"<svg width=\"inf\" height=\"nan\">", 800, 600},
    };
    for (auto [text, width, height] : cases) {
        Document doc = read(text);
        EXPECT_EQ(doc.width, width) << text;
        EXPECT_EQ(doc.height, height) << text;
        EXPECT_EQ(current_page_ref(doc).width, width) << text;
        EXPECT_EQ(current_page_ref(doc).height, height) << text;
    }
}

TEST(SvgReader, ElementKinds) {
    Document doc = read(
        "<svg width='200' height='100'>"
        "<RECT X='5' Y='6' WIDTH='7' HEIGHT='8' FILL='#F00' rx=\"2\" ry=\"9\"/>"
        "<circle cx=\"10\" cy=\"11\" r=\"3\" stroke=\"#00ff00\" stroke-width=\"2.5px\"/>"
        "<ellipse cx=\"1\" cy=\"2\" rx=\"3\" ry=\"4\" fill=\"red\" stroke-width=\"thin\"/>"
        "<line x1=\"0\" y1=\"1\" x2=\"2\" y2=\"3\" stroke=\"none\" fill=\"#00ff00\"/>"
        "<polygon points=\"0,0 10,0 10,10 5\"/>"
        "<polyline points=\" 1 2,3\t4\"/>"
        "<path d=\"M 0 0 L 5 5\"/><text x=\"1\">hi</text><g transform=\"translate(50,50)\">"
        "<rect x=\"1\" y=\"2\" width=\"-3\" height=\"4\"/></g>"
        "<circle/></svg>");
    const ObjectList& list = objects(doc);
    ASSERT_EQ(list.size(), 8u);

    EXPECT_EQ(list[0].kind, Shape(Rect{{5, 6}, {12, 14}, 2, true}));
    EXPECT_EQ(list[0].fill, opaque(255, 0, 0));
    EXPECT_EQ(list[0].name, "Rounded Rectangle");
    EXPECT_EQ(list[0].width, 1.0f);

    EXPECT_EQ(list[1].kind, Shape(Ellipse{{10, 11}, {3, 3}, true}));
    EXPECT_EQ(list[1].stroke, opaque(0, 255, 0));
    EXPECT_FALSE(list[1].fill);
    EXPECT_EQ(list[1].width, 2.5f);

    EXPECT_EQ(list[2].kind, Shape(Ellipse{{1, 2}, {3, 4}, true}));
    EXPECT_FALSE(list[2].fill);  // colour names are not read
    EXPECT_EQ(list[2].width, 1.0f);

    EXPECT_EQ(list[3].kind, Shape(Line{{0, 1}, {2, 3}}));
    EXPECT_EQ(list[3].stroke, opaque(0, 255, 0));  // a line takes its fill as stroke
    EXPECT_FALSE(list[3].fill);

    EXPECT_EQ(list[4].kind, Shape(Path{{{0, 0}, {10, 0}, {10, 10}}, true, {}}));
    EXPECT_EQ(list[4].name, "Path");
    EXPECT_EQ(list[5].kind, Shape(Path{{{1, 2}, {3, 4}}, false, {}}));
    // Inside a transformed group the coordinates stay as written.
    EXPECT_EQ(list[6].kind, Shape(Rect{{1, 2}, {-2, 6}, 0, true}));
    EXPECT_EQ(list[7].kind, Shape(Ellipse{{0, 0}, {0, 0}, true}));

    EXPECT_EQ(doc.pages[0].states.at(0).layers.at(0).objects.size(), 8u);  // synchronised
}

TEST(SvgReader, AttributeRules) {
    struct Case {
        const char* tag;
        Rect expected;
    };
    const Case cases[] = {
        {"<rect x=5 y=\"6\" width=\"1\" height=\"1\">", {{0, 6}, {1, 7}, 0, true}},     // unquoted: empty
        {"<rect width=\"1\" width=\"9\" height=\"2\">", {{0, 0}, {9, 2}, 0, true}},   // the later one wins
        {"<rect x = \"3\" y=\"1 \" height=\"2\">", {{3, 1}, {3, 3}, 0, true}},        // blanks around
        {"<rect x=\"5 px\" y=\"5mm\" width=\"50%\" height=\"2pt\">", {{0, 0}, {0, 0}, 0, true}},
        {"<rect x=\"a>b\" y=\"2\">", {{0, 0}, {0, 0}, 0, true}},  // a ">" in a value ends the tag
        {"<rect data-x=\"7\" x=\"+.5e1\" svg:y=\"3\">", {{5, 0}, {5, 0}, 0, true}},
        {"<rect y=\"4\xA0\" x=\"2\x85\">", {{2, 4}, {2, 4}, 0, true}},  // next-line and no-break space are blanks
        {"<rect =\"3\" x=\"1\" title=\"a=b x='9'\">", {{1, 0}, {1, 0}, 0, true}},
        {"<rect x='1\" y=\"2'>", {{0, 0}, {0, 0}, 0, true}},
    };
    for (const Case& c : cases) {
        Document doc = read(c.tag);
        ASSERT_EQ(objects(doc).size(), 1u) << c.tag;
        EXPECT_EQ(objects(doc)[0].kind, Shape(c.expected)) << c.tag;
    }
    // A comment around a tag is one tag starting with "!".
    EXPECT_TRUE(objects(read("<!-- <rect width=\"5\" height=\"5\"/> -->")).empty());
    // An unterminated tag ends the scan; what came before stays.
    EXPECT_EQ(objects(read("<circle r=\"1\"/><rect width=\"5\"")).size(), 1u);
    // A prefixed element name reads as its prefix.
    EXPECT_TRUE(objects(read("<svg:rect width=\"5\" height=\"5\"/>")).empty());
}

TEST(SvgReader, NumberTokens) {
    const std::pair<const char*, std::vector<float>> cases[] = {
        {"10,20 30,40", {10, 20, 30, 40}}, {"10,,20", {10, 20}},   {"1 a 2", {1, 2}},
        {"1-2", {}},                       {"10px,20", {20}},      {"\t-1.5e1\n.5,\v+3", {-15, 0.5f, 3}},
        {"", {}},                          {"1e99 2", {2}},        {"1e-99", {0}},
        {"1e309 1e-400 0.001e-400", {0, 0}},  {"-1e400,1", {1}},  {"0.0001e309", {}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(svg_number_tokens(text), expected) << text;
    // Past the double range by its digits, not its exponent: too large, then too small.
    EXPECT_EQ(svg_number_tokens("1" + std::string(400, '0') + "e-50 0." + std::string(400, '0') + "1e50"),
              std::vector<float>{0});
}

// A number past the double range is refused as one past the float range is,
// not read as zero: the opacities are told as not applied, the stroke width
// keeps its default.
TEST(SvgReader, RefusesNumbersPastTheDoubleRange) {
    for (const char* value : {"1e308", "1e309", "1e400", "-1e309"}) {
        const std::string text = fmt::format(
            "<rect width=\"4\" height=\"4\" fill=\"#FF0000\" fill-opacity=\"{0}\" opacity=\"{0}\" "
            "stroke-width=\"{0}\"/>",
            value);
        SvgSkips skips;
        Result<Document> doc = parse_svg_document(text, &skips);
        ASSERT_TRUE(doc.ok()) << value;
        ASSERT_EQ(objects(doc.value()).size(), 1u) << value;
        const Obj& rect = objects(doc.value())[0];
        EXPECT_EQ(rect.opacity, 1.0f) << value;
        EXPECT_EQ(rect.fill, opaque(255, 0, 0)) << value;
        EXPECT_EQ(rect.width, 1.0f) << value;
        EXPECT_EQ(describe_svg_skips(skips), "attributes not applied: fill-opacity, opacity") << value;
    }
}

// What the reader passes over is told: elements outside its subset by
// name, and the attributes it does not apply; what draws nothing itself is
// not counted.
TEST(SvgReader, TellsWhatItSkipped) {
    const std::pair<const char*, const char*> cases[] = {
        {"<svg width=\"24\" height=\"24\"><rect width=\"2\" height=\"2\" fill=\"#f00\"/></svg>", ""},
        {"<?xml version=\"1.0\"?><!-- <path/> --><svg><title>t</title><desc/><metadata/><defs></defs><g>"
         "<circle r=\"1\"/></g><sodipodi:namedview/></svg>",
         ""},
        {"<svg><path d=\"M0 0\"/></svg>", "1 element skipped (path)"},
        {"<svg><style>path{fill:red}</style><path/><PATH/><text>A<tspan>b</tspan></text></svg>",
         "5 elements skipped (style, path, text, tspan)"},
        {"<svg><a><b/><c/><d/><e/><f/><h/></a></svg>", "7 elements skipped (a, b, c, d, e, f, …)"},
        {"<svg><rect style=\"fill:red\" transform=\"scale(2)\" opacity=\".5\"/><line class=\"x\"/></svg>",
         "attributes not applied: style, transform, class"},
        {"<svg opacity=\"0.5\"><g opacity=\"50%\"><rect fill-opacity=\"1\" stroke-opacity=\"0\"/></g></svg>", ""},
        {"<svg><rect opacity=\"half\" fill-opacity=\"\" stroke-opacity=\"1e99\"/></svg>",
         "attributes not applied: fill-opacity, stroke-opacity, opacity"},
        {"<svg><g fill-opacity=\"0.5\" stroke-opacity=\"0.5\" opacity=\"x\"><rect/></g></svg>",
         "attributes not applied: fill-opacity, stroke-opacity, opacity"},
        {"<svg><rect fill=\"red\" stroke=\"url(#g)\"/><circle fill=\"none\" stroke=\" #00f \"/></svg>",
         "attributes not applied: fill, stroke"},
        {"<svg fill=\"none\" stroke-width=\"2\"><g transform=\"translate(1)\"><rect/></g></svg>",
         "attributes not applied: fill, stroke-width, transform"},
        {"<svg width=\"48\" height=\"48\" viewBox=\"0 0 24 24\"/>", "attributes not applied: viewBox"},
        {"<svg width=\"24\" height=\"24\" viewBox=\"0,0 24 24\"/>", ""},
        {"<svg viewBox=\"0 0 800 600\"><path/><rect style=\"\"/></svg>",
         "1 element skipped (path); attributes not applied: style"},
    };
    for (const auto& [text, expected] : cases) {
        SvgSkips skips;
        ASSERT_TRUE(parse_svg_document(text, &skips).ok()) << text;
        EXPECT_EQ(describe_svg_skips(skips), expected) << text;
    }
}

TEST(SvgReader, RefusesAbsurdSizesAndCounts) {
    Result<Document> huge = parse_svg_document("<svg width=\"2000000\" height=\"10\">");
    ASSERT_FALSE(huge.ok());
    EXPECT_EQ(huge.error(), "SVG page of 2000000 × 10 px is too large to open");
    EXPECT_FALSE(parse_svg_document("<svg width=\"20000\" height=\"20000\">").ok());
    EXPECT_TRUE(parse_svg_document("<svg width=\"16384\" height=\"16384\">").ok());

    std::string many;
    for (std::size_t i = 0; i <= kMaxSvgShapes; ++i) many += "<line/>";
    Result<Document> shapes = parse_svg_document(many);
    ASSERT_FALSE(shapes.ok());
    EXPECT_EQ(shapes.error(), "SVG holds more than 100000 shapes; it was not opened");
    // The page background is no shape: the limit's worth of shapes after it opens.
    many.resize(many.size() - 7);
    Result<Document> with_background = parse_svg_document("<rect width=\"100%\" height=\"100%\" fill=\"#102030\"/>" + many);
    ASSERT_TRUE(with_background.ok()) << with_background.error();
    EXPECT_EQ(objects(with_background.value()).size(), kMaxSvgShapes);
    // Only in the first place: a later one is a shape like any other.
    EXPECT_FALSE(
        parse_svg_document("<line/><rect width=\"100%\" height=\"100%\" fill=\"#102030\"/>" + many.substr(7)).ok());

    std::string points = "<polyline points=\"";
    for (std::size_t i = 0; i <= kMaxSvgPoints; ++i) points += "1,2 ";
    points += "\"/>";
    Result<Document> too_many = parse_svg_document(points);
    ASSERT_FALSE(too_many.ok());
    EXPECT_EQ(too_many.error(), "SVG holds more than 1000000 points; it was not opened");
}

TEST(SvgReader, ReadWriteReadIsStable) {
    const std::string source =
        "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"320\" height=\"240\">\n"
        "<rect x=\"10\" y=\"20\" width=\"30.5\" height=\"40\" rx=\"4\" fill=\"#336699\" stroke=\"#000\" "
        "stroke-width=\"2\"/>\n<circle cx=\"50\" cy=\"60\" r=\"7\" fill=\"#ABCDEF\"/>\n"
        "<ellipse cx=\"1\" cy=\"2\" rx=\"3\" ry=\"4\" stroke=\"#123456\"/>\n"
        "<line x1=\"0\" y1=\"0\" x2=\"9\" y2=\"9\" stroke=\"#FF0000\" stroke-width=\"0.5\"/>\n"
        "<polygon points=\"0,0 10,0 10,10\" fill=\"#00FF00\"/>\n<polyline points=\"1,1 2,3 4,1\" stroke=\"#0000FF\"/>\n"
        "</svg>\n";
    // No background: a transparent page. A written background comes back as
    // the page's colour, not as a shape.
    Document first = read(source);
    EXPECT_TRUE(current_page_ref(first).transparent_bg);
    current_page_mut(first).bg_color = Rgba{12, 34, 56, 255};
    current_page_mut(first).transparent_bg = false;
    const std::string written = write_svg_document(first);
    Document second = read(written);
    EXPECT_EQ(current_page_ref(second).width, 320.0f);
    EXPECT_EQ(current_page_ref(second).bg_color, (Rgba{12, 34, 56, 255}));
    EXPECT_FALSE(current_page_ref(second).transparent_bg);
    EXPECT_EQ(objects(second).size(), objects(first).size());
    for (std::size_t i = 0; i < objects(first).size(); ++i) {
        EXPECT_EQ(objects(second)[i].kind, objects(first)[i].kind) << i;
        EXPECT_EQ(objects(second)[i].fill, objects(first)[i].fill) << i;
        EXPECT_EQ(objects(second)[i].stroke, objects(first)[i].stroke) << i;
        EXPECT_EQ(objects(second)[i].width, objects(first)[i].width) << i;
    }
    EXPECT_EQ(write_svg_document(second), written);
}

// Opacities go where the editor keeps them: a shape's fill-opacity and
// stroke-opacity into its colours (premultiplied), its opacity times those of
// the groups and roots around it into its opacity, for what the groups hold.
TEST(SvgReader, AppliesOpacities) {
    Document doc = read(
        "<svg width=\"20\" height=\"20\" opacity=\"0.5\"><g opacity=\"50%\">"
        "<rect fill=\"#FF66CC\" fill-opacity=\"0.502\" stroke=\"#0000FF\" stroke-opacity=\".25\" opacity=\"0.8\"/>"
        "<g opacity=\"0.5\"/><line stroke=\"#FF0000\" stroke-opacity=\"2\" opacity=\"-1\"/></g>"
        "<line fill=\"#00FF00\" fill-opacity=\"0.2\" stroke-opacity=\"0.9\"/></svg><circle fill=\"#000\"/>");
    const ObjectList& list = objects(doc);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].fill, premultiplied(255, 102, 204, 128));
    EXPECT_EQ(list[0].stroke, premultiplied(0, 0, 255, 64));
    EXPECT_FLOAT_EQ(list[0].opacity, 0.2f);
    // A group that closes itself holds nothing; values are held to 0…1.
    EXPECT_EQ(list[1].stroke, opaque(255, 0, 0));
    EXPECT_EQ(list[1].opacity, 0.0f);
    // A line drawn with its fill takes the fill's opacity.
    EXPECT_EQ(list[2].stroke, premultiplied(0, 255, 0, 51));
    EXPECT_EQ(list[2].opacity, 0.5f);
    EXPECT_EQ(list[3].opacity, 1.0f);  // after the root closed
    EXPECT_TRUE(current_page_ref(doc).transparent_bg);

    // Groups nested deeper than the limit have their opacity told, not applied.
    auto nested = [](std::size_t depth) {
        std::string text;
        for (std::size_t i = 1; i < depth; ++i) text += "<g opacity=\"1\">";
        return text + "<g opacity=\"0.5\"><rect/></g>";
    };
    SvgSkips skips;
    Result<Document> deepest = parse_svg_document(nested(kMaxSvgOpacityDepth), &skips);
    ASSERT_TRUE(deepest.ok());
    EXPECT_EQ(objects(deepest.value())[0].opacity, 0.5f);
    EXPECT_EQ(describe_svg_skips(skips), "");
    Result<Document> deeper = parse_svg_document(nested(kMaxSvgOpacityDepth + 1), &skips);
    ASSERT_TRUE(deeper.ok());
    EXPECT_EQ(objects(deeper.value())[0].opacity, 1.0f);
    EXPECT_EQ(describe_svg_skips(skips), "attributes not applied: opacity");

    // A background with a fill-opacity is a translucent page colour, as the
    // writer writes one; one with an opacity is no page colour but a shape.
    Document faint = read("<rect width=\"100%\" height=\"100%\" fill=\"#FFF\" fill-opacity=\"0.5\"/>");
    EXPECT_FALSE(current_page_ref(faint).transparent_bg);
    EXPECT_EQ(current_page_ref(faint).bg_color, premultiplied(255, 255, 255, 128));
    EXPECT_TRUE(objects(faint).empty());
    Document shape = read("<rect width=\"100%\" height=\"100%\" fill=\"#FFF\" opacity=\"0.5\"/>");
    EXPECT_TRUE(current_page_ref(shape).transparent_bg);
    ASSERT_EQ(objects(shape).size(), 1u);
    EXPECT_EQ(objects(shape)[0].opacity, 0.5f);
}

// What the editor writes of the shapes the reader knows reopens whole: no
// "only partly read", the same colours (every alpha), opacities and page.
TEST(SvgReader, EditorsOwnSvgReopensWhole) {
    const std::pair<bool, Rgba> backgrounds[] = {
        {false, opaque(250, 240, 230)}, {false, premultiplied(250, 240, 230, 100)}, {true, opaque(250, 240, 230)}};
    for (const auto& [transparent, background] : backgrounds) {
        Document doc = new_default_document(64, 48);
        Page& page = current_page_mut(doc);
        page.transparent_bg = transparent;
        page.bg_color = background;
        Obj rect = new_object(Rect{{1, 2}, {30, 20}, 0, true}, premultiplied(255, 102, 204, 128), std::nullopt);
        rect.opacity = 0.75f;
        Obj ellipse = new_object(Ellipse{{20, 20}, {5, 4}, true}, opaque(1, 2, 3), premultiplied(0, 0, 255, 64));
        ellipse.width = 2.0f;
        Obj line = new_object(Line{{0, 0}, {9, 9}}, std::nullopt, premultiplied(10, 200, 30, 200));
        Obj polygon = new_object(Path{{{0, 0}, {10, 0}, {10, 10}}, true, {}}, premultiplied(9, 9, 9, 9), std::nullopt);
        page.layers[0].objects = {rect, ellipse, line, polygon};
        page.layers[0].opacity = 0.5f;
        sync_current_state(page);

        std::string skipped = "not read";
        Result<Document> back = document_from_svg_text(write_svg_document(doc), &skipped);
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_EQ(skipped, "");
        const Page& read_page = current_page_ref(back.value());
        EXPECT_EQ(read_page.transparent_bg, transparent);
        if (!transparent) {
            EXPECT_EQ(read_page.bg_color, page.bg_color);
        }
        const ObjectList& list = read_page.layers[0].objects;
        ASSERT_EQ(list.size(), 4u);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Obj& written = page.layers[0].objects[i];
            EXPECT_EQ(list[i].kind, written.kind) << i;
            EXPECT_EQ(list[i].fill, written.fill) << i;
            EXPECT_EQ(list[i].stroke, written.stroke) << i;
            // The layer's opacity folds into its objects', as the page draws them.
            EXPECT_FLOAT_EQ(list[i].opacity, written.opacity * 0.5f) << i;
        }
    }
    // Every alpha a colour can have reads back as written.
    for (int alpha = 0; alpha <= 255; ++alpha) {
        Document doc = new_default_document(8, 8);
        const Rgba color = premultiplied(200, 100, 50, static_cast<std::uint8_t>(alpha));
        current_page_mut(doc).layers[0].objects = {new_object(Rect{{0, 0}, {4, 4}}, color, color)};
        Document back = read(write_svg_document(doc));
        ASSERT_EQ(objects(back).size(), 1u);
        EXPECT_EQ(objects(back)[0].fill, color) << alpha;
        EXPECT_EQ(objects(back)[0].stroke, color) << alpha;
    }
}
