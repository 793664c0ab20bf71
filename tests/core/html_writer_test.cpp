/*
 * Builds small documents in memory, writes them out and checks the resulting text: whole HTML
 * pages, the links laid over the picture for slices, the filter for link addresses, and the CSS
 * rules of one object. The page tests share one path: a default or fixture document is changed
 * through its current page, passed with an HtmlSetup to write_html_page, and the string that comes
 * back is compared in full or searched for fragments. The searches are exact, down to spaces and
 * quotes, so a harmless change of layout in the writer also fails them. One test additionally
 * hands its page to the external xmllint program and is skipped where that cannot be run.
 */
#include <gtest/gtest.h>

#include "doc/document.h"
#include "formats/css_rules.h"
#include "formats/html_writer.h"
#include "formats/svg_writer.h"
#include "markup_fixture.h"
#include "platform/process.h"

using namespace tavorline;
using namespace tavorline::markup_test;

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The corners are stored as given, neither sorted nor checked, so a test can pass an empty or
// reversed rectangle on purpose.
Obj slice_object(Vec2f min, Vec2f max, std::string url, std::string alt = "", std::string target = "") {
    Slice slice;
    slice.min = min;
    slice.max = max;
    slice.url = std::move(url);
    slice.alt = std::move(alt);
    slice.target = std::move(target);
    return new_object(slice, std::nullopt, std::nullopt);
}

}  // namespace

TEST(HtmlPage, DefaultSetupOnAWhitePage) {
    Document doc = new_default_document(800, 600);
    doc.name = "Banner.lx.png";
    // The picture is written separately and spliced into the expected text, so this test pins the
    // wrapper around it and not the SVG itself.
    const std::string svg = write_svg_document(doc);
    // The double space after "position: relative;" is intended: the grid setup puts its
    // declarations there, and the default leaves the place empty.
    EXPECT_EQ(write_html_page(doc, HtmlSetup{}),
              "<!DOCTYPE html>\n"
              "<html lang=\"en\">\n"
              "<head>\n"
              "  <meta charset=\"utf-8\">\n"
              "  <meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">\n"
              "  <title>Banner.lx.png</title>\n"
              "  <style>\n"
              "    body { margin: 0; background: rgb(255,255,255); display: flex; justify-content: center; "
              "padding: 24px; font-family: sans-serif; }\n"
              "    .lx-stage { position: relative;  width: 800px; height: 600px; box-shadow: 0 8px 24px "
              "rgba(0,0,0,0.45); }\n"
              "    .lx-slice { position: absolute; display: block; text-decoration: none; }\n"
              "  </style>\n"
              "</head>\n"
              "<body>\n"
              "  <div class=\"lx-stage\">\n" +
                  svg +
                  "\n"
                  "  </div>\n"
                  "</body>\n"
                  "</html>\n");
}

TEST(HtmlPage, SetupOptions) {
    Document doc = new_default_document(640, 480);
    Page& page = current_page_mut(doc);
    // The slice is present for the whole table, so the row without slices shows that the option
    // drops it, not that there was none.
    page.layers.back().objects.push_back(slice_object({1, 2}, {11, 12}, "https://example.com/"));
    struct Case {
        const char* what;
        HtmlSetup setup;
        bool transparent;
        std::vector<std::string> present;
        std::vector<std::string> absent;
        Rgba color = opaque(255, 255, 255);  // the page's, stored premultiplied
    };
    // Starts from the defaults and applies one change, so a row names just the options in which it
    // differs.
    auto setup = [](auto change) {
        HtmlSetup s;
        change(s);
        return s;
    };
    // The translucent rows expect blue 203, not 204, because the colour went through eight-bit
    // premultiplying: 204 at alpha 128 is stored as 102, and 102 * 255 / 128 gives 203. Green
    // survives: 102 is stored as 51, which gives 102 again. The alpha prints as 128 / 255 = 0.502.
    const Case cases[] = {
        {"transparent page", HtmlSetup{}, true, {"background: #222;"}, {"rgb("}},
        {"no background", setup([](HtmlSetup& s) { s.export_background = false; }), false, {"background: #222;"}, {}},
        // A translucent page shows its straight colour at its alpha, around the stage and on it,
        // drawn once: by the body, which lies under the stage, or else by the page's own rect.
        {"translucent page",
         HtmlSetup{},
         false,
         {"background: rgba(255,102,203,0.502);"},
         {"rgb(", "<rect width=\"100%\"", "fill-opacity"},
         premultiplied(255, 102, 204, 128)},
        {"translucent page, no background",
         setup([](HtmlSetup& s) { s.export_background = false; }),
         false,
         {"background: #222;", "<rect width=\"100%\" height=\"100%\" fill=\"#FF66CB\" fill-opacity=\"0.502\"/>"},
         {"rgba(255,102,203"},
         premultiplied(255, 102, 204, 128)},
        // An opaque page keeps both: the rect covers the body's colour exactly.
        {"opaque page",
         HtmlSetup{},
         false,
         {"background: rgb(255,102,204);", "<rect width=\"100%\" height=\"100%\" fill=\"#FF66CC\"/>"},
         {},
         opaque(255, 102, 204)},
        {"xhtml",
         setup([](HtmlSetup& s) { s.markup = 1; }),
         false,
         {"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
          "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n<html"},
         {"<!DOCTYPE html>"}},
        {"grid",
         setup([](HtmlSetup& s) { s.markup = 2; }),
         false,
         {".lx-stage { position: relative; display: grid; place-items: center; width: 640px;"},
         {}},
        {"plain body",
         setup([](HtmlSetup& s) { s.center_stage = false; s.viewport_meta = false; }),
         false,
         {"  <meta charset=\"utf-8\">\n  <title>", "; padding: 12px; font-family"},
         {"viewport", "flex"}},
        {"without slices", setup([](HtmlSetup& s) { s.include_slices = false; }), false, {"</svg>\n\n  </div>\n"},
         {"lx-slice\" href"}},
        {"with slices", HtmlSetup{}, false, {"href=\"https://example.com/\" target=\"_self\""}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The document is shared by the rows, so both page properties are set on each pass;
        // otherwise a row would inherit the background of the one before it.
        page.transparent_bg = c.transparent;
        page.bg_color = c.color;
        const std::string html = write_html_page(doc, c.setup);
        for (const std::string& part : c.present) EXPECT_TRUE(contains(html, part)) << html;
        // The fragments must not match unrelated text. "rgb(" does not occur in the "rgba(" of the
        // stage's shadow, and the slice row looks for the class followed by href because the
        // stylesheet names the class even on a page with no slices.
        for (const std::string& part : c.absent) EXPECT_FALSE(contains(html, part)) << html;
    }
}

TEST(HtmlPage, SliceLinks) {
    Document doc = new_default_document(100, 100);
    Page& page = current_page_mut(doc);
    Layer hidden;
    hidden.name = "Hidden";
    hidden.visible = false;
    // An empty rectangle, address and target exercise the fallbacks: a size of 1px, "#" and
    // "_self".
    Obj hotspot = slice_object({5, 5}, {5, 5}, "", "Say \"hi\"");
    std::get<Slice>(hotspot.kind).is_hotspot = true;
    hotspot.visible = false;
    // The object is copied here and the layer on the next line, so the flags have to be set
    // before. Neither the hidden layer nor the hidden object keeps the link off the page.
    hidden.objects.push_back(hotspot);
    page.layers.push_back(hidden);
    // This lands in the hidden layer too, now the last one. Its corners are reversed: the left
    // edge is the smaller x, 10, and the top 20.4 prints as 20. The spans of 20.5 and 19.6 both
    // print as 20.
    page.layers.back().objects.push_back(slice_object({30.5f, 40}, {10, 20.4f}, "mailto:a@b.c?subject=x&y", "", "_top"));
    const std::string html = write_html_page(doc, HtmlSetup{});
    EXPECT_TRUE(contains(html,
                         "    <a class=\"lx-slice\" href=\"#\" target=\"_self\" title=\"Say &quot;hi&quot;\" "
                         "style=\"left:5px;top:5px;width:1px;height:1px;\"></a>\n"));
    EXPECT_TRUE(contains(html,
                         "    <a class=\"lx-slice\" href=\"mailto:a@b.c?subject=x&amp;y\" target=\"_top\" title=\"\" "
                         "style=\"left:10px;top:20px;width:20px;height:20px;\"></a>\n  </div>\n"));
}

// A refused address becomes "#", an accepted one comes back unchanged, capitals included. A colon
// after the "?" does not make a scheme. The rows with a leading space, a tab or a control
// character matter because browsers drop those before reading the scheme.
TEST(HtmlPage, OnlySafeLinkSchemes) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://example.com/a?b#c", "https://example.com/a?b#c"},
        {"HTTP://EXAMPLE.COM", "HTTP://EXAMPLE.COM"},
        {"mailto:someone@example.com", "mailto:someone@example.com"},
        {"pages/next.html", "pages/next.html"},
        {"#section-2", "#section-2"},
        {"/root?x=a:b", "/root?x=a:b"},
        {"javascript:alert(1)", "#"},
        {" JavaScript:alert(1)", "#"},
        {"java\tscript:alert(1)", "#"},
        {"\x01javascript:alert(1)", "#"},
        {"data:text/html,<script>", "#"},
        {"file:///etc/passwd", "#"},
        {"vbscript:x", "#"},
    };
    for (auto [url, expected] : cases) EXPECT_EQ(safe_link_address(url), expected) << url;
}

TEST(HtmlPage, HostileNamesStayInsideTheirPlaces) {
    Document doc = fixture_document();
    doc.name = "</title><script>alert(1)</script>";
    Page& page = current_page_mut(doc);
    // Each string begins by closing the attribute it is written into, so one left unescaped would
    // show up as a new attribute or tag.
    page.layers.back().objects.push_back(slice_object({0, 0}, {9, 9}, "x\" onmouseover=\"alert(1)",
                                                      "\"><script>", "_blank\" onclick=\"x"));
    const std::string html = write_html_page(doc, HtmlSetup{});
    EXPECT_FALSE(contains(html, "<script>"));
    // The raw quote is part of the search: the words may appear in the page, but only behind an
    // escaped quote.
    EXPECT_FALSE(contains(html, "\" onmouseover"));
    EXPECT_FALSE(contains(html, "\" onclick"));
    EXPECT_TRUE(contains(html, "<title>&lt;/title&gt;&lt;script&gt;alert(1)&lt;/script&gt;</title>"));

    // The HTML parser of libxml2 knows no SVG tags; anything else it reports is a fault.
    ProcessOptions options;
    options.standard_input = html;
    options.timeout = std::chrono::seconds(20);
    auto lint = run_process({"xmllint", "--html", "--noout", "-"}, options);
    // Exit code 127 is the shell convention for a command not found. The string checks above have
    // already run, so a skip loses just the parser's opinion.
    if (!lint.ok() || lint->exit_code == 127) GTEST_SKIP() << "xmllint is not installed";
    std::size_t start = 0;
    const std::string& report = lint->standard_error;
    while (start < report.size()) {
        std::size_t end = report.find('\n', start);
        if (end == std::string::npos) end = report.size();
        const std::string line = report.substr(start, end - start);
        // A report spreads over several lines, with an excerpt of the source, so the lines without
        // this text are passed over. The exit code is not judged, since the SVG tags alone raise
        // errors.
        if (contains(line, "parser error")) {
            EXPECT_TRUE(contains(line, ": Tag ") && contains(line, " invalid")) << line;
        }
        start = end + 1;
    }
}

TEST(ObjectCssRules, NameCannotCloseTheComment) {
    Obj object = new_object(Rect{{0, 0}, {1, 1}}, std::nullopt, std::nullopt);
    object.name = "a */ body { display: none } /*";
    const std::string css = object_css_rules(object);
    EXPECT_TRUE(css.starts_with("/* a * / body { display: none } /* (Rectangle) */\n")) << css;
    // The first comment end must be the one the writer adds after the type name. If neither text
    // were found the two sides would still differ, npos against 0, and the check would fail.
    EXPECT_EQ(css.find("*/"), css.find(" */\n") + 1);
}
