#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "main/cli.h"
#include "shell/desktop_main.h"

int main(int argc, char** argv) {
    // A file size limit must fail the write (EFBIG), so that the save's own
    // error path reports it and removes its temporary file, instead of
    // killing the process mid-save.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv, argv + argc);
    // File names are bytes: every role opens and writes them as given and
    // converts only what it prints or shows.
    if (std::optional<int> code = tavorline::run_headless_role(args)) return *code;
    return tavorline::run_desktop(std::vector<std::string>(args.begin() + (args.empty() ? 0 : 1), args.end()));
}
