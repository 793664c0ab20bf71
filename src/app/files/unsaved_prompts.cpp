/*
 * Builds the texts of the two unsaved-changes prompts and carries out their buttons. The quit
 * prompt's buttons mostly set flags in the app for other code to act on. The closing prompt's
 * buttons deal with one tab: they clear `pending_close_tab`, save or close the tab, and then
 * resume the tab close queue, unless a question about the file or the file browser has to finish
 * first.
 */
#include "app/files/unsaved_prompts.h"

#include <utility>

#include <fmt/format.h>

#include "app/editor_app.h"
#include "app/files/document_files.h"
#include "app/files/document_tabs.h"
#include "app/files/file_browser_request.h"
#include "app/files/tab_close_queue.h"
#include "doc/document.h"

namespace tavorline {

bool tab_is_dirty(const EditorApp& app, std::size_t k) {
    if (k >= app.documents.size()) return false;
    return tab_document(app, k).dirty;
}

// ---- Unsaved Changes ----

std::string quit_prompt_subtitle(std::size_t count) {
    return count == 1 ? "One document has edits that are not on disk."
                      : "Several documents have edits that are not on disk.";
}

std::string quit_prompt_count_line(std::size_t count) {
    if (count == 1) return "There is 1 document with unsaved changes.";
    return fmt::format("There are {} documents with unsaved changes.", count);
}

std::string quit_prompt_name_line(const EditorApp& app, const std::vector<std::string>& names) {
    return names.empty() ? shown_document_name(app.doc) : names.front();
}

bool quit_prompt_save_all(EditorApp& app) {
    app.unsaved_changes_visible = false;
    auto saved = save_all_documents(app);
    if (!saved.ok()) {
        app.status = saved.error();
        return false;
    }
    // A successful result still carries a flag: true means a save is waiting for the browser, so
    // the answer is inverted to hold back quitting.
    return !saved.value();
}

std::string quit_prompt_flat_line(const EditorApp& app) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < app.documents.size(); ++i) {
        // A clean tab is left out even when its file is flat, since the line speaks of unsaved
        // edits only.
        if (tab_is_dirty(app, i) && tab_file_holds_flat_picture(app, i)) {
            names.push_back(shown_document_name(tab_document(app, i)));
        }
    }
    if (names.empty()) return {};
    if (names.size() == 1) {
        return fmt::format("The file of \"{}\" holds a flattened picture, without its layers: Save All & Quit asks "
                           "for a .lx.png name to keep them.",
                           names.front());
    }
    return fmt::format("The files of {} documents hold flattened pictures, without their layers: Save All & Quit "
                       "asks for a .lx.png name for each.",
                       names.size());
}

void quit_prompt_discard(EditorApp& app) {
    // Also calls off a Save All that has not finished.
    app.save_all_pending = false;
    app.unsaved_changes_visible = false;
    app.quit_confirmed = true;
    // Thrown away: the workspace must not bring the edits back.
    app.unsaved_discarded = true;
}

void quit_prompt_cancel(EditorApp& app) {
    // Unlike discarding, this leaves `quit_confirmed` and `unsaved_discarded` untouched.
    app.save_all_pending = false;
    app.unsaved_changes_visible = false;
}

// ---- Save Changes? ----

std::string close_tab_prompt_subtitle(std::string_view name) {
    return fmt::format("\"{}\" has unsaved edits.", name);
}

std::string close_tab_prompt_question(bool has_path) {
    return has_path ? "Save the document before closing this tab?"
                    : "This document has not been saved yet. Save will ask for a filename.";
}

bool tab_file_holds_flat_picture(const EditorApp& app, std::size_t k) {
    if (k >= app.documents.size()) return false;
    const std::optional<std::string>& path = tab_file_path(app, k);
    // A tab without a file gives false, so an untitled document is not treated as flat.
    return path && holds_flat_picture(*path);
}

std::string_view close_tab_prompt_flat_question() {
    return "Its file holds a flattened picture, without the layers, pages and states. Save the document as "
           ".lx.png before closing this tab?";
}

std::string_view close_tab_prompt_save_label(bool flat_file) { return flat_file ? "Save as .lx.png…" : "Save"; }

void close_tab_prompt_save(EditorApp& app, std::size_t tab) {
    // Must happen before the queue is resumed, because its loop does nothing while a tab is
    // pending.
    app.pending_close_tab.reset();
    if (tab >= app.documents.size()) {
        // The tab is gone: nothing to save or close here.
        work_off_tab_close_queue(app);
        return;
    }
    // The save and the dirty check below work on the active document's working copy, so this tab
    // has to be the active one.
    if (tab != app.active_document) switch_document(app, tab);
    // Saving asks for a name through the browser when the document has no
    // file, its file was read only in part or would hold only a flattened
    // picture; the browser closes the tab after that save.
    bool through_browser = needs_layered_name(app, app.current_file_path);
    // An earlier question is set aside so that one found after the save can only come from this
    // save. It is put back if the save raised none.
    std::optional<DiskChangeQuestion> earlier = std::exchange(app.disk_change_question, std::nullopt);
    save_document_as_layered(app);
    if (app.disk_change_question) {
        // The file changed on disk since: the tab closes once the answer saved it.
        app.disk_change_question->then = DiskChangeFollowUp::CloseTab;
        // The queue is not resumed here, so the remaining tabs wait for the answer.
        return;
    }
    app.disk_change_question = std::move(earlier);
    if (through_browser) {
        // Leaves the closing to the browser; the index tells it which tab to close after the save.
        app.close_after_save = tab;
        return;
    }
    // A document still dirty was not saved, so its tab stays open while the queue goes on to the
    // others.
    if (!app.doc.dirty) close_document_tab(app, tab);
    work_off_tab_close_queue(app);
}

void close_tab_prompt_dont_save(EditorApp& app, std::size_t tab) {
    app.pending_close_tab.reset();
    close_document_tab(app, tab);
    work_off_tab_close_queue(app);
}

void close_tab_prompt_cancel(EditorApp& app) {
    app.pending_close_tab.reset();
    // Indices left here would be closed the next time a prompt's answer resumes the queue.
    app.tab_close_queue.clear();
}

}  // namespace tavorline
