/*
 * Maps the role word in element 1 of the argument list to the function that carries it out, and
 * supplies the printers and help text the roles use. `run_headless_role` is the way in: it gives
 * back an exit code when the word names a role and nothing otherwise. One table feeds both
 * `--help` and the usage line printed for a single role. Text passes through an escaping step
 * before it reaches the terminal.
 */
#include "main/cli.h"

#include <cstdio>
#include <new>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/commands.h"
#include "app/shell/launch.h"
#include "app/edit/guarded_edit.h"
#include "base/utf8.h"
#include "base/version.h"

namespace tavorline {

// Lines name files and carry other programs' texts: none of them may add a
// line or send the terminal a command.
void print_line(const std::string& text) {
    // The line feed is written apart from the text, after escaping, so it is the one that ends the
    // line.
    const std::string shown = terminal_safe(text);
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    std::fputc('\n', stdout);
}

// Escaped as JSON escapes, so that what a reader parses is still the reply.
void print_json_line(const std::string& json) {
    const std::string shown = terminal_safe_json(json);
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    std::fputc('\n', stdout);
}

void print_error(const std::string& text) {
    const std::string shown = terminal_safe(text);
    std::fwrite(shown.data(), 1, shown.size(), stderr);
    std::fputc('\n', stderr);
}

namespace {

// The headless roles as --help lists them; a role's usage error prints its line.
struct RoleUsage {
    std::string_view role;
    std::string_view usage;
    std::string_view summary;
};

// Help shows the rows in this order. Each summary is also used as a format string, so a literal
// brace in one must be doubled. A new role needs a branch in `dispatch_role` too.
constexpr RoleUsage kRoleUsages[] = {
    {"info", "tavorline info [file|--demo]", "Print document JSON summary (the demo's by default)"},
    {"export", "tavorline export <in|--demo> <out.ext>", "Export the document, its kind by extension"},
    {"convert", "tavorline convert <in|--demo> <out.ext>", "Convert between formats"},
    {"batch", "tavorline batch <dir> [--format <ext>] [--out <dir>]", "Convert a folder's files (png by default)"},
    {"apply", "tavorline apply <command-id> [--out <out.ext>]", "Run a catalogue command on the demo"},
    {"list-commands", "tavorline list-commands", "List all {} catalogue commands"},
    {"mcp", "tavorline mcp [file|--demo]", "Start MCP JSON-RPC 2.0 stdio server"},
    {"--help", "tavorline --help", "Print this help"},
    {"--version", "tavorline --version", "Print version"},
};

// The summaries start in this column; a longer usage puts its summary on the next line.
constexpr std::size_t kSummaryColumn = 50;

// Two spaces lead the usage and at least one must follow it. The 46 characters of apply's usage
// give 48, below 50, and stay on one line; batch's 52 give 54 and take two.
void print_row(std::string_view usage, const std::string& summary) {
    if (usage.size() + 2 < kSummaryColumn) {
        print_line(fmt::format("  {:<{}}{}", usage, kSummaryColumn - 2, summary));
    } else {
        print_line(fmt::format("  {}", usage));
        print_line(fmt::format("{:<{}}{}", "", kSummaryColumn, summary));
    }
}

}  // namespace

// Matches the table's spelling alone: "help" or "-h" gets the launch usage line.
std::string role_usage(std::string_view role) {
    for (const RoleUsage& entry : kRoleUsages) {
        if (entry.role == role) return fmt::format("usage: {}", entry.usage);
    }
    return launch_usage_line();
}

int print_usage() {
    print_line(fmt::format("Tavorline v{} — Desktop GUI, Headless CLI & MCP Server", kProgramVersion));
    print_line("Usage:");
    print_row("tavorline [options] [file]", "Launch Desktop GUI (options below)");
    for (const RoleUsage& entry : kRoleUsages) {
        // The catalogue size fills the `{}` of a summary that has one; the others ignore the extra
        // argument.
        print_row(entry.usage, fmt::format(fmt::runtime(entry.summary), COMMAND_CATALOG.size()));
    }
    print_line(fmt::format("Output kinds, by extension: {}", fmt::join(kOutputKinds, ", ")));
    print_line("Desktop GUI options:");
    for (const std::string& row : launch_option_help()) print_line(row);
    return 0;
}

int print_version() {
    print_line(fmt::format("Tavorline {} — {}", kProgramVersion, kProgramTagline));
    return 0;
}

int list_commands() {
    // An id longer than 30 characters is not cut; it pushes its description to the right.
    for (const auto& entry : COMMAND_CATALOG) print_line(fmt::format("{:<30} {}", entry.id, entry.description));
    return 0;
}

namespace {

// Reads `args[1]` unchecked, so the caller must ensure it exists. Matching is exact: "-V" prints
// the version, "-v" names no role.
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

// Only running out of memory becomes exit code 1 here; other exceptions pass to the caller.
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
