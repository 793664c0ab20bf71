#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "shell/desktop_main.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("tavorline %s\n", TAVORLINE_VERSION);
        return 0;
    }
    std::vector<std::string> args(argv + 1, argv + argc);
    return tavorline::run_desktop(args);
}
