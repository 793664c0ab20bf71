/*
 * Guards a save against overwriting a file that changed since the document last read or wrote it.
 * The stamp kept in the document is compared with one read from disk; a difference stores a
 * question in the app, together with what was to follow the save. The answer functions first take
 * that question out, then save, open the file browser or give up. The quit or tab close that waits
 * keeps its own state in the app, so an answer that gives up has to clear that too.
 */
#include "app/files/disk_changes.h"

#include <utility>

#include <fmt/format.h>

#include "app/editor_app.h"
#include "app/files/document_files.h"
#include "app/files/document_tabs.h"
#include "app/files/file_browser_request.h"
#include "app/files/tab_close_queue.h"
#include "app/files/unsaved_prompts.h"
#include "base/path_name.h"
#include "platform/file_stamp.h"

namespace tavorline {

namespace {

bool changed_since(const std::optional<FileStamp>& remembered, const std::string& path) {
    if (!remembered) return false;
    // Read afresh on each call, so the result is only good for a write that follows at once.
    std::optional<FileStamp> now = read_file_stamp(path);
    return now && *now != *remembered;
}

// The tab of the document the question is about; nothing when it was closed.
std::optional<std::size_t> question_tab(const EditorApp& app, const DiskChangeQuestion& question) {
    // Matched by id, since tab indexes can shift while the question is open.
    for (std::size_t i = 0; i < app.documents.size(); ++i) {
        if (tab_document(app, i).open_id.value == question.document) return i;
    }
    return std::nullopt;
}

// What waited for the save does not happen.
void drop_follow_up(EditorApp& app, DiskChangeFollowUp then) {
    switch (then) {
        case DiskChangeFollowUp::None: break;
        case DiskChangeFollowUp::SaveAllAndQuit: app.save_all_pending = false; break;
        // Empties the whole queue, so tabs waiting behind this one stay open too.
        case DiskChangeFollowUp::CloseTab: app.tab_close_queue.clear(); break;
    }
}

struct AnsweredQuestion {
    DiskChangeQuestion question;
    std::size_t tab = 0;
};

// Takes the question for an answer that goes on with the save: its tab made
// the active one, still tied to the file asked about. Nothing when there is
// no question, or its tab was closed or saved elsewhere meanwhile; what
// waited for the save is then dropped.
std::optional<AnsweredQuestion> take_question_to_save(EditorApp& app) {
    // Emptied before anything else, so a new question raised while this answer is carried out is
    // not wiped by it.
    std::optional<DiskChangeQuestion> question = std::exchange(app.disk_change_question, std::nullopt);
    if (!question) return std::nullopt;
    std::optional<std::size_t> tab = question_tab(app, *question);
    // Must come before the path check: `current_file_path` belongs to the active document.
    if (tab && *tab != app.active_document) switch_document(app, *tab);
    if (!tab || !app.current_file_path || !same_document_path(*app.current_file_path, question->path)) {
        drop_follow_up(app, question->then);
        return std::nullopt;
    }
    return AnsweredQuestion{std::move(*question), *tab};
}

}  // namespace

bool file_changed_since(const Document& doc) {
    return doc.file_path && changed_since(doc.file_stamp, *doc.file_path);
}

// An unreadable stamp replaces the old one as well; later checks then report no change.
void remember_file(Document& doc, const std::string& path) { doc.file_stamp = read_file_stamp(path); }

std::string disk_change_question_text(const DiskChangeQuestion& question) {
    return fmt::format("{} was changed on disk since this document was opened or saved.",
                       shown_file_name(question.path));
}

void ask_about_disk_change(EditorApp& app, const std::string& path, DiskChangeFollowUp then) {
    // The question finds its tab again by this id, so it has to exist first.
    ensure_document_ids(app);
    app.disk_change_question = DiskChangeQuestion{app.doc.open_id.value, path, then};
    app.status = disk_change_question_text(*app.disk_change_question);
}

bool ask_before_writing_over_change(EditorApp& app, const std::string& path, DiskChangeFollowUp then) {
    if (!changed_since(app.doc.file_stamp, path)) return false;
    ask_about_disk_change(app, path, then);
    return true;
}

void answer_disk_change_replace(EditorApp& app) {
    std::optional<AnsweredQuestion> answered = take_question_to_save(app);
    if (!answered) return;
    const DiskChangeQuestion& question = answered->question;
    // This save does not compare stamps, so Replace cannot ask the same thing twice; it can still
    // fail or be refused.
    if (auto saved = save_document_to_path(app, question.path); !saved.ok()) {
        app.status = fmt::format("Save failed: {}", saved.error());
        drop_follow_up(app, question.then);
        return;
    }
    switch (question.then) {
        case DiskChangeFollowUp::None: break;
        case DiskChangeFollowUp::SaveAllAndQuit: {
            // On with the other documents; each may ask in its turn.
            auto saved = save_all_documents(app);
            // True means something still waits for the user. With two changed .lx.png tabs,
            // replacing the first asks about the second and returns true; replacing that one
            // returns false, and the window closes.
            if (!saved.ok()) {
                app.status = saved.error();
            } else if (!saved.value() && !app.disk_change_question) {
                app.window_requests.close = true;
            }
            break;
        }
        case DiskChangeFollowUp::CloseTab:
            // A save that kept only a flat picture leaves the tab dirty, so it stays open while
            // the queue goes on.
            if (!tab_is_dirty(app, answered->tab)) close_document_tab(app, answered->tab);
            work_off_tab_close_queue(app);
            break;
    }
}

void answer_disk_change_save_as(EditorApp& app) {
    std::optional<AnsweredQuestion> answered = take_question_to_save(app);
    if (!answered) return;
    open_file_browser(app, BrowserMode::Save);
    switch (answered->question.then) {
        case DiskChangeFollowUp::None: break;
        case DiskChangeFollowUp::SaveAllAndQuit: app.save_all_pending = true; break;
        case DiskChangeFollowUp::CloseTab: app.close_after_save = answered->tab; break;
    }
}

void answer_disk_change_cancel(EditorApp& app) {
    // Needs no tab, so cancelling works even after the document was closed.
    std::optional<DiskChangeQuestion> question = std::exchange(app.disk_change_question, std::nullopt);
    if (!question) return;
    drop_follow_up(app, question->then);
    app.status = fmt::format("Not saved: {} changed on disk and is left as it is", shown_file_name(question->path));
}

}  // namespace tavorline
