/*
 * Turns floats, colours and strings into the text pieces of SVG and HTML output. The number
 * functions write floats either at shortest length or with a set count of decimals. The paint
 * function builds on the latter for its opacity value. Both escaping functions share one loop, and
 * differ in whether double quotes are replaced.
 */
#include "formats/markup_text.h"

#include <charconv>
#include <fmt/format.h>

#include "doc/colors.h"
#include "formats/css_rules.h"

namespace tavorline {

std::string plain_number(float value) {
    // Shortest round-trip digits come from the scientific form ("1.25e+01");
    // they are then laid out positionally.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    if (e == std::string_view::npos) return std::string(text);  // nan, inf
    std::string out;
    std::string_view mantissa = text.substr(0, e);
    if (!mantissa.empty() && mantissa.front() == '-') {
        out += '-';
        mantissa.remove_prefix(1);
    }
    std::string digits;
    for (char c : mantissa) {
        if (c != '.') digits += c;
    }
    int exponent = 0;
    std::string_view exponent_text = text.substr(e + 1);
    // std::from_chars does not accept a leading plus sign; without this step the parse would fail
    // and leave the exponent at 0.
    if (!exponent_text.empty() && exponent_text.front() == '+') exponent_text.remove_prefix(1);
    std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);

    const int count = static_cast<int>(digits.size());
    // The point falls at or after the last digit, so zeros fill the gap: 800 arrives as "8e+02",
    // one digit with exponent 2, and gets two zeros.
    if (exponent >= count - 1) {
        out += digits;
        out.append(static_cast<std::size_t>(exponent - (count - 1)), '0');
    } else if (exponent < 0) {
        // 0.05 arrives as "5e-02": exponent -2 gives one zero after the point, then the digit.
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    } else {
        // 12.5 arrives as digits "125" with exponent 1, so two digits go before the point and the
        // rest after it.
        out += digits.substr(0, static_cast<std::size_t>(exponent + 1));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(exponent + 1));
    }
    return out;
}

std::string fixed_number(float value, int decimals) { return fmt::format("{:.{}f}", value, decimals); }

std::string paint_attributes(std::string_view color_name, std::string_view opacity_name, std::optional<Rgba> color) {
    if (!color) return fmt::format("{}=\"none\"", color_name);
    const Rgba straight = unpremultiplied(*color);
    std::string out = fmt::format("{}=\"{}\"", color_name, css_hex_color(straight));
    if (straight.a < 255) {
        out += fmt::format(" {}=\"{}\"", opacity_name, fixed_number(static_cast<float>(straight.a) / 255.0f, 3));
    }
    return out;
}

namespace {

void append_escaped(std::string& out, std::string_view text, bool quote) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"':
                if (quote) {
                    out += "&quot;";
                } else {
                    out += c;
                }
                break;
            default:
                // The test uses the unsigned byte because a plain char may be signed: bytes of
                // multi-byte UTF-8 characters would then be negative and be dropped as control
                // characters.
                if (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') break;
                out += c;
        }
    }
}

}  // namespace

std::string escape_markup_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    append_escaped(out, text, false);
    return out;
}

std::string escape_markup_attribute(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    append_escaped(out, text, true);
    return out;
}

}  // namespace tavorline
