#pragma once

// JSON for the automation paths (MCP replies, the AI request, the update
// check): replies are built from templates with values quoted by the
// document writer's escaper, and replies from outside are read with the
// document's strict reader.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "base/result.h"

namespace tavorline {

// The text as a complete JSON string literal, quotes included. Quotes,
// backslashes and every control character are escaped; malformed UTF-8 bytes
// become U+FFFD so that the literal is always valid JSON.
std::string json_quote(std::string_view text);

// The members of the outermost object of `json` that hold strings, escapes
// decoded; members of other types and everything nested are left out, and a
// repeated member keeps its last value. Text that is not one JSON object is
// refused with the reader's message.
using JsonStrings = std::map<std::string, std::string, std::less<>>;
Result<JsonStrings> json_object_strings(std::string_view json);

}  // namespace tavorline
