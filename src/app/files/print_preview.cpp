/*
 * Builds an HTML page from the working document, either as a print sheet around its SVG or as the
 * web export, and hands it to the desktop to open. Both routes run in the same order: make the
 * text, write it to the temporary folder, open the path. A failure in the first two steps puts its
 * error in the status and ends the route before anything is opened. The folder's path is kept in
 * the application state, so later calls reuse it.
 */
#include "app/files/print_preview.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/editor_app.h"
#include "formats/vector_formats.h"
#include "platform/desktop_open.h"
#include "platform/temp_folder.h"

namespace tavorline {

namespace {

struct Paper {
    std::string_view css_size;
    std::string_view label;
};

// The order is the meaning of the stored paper index, so moving an entry changes what existing
// setups select.
constexpr Paper kPapers[] = {
    {"letter", "Letter (8.5 × 11 in)"},
    {"A4", "A4 (210 × 297 mm)"},
    {"legal", "Legal (8.5 × 14 in)"},
    {"tabloid", "Tabloid (11 × 17 in)"},
};

// An index past the end gives the last paper, so 7 selects tabloid. The 3 must follow the table's
// last index.
const Paper& paper_of(std::uint8_t index) { return kPapers[std::min<std::size_t>(index, 3)]; }

// Works in one pass over the source, so the ampersands it inserts are not escaped again: "a<b&c"
// becomes "a&lt;b&amp;c". Quotes stay as they are, which suits element text but not an attribute
// value.
std::string escape_title(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

// Writes the page into the private folder; the error is the system's text.
Result<std::string> write_temp_page(EditorApp& app, std::string_view file_name, std::string_view text) {
    auto path = private_temp_file(app, file_name);
    if (!path.ok()) return path;
    if (auto written = write_private_file(path.value(), text); !written.ok()) return make_error(written.error());
    return path;
}

}  // namespace

std::string_view paper_label(std::uint8_t paper) { return paper_of(paper).label; }

std::string print_sheet_html(std::string_view document_name, const PageSetup& setup, std::string_view svg) {
    // Margins are held to 0 to 3 inches, so a setting of 5 prints as "3.00in".
    float margin = std::clamp(setup.margin_in, 0.0f, 3.0f);
    std::string sizing;
    if (setup.fit_artwork) {
        sizing = "max-width: 100%; max-height: 92vh; width: auto; height: auto;";
    } else {
        // Percent becomes a factor held between 0.1 and 4: 250 gives "scale(2.500)" and 5 gives
        // "scale(0.100)". Fitting the artwork ignores this setting.
        float scale = std::clamp(setup.scale_percent / 100.0f, 0.1f, 4.0f);
        sizing = fmt::format("transform: scale({:.3f}); transform-origin: top left;", scale);
    }
    std::string html;
    html += "<!DOCTYPE html>\n<html>\n<head>\n  <meta charset=\"utf-8\">\n";
    html += fmt::format("  <title>Print — {}</title>\n", escape_title(document_name));
    html += "  <style>\n";
    // Doubled braces are literal CSS braces in a format string; the body rule below is plain text
    // and uses single ones.
    html += fmt::format("    @page {{ size: {} {}; margin: {:.2f}in; }}\n", paper_of(setup.paper).css_size,
                        setup.landscape ? "landscape" : "portrait", margin);
    html += "    body { margin: 0; background: #fff; display: flex; justify-content: center; "
            "align-items: flex-start; }\n";
    html += fmt::format("    .qv-print-sheet svg {{ {} display: block; }}\n", sizing);
    html += "  </style>\n</head>\n<body onload=\"window.print()\">\n";
    // The SVG goes in verbatim as markup; escaping it as the title is escaped would show its
    // source instead of the drawing.
    html += fmt::format("  <div class=\"qv-print-sheet\">{}</div>\n", svg);
    html += "</body>\n</html>\n";
    return html;
}

Result<std::string> private_temp_file(EditorApp& app, std::string_view file_name) {
    // The remembered folder is tested on every call, since it can change on disk between two
    // prints. Only the path is built here; writing the file is left to the caller.
    if (!app.private_temp_folder || !is_private_folder(*app.private_temp_folder)) {
        auto folder = make_private_temp_folder();
        if (!folder.ok()) return folder;
        app.private_temp_folder = folder.value();
    }
    return fmt::format("{}/{}", *app.private_temp_folder, file_name);
}

void print_document(EditorApp& app) {
    auto svg = svg_document_text(app.doc);
    if (!svg.ok()) {
        app.status = fmt::format("Print setup failed: {}", svg.error());
        return;
    }
    std::string html = print_sheet_html(app.doc.name, app.page_setup, svg.value());
    auto path = write_temp_page(app, "tavorline_print.html", html);
    if (!path.ok()) {
        app.status = fmt::format("Print setup failed: {}", path.error());
        return;
    }
    open_with_shell(path.value());
    app.status = fmt::format("Sent {} to print preview ({})", app.doc.name, paper_label(app.page_setup.paper));
}

void preview_in_browser(EditorApp& app) {
    auto html = html_page_text(app.doc, app.html_setup);
    if (!html.ok()) {
        app.status = fmt::format("Preview failed: {}", html.error());
        return;
    }
    // Any setting other than exactly ".htm" falls back to ".html", so the file name has just two
    // possible endings.
    std::string extension = app.html_setup.extension == ".htm" ? ".htm" : ".html";
    auto path = write_temp_page(app, "tavorline_preview" + extension, html.value());
    if (!path.ok()) {
        app.status = fmt::format("Preview failed: {}", path.error());
        return;
    }
    open_with_shell(path.value());
    app.status = fmt::format("Opened browser preview: {}", path.value());
}

}  // namespace tavorline
