#include "app/files/document_files.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include <fmt/format.h>

#include "app/edit/history.h"
#include "app/edit/object_ops.h"
#include "app/editor_app.h"
#include "app/files/disk_changes.h"
#include "app/files/document_tabs.h"
#include "app/files/file_browser_request.h"
#include "base/path_name.h"
#include "base/utf8.h"
#include "doc/document.h"
#include "formats/export.h"
#include "formats/file_kinds.h"
#include "formats/layered_png.h"
#include "platform/file_stamp.h"
#include "platform/resolved_path.h"

namespace tavorline {

namespace {

struct PathComponents {
    bool rooted = false;
    std::vector<std::string_view> parts;
    friend bool operator==(const PathComponents&, const PathComponents&) = default;
};

PathComponents components_of(std::string_view path) {
    PathComponents result;
    result.rooted = path.starts_with('/');
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            std::string_view part = path.substr(start, i - start);
            if (!part.empty() && (part != "." || result.parts.empty())) result.parts.push_back(part);
            start = i + 1;
        }
    }
    return result;
}

// Save on a file it may not write over asks for a layered name instead,
// saying why.
void ask_for_layered_name(EditorApp& app, const std::string& path, std::string why) {
    open_file_browser(app, BrowserMode::Save);
    app.browser_file_name = layered_save_name(path);
    app.status = std::move(why);
}

void forget_partial_read(EditorApp& app, const std::string& path) {
    std::erase_if(app.partially_read_paths, [&](const std::string& entry) { return same_file(entry, path); });
}

std::string open_status(const std::string& path, OpenFidelity fidelity, std::string_view unread) {
    switch (fidelity) {
        case OpenFidelity::DamagedDocumentChunk:
            // A compressed chunk is whole, only in a form the reader does not take.
            return fmt::format("Opened {} as a flat picture: {}. Save will ask for a new name", path,
                               unread == kCompressedDocumentChunk ? kCompressedDocumentChunk
                                                                  : "its layer data is damaged");
        case OpenFidelity::PartialImport:
            return fmt::format("Opened {} ({}). Save will ask for a .lx.png name", path, partly_read_note(unread));
        case OpenFidelity::Complete: break;
    }
    return fmt::format("Opened {}", path);
}

}  // namespace

bool same_document_path(std::string_view a, std::string_view b) { return components_of(a) == components_of(b); }

std::string kept_file_path(const EditorApp& app, std::string_view path) {
    return resolved_file_path(absolute_path_in(app.start_folder, path));
}

bool add_recent_document(EditorApp& app, const std::string& path) {
    std::string kept = kept_file_path(app, path);
    for (const std::string& entry : app.recent_documents) {
        if (same_document_path(entry, kept)) return false;
    }
    app.recent_documents.push_back(std::move(kept));
    app.jump_list = update_jump_list(app.recent_documents);
    return true;
}

std::string layered_save_name(std::string_view path) {
    std::string name = path_file_name(path).value_or("Untitled");
    std::string stem = name;
    if (is_layered_png_name(name)) {
        stem = name.substr(0, name.size() - 7);
    } else if (std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) {
        stem = name.substr(0, dot);
    }
    std::string proposed = stem + ".lx.png";
    return proposed == name ? stem + "-copy.lx.png" : proposed;
}

void mark_partly_read(EditorApp& app, const std::string& path) {
    if (!is_partially_read(app, path)) app.partially_read_paths.push_back(path);
}

bool is_partially_read(const EditorApp& app, std::string_view path) {
    return std::any_of(app.partially_read_paths.begin(), app.partially_read_paths.end(),
                       [&](const std::string& entry) { return same_file(entry, path); });
}

bool same_file(std::string_view a, std::string_view b) {
    if (same_document_path(a, b)) return true;
    std::error_code error;
    return std::filesystem::equivalent(std::filesystem::path(a), std::filesystem::path(b), error) && !error;
}

std::string partly_read_refusal(std::string_view path) {
    return fmt::format("{} was only partly read; writing over it would lose the rest. Write to another name "
                       "(suggested: {})",
                       path, layered_save_name(path));
}

Result<void> open_document_path(EditorApp& app, const std::string& path) {
    auto opened = open_document_path_reporting(app, path);
    if (!opened.ok()) return make_error(opened.error());
    return {};
}

Result<OpenReport> open_document_path_reporting(EditorApp& app, const std::string& path) {
    // Looked at before it is read: a file saved again while it is read then
    // differs from what the document remembers, and Save asks.
    std::optional<FileStamp> stamp = read_file_stamp(path);
    auto opened = app.file_service->open_reporting(path);
    if (!opened.ok()) {
        app.status = fmt::format("Could not open: {}", opened.error());
        return make_error(opened.error());
    }
    store_back(app);
    park_active_working_state(app);
    const std::string kept = kept_file_path(app, path);
    Document doc = std::move(opened.value().document);
    doc.file_path = kept;
    doc.file_stamp = stamp;
    std::size_t index = app.documents.size();
    app.documents.push_back(clone_document(doc));
    app.active_document = index;
    note_tab_activated(app, index);
    app.doc = std::move(doc);
    reset_working_state(app);
    app.current_file_path = kept;
    add_recent_document(app, kept);
    OpenFidelity fidelity = opened.value().fidelity;
    if (fidelity != OpenFidelity::Complete) mark_partly_read(app, kept);
    app.view_reset_requested = true;
    app.status = open_status(path, fidelity, opened.value().damage);
    return OpenReport{fidelity, std::move(opened.value().damage)};
}

namespace {

// A name without an extension is written, under that name, as the layered
// file: it reopens whole, whatever its name says.
Result<void> save_document_file(const EditorApp& app, const Document& doc, const std::string& path) {
    if (has_extension(path)) return app.file_service->save(doc, path);
    auto bytes = encode_layered_document(doc);
    if (!bytes.ok()) return make_error(bytes.error());
    return app.file_service->write_bytes(path, bytes.value());
}

}  // namespace

bool holds_flat_picture(std::string_view path) { return !keeps_whole_document(path); }

std::optional<std::string> own_file_save_refusal(const std::optional<std::string>& document_file,
                                                 const std::string& path) {
    // Cheap looks first: the file is read only when it is the document's own
    // and its name would have it written as a picture.
    if (!holds_flat_picture(path) || !document_file || !same_file(*document_file, path)) return std::nullopt;
    if (!file_holds_layered_document(path)) return std::nullopt;
    return fmt::format("{} holds the document with its layers; saving it as {} would keep only a picture of it. "
                       "Choose a .lx.png name (suggested: {})",
                       path, file_kind_display_name(file_kind_from_path(path)), layered_save_name(path));
}

bool ask_layered_name_instead(EditorApp& app, const std::string& path) {
    if (is_partially_read(app, path)) {
        ask_for_layered_name(app, path,
                             fmt::format("{} was only partly read; saving over it would lose the rest. Choose a name "
                                         "(suggested: {})",
                                         path, layered_save_name(path)));
        return true;
    }
    if (auto refusal = own_file_save_refusal(app.current_file_path, path)) {
        ask_for_layered_name(app, path, *refusal);
        return true;
    }
    return false;
}

bool needs_layered_name(const EditorApp& app, const std::optional<std::string>& path) {
    return !path || is_partially_read(app, *path) || holds_flat_picture(*path);
}

std::string flat_save_status(std::string_view path) {
    return fmt::format(
        "Saved {} as a flattened picture: the layers were not kept, and the document stays unsaved until it is "
        "saved as .lx.png",
        path);
}

Result<SaveKept> save_document_to_path(EditorApp& app, const std::string& path) {
    // Whatever asked for the save (Save As onto its own file included), the
    // layered file the document came from is not flattened.
    if (auto refusal = own_file_save_refusal(app.current_file_path, path)) return make_error(*refusal);
    if (auto saved = save_document_file(app, app.doc, path); !saved.ok()) return make_error(saved.error());
    const std::string kept = kept_file_path(app, path);
    bool flat = holds_flat_picture(path);
    bool same_file_as_before = app.current_file_path && same_file(*app.current_file_path, kept);
    app.current_file_path = kept;
    app.doc.file_path = kept;
    remember_file(app.doc, kept);
    // A file that holds only a picture of the document does not save it: the
    // edits stay unsaved, and a clean document tied to such a file now
    // differs from what its file gives back.
    if (!flat) app.doc.dirty = false;
    else if (!same_file_as_before) app.doc.dirty = true;
    if (auto name = document_name_from_path(path)) app.doc.name = *name;
    store_back(app);
    add_recent_document(app, kept);
    forget_partial_read(app, kept);
    app.status = flat ? flat_save_status(path) : fmt::format("Saved {}", path);
    return flat ? SaveKept::FlatPicture : SaveKept::WholeDocument;
}

void save_document(EditorApp& app) {
    if (!app.current_file_path) {
        open_file_browser(app, BrowserMode::Save);
        return;
    }
    std::string path = *app.current_file_path;
    if (ask_layered_name_instead(app, path)) return;
    if (ask_before_writing_over_change(app, path)) return;
    if (auto saved = save_document_to_path(app, path); !saved.ok()) {
        app.status = fmt::format("Save failed: {}", saved.error());
    }
}

void save_document_as_layered(EditorApp& app) {
    // Without a file, or with one that keeps the whole document, this is
    // Save; a file read only in part or holding the layered document is
    // asked a name for as Save asks it.
    if (!app.current_file_path || !holds_flat_picture(*app.current_file_path)) {
        save_document(app);
        return;
    }
    std::string path = *app.current_file_path;
    if (ask_layered_name_instead(app, path)) return;
    open_file_browser(app, BrowserMode::Save);
    app.browser_file_name = layered_save_name(path);
    app.status = fmt::format("{} holds a flattened picture; choose a .lx.png name to keep the layers (suggested: {})",
                             path, app.browser_file_name);
}

Result<bool> save_all_documents(EditorApp& app) {
    store_back(app);
    for (std::size_t i = 0; i < app.documents.size(); ++i) {
        const Document& tab = app.documents[i];
        if (!tab.dirty || !needs_layered_name(app, tab.file_path)) continue;
        if (i != app.active_document) switch_document(app, i);
        app.save_all_pending = true;
        save_document_as_layered(app);
        return true;
    }
    // Each file is compared just before it is written, so a file saved
    // since by anyone else (another program, or this batch's own write of
    // another tab of the file) is asked about first; the answer goes on
    // with the rest. What was written stays written.
    for (std::size_t i = 0; i < app.documents.size(); ++i) {
        Document& tab = app.documents[i];
        if (!tab.dirty) continue;
        if (file_changed_since(tab)) {
            load_tab(app, app.active_document);
            if (i != app.active_document) switch_document(app, i);
            ask_about_disk_change(app, *app.current_file_path, DiskChangeFollowUp::SaveAllAndQuit);
            return true;
        }
        if (auto saved = save_document_file(app, tab, *tab.file_path); !saved.ok()) {
            load_tab(app, app.active_document);
            return make_error(saved.error());
        }
        tab.dirty = false;
        remember_file(tab, *tab.file_path);
    }
    load_tab(app, std::min(app.active_document, app.documents.size() - 1));
    return false;
}

Result<void> import_file(EditorApp& app, const std::string& path) {
    auto opened = app.file_service->open_reporting(path);
    if (!opened.ok()) return make_error(opened.error());
    push_history(app, "Import");

    // What was inserted becomes the selection, so it never names objects of
    // the layer that was active before.
    app.primary_selection.reset();
    app.selection.clear();
    app.selected_points.clear();
    app.cross_layer_selection.clear();
    std::vector<std::pair<std::size_t, std::size_t>> inserted;
    const Document& source = opened.value().document;
    if (!source.pages.empty()) {
        for (const Layer& layer : current_page_ref(source).layers) {
            if (layer.is_web_layer) continue;
            for (const Obj& object : layer.objects) {
                std::size_t index = add_object(app, clone_object(object));
                inserted.emplace_back(app.active_layer, index);
                app.primary_selection = index;
            }
        }
    }
    for (const auto& [layer, index] : inserted) {
        if (layer == app.active_layer) app.selection.push_back(index);
    }

    app.texture_cache.clear();
    app.welcome_visible = false;
    app.status = fmt::format("Imported {}", path);
    const std::string& unread = opened.value().damage;
    if (opened.value().fidelity == OpenFidelity::PartialImport && !unread.empty()) {
        app.status += fmt::format(" ({})", partly_read_note(unread));
    }
    return {};
}

namespace {

// The file holds the whole document saved in it, and `path` names that file.
// A file is known by its name (".lx.png", none) or else by what it holds,
// looked at as it is about to be written over.
bool onto_document_file(const std::optional<std::string>& document_file, const std::string& path) {
    if (!document_file || !same_file(*document_file, path)) return false;
    return keeps_whole_document(*document_file) || file_holds_layered_document(path);
}

}  // namespace

std::optional<std::string> own_file_export_refusal(const std::optional<std::string>& document_file,
                                                   const std::string& path, std::optional<FileKind> bare_name_kind) {
    if (!onto_document_file(document_file, path)) return std::nullopt;
    if (!has_extension(path)) {
        // Written as the layered file, as Save writes such a name; without a
        // kind nothing is written at all.
        if (!bare_name_kind || *bare_name_kind == FileKind::Png) return std::nullopt;
    } else if (keeps_whole_document(path)) {
        return std::nullopt;
    }
    FileKind kind = has_extension(path) ? file_kind_from_path(path) : *bare_name_kind;
    return fmt::format("{} is the file this document is saved in; {} would keep only a picture of it. Choose "
                       "another name to export to",
                       path, file_kind_display_name(kind));
}

Result<void> export_document(EditorApp& app, const std::string& path, std::uint8_t quality, bool transparent,
                             std::uint16_t scale_percent, std::optional<FileKind> bare_name_kind) {
    FileKind kind = file_kind_from_path(path);
    if (is_refused_kind(kind)) {
        std::string message = fmt::format(
            "{} export is not supported yet; choose PNG, JPEG, GIF, WebP, TIFF, BMP, ICO, SVG or HTML.",
            file_kind_display_name(kind));
        app.status = message;
        return make_error(message);
    }
    // An export over the file a document was only partly read from would
    // lose what the editor never read, as a save would.
    if (is_partially_read(app, path)) return make_error(partly_read_refusal(path));
    if (auto refusal = own_file_export_refusal(app.current_file_path, path, bare_name_kind)) {
        return make_error(*refusal);
    }
    // Onto the document's own file a name without an extension stays the
    // layered file it is; elsewhere it is the picture of the kind asked for.
    const bool layered = !has_extension(path) && bare_name_kind && onto_document_file(app.current_file_path, path);
    Document copy = clone_document(app.doc);
    copy.optimize.quality = std::clamp<std::uint8_t>(quality, 10, 100);
    if (!copy.pages.empty()) current_page_mut(copy).transparent_bg = transparent;
    std::uint16_t scale = scale_percent == 0 ? 1 : std::min<std::uint16_t>(scale_percent, 400);
    auto bytes = layered ? encode_layered_document(copy, scale)
                         : encode_document_by_extension(copy, path, scale, app.html_setup, bare_name_kind);
    if (!bytes.ok()) return make_error(bytes.error());
    if (auto written = app.file_service->write_bytes(path, bytes.value()); !written.ok()) return written;
    // Written by the document itself: its next Save is no news to it.
    if (app.current_file_path && same_file(*app.current_file_path, path)) {
        remember_file(app.doc, *app.current_file_path);
    }
    app.status = fmt::format("Exported {}", path);
    return {};
}

Result<void> export_with_document_settings(EditorApp& app, const std::string& path) {
    bool transparent = !app.doc.pages.empty() && current_page_ref(app.doc).transparent_bg;
    return export_document(app, path, app.doc.optimize.quality, transparent, 100);
}

FileActionOutcome run_file_action(EditorApp& app, const FileAction& action) {
    auto save_to = [&app](const std::string& path) -> FileActionOutcome {
        auto saved = save_document_to_path(app, path);
        if (!saved.ok()) {
            app.status = fmt::format("Save failed: {}", saved.error());
            return {FileActionResult::Failed, saved.error()};
        }
        return {saved.value() == SaveKept::FlatPicture ? FileActionResult::SavedFlat : FileActionResult::Saved, path};
    };
    if (const auto* save_as = std::get_if<SaveAsFileAction>(&action); save_as && is_partially_read(app, save_as->path)) {
        // As Save and Export: writing over what was only partly read loses the rest.
        std::string refusal = partly_read_refusal(save_as->path);
        app.status = fmt::format("Save failed: {}", refusal);
        return {FileActionResult::Failed, refusal};
    }
    if (const auto* open = std::get_if<OpenFileAction>(&action)) {
        if (auto opened = open_document_path(app, open->path); !opened.ok()) {
            return {FileActionResult::Failed, opened.error()};
        }
        return {FileActionResult::Opened, {}};
    }
    if (std::holds_alternative<SaveFileAction>(action)) {
        if (!app.current_file_path) {
            open_file_browser(app, BrowserMode::Save);
            return {FileActionResult::BrowserOpened, {}};
        }
        std::string path = *app.current_file_path;
        if (ask_layered_name_instead(app, path)) return {FileActionResult::BrowserOpened, {}};
        if (ask_before_writing_over_change(app, path)) return {FileActionResult::ChangeOnDiskAsked, {}};
        return save_to(path);
    }
    if (const auto* save_as = std::get_if<SaveAsFileAction>(&action)) return save_to(save_as->path);
    if (std::holds_alternative<CloseTabAction>(action)) {
        if (app.doc.dirty) {
            app.pending_close_tab = app.active_document;
            return {FileActionResult::ClosePending, {}};
        }
        close_document_tab(app, app.active_document);
        return {FileActionResult::TabClosed, {}};
    }
    bool unsaved = app.doc.dirty ||
                   std::any_of(app.documents.begin(), app.documents.end(), [](const Document& d) { return d.dirty; });
    if (unsaved) {
        app.unsaved_changes_visible = true;
        app.quit_confirmed = false;
        return {FileActionResult::QuitPending, {}};
    }
    app.window_requests.close = true;
    return {FileActionResult::Quitting, {}};
}

}  // namespace tavorline
