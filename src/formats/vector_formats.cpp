#include "formats/vector_formats.h"

namespace tavorline {

Result<std::string> svg_document_text(const Document&) {
    return make_error("SVG output is not available yet; choose PNG, JPEG, WebP, TIFF, GIF, BMP or ICO");
}

Result<std::string> html_page_text(const Document&, const HtmlSetup&) {
    return make_error("HTML output is not available yet; choose PNG, JPEG, WebP, TIFF, GIF, BMP or ICO");
}

Result<Document> document_from_svg_text(std::string_view) {
    return make_error("SVG files cannot be opened yet");
}

}  // namespace tavorline
