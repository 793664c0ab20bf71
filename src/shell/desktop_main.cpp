#include "shell/desktop_main.h"

#include <cstdio>

namespace tavorline {

int run_desktop(const std::vector<std::string>&) {
    std::fprintf(stderr, "Tavorline could not start: the editor window is not built yet\n");
    return 1;
}

}  // namespace tavorline
