#include "app/files/file_browser.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>

#include "app/editor_app.h"
#include "app/files/document_files.h"
#include "app/files/document_tabs.h"
#include "app/files/tab_close_queue.h"
#include "app/files/unsaved_prompts.h"
#include "app/find_replace/find_replace.h"
#include "base/path_name.h"
#include "base/utf8.h"
#include "doc/document.h"
#include "platform/environment.h"

namespace tavorline {

namespace {

namespace fs = std::filesystem;

struct FileAttributes {
    bool readable = false;
    bool is_folder = false;
    std::uint64_t size = 0;
    std::int64_t modified_seconds = 0;
};

// `stat` follows links, so a link to a folder is a folder.
FileAttributes read_attributes(const std::string& path) {
    FileAttributes attributes;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return attributes;
    attributes.readable = true;
    attributes.is_folder = S_ISDIR(info.st_mode);
    attributes.size = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    attributes.modified_seconds = static_cast<std::int64_t>(info.st_mtime);
    return attributes;
}

bool ends_with(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The text after the last "." of a lower-cased name; none for a name
// without one, one whose only "." is its first character, and "..".
std::optional<std::string> lowered_extension(std::string_view lowered_name) {
    if (lowered_name == "..") return std::nullopt;
    std::size_t dot = lowered_name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    return std::string(lowered_name.substr(dot + 1));
}

std::string join_path(const std::string& folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    if (folder.back() == '/') return folder + std::string(name);
    return folder + "/" + std::string(name);
}

BrowserEntry make_entry(const std::string& folder, std::string_view file_name) {
    BrowserEntry entry;
    entry.path = join_path(folder, file_name);
    entry.name = terminal_safe(file_name);
    entry.lowered_name = unicode_lower(entry.name);
    entry.extension = lowered_extension(entry.lowered_name);
    FileAttributes attributes = read_attributes(entry.path);
    entry.is_folder = attributes.is_folder;
    entry.has_attributes = attributes.readable;
    entry.size = attributes.size;
    entry.modified_seconds = attributes.modified_seconds;
    return entry;
}

bool is_folder_path(const std::string& path) {
    FileAttributes attributes = read_attributes(path);
    return attributes.readable && attributes.is_folder;
}

bool path_exists(const std::string& path) { return read_attributes(path).readable; }

bool passes_type_filter(const BrowserEntry& entry, std::size_t type_filter) {
    static const std::vector<std::string_view> kSupported = {"ai",  "png", "jpg", "gif", "bmp", "tif", "ico",
                                                             "svg", "psd", "psb", "jpeg", "webp", "tiff"};
    static const std::vector<std::string_view> kRaster = {"png", "jpg", "gif", "bmp", "tif",
                                                          "ico", "jpeg", "webp", "tiff"};
    auto extension_in = [&](const std::vector<std::string_view>& set) {
        return entry.extension && std::find(set.begin(), set.end(), *entry.extension) != set.end();
    };
    switch (type_filter) {
        case 0: return extension_in(kSupported);
        case 1: return ends_with(entry.lowered_name, ".lx.png");
        case 2: return extension_in(kRaster);
        case 3: return entry.extension == "svg";
        case 4: return extension_in({"psd", "psb", "ai"});
        default: return true;
    }
}

// The part of the name that a kind list keeps: all but the last extension
// of the last component (folder parts stay), or nothing when that is empty.
// A name that is not valid text keeps its bytes: the name field shows them
// escaped, and the file is written by them.
std::optional<std::string> usable_stem(std::string_view name) {
    std::size_t component = name.rfind('/');
    std::size_t start = component == std::string_view::npos ? 0 : component + 1;
    std::string_view last = name.substr(start);
    std::size_t dot = last.rfind('.');
    std::string_view stem = name;
    if (dot != std::string_view::npos && dot > 0 && last != "..") stem = name.substr(0, start + dot);
    if (stem.empty()) return std::nullopt;
    return std::string(stem);
}

std::string upper_ascii(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

}  // namespace

std::string_view browser_caption(BrowserMode mode) {
    switch (mode) {
        case BrowserMode::Open: return "Open from:";
        case BrowserMode::Import: return "Import from:";
        case BrowserMode::Save: return "Save in:";
        case BrowserMode::Export: return "Export to:";
    }
    return "Open from:";
}

std::string_view browser_verb(BrowserMode mode) {
    switch (mode) {
        case BrowserMode::Open: return "Open";
        case BrowserMode::Import: return "Import";
        case BrowserMode::Save: return "Save";
        case BrowserMode::Export: return "Export";
    }
    return "Open";
}

bool is_reading_mode(BrowserMode mode) { return mode == BrowserMode::Open || mode == BrowserMode::Import; }

// ---- Listing ----

std::vector<BrowserEntry> list_browsable_entries(const std::string& folder) {
    std::vector<BrowserEntry> entries;
    DIR* directory = ::opendir(folder.empty() ? "" : folder.c_str());
    if (!directory) return entries;
    while (const dirent* item = ::readdir(directory)) {
        std::string_view name = item->d_name;
        if (name == "." || name == ".." || name.empty()) continue;
        BrowserEntry entry = make_entry(folder, name);
        if (!entry.is_folder && ends_with(entry.path, ".exe")) continue;
        entries.push_back(std::move(entry));
    }
    ::closedir(directory);
    return entries;
}

bool compare_browser_entries(const BrowserEntry& a, const BrowserEntry& b) {
    if (a.is_folder != b.is_folder) return a.is_folder;
    return a.lowered_name < b.lowered_name;
}

namespace {

// The folder as an absolute path without "." and ".." parts or a closing
// separator, so the address, the breadcrumbs and "↑" always know its
// parents. An empty path or one that cannot be made absolute stays as it is.
std::string absolute_folder(const std::string& folder) {
    if (folder.empty()) return folder;
    std::error_code error;
    fs::path path = fs::absolute(fs::path(folder), error);
    if (error) return folder;
    path = path.lexically_normal();
    if (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
    return path.string();
}

// The address shows the folder with its control characters and the bytes
// that are not UTF-8 escaped: what is kept of that shown folder goes back to
// the folder's own bytes.
std::string address_bytes(const EditorApp& app, std::string_view typed) {
    return bytes_of_shown_text(app.browser_folder, typed);
}

}  // namespace

void browse_directory(EditorApp& app, const std::string& shown) {
    const std::string folder = absolute_folder(shown);
    app.browser_folder = folder;
    app.browser_address = terminal_safe(folder);
    std::vector<BrowserEntry> entries = list_browsable_entries(folder);
    std::stable_sort(entries.begin(), entries.end(), compare_browser_entries);
    app.browser_entries = std::move(entries);
    ++app.browser_listing;
    app.browser_place_list = browser_places();
}

// ---- Row filter ----

std::string_view browser_type_filter_label(std::size_t index) {
    switch (index) {
        case 0: return "All supported files";
        case 1: return "Tavorline layered (.lx.png)";
        case 2: return "Raster images";
        case 3: return "SVG vector";
        case 4: return "PSD / AI (dovere required)";
        default: return "All files";
    }
}

std::string browser_query(std::string_view search) { return unicode_lower(trim_white_space(search)); }

bool browser_entry_visible(const BrowserEntry& entry, std::string_view query, bool by_type, std::size_t type_filter) {
    if (!query.empty() && entry.lowered_name.find(query) == std::string::npos) return false;
    if (entry.is_folder || !by_type) return true;
    return passes_type_filter(entry, type_filter);
}

std::vector<std::size_t> visible_browser_rows(const EditorApp& app) {
    std::string query = browser_query(app.browser_search);
    bool by_type = is_reading_mode(app.browser_mode);
    std::vector<std::size_t> rows;
    rows.reserve(app.browser_entries.size());
    for (std::size_t i = 0; i < app.browser_entries.size(); ++i) {
        if (browser_entry_visible(app.browser_entries[i], query, by_type, app.browser_filter)) rows.push_back(i);
    }
    return rows;
}

const std::vector<std::size_t>& browser_rows_for_frame(EditorApp& app) {
    BrowserRowCache& cache = app.browser_rows;
    std::string query = browser_query(app.browser_search);
    bool by_type = is_reading_mode(app.browser_mode);
    bool same = cache.valid && cache.listing == app.browser_listing &&
                cache.entry_count == app.browser_entries.size() && cache.query == query && cache.by_type == by_type &&
                cache.type_filter == app.browser_filter;
    if (!same) {
        cache.rows = visible_browser_rows(app);
        cache.listing = app.browser_listing;
        cache.entry_count = app.browser_entries.size();
        cache.query = std::move(query);
        cache.by_type = by_type;
        cache.type_filter = app.browser_filter;
        cache.valid = true;
    }
    return cache.rows;
}

// ---- Places and breadcrumbs ----

std::vector<BrowserPlace> browser_places() {
    std::vector<BrowserPlace> places;
    if (auto home = unicode_environment("HOME"); home && !home->empty()) {
        if (path_exists(*home)) places.push_back({"Home", *home});
        for (const char* name : {"Desktop", "Documents", "Pictures", "Downloads"}) {
            std::string path = join_path(*home, name);
            if (path_exists(path)) places.push_back({name, path});
        }
    }
    std::error_code error;
    fs::path working = fs::current_path(error);
    if (!error) places.push_back({"Workspace", working.string()});
    return places;
}

bool same_folder(std::string_view a, std::string_view b) {
    // Component by component: "/a//b/" names the folder "/a/b".
    auto components = [](std::string_view text) {
        std::vector<std::string> parts;
        for (const fs::path& part : fs::path(text)) {
            if (!part.empty()) parts.push_back(part.string());
        }
        return parts;
    };
    return components(a) == components(b);
}

std::vector<Breadcrumb> browser_breadcrumbs(std::string_view folder) {
    std::vector<Breadcrumb> crumbs;
    fs::path sofar;
    for (const fs::path& component : fs::path(folder)) {
        std::string text = component.string();
        if (text.empty()) continue;  // a trailing separator
        sofar /= component;
        crumbs.push_back({text == "/" ? "/" : terminal_safe(text), sofar.string()});
    }
    return crumbs;
}

void browse_parent(EditorApp& app) {
    fs::path folder(app.browser_folder);
    // "/home/me/" has the parent "/home", not "/home/me".
    if (!folder.has_filename() && folder.has_relative_path()) folder = folder.parent_path();
    fs::path parent = folder.parent_path();
    if (parent.empty() || parent == folder) return;
    browse_directory(app, parent.string());
}

void browser_go(EditorApp& app) {
    std::string_view text = trim_white_space(app.browser_address);
    while (!text.empty() && text.front() == '"') text.remove_prefix(1);
    while (!text.empty() && text.back() == '"') text.remove_suffix(1);
    std::string typed = address_bytes(app, text);
    if (!typed.empty() && is_folder_path(typed)) {
        browse_directory(app, typed);
        return;
    }
    fs::path path(typed);
    fs::path parent = path.parent_path();
    if (!parent.empty() && is_folder_path(parent.string())) {
        app.browser_file_name = path.filename().string();
        browse_directory(app, parent.string());
        return;
    }
    app.status = fmt::format("Folder not found: {}", typed);
}

// ---- Rows ----

std::string browser_type_text(const BrowserEntry& entry) {
    if (entry.is_folder) return "Folder";
    return fmt::format("{} file", upper_ascii(entry.extension.value_or("")));
}

std::string browser_size_text(const BrowserEntry& entry) {
    if (entry.is_folder || !entry.has_attributes) return {};
    std::uint64_t bytes = entry.size;
    std::uint64_t kilobytes = bytes / 1024;
    if (bytes < 1048576u) return fmt::format("{} KB", std::max<std::uint64_t>(kilobytes, 1));
    if (bytes < 1073741824u) return fmt::format("{:.1f} MB", static_cast<double>(kilobytes) / 1024.0);
    return fmt::format("{:.1f} GB", static_cast<double>(kilobytes) / 1048576.0);
}

std::string browser_age_text(const BrowserEntry& entry, std::int64_t now_seconds) {
    if (entry.is_folder || !entry.has_attributes) return {};
    std::int64_t age = now_seconds - entry.modified_seconds;
    if (age < 0) return {};
    if (age < 3600) return "Just now";
    if (age < 86400) return fmt::format("{}h ago", age / 3600);
    return fmt::format("{}d ago", age / 86400);
}

std::string browser_extension_badge(const BrowserEntry& entry) {
    if (!entry.extension) return {};
    return upper_ascii(utf8_prefix(*entry.extension, 3));
}

bool browser_row_selected(const EditorApp& app, const BrowserEntry& entry) {
    if (entry.is_folder) return false;
    // By the name's bytes: a name that is not UTF-8 is listed escaped, while
    // its row's click fills in the bytes, and a typed name that only reads
    // like the escapes names another file.
    return path_file_name(entry.path).value_or(entry.name) == app.browser_file_name;
}

std::optional<std::size_t> browser_row_to_reveal(EditorApp& app, const std::vector<std::size_t>& rows) {
    std::string query = browser_query(app.browser_search);
    const auto& last = app.browser_revealed;
    if (last && last->listing == app.browser_listing && last->file_name == app.browser_file_name &&
        last->query == query && last->type_filter == app.browser_filter && last->mode == app.browser_mode) {
        return std::nullopt;
    }
    app.browser_revealed =
        BrowserRevealKey{app.browser_listing, app.browser_file_name, std::move(query), app.browser_filter, app.browser_mode};
    for (std::size_t position = 0; position < rows.size(); ++position) {
        if (rows[position] < app.browser_entries.size() && browser_row_selected(app, app.browser_entries[rows[position]])) {
            return position;
        }
    }
    return std::nullopt;
}

std::string& browser_name_text(EditorApp& app) {
    BrowserNameText& text = app.browser_name_text;
    if (text.name != app.browser_file_name) {
        text = BrowserNameText{terminal_safe(app.browser_file_name), app.browser_file_name,
                               app.browser_file_name};
    }
    return text.shown;
}

void browser_name_typed(EditorApp& app) {
    BrowserNameText& text = app.browser_name_text;
    text.name = bytes_of_shown_text(text.made_from, text.shown);
    app.browser_file_name = text.name;
}

bool browser_row_clicked(EditorApp& app, std::size_t index, bool double_click) {
    if (index >= app.browser_entries.size()) return false;
    // Copied: entering a folder relists the entries.
    BrowserEntry entry = app.browser_entries[index];
    bool same_row_twice = app.browser_last_click == entry.path;
    app.browser_last_click = entry.path;
    if (entry.is_folder) {
        browse_directory(app, entry.path);
        return false;
    }
    // The name's own bytes, so that a name that is not UTF-8 opens and saves
    // the file it names.
    app.browser_file_name = path_file_name(entry.path).value_or(entry.name);
    // The first click of a pair may have entered a folder; its second then
    // lands on whatever row took the folder's place and must not confirm.
    return double_click && same_row_twice;
}

// ---- Kinds ----

std::string_view file_kind_browser_name(FileKind kind) {
    return kind == FileKind::Html ? "HTML5" : file_kind_display_name(kind);
}

std::string_view file_kind_extension(FileKind kind) {
    switch (kind) {
        case FileKind::Png: return "png";
        case FileKind::Jpeg: return "jpg";
        case FileKind::Gif: return "gif";
        case FileKind::WebP: return "webp";
        case FileKind::Tiff: return "tiff";
        case FileKind::Bmp: return "bmp";
        case FileKind::Ico: return "ico";
        case FileKind::Svg: return "svg";
        case FileKind::Html: return "html";
        case FileKind::Avif: return "avif";
        case FileKind::Heic: return "heic";
        case FileKind::Psd: return "psd";
        case FileKind::Ai: return "ai";
    }
    return "png";
}

const std::vector<FileKind>& browser_type_box_kinds() {
    static const std::vector<FileKind> kinds = {FileKind::Png,  FileKind::Jpeg, FileKind::Gif,
                                                FileKind::WebP, FileKind::Svg,  FileKind::Html,
                                                FileKind::Tiff, FileKind::Bmp,  FileKind::Ico};
    return kinds;
}

const std::vector<FileKind>& export_format_kinds() {
    static const std::vector<FileKind> kinds = {FileKind::Png, FileKind::Jpeg, FileKind::Gif,
                                                FileKind::WebP, FileKind::Tiff, FileKind::Bmp,
                                                FileKind::Ico, FileKind::Svg,  FileKind::Html};
    return kinds;
}

std::string kind_with_extension(FileKind kind) {
    return fmt::format("{} (.{})", file_kind_browser_name(kind), file_kind_extension(kind));
}

void choose_browser_type_kind(EditorApp& app, FileKind kind) {
    std::string stem = usable_stem(app.browser_file_name).value_or("untitled");
    app.browser_file_name = fmt::format("{}.{}", stem, file_kind_extension(kind));
}

void choose_export_format(EditorApp& app, FileKind kind) {
    if (kind == file_kind_from_path(app.browser_file_name)) return;
    std::string stem = usable_stem(trim_white_space(app.browser_file_name)).value_or("tavorline-export");
    app.browser_file_name = fmt::format("{}.{}", stem, file_kind_extension(kind));
}

std::string_view export_estimate_preset(FileKind kind) {
    switch (kind) {
        case FileKind::Jpeg: return "JPEG - Better Quality";
        case FileKind::Gif:
        case FileKind::Ico: return "PNG8";
        case FileKind::WebP: return "JPEG - Smaller File";
        case FileKind::Svg:
        case FileKind::Html: return "SVG Vector";
        default: return "PNG32";
    }
}

// ---- Confirmation and closing ----

namespace {

bool run_browser_action(EditorApp& app, const std::string& path) {
    switch (app.browser_mode) {
        case BrowserMode::Open:
            return run_file_action(app, OpenFileAction{path}).result == FileActionResult::Opened;
        case BrowserMode::Import:
            if (auto imported = import_file(app, path); !imported.ok()) {
                app.status = fmt::format("Could not import: {}", imported.error());
                return false;
            }
            return true;
        case BrowserMode::Save: {
            FileActionResult result = run_file_action(app, SaveAsFileAction{path}).result;
            return result == FileActionResult::Saved || result == FileActionResult::SavedFlat;
        }
        case BrowserMode::Export:
            if (auto exported = export_document(app, path, app.export_quality, app.export_transparent,
                                                app.export_scale, file_kind_from_path(path));
                !exported.ok()) {
                // An unwritable kind has already put its refusal in the status.
                if (!is_refused_kind(file_kind_from_path(path))) {
                    app.status = fmt::format("Export failed: {}", exported.error());
                }
                return false;
            }
            return true;
    }
    return false;
}

// After a Save: the tab that waited for its save closes, the close queue
// goes on and Save All continues.
void after_browser_save(EditorApp& app, std::size_t saved_tab) {
    if (auto waiting = std::exchange(app.close_after_save, std::nullopt)) {
        if (*waiting == saved_tab && !tab_is_dirty(app, saved_tab)) {
            close_document_tab(app, *waiting);
            if (!app.pending_close_tab) work_off_tab_close_queue(app);
        } else {
            // The browser was used for another tab meanwhile, or the file
            // written holds only a flattened picture: the tab that waited
            // was not saved, so neither it nor the queue may close.
            app.tab_close_queue.clear();
        }
    }
    if (std::exchange(app.save_all_pending, false)) {
        auto saved = save_all_documents(app);
        if (!saved.ok()) {
            app.status = saved.error();
        } else if (!saved.value()) {
            app.window_requests.close = true;
        }
    }
}

}  // namespace

namespace {

bool writes_a_file(BrowserMode mode) { return mode == BrowserMode::Save || mode == BrowserMode::Export; }

// The tab of the document a Save or Export browser was opened for; nothing
// when it was closed meanwhile. Without a noted document, the active tab.
std::optional<std::size_t> browser_document_tab(const EditorApp& app) {
    if (!app.browser_document) return app.active_document;
    for (std::size_t i = 0; i < app.documents.size(); ++i) {
        if (app.documents[i].open_id.value == *app.browser_document) return i;
    }
    return std::nullopt;
}

// The file of the document the browser writes; nothing when it has none or
// was closed.
std::optional<std::string> browser_document_file(const EditorApp& app) {
    auto tab = browser_document_tab(app);
    if (!tab) return std::nullopt;
    return tab_file_path(app, *tab);
}

// The other tabs whose document is tied to the path.
std::vector<std::size_t> other_tabs_of_file(const EditorApp& app, const std::string& path) {
    std::vector<std::size_t> tabs;
    for (std::size_t i = 0; i < app.documents.size(); ++i) {
        const std::optional<std::string>& file = app.documents[i].file_path;
        if (i != app.active_document && file && same_file(*file, path)) tabs.push_back(i);
    }
    return tabs;
}

// Runs the mode's action on the path, which the user may already have
// agreed to replace.
bool run_confirmed(EditorApp& app, const std::string& path) {
    BrowserMode mode = app.browser_mode;
    if (writes_a_file(mode)) {
        auto tab = browser_document_tab(app);
        if (!tab) {
            app.status = "The document this browser was opened for is closed; nothing was written";
            return false;
        }
        if (*tab != app.active_document) switch_document(app, *tab);
    }
    std::vector<std::size_t> replaced_tabs;
    if (writes_a_file(mode)) replaced_tabs = other_tabs_of_file(app, path);
    std::size_t saved_tab = app.active_document;
    if (!run_browser_action(app, path)) return false;
    // A tab that stood for the file replaced keeps its content, unsaved and
    // no longer tied to the file, so saving it cannot write over this one.
    for (std::size_t tab : replaced_tabs) {
        app.documents[tab].file_path.reset();
        app.documents[tab].file_stamp.reset();
        app.documents[tab].dirty = true;
    }

    app.file_browser_visible = false;
    if (mode == BrowserMode::Save) {
        after_browser_save(app, saved_tab);
    } else {
        app.close_after_save.reset();
        app.save_all_pending = false;
    }
    // Save All may have opened the browser again for the next document. The
    // close queue stays: a prompt that the queue raised goes on with it.
    if (!app.file_browser_visible) {
        app.file_browser_recentre = true;
        app.close_after_save.reset();
        app.save_all_pending = false;
        app.browser_last_click.reset();
        app.browser_document.reset();
    }
    return true;
}

}  // namespace

bool confirm_file_browser(EditorApp& app) {
    app.browser_replace.reset();
    std::string_view name = trim_white_space(app.browser_file_name);
    if (name.empty()) {
        app.status = "No file name given";
        return false;
    }
    std::string path = (fs::path(app.browser_folder) / fs::path(std::string(name))).string();
    std::error_code error;
    // A file that was only partly read is never written over, nor the
    // document's own file with less than the document: refused before any
    // question of replacing it.
    if (writes_a_file(app.browser_mode) && is_partially_read(app, path)) return run_confirmed(app, path);
    if (app.browser_mode == BrowserMode::Export &&
        own_file_export_refusal(browser_document_file(app), path, file_kind_from_path(path))) {
        return run_confirmed(app, path);
    }
    if (app.browser_mode == BrowserMode::Save && own_file_save_refusal(browser_document_file(app), path)) {
        return run_confirmed(app, path);
    }
    if (writes_a_file(app.browser_mode) && fs::is_regular_file(path, error)) {
        BrowserReplaceQuestion question{path, {}};
        auto tab = browser_document_tab(app);
        for (std::size_t i = 0; i < app.documents.size(); ++i) {
            const std::optional<std::string>& file = app.documents[i].file_path;
            if (i != tab && file && same_file(*file, path)) question.open_in.push_back(shown_document_name(app.documents[i]));
        }
        app.browser_replace = std::move(question);
        return false;
    }
    return run_confirmed(app, path);
}

bool answer_browser_replace(EditorApp& app, bool replace) {
    auto question = std::exchange(app.browser_replace, std::nullopt);
    if (!question || !replace || !app.file_browser_visible) return false;
    return run_confirmed(app, question->path);
}

std::string browser_replace_title(const BrowserReplaceQuestion& question) {
    return fmt::format("Replace \"{}\"?", shown_file_name(question.path));
}

std::string browser_replace_detail(const BrowserReplaceQuestion& question) {
    std::string folder = terminal_safe(fs::path(question.path).parent_path().string());
    std::string detail = fmt::format("The file already exists in {}. Replacing it writes over what it holds.", folder);
    if (question.open_in.empty()) return detail;
    std::string tabs;
    for (const std::string& name : question.open_in) {
        if (!tabs.empty()) tabs += ", ";
        tabs += fmt::format("\"{}\"", name);
    }
    return fmt::format("{}\nIt is open in the tab {}, which then keeps its content as an unsaved document.", detail,
                       tabs);
}


}  // namespace tavorline
