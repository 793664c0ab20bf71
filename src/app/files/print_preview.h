#pragma once

// Printing and previewing go through the web browser: the page is written as
// HTML into a private temporary folder and handed to the desktop.

#include <string>
#include <string_view>

#include "app/options.h"
#include "base/result.h"

namespace tavorline {

struct EditorApp;

// The print sheet: the SVG text in a page sized by the setup that opens the
// browser's print dialog once loaded.
std::string print_sheet_html(std::string_view document_name, const PageSetup& setup, std::string_view svg);

// The label of the paper size in the status text ("Letter (8.5 × 11 in)", …).
std::string_view paper_label(std::uint8_t paper);

// The path of a file in this state's private temporary folder, making the
// folder first (again, if it was removed or is no longer private).
Result<std::string> private_temp_file(EditorApp& app, std::string_view file_name);

// "Sent {} to print preview ({})", or "Print setup failed: {}".
void print_document(EditorApp& app);

// "Opened browser preview: {}", or "Preview failed: {}".
void preview_in_browser(EditorApp& app);

}  // namespace tavorline
