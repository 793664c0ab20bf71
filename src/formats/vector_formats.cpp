#include "formats/vector_formats.h"

#include "formats/html_writer.h"
#include "formats/svg_reader.h"
#include "formats/svg_writer.h"

namespace tavorline {

Result<std::string> svg_document_text(const Document& doc) { return write_svg_document(doc); }

Result<std::string> html_page_text(const Document& doc, const HtmlSetup& setup) { return write_html_page(doc, setup); }

Result<Document> document_from_svg_text(std::string_view text) { return parse_svg_document(text); }

}  // namespace tavorline
