/*
 * Writes the document's current page as one HTML string. The slice links, doctype, background and
 * inline SVG are prepared first, since the background decides whether the SVG draws its own page
 * rectangle, and are then joined in page order. The stage is positioned, so the absolutely placed
 * links inside it use page coordinates as pixels and line up with the SVG. Slice texts and the
 * document name are escaped on output, and slice addresses first pass a check of their scheme.
 */
#include "formats/html_writer.h"

#include <algorithm>
#include <fmt/format.h>

#include "doc/colors.h"
#include "doc/document.h"
#include "formats/markup_text.h"
#include "formats/svg_writer.h"

namespace tavorline {

namespace {

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Links come out in layer order, then object order; where two boxes overlap, the later one lies on
// top and takes the click.
std::string slice_links(const Page& page) {
    std::string out;
    for (const Layer& layer : page.layers) {
        for (const Obj& object : layer.objects) {
            const auto* slice = std::get_if<Slice>(&object.kind);
            if (!slice) continue;
            // The two corners may be stored in either order: with min.x 120 and max.x 40 this
            // gives left 40 and width 80. Widths and heights below 1 are raised to 1 so that a
            // flat slice still yields a box.
            const float left = std::min(slice->min.x, slice->max.x);
            const float top = std::min(slice->min.y, slice->max.y);
            const float width = std::max(std::max(slice->min.x, slice->max.x) - left, 1.0f);
            const float height = std::max(std::max(slice->min.y, slice->max.y) - top, 1.0f);
            // The scheme is judged on the raw address and escaping follows at output, so the check
            // never sees entities in place of characters.
            const std::string href = slice->url.empty() ? "#" : safe_link_address(slice->url);
            const std::string target = slice->target.empty() ? "_self" : slice->target;
            out += fmt::format(
                "    <a class=\"lx-slice\" href=\"{}\" target=\"{}\" title=\"{}\" "
                "style=\"left:{}px;top:{}px;width:{}px;height:{}px;\"></a>\n",
                escape_markup_attribute(href), escape_markup_attribute(target), escape_markup_attribute(slice->alt),
                fixed_number(left, 0), fixed_number(top, 0), fixed_number(width, 0), fixed_number(height, 0));
        }
    }
    return out;
}

}  // namespace

std::string safe_link_address(std::string_view url) {
    // Browsers ignore leading blanks and controls and drop tabs and line
    // breaks anywhere, so the scheme is judged on the address as they see it.
    std::string seen;
    for (char c : url) {
        if (c == '\t' || c == '\n' || c == '\r') continue;
        // Only leading characters are dropped, so a blank inside a scheme stays and makes it
        // ill-formed. The cast keeps UTF-8 bytes, negative where char is signed, from counting as
        // controls.
        if (seen.empty() && static_cast<unsigned char>(c) <= 0x20) continue;
        seen += c;
    }
    const std::size_t colon = seen.find(':');
    const std::size_t end_of_scheme = seen.find_first_of("/?#");
    // A colon after the first slash, question mark or hash belongs to the path, query or fragment.
    // In "pics/a:b.html" the slash is at 4 and the colon at 6, so the address is relative.
    if (colon == std::string::npos || (end_of_scheme != std::string::npos && end_of_scheme < colon)) {
        return std::string(url);  // relative or fragment
    }
    std::string scheme = seen.substr(0, colon);
    // The emptiness test guards front(): an address such as ":x" has an empty scheme and ends as
    // "#".
    bool well_formed = !scheme.empty() && is_ascii_letter(scheme.front());
    for (char& c : scheme) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (!is_ascii_letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') well_formed = false;
    }
    if (well_formed && (scheme == "http" || scheme == "https" || scheme == "mailto")) return std::string(url);
    return "#";
}

std::string write_html_page(const Document& document, const HtmlSetup& setup) {
    const Page& page = current_page_ref(document);
    const std::string links = setup.include_slices ? slice_links(page) : std::string();
    // Markup 0 and 2 share the short doctype; besides this, the markup value affects only the
    // stage's grid style below.
    const char* doctype = setup.markup == 1
                              ? "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                                "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">"
                              : "<!DOCTYPE html>";
    const char* viewport =
        setup.viewport_meta ? "\n  <meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">" : "";
    // The dark backdrop stays when the page is transparent or its background is not exported; the
    // SVG is then still asked for its page rectangle.
    std::string background = "#222";
    bool page_rect = true;
    if (setup.export_background && !page.transparent_bg) {
        // The page colour is stored premultiplied; the page shows it straight, at its alpha.
        const Rgba shown = unpremultiplied(page.bg_color);
        // An opaque colour needs no alpha; otherwise the byte becomes a fraction, so 128 gives
        // about 0.502.
        background = shown.a == 255 ? fmt::format("rgb({},{},{})", shown.r, shown.g, shown.b)
                                    : fmt::format("rgba({},{},{},{})", shown.r, shown.g, shown.b,
                                                  fixed_number(static_cast<float>(shown.a) / 255.0f, 3));
        // The body's colour lies under the stage too: a translucent one drawn
        // again by the page's own rect would show stronger than it is.
        page_rect = shown.a == 255;
    }
    const std::string svg = write_svg_document(document, page_rect);
    const char* centring = setup.center_stage ? "display: flex; justify-content: center; padding: 24px;" : "padding: 12px;";
    // The grid centres the SVG only: the slices are absolutely positioned and take no grid cell.
    const char* stage_layout = setup.markup == 2 ? "display: grid; place-items: center;" : "";

    std::string out;
    out += doctype;
    out += "\n<html lang=\"en\">\n<head>\n  <meta charset=\"utf-8\">";
    out += viewport;
    out += "\n  <title>" + escape_markup_text(document.name) + "</title>\n";
    out += "  <style>\n";
    // Doubled braces are fmt's escape for literal ones; the lines appended without format use
    // single braces.
    out += fmt::format("    body {{ margin: 0; background: {}; {} font-family: sans-serif; }}\n", background, centring);
    out += fmt::format(
        "    .lx-stage {{ position: relative; {} width: {}px; height: {}px; box-shadow: 0 8px 24px rgba(0,0,0,0.45); }}\n",
        stage_layout, fixed_number(page.width, 0), fixed_number(page.height, 0));
    out += "    .lx-slice { position: absolute; display: block; text-decoration: none; }\n";
    out += "  </style>\n</head>\n<body>\n  <div class=\"lx-stage\">\n";
    out += svg;
    out += '\n';
    out += links;
    out += "  </div>\n</body>\n</html>\n";
    return out;
}

}  // namespace tavorline
