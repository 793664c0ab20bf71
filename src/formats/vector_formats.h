#pragma once

// Where the SVG and HTML writers and the SVG reader join the file service and
// the export dispatch.

#include <string>
#include <string_view>

#include "base/result.h"
#include "doc/model.h"
#include "formats/html_setup.h"

namespace tavorline {

// The SVG text of the document's current page.
Result<std::string> svg_document_text(const Document& doc);

// The HTML page of the document with the given setup.
Result<std::string> html_page_text(const Document& doc, const HtmlSetup& setup);

// A document built from SVG text; `skipped`, when given, says what the
// reader passed over ("41 elements skipped (path, style)"), empty when
// nothing.
Result<Document> document_from_svg_text(std::string_view text, std::string* skipped = nullptr);

}  // namespace tavorline
