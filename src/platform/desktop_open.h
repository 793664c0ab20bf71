#pragma once

#include <string>
#include <vector>

namespace tavorline {

// Hands a file or web address to the desktop (`xdg-open`, by argument
// vector, outputs to /dev/null). Does not wait; failures are silent.
void open_with_shell(const std::string& target);

// The argument vector used for it: a target that starts with "-" is made a
// relative path so the opener cannot take it for an option.
std::vector<std::string> desktop_open_command(const std::string& target);

}  // namespace tavorline
