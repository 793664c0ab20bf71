/*
 * Trims the typed link and writes it to the primary slice as an undoable "Assign URL" step. The
 * typed path checks for an empty text and then for a slice before it opens the step; a suggestion
 * skips both checks and goes straight to the setter. Both paths give the same fixed alt text.
 */
#include "app/inspector/url_panel.h"

#include <fmt/format.h>

#include "app/edit/targets.h"
#include "app/editor_app.h"
#include "app/properties.h"
#include "base/utf8.h"
#include "doc/document.h"

namespace tavorline {

namespace {

constexpr std::array<std::string_view, 4> kSuggestions = {kRepositoryUrl, "index.html", "about.html",
                                                          "mailto:hello@tavorline.org"};

constexpr std::string_view kLinkedSliceAlt = "Linked Slice";

// The White_Space property of Unicode.
bool is_unicode_space(char32_t c) {
    // Includes the no-break space (0xA0), but not the zero-width space 0x200B, which therefore
    // survives trimming.
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

const std::array<std::string_view, 4>& url_suggestions() { return kSuggestions; }

std::string_view trim_unicode_space(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        char32_t c = 0;
        std::size_t length = decode_utf8(text, start, c);
        if (length == 0 || !is_unicode_space(c)) break;
        start += length;
    }
    // The end: just after the last character that is no space (a malformed
    // byte counts as one and is kept).
    std::size_t end = start;
    // Scans forward because characters vary in length. For " a b ", start is 1, `end` moves to 2
    // after "a" and to 4 after "b", and the last space leaves it there, giving "a b". A blank text
    // leaves `end` at `start`, so the result is empty.
    for (std::size_t i = start; i < text.size();) {
        char32_t c = 0;
        std::size_t length = decode_utf8(text, i, c);
        bool space = length != 0 && is_unicode_space(c);
        i += length == 0 ? 1 : length;
        if (!space) end = i;
    }
    return text.substr(start, end - start);
}

void assign_typed_url(EditorApp& app) {
    std::string url(trim_unicode_space(app.url_input));
    if (url.empty()) return;
    const Obj* object = primary_object(app);
    if (!object || !std::holds_alternative<Slice>(object->kind)) {
        app.status = "Select a web slice or hotspot first";
        return;
    }
    edit_page_layers(app, "Assign URL", [&] { set_slice_url(app, url, std::string(kLinkedSliceAlt)); });
    app.status = fmt::format("Assigned URL: {}", url);
}

void pick_url_suggestion(EditorApp& app, std::string_view url) {
    // The field is filled first because the edit below reads the link back from it.
    app.url_input = std::string(url);
    edit_page_layers(app, "Assign URL", [&] { set_slice_url(app, app.url_input, std::string(kLinkedSliceAlt)); });
}

}  // namespace tavorline
