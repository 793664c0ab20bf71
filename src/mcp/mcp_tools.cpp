#include "mcp/mcp_tools.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>

#include <fmt/format.h>

#include "app/commands.h"
#include "app/edit/guarded_edit.h"
#include "app/edit/history.h"
#include "app/editor_app.h"
#include "app/files/document_files.h"
#include "base/utf8.h"
#include "mcp/mcp_handler.h"
#include "mcp/mcp_request.h"
#include "platform/path_walk.h"

namespace tavorline {

namespace {

// The file system type of the mount holding the device, from the mount table.
std::optional<std::string> mount_type_of(dev_t device) {
    std::ifstream table("/proc/self/mountinfo");
    std::string line;
    const std::string wanted = fmt::format("{}:{}", major(device), minor(device));
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string mount_id, parent_id, numbers;
        if (!(fields >> mount_id >> parent_id >> numbers) || numbers != wanted) continue;
        std::size_t separator = line.find(" - ");
        if (separator == std::string::npos) continue;
        std::istringstream rest(line.substr(separator + 3));
        std::string type;
        if (rest >> type) return type;
    }
    return std::nullopt;
}

// Reads a script file: only a regular file (a FIFO or a device could block
// or never end) on a real file system, and only up to the size limit.
Result<std::string> read_script_file(const std::string& path) {
    // Reached as a write would be: not through another user's link below a
    // shared folder.
    struct stat info {};
    Result<int> opened = open_regular_file(path, info);
    if (!opened) return make_error(S_ISDIR(info.st_mode) ? "not a regular file" : opened.error());
    const int descriptor = *opened;
    if (on_pseudo_filesystem(descriptor)) {
        ::close(descriptor);
        return make_error("it lies on a kernel pseudo-filesystem");
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(descriptor, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int code = errno;
            ::close(descriptor);
            return make_error(std::strerror(code));
        }
        if (n == 0) break;
        if (text.size() + static_cast<std::size_t>(n) > kScriptFileLimit) {
            ::close(descriptor);
            return make_error(fmt::format("larger than the {}-byte script limit", kScriptFileLimit));
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(descriptor);
    if (!is_valid_utf8(text)) return make_error("not valid UTF-8 text");
    return text;
}

ToolText run_script(EditorApp& app, const McpRequest& request) {
    std::optional<std::string> script;
    std::optional<std::string> path = request.argument("path");
    // Text read from a file goes back to the client only as a step number:
    // the file may be anything this process can read (a key, a password).
    const bool from_file = path && !trim_white_space(*path).empty();
    if (from_file) {
        Result<std::string> text = read_script_file(*path);
        if (!text) return {false, fmt::format("Failed to read {}: {}", *path, text.error())};
        script = std::move(*text);
    } else {
        script = request.argument("script");
    }
    if (!script) return {false, "tavorline.runScript requires a path or script argument"};

    std::size_t steps = 0;
    std::string_view rest = *script;
    while (true) {
        std::size_t cut = rest.find_first_of(";\n");
        std::string_view piece = trim_white_space(rest.substr(0, cut));
        if (!piece.empty() && !piece.starts_with('#') && !piece.starts_with("//")) {
            ++steps;
            Result<std::string> outcome = run_command(app, std::string(piece));
            if (!outcome) {
                // A step read from a file may be a secret's line: it is not echoed.
                const bool unknown = outcome.error().starts_with("Unknown command: ");
                std::string reason = !unknown                                   ? outcome.error()
                                     : !from_file && looks_like_command_id(piece) ? outcome.error()
                                                                                  : std::string("Unknown command");
                return {false, fmt::format("Script failed at step {}: {}", steps, reason)};
            }
        }
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    return {true, fmt::format("Executed {} script command(s)", steps)};
}

// The blank document stands in for a file the server could not open: an
// export over that file, by any spelling of its path, would replace what it
// holds with nothing. Where nothing is there, nothing is lost.
bool onto_unopened_file(const EditorApp& app, const std::string& path) {
    if (!app.unopened_file || !same_file(*app.unopened_file, path)) return false;
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

ToolText export_tool(EditorApp& app, const McpRequest& request) {
    std::string path = request.argument("path").value_or("");
    if (path.empty()) return {false, "tavorline.export requires a path argument"};
    if (onto_unopened_file(app, path)) {
        return {false, fmt::format("{} could not be opened when the server started; the blank document served in "
                                   "its place is not written over it. Export to another name",
                                   *app.unopened_file)};
    }
    if (Result<void> exported = export_with_document_settings(app, path); !exported) {
        return {false, exported.error()};
    }
    // Written where nothing was (the file had not been there, or was gone),
    // the file now holds only the server's own work: later exports go on.
    if (app.unopened_file && same_file(*app.unopened_file, path)) app.unopened_file.reset();
    return {true, fmt::format("Exported {}", path)};
}

std::string joined_command_ids() {
    std::string text;
    for (const std::string& id : catalog_command_ids()) {
        if (!text.empty()) text += '\n';
        text += id;
    }
    return text;
}

}  // namespace

std::vector<std::string> catalog_command_ids() {
    std::vector<std::string> ids;
    ids.reserve(COMMAND_CATALOG.size());
    for (const auto& entry : COMMAND_CATALOG) ids.emplace_back(entry.id);
    return ids;
}

bool looks_like_command_id(std::string_view text) {
    if (text.empty() || text.size() > 64) return false;
    for (char c : text) {
        bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == '_' || c == '-';
        if (!allowed) return false;
    }
    return true;
}

bool on_pseudo_filesystem(int descriptor) {
    struct statfs system {};
    if (::fstatfs(descriptor, &system) == 0) {
        switch (static_cast<unsigned long>(system.f_type)) {
            case 0x9fa0:       // proc
            case 0x62656572:   // sysfs
            case 0x64626720:   // debugfs
            case 0x74726163:   // tracefs
            case 0x73636673:   // securityfs
            case 0x1cd1:       // devpts
            case 0x27e0eb:     // cgroup
            case 0x63677270:   // cgroup2
            case 0xcafe4a11:   // bpf
            case 0x62656570:   // configfs
            case 0xde5e81e4:   // efivarfs
            case 0x6165676c:   // pstore
                return true;
            default: break;
        }
    }
    // devtmpfs reports the type of an ordinary memory file system; the mount
    // table names it.
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) return false;
    std::optional<std::string> type = mount_type_of(info.st_dev);
    return type && (*type == "devtmpfs" || *type == "proc" || *type == "sysfs");
}

std::optional<ToolText> run_mcp_tool(EditorApp& app, std::string_view name, const McpRequest& request) {
    if (name == "tavorline.info") {
        Result<std::string> summary = document_info_json(app.doc);
        if (!summary) return ToolText{false, summary.error()};
        return ToolText{true, std::move(*summary)};
    }
    if (name == "tavorline.apply") {
        Result<std::string> outcome = run_command(app, request.argument("command").value_or(""));
        if (!outcome) return ToolText{false, outcome.error()};
        return ToolText{true, std::move(*outcome)};
    }
    if (name == "tavorline.runScript") return run_script(app, request);
    if (name == "tavorline.export") {
        // The export draws a copy; the document itself is not touched.
        try {
            return export_tool(app, request);
        } catch (const std::bad_alloc&) {
            return ToolText{false, not_enough_memory(fmt::format("the export to {}", request.argument("path").value_or("")))};
        }
    }
    auto history_step = [&app](std::string_view tool, void (*step)(EditorApp&)) {
        const bool is_undo = tool == "tavorline.undo";
        if ((is_undo ? app.undo_stack : app.redo_stack).empty()) {
            app.status = is_undo ? "Nothing to undo" : "Nothing to redo";
            return ToolText{false, app.status};
        }
        Result<std::string> outcome = run_guarded_edit(app, tool, [&app, step]() -> Result<std::string> {
            step(app);
            return app.status;
        });
        return outcome ? ToolText{true, std::move(*outcome)} : ToolText{false, outcome.error()};
    };
    if (name == "tavorline.undo") return history_step(name, undo);
    if (name == "tavorline.redo") return history_step(name, redo);
    if (name == "tavorline.listCommands") return ToolText{true, joined_command_ids()};
    return std::nullopt;
}

}  // namespace tavorline
