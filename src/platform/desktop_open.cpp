#include "platform/desktop_open.h"

#include "platform/process.h"

namespace tavorline {

std::vector<std::string> desktop_open_command(const std::string& target) {
    return {"xdg-open", !target.empty() && target.front() == '-' ? "./" + target : target};
}

void open_with_shell(const std::string& target) {
    // The desktop decides which program opens it; a failure to start is not reported.
    (void)spawn_detached(desktop_open_command(target));
}

}  // namespace tavorline
