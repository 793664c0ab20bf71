#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("tavorline %s\n", TAVORLINE_VERSION);
        return 0;
    }
    std::printf("Tavorline %s: the editor window and the command-line roles are on their way.\n",
                TAVORLINE_VERSION);
    return 0;
}
