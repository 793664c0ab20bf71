#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "app/commands.h"
#include "app/demo.h"
#include "app/editor_app.h"
#include "app/files/document_files.h"
#include "base/utf8.h"
#include "formats/file_service.h"
#include "main/cli.h"
#include "mcp/mcp_handler.h"
#include "mcp/mcp_request.h"

namespace tavorline {

namespace {

// Where apply writes its result (`--out F`; nothing without it), or what of
// the command line it does not use: it runs on the demo and reads nothing,
// so a file or option beside the command is refused rather than passed over
// (an `--out` onto that file would write the demo over it). An `--out`
// without a file name (nothing after it, empty, "--", another "--out") is
// refused as well, before the command runs; "--bogus.lx.png" stays a name.
Result<std::optional<std::string>> apply_output(const Arguments& args) {
    std::optional<std::string> out;
    bool out_seen = false;
    for (std::size_t i = 3; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word == "--out") {
            if (out_seen) return make_error("--out is given more than once");
            out_seen = true;
            if (i + 1 == args.size()) return make_error("--out needs a file name");
            // A second "--out" is no value: the next round refuses it as given again.
            if (args[i + 1] == "--out") continue;
            const std::string& value = args[++i];
            if (value.empty() || value == "--") return make_error("--out needs a file name");
            out = value;
            continue;
        }
        if (word.size() > 1 && word.starts_with('-')) return make_error(fmt::format("unknown option '{}'", word));
        return make_error(fmt::format("{} is not read: apply runs its command on the demo document", word));
    }
    return out;
}

}  // namespace

int apply_role(const Arguments& args) {
    if (args.size() < 3) {
        print_error(role_usage("apply"));
        return 1;
    }
    Result<std::optional<std::string>> out = apply_output(args);
    if (!out) {
        print_error(fmt::format("tavorline apply: {}", out.error()));
        print_error(role_usage("apply"));
        return 1;
    }
    EditorApp app = new_app_state(std::nullopt);
    app.window_requests.headless = true;
    build_demo_showcase(app);
    Result<std::string> outcome = run_command(app, args[2]);
    if (!outcome) {
        print_error(fmt::format("tavorline apply: {}", outcome.error()));
        return 1;
    }
    if (*out) {
        if (Result<void> written = write_document_file(app.doc, **out); !written) {
            print_error(fmt::format("tavorline apply save failed: {}", written.error()));
            return 1;
        }
    }
    print_line(*outcome);
    return 0;
}

namespace {

// All of the text on standard output, unbuffered: false with errno set when
// it could not be written.
bool write_out(std::string_view rest) {
    while (!rest.empty()) {
        ssize_t written = ::write(STDOUT_FILENO, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool write_reply_line(const std::string& text) { return write_out(text) && write_out("\n"); }

// Whether a reply could still be written, looked at before a request runs:
// standard output must be open for writing, and a pipe or socket must still
// have its reader (the system reports an error or a hang-up on it once the
// reader has gone). False with errno set when not.
bool reply_can_be_written() {
    const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
    if (flags < 0) return false;
    if ((flags & O_ACCMODE) == O_RDONLY) {
        errno = EBADF;
        return false;
    }
    pollfd output{STDOUT_FILENO, POLLOUT, 0};
    int ready = 0;
    do {
        ready = ::poll(&output, 1, 0);
    } while (ready < 0 && errno == EINTR);
    if (ready > 0 && (output.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
        errno = (output.revents & POLLNVAL) != 0 ? EBADF : EPIPE;
        return false;
    }
    return true;
}

}  // namespace

int mcp_role(const Arguments& args) {
    // A client that hangs up must not kill us mid-reply; the write just fails.
    std::signal(SIGPIPE, SIG_IGN);
    EditorApp app = new_app_state(std::nullopt);
    app.window_requests.headless = true;
    std::string input = args.size() > 2 ? args[2] : "--demo";
    if (input == "--demo") {
        build_demo_showcase(app);
    } else if (Result<OpenReport> opened = open_document_path_reporting(app, input); !opened) {
        // The server goes on with the blank document, saying so where its
        // user reads; the file stays as it is (see the export tool).
        print_error(fmt::format("tavorline mcp: {}: {}; serving a blank document", input, opened.error()));
        app.unopened_file = input;
    } else {
        // What was read only in part is said as info and convert say it.
        report_damage("mcp", input, opened->fidelity, opened->damage);
    }

    // A reply that cannot be written means the client has gone: the server
    // stops at once rather than run further requests for no one.
    std::optional<std::string> reply_failure;
    auto reply = [&reply_failure](const std::string& text) {
        if (!write_reply_line(text)) reply_failure = std::strerror(errno);
    };
    // Lines are read in pieces, so an endless line costs no more than the
    // request limit: its rest is skipped and it gets one error.
    std::string line;
    bool oversized = false;
    auto finish_line = [&] {
        std::string_view request(line);
        if (request.ends_with('\r')) request.remove_suffix(1);
        // No request runs whose reply no one could read.
        if (!reply_can_be_written()) {
            reply_failure = std::strerror(errno);
            return false;
        }
        if (oversized) {
            reply(mcp_error_reply("null", -32600, "Request too large"));
        } else if (std::optional<std::string> answer = handle_mcp_request(app, request)) {
            reply(*answer);
        }
        line.clear();
        oversized = false;
        return !reply_failure;
    };
    auto stopped = [&] {
        print_error(fmt::format("tavorline mcp: could not write a reply: {}", *reply_failure));
        return 1;
    };
    // read(), not fread(): a request is handled as soon as its line is in,
    // not when a whole buffer has filled.
    char buffer[1 << 16];
    for (;;) {
        ssize_t read = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (read < 0 && errno == EINTR) continue;
        if (read <= 0) break;
        std::string_view chunk(buffer, static_cast<std::size_t>(read));
        while (!chunk.empty()) {
            std::size_t end = chunk.find('\n');
            std::string_view piece = chunk.substr(0, end);
            if (!oversized && line.size() + piece.size() > kMcpRequestLimit) {
                oversized = true;
                line.clear();
                line.shrink_to_fit();
            }
            if (!oversized) line.append(piece);
            if (end == std::string_view::npos) break;
            if (!finish_line()) return stopped();
            chunk.remove_prefix(end + 1);
        }
    }
    // A last line without a line feed is still a request.
    if ((!line.empty() || oversized) && !finish_line()) return stopped();
    return 0;
}

}  // namespace tavorline
