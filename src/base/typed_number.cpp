/*
 * Reads a number typed into a field and finds the unit that the field's printf-style format shows.
 * The unit found by format_unit is in the form read_typed_number takes to strip from the end of
 * the typed text.
 */
#include "base/typed_number.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace tavorline {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<double> read_typed_number(std::string_view text, std::string_view unit) {
    text = trimmed(text);
    unit = trimmed(unit);
    if (!unit.empty() && text.size() >= unit.size() && text.substr(text.size() - unit.size()) == unit) {
        text = trimmed(text.substr(0, text.size() - unit.size()));
    }
    // from_chars takes a leading minus but no plus, so the plus is removed here.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // A second sign ("+-1") is no number.
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    double value = 0.0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // The parse must reach the end, which refuses "12abc". from_chars also reads "inf" and "nan",
    // so the finite check is needed besides its error code.
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string format_unit(std::string_view format) {
    // The text after the first conversion ("%%" is a literal "%").
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%') {
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            i += 2;
            continue;
        }
        // The conversion: flags, width, precision, then a letter.
        ++i;
        while (i < format.size() && !std::isalpha(static_cast<unsigned char>(format[i]))) ++i;
        while (i < format.size() && (format[i] == 'l' || format[i] == 'h')) ++i;
        // Steps over the conversion letter, leaving the index at the unit. A format without a
        // conversion ends the loop at its end and gives an empty unit.
        if (i < format.size()) ++i;
        break;
    }
    std::string unit;
    for (; i < format.size(); ++i) {
        // For "%.0f%%" the rest is "%%": the first is skipped and the second added, giving "%".
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') ++i;
        unit += format[i];
    }
    return std::string(trimmed(unit));
}

}  // namespace tavorline
