#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace tavorline {

// Decodes base64 of the standard alphabet (A–Z, a–z, 0–9, "+", "/") with
// canonical "=" padding: the length a multiple of 4, padding only at the end,
// unused bits zero, no white space. Anything else is an error.
Result<std::vector<std::uint8_t>> decode_base64(std::string_view text);

// The canonical base64 text of the bytes.
std::string encode_base64(const std::vector<std::uint8_t>& bytes);

}  // namespace tavorline
