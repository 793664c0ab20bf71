#pragma once

// How a number typed into a field is read when the field commits it.

#include <optional>
#include <string>
#include <string_view>

namespace tavorline {

// One decimal number ("12", "-3.5", "1e3", "+4"), with blanks around it and
// optionally followed by the field's unit as it shows it ("%", "px", "°");
// nothing for anything else ("", "12abc", "1e", "nan", "inf"). A number too
// large for a double is not finite either.
std::optional<double> read_typed_number(std::string_view text, std::string_view unit = {});

// The unit a printf-style field format shows after its number, blanks
// trimmed: "%.0f%%" gives "%", "%.1f px" gives "px", "%d" gives "".
std::string format_unit(std::string_view format);

}  // namespace tavorline
