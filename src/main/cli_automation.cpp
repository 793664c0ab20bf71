#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

#include "app/commands.h"
#include "app/editor_app.h"
#include "app/files/document_files.h"
#include "base/utf8.h"
#include "doc/demo.h"
#include "formats/file_service.h"
#include "main/cli.h"
#include "mcp/mcp_handler.h"

namespace tavorline {

int apply_role(const Arguments& args) {
    if (args.size() < 3) {
        print_error("usage: tavorline apply <command-id> [--out <out-file>]");
        return 1;
    }
    EditorApp app = new_app_state(std::nullopt);
    build_demo_showcase(app);
    Result<std::string> outcome = run_command(app, args[2]);
    if (!outcome) {
        print_error(fmt::format("tavorline apply: {}", outcome.error()));
        return 1;
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--out") continue;
        if (i + 1 < args.size()) {
            if (Result<void> written = write_document_file(app.doc, args[i + 1]); !written) {
                print_error(fmt::format("tavorline apply save failed: {}", written.error()));
                return 1;
            }
        }
        break;
    }
    print_line(*outcome);
    return 0;
}

int mcp_role(const Arguments& args) {
    // A client that hangs up must not kill us mid-reply; the write just fails.
    std::signal(SIGPIPE, SIG_IGN);
    EditorApp app = new_app_state(std::nullopt);
    std::string input = args.size() > 2 ? args[2] : "--demo";
    if (input == "--demo") {
        build_demo_showcase(app);
    } else {
        // A file that cannot be opened leaves the blank document, whose
        // status message says why.
        (void)open_document_path(app, input);
    }

    char* buffer = nullptr;
    std::size_t capacity = 0;
    for (;;) {
        ssize_t length = ::getline(&buffer, &capacity, stdin);
        if (length < 0) break;
        std::string_view line(buffer, static_cast<std::size_t>(length));
        if (line.ends_with('\n')) line.remove_suffix(1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (!is_valid_utf8(line)) break;
        if (std::optional<std::string> reply = handle_mcp_request(app, line)) {
            std::fwrite(reply->data(), 1, reply->size(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        }
    }
    std::free(buffer);
    return 0;
}

}  // namespace tavorline
