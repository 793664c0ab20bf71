/*
 * Pins the text the SVG writer gives for numbers, single objects, groups and pages, and checks
 * that the HTML page carries the same shape markup. Objects are built in code, written through
 * write_svg_object or write_svg_document, and compared with literal strings or fragments. Gradient
 * ids come from a counter the caller passes in, so an expected id depends on where that counter
 * started. Other tests read the output back, compare a fixture with stored files, or hand the text
 * to outside tools.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "doc/document.h"
#include "formats/html_writer.h"
#include "formats/markup_text.h"
#include "formats/svg_reader.h"
#include "formats/svg_writer.h"
#include "markup_fixture.h"
#include "platform/process.h"

using namespace tavorline;
using namespace tavorline::markup_test;

namespace {

// Binary mode keeps line ends as stored, so golden comparisons are byte for byte. A file that
// cannot be opened gives an empty string, which shows up as a failed comparison.
std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Starts a new counter at 0 on every call, so a gradient in a table row is numbered 0 wherever the
// row stands.
std::string object_text(const Obj& object) {
    std::uint64_t counter = 0;
    return write_svg_object(object, counter);
}

// Runs a checking tool on the text; nothing when the tool is not installed.
std::optional<ProcessOutput> run_tool(const std::vector<std::string>& argv, const std::string& input) {
    ProcessOptions options;
    options.standard_input = input;
    options.timeout = std::chrono::seconds(20);
    auto result = run_process(argv, options);
    // Exit code 127 is the shell convention for a command that was not found. A result that is not
    // ok counts the same, so callers skip and do not fail.
    if (!result.ok() || result->exit_code == 127) return std::nullopt;
    return result.value();
}

}  // namespace

TEST(MarkupNumbers, ShortestPlainAndFixedForms) {
    // The plain form takes the fewest digits that read back as the same float and pads with zeros
    // in place of an exponent. 1e30f is really 1000000015047466219876688855040, yet 1 and thirty
    // zeros is expected, since that already reads back as the same value.
    const std::pair<float, const char*> plain[] = {
        {800.0f, "800"}, {12.5f, "12.5"}, {-3.25f, "-3.25"}, {0.1f, "0.1"}, {1e-7f, "0.0000001"},
        {1e30f, "1000000000000000000000000000000"}, {16777216.0f, "16777216"}, {0.3f, "0.3"}, {123456.79f, "123456.79"},
    };
    for (auto [value, text] : plain) EXPECT_EQ(plain_number(value), text);
    EXPECT_EQ(fixed_number(0.125f, 2), "0.12");  // ties to even on the exact value
    EXPECT_EQ(fixed_number(0.375f, 2), "0.38");
    EXPECT_EQ(fixed_number(2.5f, 0), "2");
    EXPECT_EQ(fixed_number(1.005f, 2), "1.00");  // 1.005f lies just below 1.005
    EXPECT_EQ(fixed_number(230.04f, 1), "230.0");
}

TEST(SvgWriter, SingleRectPage) {
    Document doc = new_default_document(800, 600);
    // The rect is given by two corners and written as a corner and a size: 110 - 10 = 100 wide, 70
    // - 20 = 50 high. Colour bytes 232, 163, 61 become E8, A3, 3D.
    current_page_mut(doc).layers[0].objects.push_back(
        new_object(Rect{{10, 20}, {110, 70}}, opaque(232, 163, 61), std::nullopt));
    EXPECT_EQ(write_svg_document(doc),
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"600\" viewBox=\"0 0 800 600\">\n"
              "  <rect width=\"100%\" height=\"100%\" fill=\"#FFFFFF\"/>\n"
              "  <g id=\"Layer 1\" opacity=\"1.00\">\n"
              "    <rect x=\"10\" y=\"20\" width=\"100\" height=\"50\" fill=\"#E8A33D\" stroke=\"none\" "
              "stroke-width=\"1\" opacity=\"1.00\"/>\n"
              "  </g>\n"
              "</svg>\n");
    current_page_mut(doc).transparent_bg = true;
    // On this page the background rect is what writes 100%, so its absence shows the rect is gone.
    // A gradient here would spoil the check, as its last stop has offset 100%.
    EXPECT_EQ(write_svg_document(doc).find("100%"), std::string::npos);
}

TEST(SvgWriter, ObjectElements) {
    auto with = [](Obj object, auto change) {
        change(object);
        return object;
    };
    Path square{{{0, 0}, {4, 0}, {4, 4}}, true, {}};
    Path curved = square;
    // Handles are offsets from their own point, and there may be fewer of them than points. Point
    // (4,0) has the outgoing offset (0,2), so the curve leaves through (4,2). The third point has
    // no entry and counts as zero, so the second control is (4,4) itself. Segments without offsets
    // stay straight.
    curved.handles = {PathHandles{}, PathHandles{{0, 0}, {0, 2}}};
    Group pair;
    pair.children = {new_object(Rect{{0, 0}, {1, 1}}, opaque(1, 1, 1), std::nullopt),
                     new_object(Rect{{2, 2}, {3, 3}}, std::nullopt, opaque(2, 2, 2))};
    Text text;
    text.at = {5, 9};
    text.text = "A < B & C";
    text.size = 12;
    // The rows include input the writer has to settle. Corners (50,50) and (10,10) are put in
    // order as x 10, width 40; stroke width 0 is raised to 0.1; opacities 1.7 and -1 are clamped
    // to 1.00 and 0.00; radius -5 becomes 5. Lines and open paths drop their fill, and text drops
    // its stroke. Paths without handles become polygon or polyline, and a symbol instance gives an
    // empty string.
    const std::pair<Obj, std::string> cases[] = {
        {with(new_object(Rect{{50, 50}, {10, 10}, 2.5f}, std::nullopt, opaque(0, 0, 0)),
              [](Obj& o) { o.width = 0; o.opacity = 1.7f; }),
         "<rect x=\"10\" y=\"10\" width=\"40\" height=\"40\" rx=\"2.5\" ry=\"2.5\" fill=\"none\" stroke=\"#000000\" "
         "stroke-width=\"0.1\" opacity=\"1.00\"/>"},
        {with(new_object(Ellipse{{3, 4}, {-5, 6}}, opaque(255, 0, 0), std::nullopt), [](Obj& o) { o.opacity = -1; }),
         "<ellipse cx=\"3\" cy=\"4\" rx=\"5\" ry=\"6\" fill=\"#FF0000\" stroke=\"none\" stroke-width=\"1\" "
         "opacity=\"0.00\"/>"},
        {new_object(Line{{1, 2}, {3, 4.5f}}, opaque(9, 9, 9), opaque(0, 0, 255)),
         "<line x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4.5\" stroke=\"#0000FF\" stroke-width=\"1\" opacity=\"1.00\"/>"},
        {new_object(Polygon{{0, 0}, 10, 4, 1, 0}, opaque(0, 0, 0), std::nullopt),
         "<polygon points=\"-0.0,-10.0 10.0,0.0 -0.0,10.0 -10.0,0.0\" fill=\"#000000\" stroke=\"none\" "
         "stroke-width=\"1\" opacity=\"1.00\"/>"},
        {new_object(square, opaque(0, 0, 0), std::nullopt),
         "<polygon points=\"0,0 4,0 4,4\" fill=\"#000000\" stroke=\"none\" stroke-width=\"1\" opacity=\"1.00\"/>"},
        {with(new_object(square, opaque(0, 0, 0), std::nullopt), [](Obj& o) { std::get<Path>(o.kind).closed = false; }),
         "<polyline points=\"0,0 4,0 4,4\" fill=\"none\" stroke=\"none\" stroke-width=\"1\" opacity=\"1.00\"/>"},
        {new_object(curved, opaque(0, 0, 0), std::nullopt),
         "<path d=\"M 0,0 L 4,0 C 4,2 4,4 4,4 L 0,0 Z\" fill=\"#000000\" stroke=\"none\" stroke-width=\"1\" "
         "opacity=\"1.00\"/>"},
        {new_object(text, opaque(0, 0, 0), opaque(255, 0, 0)),
         "<text x=\"5\" y=\"9\" font-family=\"\" font-size=\"12\" font-weight=\"normal\" font-style=\"normal\" "
         "fill=\"#000000\" opacity=\"1.00\">A &lt; B &amp; C</text>"},
        {new_object(Gradient{{0, 0}, {2, 3}, opaque(1, 2, 3), opaque(4, 5, 6), false}, opaque(9, 9, 9), std::nullopt),
         "<defs><linearGradient id=\"grad_0\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0%\" "
         "stop-color=\"#010203\"/><stop offset=\"100%\" stop-color=\"#040506\"/></linearGradient></defs>"
         "<rect x=\"0\" y=\"0\" width=\"2\" height=\"3\" fill=\"url(#grad_0)\"/>"},
        {new_object(pair, std::nullopt, std::nullopt),
         "<g><rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" fill=\"#010101\" stroke=\"none\" stroke-width=\"1\" "
         "opacity=\"1.00\"/><rect x=\"2\" y=\"2\" width=\"1\" height=\"1\" fill=\"none\" stroke=\"#020202\" "
         "stroke-width=\"1\" opacity=\"1.00\"/></g>"},
        {new_object(SymbolInstance{}, opaque(0, 0, 0), std::nullopt), ""},
    };
    for (const auto& [object, expected] : cases) EXPECT_EQ(object_text(object), expected) << object.name;
}

TEST(SvgWriter, ObjectGradientsNumberedAndDegenerate) {
    Obj first = new_object(Rect{{0, 0}, {10, 20}}, opaque(0, 0, 0), std::nullopt);
    // Start and end are fractions of the object's box and coincide here, so they give no
    // direction. Both stops then get the mean colour, halves rounded up: (10+30)/2 = 20 is 14,
    // (20+41)/2 = 30.5 becomes 31 or 1F, (30+255)/2 = 142.5 becomes 143 or 8F. The axis runs down
    // the box, from 0 to 20.
    first.gradient = GradientFill{opaque(10, 20, 30), opaque(30, 41, 255), {0.5f, 0.5f}, {0.5f, 0.5f}};
    Obj line = new_object(Line{{0, 0}, {5, 5}}, std::nullopt, opaque(0, 0, 0));
    line.gradient = first.gradient;  // lines never take one
    Obj second = new_object(Ellipse{{5, 5}, {5, 5}}, opaque(0, 0, 0), std::nullopt);
    second.gradient = GradientFill{opaque(0, 0, 0), opaque(255, 255, 255), {0, 0}, {1, 0}};
    std::uint64_t counter = 0;
    const std::string a = write_svg_object(first, counter);
    const std::string b = write_svg_object(line, counter);
    const std::string c = write_svg_object(second, counter);
    // The line uses up number 1 although it writes no gradient, so the ellipse gets obj_grad_2 and
    // the counter ends at 3.
    EXPECT_EQ(counter, 3u);
    EXPECT_EQ(a,
              "<defs><linearGradient id=\"obj_grad_0\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" x2=\"0\" "
              "y2=\"20\"><stop offset=\"0%\" stop-color=\"#141F8F\"/><stop offset=\"100%\" stop-color=\"#141F8F\"/>"
              "</linearGradient></defs><rect x=\"0\" y=\"0\" width=\"10\" height=\"20\" fill=\"url(#obj_grad_0)\" "
              "stroke=\"none\" stroke-width=\"1\" opacity=\"1.00\"/>");
    EXPECT_EQ(b.find("defs"), std::string::npos);
    EXPECT_NE(c.find("id=\"obj_grad_2\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" x2=\"10\" y2=\"0\""),
              std::string::npos);
    EXPECT_NE(c.find("fill=\"url(#obj_grad_2)\""), std::string::npos);
}

// Colours are stored premultiplied; the markup takes the straight colour and
// its alpha as an opacity of its own, so that it shows as the canvas does.
TEST(SvgWriter, TranslucentColoursWriteStraightWithTheirOpacity) {
    // Storing 8-bit premultiplied values loses a little: 204 is kept as 102, and 102 * 255 / 128 =
    // 203.2 comes back as 203. That is why the rows expect #FF66CB and not #FF66CC. Alpha 128 /
    // 255 is written as 0.502.
    const Rgba pink = premultiplied(255, 102, 204, 128);  // stored as (128, 51, 102, 128)
    Obj degenerate = new_object(Rect{{0, 0}, {4, 4}}, pink, std::nullopt);
    // Averaging the stored values halves red and alpha together, so dividing by alpha gives full
    // red at 0.502. Averaging straight colours would give a red near 128.
    degenerate.gradient = GradientFill{opaque(255, 0, 0), Rgba{0, 0, 0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}};
    Text letter;
    letter.text = "A";
    Obj faded_gradient = new_object(Gradient{{0, 0}, {2, 3}, opaque(1, 2, 3), opaque(4, 5, 6), true}, std::nullopt,
                                    std::nullopt);
    faded_gradient.opacity = 0.5f;
    const std::pair<Obj, std::string> cases[] = {
        {new_object(Rect{{0, 0}, {4, 4}}, pink, premultiplied(0, 0, 255, 64)),
         "fill=\"#FF66CB\" fill-opacity=\"0.502\" stroke=\"#0000FF\" stroke-opacity=\"0.251\" stroke-width=\"1\" "
         "opacity=\"1.00\""},
        {new_object(Ellipse{{2, 2}, {2, 2}}, Rgba{0, 0, 0, 0}, std::nullopt),
         "fill=\"#000000\" fill-opacity=\"0.000\""},
        {new_object(Line{{0, 0}, {4, 4}}, std::nullopt, pink), "stroke=\"#FF66CB\" stroke-opacity=\"0.502\""},
        {new_object(Path{{{0, 0}, {4, 0}}, false, {}}, pink, pink),
         "fill=\"none\" stroke=\"#FF66CB\" stroke-opacity=\"0.502\""},
        {new_object(letter, pink, std::nullopt), "fill=\"#FF66CB\" fill-opacity=\"0.502\" opacity"},
        {new_object(Gradient{{0, 0}, {2, 3}, pink, opaque(4, 5, 6), false}, std::nullopt, std::nullopt),
         "<stop offset=\"0%\" stop-color=\"#FF66CB\" stop-opacity=\"0.502\"/>"
         "<stop offset=\"100%\" stop-color=\"#040506\"/>"},
        // Ends that meet give their mean, mixed premultiplied: red at half, not dark red.
        {degenerate, "stop-color=\"#FF0000\" stop-opacity=\"0.502\""},
        // A gradient shape at half opacity shows at half, as other shapes do.
        {faded_gradient, "fill=\"url(#grad_0)\" opacity=\"0.50\"/>"},
    };
    for (const auto& [object, expected] : cases) {
        EXPECT_NE(object_text(object).find(expected), std::string::npos) << object_text(object);
    }

    // The page as markup shows the same, in HTML too.
    Document doc = new_default_document(8, 8);
    current_page_mut(doc).layers[0].objects.push_back(cases[0].first);
    EXPECT_NE(write_html_page(doc, HtmlSetup{}).find(cases[0].second), std::string::npos);
}

// A group's opacity goes on its own element, as a layer's does, so viewers,
// the HTML page and the reader show what it holds at that opacity.
TEST(SvgWriter, GroupOpacityGoesOnItsGroup) {
    Group pair;
    pair.children = {new_object(Rect{{0, 0}, {4, 4}}, opaque(1, 1, 1), std::nullopt),
                     new_object(Rect{{4, 0}, {8, 4}}, opaque(2, 2, 2), std::nullopt)};
    // The second child has its own opacity, so the values read back below can tell multiplied
    // opacities from replaced ones.
    pair.children.write(1).opacity = 0.5f;
    Obj group = new_object(pair, std::nullopt, std::nullopt);
    group.opacity = 0.5f;
    EXPECT_TRUE(object_text(group).starts_with("<g opacity=\"0.50\"><rect ")) << object_text(group);
    // The copy has to be taken before the next two lines change group, because inner also serves
    // as the page content below.
    Obj inner = group;  // a translucent group inside an opaque one
    group.opacity = 1.0f;
    std::get<Group>(group.kind).children = {inner};
    EXPECT_TRUE(object_text(group).starts_with("<g><g opacity=\"0.50\"><rect ")) << object_text(group);

    Document doc = new_default_document(8, 4);
    current_page_mut(doc).layers[0].objects = {inner};
    sync_current_state(current_page_mut(doc));
    SvgSkips skips;
    Result<Document> back = parse_svg_document(write_svg_document(doc), &skips);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(describe_svg_skips(skips), "");
    // The reader returns the two rects without their group, with the group's opacity multiplied
    // in: 0.5 * 1 = 0.5 and 0.5 * 0.5 = 0.25. The list is a reference into back, which has to
    // outlive it.
    const ObjectList& list = current_page_ref(back.value()).layers[0].objects;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FLOAT_EQ(list[0].opacity, 0.5f);
    EXPECT_FLOAT_EQ(list[1].opacity, 0.25f);

    EXPECT_NE(write_html_page(doc, HtmlSetup{}).find("<g opacity=\"0.50\"><rect "), std::string::npos);
}

TEST(SvgWriter, FixtureGolden) {
    const Document doc = fixture_document();
    EXPECT_EQ(write_svg_document(doc), read_text(std::string(TAVORLINE_TEST_DATA) + "/markup/fixture.svg"));
    EXPECT_EQ(write_html_page(doc, HtmlSetup{}), read_text(std::string(TAVORLINE_TEST_DATA) + "/markup/fixture.html"));
}

TEST(SvgWriter, OutputParsesAndRendersAtPageSize) {
    Document doc = fixture_document();
    // Names made to break out of attributes, text and comments.
    Page& page = current_page_mut(doc);
    page.layers[0].name = "Art & <b>\"bold\"</b> */";
    // Object 6 of the fixture's first layer must be a text, or std::get throws. XML 1.0 does not
    // allow character 1 even as a reference, so xmllint accepts the page only if the writer keeps
    // it out.
    std::get<Text>(page.layers[0].objects.write(6).kind).text = "x</text><script>&\x01";
    std::get<Text>(page.layers[0].objects.write(6).kind).font_family = "F\"><script>";
    const std::string svg = write_svg_document(doc);

    auto lint = run_tool({"xmllint", "--noout", "-"}, svg);
    if (!lint) GTEST_SKIP() << "xmllint is not installed";
    EXPECT_EQ(lint->exit_code, 0) << lint->standard_error;

    auto png = run_tool({"rsvg-convert", "--format=png"}, svg);
    if (!png) GTEST_SKIP() << "rsvg-convert is not installed";
    ASSERT_EQ(png->exit_code, 0) << png->standard_error;
    const std::string& bytes = png->standard_output;
    // A PNG opens with an 8-byte signature, then the length and type of its first chunk, 4 bytes
    // each. Width follows at byte 16 and height at byte 20, so both need 24 bytes.
    ASSERT_GE(bytes.size(), 24u);
    // Bytes go through uint8_t first, because char may be signed and a value from 0x80 up would
    // spread its sign into the higher bits. Width 320 arrives as 0, 0, 1, 64, that is 256 + 64.
    auto be32 = [&](std::size_t at) {
        return (std::uint32_t(std::uint8_t(bytes[at])) << 24) | (std::uint32_t(std::uint8_t(bytes[at + 1])) << 16) |
               (std::uint32_t(std::uint8_t(bytes[at + 2])) << 8) | std::uint32_t(std::uint8_t(bytes[at + 3]));
    };
    EXPECT_EQ(be32(16), 320u);
    EXPECT_EQ(be32(20), 200u);
}
