#include <filesystem>
#include <set>

#include <fmt/format.h>

#include "app/editor_app.h"
#include "app/files/document_files.h"
#include "base/utf8.h"
#include "doc/demo.h"
#include "formats/file_service.h"
#include "main/cli.h"
#include "mcp/mcp_handler.h"

namespace tavorline {

namespace fs = std::filesystem;

namespace {

// The current document after the input operand: the demo or an opened file.
Result<void> load_input(EditorApp& app, const std::string& input) {
    if (input == "--demo") {
        build_demo_showcase(app);
        return {};
    }
    return open_document_path(app, input);
}

struct BatchOptions {
    std::string extension = "png";
    std::string format_as_given = "png";
    std::optional<std::string> output_folder;
};

BatchOptions scan_batch_options(const Arguments& args) {
    BatchOptions options;
    for (std::size_t i = 3; i < args.size(); ++i) {
        bool has_value = i + 1 < args.size();
        if (args[i] == "--out" && has_value) {
            options.output_folder = args[++i];
        } else if (args[i] == "--format" && has_value) {
            options.format_as_given = args[++i];
            std::string value = options.format_as_given;
            value.erase(0, std::min(value.find_first_not_of('.'), value.size()));
            for (char& c : value) {
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            }
            options.extension = value;
        }
    }
    return options;
}

// The target must name a file type, never a place: no folder part, no "..".
bool is_plain_extension(const std::string& extension) {
    return !extension.empty() && extension.find_first_of("/\\") == std::string::npos &&
           extension.find("..") == std::string::npos;
}

// One spelling per file, links resolved, so that paths can be compared.
fs::path resolved(const fs::path& path) {
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(path, error);
    return error ? fs::absolute(path, error) : canonical;
}

std::string output_name(const fs::path& input, const std::string& extension) {
    std::string stem = input.stem().string();
    if (!is_valid_utf8(stem)) stem = "converted";
    return stem + "." + extension;
}

}  // namespace

int info_role(const Arguments& args) {
    EditorApp app = new_app_state(std::nullopt);
    std::string input = args.size() > 2 ? args[2] : "--demo";
    if (Result<void> loaded = load_input(app, input); !loaded) {
        print_error(fmt::format("tavorline info: {}", loaded.error()));
        return 1;
    }
    print_line(document_info_json(app.doc));
    return 0;
}

int convert_role(const Arguments& args) {
    const std::string& role = args[1];
    if (args.size() < 4) {
        print_error(fmt::format("usage: tavorline {} <input|--demo> <output>", role));
        return 1;
    }
    const std::string& input = args[2];
    const std::string& output = args[3];
    EditorApp app = new_app_state(std::nullopt);
    if (Result<void> loaded = load_input(app, input); !loaded) {
        print_error(fmt::format("tavorline {}: {}", role, loaded.error()));
        return 1;
    }
    if (Result<void> written = write_document_file(app.doc, output); !written) {
        print_error(fmt::format("tavorline {} failed: {}", role, written.error()));
        return 1;
    }
    print_line(fmt::format("Exported {} -> {}", input, output));
    return 0;
}

int batch_role(const Arguments& args) {
    if (args.size() < 3) {
        print_error("usage: tavorline batch <dir> [--format <png|jpg|webp|svg|html>] [--out <out-dir>]");
        return 1;
    }
    const std::string& folder = args[2];
    BatchOptions options = scan_batch_options(args);
    std::string output_folder = options.output_folder.value_or(folder);
    if (!is_plain_extension(options.extension)) {
        print_error(fmt::format("tavorline batch: --format takes an extension such as png, not {}",
                                options.format_as_given));
        return 1;
    }
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        print_error(fmt::format("tavorline batch: cannot read {}: not a directory", folder));
        return 1;
    }
    fs::create_directories(output_folder, error);
    std::error_code check_error;
    if (error || !fs::is_directory(output_folder, check_error)) {
        std::string reason = error ? error.message() : "not a directory";
        print_error(fmt::format("tavorline batch: cannot create {}: {}", output_folder, reason));
        return 1;
    }
    fs::directory_iterator listing(folder, error);
    if (error) {
        print_error(fmt::format("tavorline batch: cannot read {}: {}", folder, error.message()));
        return 1;
    }

    // Outputs may land in the folder being listed: they are never inputs,
    // and no file is converted onto itself.
    std::set<fs::path> written;
    std::size_t count = 0;
    for (; listing != fs::directory_iterator(); listing.increment(error)) {
        if (error) break;
        const fs::directory_entry& entry = *listing;
        std::error_code entry_error;
        if (!entry.is_regular_file(entry_error) || entry_error) continue;
        fs::path input = resolved(entry.path());
        if (written.contains(input)) continue;
        fs::path target = fs::path(output_folder) / output_name(entry.path(), options.extension);
        fs::path resolved_target = resolved(target);
        if (resolved_target == input) continue;

        Result<Document> document = read_document_file(entry.path().string());
        if (!document) continue;
        if (!write_document_file(*document, target.string())) continue;
        written.insert(resolved_target);
        ++count;
    }
    print_line(fmt::format("Batch processed {} file(s) into {}", count, output_folder));
    return 0;
}

}  // namespace tavorline
