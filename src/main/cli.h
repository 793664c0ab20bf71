#pragma once

// The headless roles of the program: documentation, file conversion, one
// catalogue command, and the MCP server. Each takes the whole argument list
// (element 0 the program path, element 1 the role word) and returns the
// process exit code.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavorline {

using Arguments = std::vector<std::string>;

enum class OpenFidelity : std::uint8_t;  // formats/file_service.h

// Runs the role named by element 1, or nothing when it names no role.
std::optional<int> run_headless_role(const Arguments& args);

int print_usage();
// "usage: tavorline batch <dir> …" for a role word, as --help shows it.
std::string role_usage(std::string_view role);
// What export, convert and batch write, named by their extensions.
inline constexpr std::string_view kOutputKinds[] = {"png", "jpg", "gif", "webp", "tiff", "bmp",
                                                    "ico", "svg", "html", "lx.png"};
int print_version();
int list_commands();
int info_role(const Arguments& args);
int convert_role(const Arguments& args);
int batch_role(const Arguments& args);
int apply_role(const Arguments& args);
int mcp_role(const Arguments& args);

// Writes a line (a line feed appended) to standard output or standard error,
// shown as terminal_safe makes it.
void print_line(const std::string& text);
void print_error(const std::string& text);
// Writes a JSON text as one line to standard output, kept valid JSON as
// terminal_safe_json makes it.
void print_json_line(const std::string& json);

// Says on standard error, as "tavorline {role}: …", that the input was read
// only in part (what was not read) or that its document data was damaged (the
// reader's error); nothing for a file read whole.
void report_damage(std::string_view role, std::string_view input, OpenFidelity fidelity, std::string_view damage);

}  // namespace tavorline
