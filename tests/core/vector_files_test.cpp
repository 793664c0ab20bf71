/*
 * Checks that SVG and HTML files pass correctly through the general file functions: export picks a
 * writer by extension, and opening or importing an SVG yields its shapes. The export tests compare
 * against a direct call of the writer, so they cover the choice and the settings passed on, not
 * the markup itself. The import test uses real files in a scratch folder.
 */
#include <gtest/gtest.h>

#include "app/editor_app.h"
#include "app/files/document_files.h"
#include "doc/document.h"
#include "formats/export.h"
#include "formats/html_writer.h"
#include "formats/svg_writer.h"
#include "files_fixture.h"
#include "markup_fixture.h"
#include "platform/theme_probe.h"
#include "../support/states.h"

using namespace tavorline;
using namespace tavorline::testing;

namespace {

// Copies by length, so a zero byte does not end the text early and the comparison covers the whole
// output.
std::string as_text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

TEST(VectorFiles, ExportBySvgAndHtmlExtension) {
    const Document doc = markup_test::fixture_document();
    // The capital letters show that the case of the extension does not matter.
    auto svg = encode_document_by_extension(doc, "/tmp/out.SVG", 50, std::nullopt);
    ASSERT_TRUE(svg.ok()) << svg.error();
    EXPECT_EQ(as_text(svg.value()), write_svg_document(doc));  // the scale does not apply

    HtmlSetup grid;
    grid.markup = 2;
    auto html = encode_document_by_extension(doc, "page.htm", 100, grid);
    ASSERT_TRUE(html.ok()) << html.error();
    EXPECT_EQ(as_text(html.value()), write_html_page(doc, grid));
    // Without a setup the page is written with a default HtmlSetup; .htm and .html both lead to
    // the HTML writer.
    auto default_html = encode_document_by_extension(doc, "page.html", 100, std::nullopt);
    ASSERT_TRUE(default_html.ok());
    EXPECT_EQ(as_text(default_html.value()), write_html_page(doc, HtmlSetup{}));
}

TEST(VectorFiles, OpenAndImportSvg) {
    ScratchFolder folder;
    const std::string path = folder.file("Badge.svg");
    const std::string text =
        "<svg width=\"300\" height=\"200\"><rect x=\"1\" y=\"2\" width=\"3\" height=\"4\" fill=\"#123456\"/>"
        "<circle cx=\"9\" cy=\"9\" r=\"2\" stroke=\"#ff0000\"/></svg>";
    write_bytes_to(path, std::vector<std::uint8_t>(text.begin(), text.end()));

    EditorApp app = test_app_state();
    auto opened = app.file_service->open(path);
    ASSERT_TRUE(opened.ok()) << opened.error();
    EXPECT_EQ(opened->name, "Badge.svg");
    EXPECT_EQ(current_page_ref(opened.value()).width, 300.0f);
    EXPECT_EQ(current_page_ref(opened.value()).layers[0].objects.size(), 2u);

    // Importing adds the rectangle and the circle to the active layer instead of opening a
    // document, so the count is taken first and compared as a difference.
    const std::size_t before = current_page_ref(app.doc).layers[app.active_layer].objects.size();
    ASSERT_TRUE(import_file(app, path).ok());
    EXPECT_EQ(current_page_ref(app.doc).layers[app.active_layer].objects.size(), before + 2);
    EXPECT_EQ(app.status, "Imported " + path);

    // A file the reader refuses changes nothing and says why.
    const std::string huge = folder.file("huge.svg");
    // The markup is well formed, so the refusal comes from the page size alone.
    const std::string absurd = "<svg width=\"9000000\" height=\"10\"><rect width=\"1\"/></svg>";
    write_bytes_to(huge, std::vector<std::uint8_t>(absurd.begin(), absurd.end()));
    // The copy is made before the call so that the whole document can be compared afterwards, not
    // just its object count.
    const Document kept = clone_document(app.doc);
    auto refused = import_file(app, huge);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "SVG page of 9000000 × 10 px is too large to open");
    EXPECT_EQ(app.doc, kept);
}
