#pragma once

// Text-level JSON for the automation paths (MCP replies, the AI request, the
// update check): replies are built from templates and single string values
// are read by plain text search. Documents use the full reader and writer.

#include <optional>
#include <string>
#include <string_view>

#include "base/utf8.h"

namespace tavorline {

// The text as a complete JSON string literal, quotes included. Quotes,
// backslashes and every control character are escaped; malformed UTF-8 bytes
// become U+FFFD so that the literal is always valid JSON.
std::string json_quote(std::string_view text);

// json_quote without the surrounding quotes, appended to `out`.
void append_json_escaped(std::string& out, std::string_view text);

// The raw text of the first string value that follows the quoted key anywhere
// in `json`, escapes not decoded (an escaped quote ends the value).
std::optional<std::string> json_string_field(std::string_view json, std::string_view key);

}  // namespace tavorline
