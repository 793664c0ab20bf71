#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/utf8.h"
#include "main/cli.h"
#include "shell/desktop_main.h"

int main(int argc, char** argv) {
    // A file size limit must fail the write (EFBIG), so that the save's own
    // error path reports it and removes its temporary file, instead of
    // killing the process mid-save.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv, argv + argc);
    // File names are bytes: the headless roles open and write them as given
    // and convert only what they print. The desktop takes UTF-8 text.
    if (std::optional<int> code = tavorline::run_headless_role(args)) return *code;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!tavorline::is_valid_utf8(args[i])) {
            std::fputs(fmt::format("tavorline: argument {} is not valid UTF-8\n", i).c_str(), stderr);
            return 1;
        }
    }
    return tavorline::run_desktop(std::vector<std::string>(args.begin() + (args.empty() ? 0 : 1), args.end()));
}
