#pragma once

// The HTML export's settings: the file extension, the markup flavour and
// what the page holds. The state keeps one for the HTML Setup dialog.

#include <cstdint>
#include <string>

namespace tavorline {

struct HtmlSetup {
    std::string extension = ".html";
    std::uint8_t markup = 0;  // 0 "HTML5 Semantic", 1 "XHTML 1.0 Transitional", 2 "HTML5 + CSS Grid"
    bool include_slices = true;
    bool center_stage = true;
    bool viewport_meta = true;
    bool export_background = true;

    friend bool operator==(const HtmlSetup&, const HtmlSetup&) = default;
};

}  // namespace tavorline
