#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <new>
#include <vector>

#include <fmt/format.h>

#include "app/demo.h"
#include "app/edit/guarded_edit.h"
#include "app/editor_app.h"
#include "app/files/document_files.h"
#include "base/utf8.h"
#include "formats/export.h"
#include "formats/file_service.h"
#include "formats/layered_png.h"
#include "main/cli.h"
#include "mcp/mcp_handler.h"
#include "platform/path_walk.h"

namespace tavorline {

namespace fs = std::filesystem;

namespace {

// The current document after the input operand: the demo or an opened file,
// with how much of the file came in.
Result<OpenReport> load_input(EditorApp& app, const std::string& input) {
    if (input == "--demo") {
        build_demo_showcase(app);
        return OpenReport{};
    }
    return open_document_path_reporting(app, input);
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

// The output's name: the input's stem (a layered file's without the whole
// ".lx.png"), "converted" when that is not UTF-8, and the target extension.
std::string output_name(const fs::path& input, const std::string& extension) {
    std::string name = input.filename().string();
    std::string stem = is_layered_png_name(name) && name.size() > 7 ? name.substr(0, name.size() - 7)
                                                                    : input.stem().string();
    if (!is_valid_utf8(stem)) stem = "converted";
    return stem + "." + extension;
}

enum class InputKind : std::uint8_t { File, Folder };

// The names in a folder reached by the checked walk, in the order the file
// system lists them.
Result<std::vector<std::string>> list_folder(const std::string& path) {
    Result<FolderHandle> handle = open_folder(path);
    if (!handle) return make_error(handle.error());
    return folder_entry_names(handle->fd);
}

// What a batch makes of a listed name: a file to read, a folder to pass by,
// or an error saying why it is no file to read. A link is looked through by
// the checked walk, so another user's link below a shared folder is refused
// before anything it leads to is looked at; nothing is opened here.
Result<InputKind> input_kind(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return make_error(std::strerror(errno));
    if (S_ISLNK(info.st_mode)) {
        if (::stat(path.c_str(), &info) != 0 && errno == ELOOP) return make_error("a link loop");
        auto target = resolve_save_target(path);
        // A link ending in "/" or ".." names a folder.
        if (!target && target.error() == std::strerror(EISDIR)) return InputKind::Folder;
        if (!target) return make_error(target.error());
        if (::fstatat(target->folder.fd, target->name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            return make_error(errno == ENOENT ? std::string("a link to nothing") : std::strerror(errno));
        }
    }
    if (S_ISDIR(info.st_mode)) return InputKind::Folder;
    if (!S_ISREG(info.st_mode)) return make_error("not a regular file");
    return InputKind::File;
}

}  // namespace

// A layered file whose document data is damaged opens as its picture: say so,
// with the reader's error and where it stopped. A file read in part says
// what was not read, as the window does.
void report_damage(std::string_view role, std::string_view input, OpenFidelity fidelity, std::string_view damage) {
    if (fidelity == OpenFidelity::PartialImport && !damage.empty()) {
        print_error(fmt::format("tavorline {}: {}: {}", role, input, partly_read_note(damage)));
    }
    if (fidelity != OpenFidelity::DamagedDocumentChunk) return;
    print_error(fmt::format("tavorline {}: could not read the document data in {} ({}); going on with its picture", role,
                            input, damage));
}

int info_role(const Arguments& args) {
    EditorApp app = new_app_state(std::nullopt);
    std::string input = args.size() > 2 ? args[2] : "--demo";
    Result<OpenReport> loaded = load_input(app, input);
    if (!loaded) {
        print_error(fmt::format("tavorline info: {}", loaded.error()));
        return 1;
    }
    report_damage("info", input, loaded->fidelity, loaded->damage);
    Result<std::string> summary = document_info_json(app.doc);
    if (!summary) {
        print_error(fmt::format("tavorline info: {}", summary.error()));
        return 1;
    }
    print_json_line(*summary);
    return 0;
}

int convert_role(const Arguments& args) {
    const std::string& role = args[1];
    if (args.size() < 4) {
        print_error(role_usage(role));
        return 1;
    }
    const std::string& input = args[2];
    const std::string& output = args[3];
    EditorApp app = new_app_state(std::nullopt);
    Result<OpenReport> loaded = load_input(app, input);
    if (!loaded) {
        print_error(fmt::format("tavorline {}: {}", role, loaded.error()));
        return 1;
    }
    report_damage(role, input, loaded->fidelity, loaded->damage);
    // What the input held beyond what was read would be lost.
    if (loaded->fidelity != OpenFidelity::Complete && same_file(input, output)) {
        print_error(fmt::format("tavorline {} failed: {}", role, partly_read_refusal(output)));
        return 1;
    }
    // Nor is a layered input turned into a picture of itself, however the
    // output names it (a link, another spelling of the path).
    if (auto refusal = own_file_export_refusal(app.current_file_path, output, std::nullopt)) {
        print_error(fmt::format("tavorline {} failed: {}", role, *refusal));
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
        print_error(role_usage("batch"));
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
    // A kind that cannot be written is refused once, before any file is read.
    if (Result<FileKind> kind = written_kind_of("batch." + options.extension); !kind) {
        print_error(fmt::format("tavorline batch: {}", kind.error()));
        return 1;
    }
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        print_error(fmt::format("tavorline batch: cannot read {}: not a directory", folder));
        return 1;
    }
    // Both folders are reached as a write is: not through a link another
    // user may have planted in or below a shared folder. The whole listing
    // comes first, so this run's outputs never come back as inputs.
    Result<std::vector<std::string>> names = list_folder(folder);
    if (!names) {
        print_error(fmt::format("tavorline batch: cannot read {}: {}", folder, names.error()));
        return 1;
    }
    if (Result<FolderHandle> made = make_folders(output_folder); !made) {
        print_error(fmt::format("tavorline batch: cannot create {}: {}", output_folder, made.error()));
        return 1;
    }
    std::vector<fs::path> inputs;
    for (const std::string& name : *names) inputs.push_back(fs::path(folder) / name);

    // Nothing is written over: not the user's files, not the input itself,
    // not an output of this run. Every file not written is named, with why.
    std::map<fs::path, fs::path> written;  // output, and the input it came from
    std::size_t count = 0;
    for (const fs::path& input : inputs) {
        const std::string shown = input.string();
        fs::path target = fs::path(output_folder) / output_name(input, options.extension);
        auto skip = [&](const std::string& reason) { print_error(fmt::format("tavorline batch: skipped {}: {}", shown, reason)); };
        // Sub-folders are not entered; anything else that is no file to read
        // is named.
        Result<InputKind> kind = input_kind(shown);
        if (!kind) {
            skip(kind.error());
            continue;
        }
        if (*kind == InputKind::Folder) continue;
        if (auto earlier = written.find(target); earlier != written.end()) {
            skip(fmt::format("{} was already written from {} in this run", target.string(), earlier->second.string()));
            continue;
        }
        if (same_file(input.string(), target.string())) {
            skip("its output would be the file itself");
            continue;
        }
        std::error_code exists_error;
        if (fs::exists(fs::symlink_status(target, exists_error))) {
            skip(fmt::format("{} already exists", target.string()));
            continue;
        }
        try {
            Result<OpenedFile> opened = read_document_file_reporting(input.string());
            if (!opened) {
                skip(opened.error());
                continue;
            }
            report_damage("batch", shown, opened->fidelity, opened->damage);
            if (Result<void> saved = write_new_document_file(opened->document, target.string()); !saved) {
                skip(saved.error());
                continue;
            }
        } catch (const std::bad_alloc&) {
            skip(not_enough_memory(shown));
            continue;
        }
        written.emplace(target, input);
        ++count;
    }
    print_line(fmt::format("Batch processed {} file(s) into {}", count, output_folder));
    return 0;
}

}  // namespace tavorline
