#include "main/cli.h"

#include <cstdio>
#include <new>

#include <fmt/format.h>

#include "app/commands.h"
#include "app/edit/guarded_edit.h"
#include "base/utf8.h"
#include "base/version.h"

namespace tavorline {

// Lines name files and carry other programs' texts: none of them may add a
// line or send the terminal a command.
void print_line(const std::string& text) {
    const std::string shown = terminal_safe(text);
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    std::fputc('\n', stdout);
}

void print_error(const std::string& text) {
    const std::string shown = terminal_safe(text);
    std::fwrite(shown.data(), 1, shown.size(), stderr);
    std::fputc('\n', stderr);
}

int print_usage() {
    print_line(fmt::format("Tavorline v{} — Desktop GUI, Headless CLI & MCP Server", kProgramVersion));
    print_line("Usage:");
    print_line("  tavorline [--demo] [--screenshot <out.png>]     Launch Desktop GUI");
    print_line("  tavorline info <file>                           Print document JSON summary");
    print_line("  tavorline export <in> <out.(png|jpg|gif|webp|tiff|bmp|ico|svg|html)>");
    print_line("  tavorline convert <in> <out>                    Convert between formats");
    print_line("  tavorline batch <dir> --format <ext> [--out <dir>]");
    print_line("  tavorline apply <command-id> [--out <out-file>] Run a catalog command headless");
    print_line(fmt::format("  tavorline list-commands                         List all {} catalog commands",
                           COMMAND_CATALOG.size()));
    print_line("  tavorline mcp [file]                            Start MCP JSON-RPC 2.0 stdio server");
    print_line("  tavorline --version                             Print version");
    return 0;
}

int print_version() {
    print_line(fmt::format("Tavorline {} — {}", kProgramVersion, kProgramTagline));
    return 0;
}

int list_commands() {
    for (const auto& entry : COMMAND_CATALOG) print_line(fmt::format("{:<30} {}", entry.id, entry.description));
    return 0;
}

namespace {

std::optional<int> dispatch_role(const Arguments& args) {
    const std::string& role = args[1];
    if (role == "-h" || role == "--help" || role == "help") return print_usage();
    if (role == "-V" || role == "--version" || role == "version") return print_version();
    if (role == "list-commands") return list_commands();
    if (role == "info") return info_role(args);
    if (role == "export" || role == "convert") return convert_role(args);
    if (role == "batch") return batch_role(args);
    if (role == "apply") return apply_role(args);
    if (role == "mcp") return mcp_role(args);
    return std::nullopt;
}

}  // namespace

std::optional<int> run_headless_role(const Arguments& args) {
    if (args.size() < 2) return std::nullopt;
    try {
        return dispatch_role(args);
    } catch (const std::bad_alloc&) {
        // Whatever the role was working on: its file, command or the demo.
        const std::string& subject = args.size() > 2 ? args[2] : std::string("--demo");
        print_error(fmt::format("tavorline {}: {}", args[1], not_enough_memory(subject)));
        return 1;
    }
}

}  // namespace tavorline
