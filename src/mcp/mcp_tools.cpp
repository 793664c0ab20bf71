#include "mcp/mcp_tools.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "app/commands.h"
#include "app/edit/history.h"
#include "app/editor_app.h"
#include "app/files/document_files.h"
#include "base/utf8.h"
#include "mcp/json_text.h"
#include "mcp/mcp_handler.h"

namespace tavorline {

namespace {

// Reads a script file: only a regular file (a FIFO or a device could block
// or never end) and only up to the size limit.
Result<std::string> read_script_file(const std::string& path) {
    int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return make_error(std::strerror(errno));
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) {
        int code = errno;
        ::close(descriptor);
        return make_error(std::strerror(code));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(descriptor);
        return make_error("not a regular file");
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

ToolText run_script(EditorApp& app, std::string_view request) {
    std::optional<std::string> script;
    std::optional<std::string> path = json_string_field(request, "path");
    if (path && !trim_white_space(*path).empty()) {
        Result<std::string> text = read_script_file(*path);
        if (!text) return {false, fmt::format("Failed to read {}: {}", *path, text.error())};
        script = std::move(*text);
    } else {
        script = json_string_field(request, "script");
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
            if (!outcome) return {false, fmt::format("Script failed at step {}: {}", steps, outcome.error())};
        }
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    return {true, fmt::format("Executed {} script command(s)", steps)};
}

ToolText export_tool(EditorApp& app, std::string_view request) {
    std::string path = json_string_field(request, "path").value_or("");
    if (path.empty()) return {false, "tavorline.export requires a path argument"};
    if (Result<void> exported = export_with_document_settings(app, path); !exported) {
        return {false, exported.error()};
    }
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

std::optional<ToolText> run_mcp_tool(EditorApp& app, std::string_view name, std::string_view request) {
    if (name == "tavorline.info") return ToolText{true, document_info_json(app.doc)};
    if (name == "tavorline.apply") {
        Result<std::string> outcome = run_command(app, json_string_field(request, "command").value_or(""));
        if (!outcome) return ToolText{false, outcome.error()};
        return ToolText{true, std::move(*outcome)};
    }
    if (name == "tavorline.runScript") return run_script(app, request);
    if (name == "tavorline.export") return export_tool(app, request);
    if (name == "tavorline.undo") {
        undo(app);
        return ToolText{true, app.status};
    }
    if (name == "tavorline.redo") {
        redo(app);
        return ToolText{true, app.status};
    }
    if (name == "tavorline.listCommands") return ToolText{true, joined_command_ids()};
    return std::nullopt;
}

}  // namespace tavorline
