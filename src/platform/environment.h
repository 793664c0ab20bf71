#pragma once

#include <optional>
#include <string>

namespace tavorline {

// The variable's value when it is set and valid UTF-8 (an empty value counts).
std::optional<std::string> unicode_environment(const char* name);

}  // namespace tavorline
