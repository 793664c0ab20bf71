#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavorline {

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool is_valid_utf8(std::string_view text);

// Number of Unicode scalar values; each byte of a malformed sequence counts as one.
std::size_t utf8_length(std::string_view text);

// The longest prefix of at most `count` scalar values.
std::string_view utf8_prefix(std::string_view text, std::size_t count);

// Appends the UTF-8 encoding of a scalar value.
void append_utf8(std::string& out, char32_t code_point);

// The text with every malformed byte replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace tavorline
