/*
 * Copies the variable's value out of the environment, so later changes there leave the result
 * untouched.
 */
#include "platform/environment.h"

#include <cstdlib>

#include "base/utf8.h"

namespace tavorline {

std::optional<std::string> unicode_environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !is_valid_utf8(value)) return std::nullopt;
    return std::string(value);
}

}  // namespace tavorline
