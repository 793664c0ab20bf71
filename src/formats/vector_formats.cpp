/*
 * Puts a page size check in front of the SVG and HTML writers, and turns the SVG reader's record
 * of skipped parts into one line of text.
 */
#include "formats/vector_formats.h"

#include "doc/document.h"
#include "formats/export.h"

#include "formats/html_writer.h"
#include "formats/svg_reader.h"
#include "formats/svg_writer.h"

namespace tavorline {

namespace {

// Both write the current page's size as numbers of pixels.
Result<void> check_current_page(const Document& doc) {
    if (doc.pages.empty()) return {};
    const Page& page = current_page_ref(doc);
    return check_page_size(page.width, page.height);
}

}  // namespace

Result<std::string> svg_document_text(const Document& doc) {
    // The writer returns plain text with no way to report failure, so an unusable size has to be
    // turned away first.
    if (auto checked = check_current_page(doc); !checked.ok()) return make_error(checked.error());
    return write_svg_document(doc);
}

Result<std::string> html_page_text(const Document& doc, const HtmlSetup& setup) {
    if (auto checked = check_current_page(doc); !checked.ok()) return make_error(checked.error());
    return write_html_page(doc, setup);
}

Result<Document> document_from_svg_text(std::string_view text, std::string* skipped) {
    SvgSkips skips;
    Result<Document> doc = parse_svg_document(text, &skips);
    // Filled in even when parsing failed, so the caller's old text is always replaced.
    if (skipped) *skipped = describe_svg_skips(skips);
    return doc;
}

}  // namespace tavorline
