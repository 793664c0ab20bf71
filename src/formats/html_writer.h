#pragma once

#include <string>
#include <string_view>

#include "doc/model.h"
#include "formats/html_setup.h"

namespace tavorline {

// One self-contained HTML page for the current page: a small style sheet, a
// stage holding the page as inline SVG and, when the setup includes slices,
// one positioned link box per web slice or hotspot. Cannot fail.
std::string write_html_page(const Document& document, const HtmlSetup& setup);

// A slice's address as a link may hold it: http, https and mailto addresses,
// relative and fragment references are kept; any other scheme (javascript:,
// data:, file:, …) becomes "#".
std::string safe_link_address(std::string_view url);

}  // namespace tavorline
