/*
 * Exercises the round trip of the workspace file: an editor state is auto-saved, the file is
 * inspected or damaged, and a second state is restored from it as a new start would do. Tests that
 * need no file build a snapshot, edit its fields and apply it directly. The app's status line is
 * shared by saving, restoring and the user's own actions, so many checks concern which message may
 * replace which. The environment variables choose the folder the workspace lives in, and therefore
 * must be set before the call under test. Documents saved to their own files after a restore are
 * compared byte by byte or read back.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/demo.h"
#include "app/editor_app.h"
#include "app/files/document_files.h"
#include "app/files/document_tabs.h"
#include "app/files/unsaved_prompts.h"
#include "app/menus/menu_actions.h"
#include "app/shell/frame_hooks.h"
#include "app/shell/launch.h"
#include "app/workspace/workspace_hooks.h"
#include "doc/document.h"
#include "formats/file_service.h"
#include "formats/image_encode.h"
#include "formats/layered_png.h"
#include "platform/theme_probe.h"

#include "../support/damaged_jpegs.h"
#include "../support/states.h"
#include "files_fixture.h"
#include "workspace_files_fixture.h"
#include "json_document_fixture.h"

namespace tavorline {
namespace {

namespace fs = std::filesystem;
using K = PanelKind;

TEST_F(WorkspaceFiles, ConfigPathIsTheProgramFolderFile) {
    EXPECT_EQ(workspace_config_path(), file());
    ::unsetenv("APPDATA");
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("HOME");
    // With all three variables gone there is no folder to build a path from, and the result is
    // empty instead of a path relative to the working folder.
    EXPECT_FALSE(workspace_config_path());
}

TEST_F(WorkspaceFiles, AutosaveWritesTheWholeSnapshot) {
    EditorApp app = test_app_state();
    build_demo_showcase(app);
    // Set before the save to show that auto-save is no substitute for saving: the crash copy is
    // written, yet the document still counts as modified and closing it must still ask.
    app.doc.dirty = true;
    app.status = "before";
    autosave_workspace(app);
    EXPECT_EQ(app.status, "before") << "a save with documents says nothing";
    // The second argument of text_of chooses the text with the documents (true) or the layout
    // alone (false); the comparison covers the whole file, so a field lost on the way shows up
    // here.
    EXPECT_EQ(file_text(), text_of(app, true));
    EXPECT_TRUE(app.doc.dirty) << "no dirty flag is cleared";
    EXPECT_TRUE(app.any_document_dirty);
    auto read = deserialize_workspace_snapshot(file_text());
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read->documents.size(), app.documents.size());
}

TEST_F(WorkspaceFiles, TheActiveTabIsSavedFromTheWorkingCopy) {
    EditorApp app = test_app_state();
    app.doc.name = "Edited since the last tab switch";
    // Guards the test itself: if slot and working copy had the same name, the check below would
    // pass whichever of the two was saved.
    ASSERT_NE(app.documents[0].name, app.doc.name);
    autosave_workspace(app);
    auto read = deserialize_workspace_snapshot(file_text());
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read->documents[0].name, "Edited since the last tab switch");
}

TEST_F(WorkspaceFiles, TheFileIsReplacedNotWrittenInPlace) {
    EditorApp app = test_app_state();
    put_file("old");
    struct stat before {};
    ASSERT_EQ(::stat(file().c_str(), &before), 0);
    autosave_workspace(app);
    struct stat after {};
    ASSERT_EQ(::stat(file().c_str(), &after), 0);
    // Writing in place would keep the inode number. Replacing by rename means a reader, or a start
    // after a crash, finds either the whole old text or the whole new one.
    EXPECT_NE(before.st_ino, after.st_ino) << "a new file renamed over the old one";
    EXPECT_EQ(file_text(), text_of(app, true));
    // The replacement is prepared under another name first, so a leftover of that step would be
    // seen as a second entry in the folder.
    for (const auto& entry : fs::directory_iterator(folder())) {
        EXPECT_EQ(entry.path().filename(), "workspace.json") << "no temporary file left";
    }
}

TEST_F(WorkspaceFiles, FailuresAreReportedAndKeepTheOldFile) {
    EditorApp app = test_app_state();
    ::unsetenv("APPDATA");
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("HOME");
    autosave_workspace(app);
    EXPECT_EQ(app.status, "Auto-save failed: No config directory available");

    ::setenv("APPDATA", root_.c_str(), 1);
    // The stream is a temporary and closes at the end of the statement, leaving a plain file at
    // the folder's path, so creating the folder must fail.
    std::ofstream(folder()) << "a file where the folder goes";
    autosave_workspace(app);
    EXPECT_TRUE(app.status.starts_with("Auto-save failed: Could not create config directory: ")) << app.status;
    fs::remove(folder());

    // A folder stands where the file should go; create_directories also makes the parent folder,
    // so the failure comes from the write step and not from the folder step tested above.
    fs::create_directories(file());
    autosave_workspace(app);
    EXPECT_EQ(app.status, "Auto-save failed: Could not write workspace snapshot: Is a directory");
    fs::remove(file());

    // Root is not held back by permission bits, so the read-only case would succeed there and is
    // run for ordinary users alone.
    if (::geteuid() != 0) {
        put_file("old");
        // A rename needs write permission on the folder, not on the file it replaces. The expected
        // refusal therefore shows that the save also respects the mode of the existing file.
        fs::permissions(file(), fs::perms::owner_read);
        autosave_workspace(app);
        EXPECT_EQ(app.status, "Auto-save failed: Could not write workspace snapshot: Permission denied");
        EXPECT_EQ(file_text(), "old");
        fs::remove(file());
    }

    // The failure still on the line goes with the next save that works (the
    // disk freed); a line the user's own action took since stays.
    fs::create_directories(file());
    autosave_workspace(app);
    ASSERT_EQ(app.status, "Auto-save failed: Could not write workspace snapshot: Is a directory");
    fs::remove(file());
    autosave_workspace(app);
    // The old failure no longer holds once a save works, so the line goes back to the ready text
    // instead of warning about a problem that is over.
    EXPECT_EQ(app.status, kReadyStatus);
    EXPECT_EQ(file_text(), text_of(app, true));
    fs::remove(file());
    fs::create_directories(file());
    autosave_workspace(app);
    // Stands for a user action between the failure and the next save; the clearing must recognise
    // its own failure text and leave this line.
    app.status = "Moved 1 object";
    fs::remove(file());
    autosave_workspace(app);
    EXPECT_EQ(app.status, "Moved 1 object");
}

// One extra document whose name pads the full text to exactly `length` bytes.
void pad_full_text(EditorApp& app, std::size_t length) {
    // The name is emptied before measuring, and the letter n needs no JSON escape, so each letter
    // added later makes the text exactly one byte longer. The working copy is padded because the
    // snapshot takes the active tab from it.
    app.doc.name.clear();
    auto text = serialize_workspace_snapshot(build_workspace_snapshot(app, true));
    // The ASSERT macros return from the enclosing function, which is why this helper returns void;
    // a failure ends the helper and not the test that called it.
    ASSERT_TRUE(text.ok());
    // The subtraction below is unsigned, so a text already longer than the target would wrap round
    // to a huge count.
    ASSERT_LE(text->size(), length);
    app.doc.name.assign(length - text->size(), 'n');
}

TEST_F(WorkspaceFiles, TheByteLimitIsExact) {
    EditorApp app = test_app_state();
    pad_full_text(app, kWorkspaceTextLimit);
    app.status = "before";
    autosave_workspace(app);
    EXPECT_EQ(app.status, "before");
    // A text of exactly the limit is still written whole; the limit is the largest size allowed,
    // not the first one refused.
    EXPECT_EQ(file_text().size(), kWorkspaceTextLimit);
    EXPECT_EQ(file_text(), text_of(app, true));

    // One byte more: the document is left out, named by its name cut short.
    app.doc.name += 'n';
    autosave_workspace(app);
    // The name is millions of letters long here. It is cut to 200 letters and an ellipsis both in
    // the status and in the file's list of left-out documents; stored in full, it would push the
    // layout-only text over the limit again.
    const std::string shown = std::string(200, 'n') + "\u2026";
    EXPECT_EQ(app.status, "Auto-save left out " + shown +
                              ": the open documents pass the 4500000-byte limit of the workspace; save it to keep it");
    auto read = deserialize_workspace_snapshot(file_text());
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_TRUE(read->documents.empty());
    EXPECT_EQ(read->left_out_documents, (std::vector<LeftOutDocument>{{shown, std::nullopt}}));
    // Leaving the document out must really bring the file back within the limit, list entry
    // included.
    EXPECT_LE(file_text().size(), kWorkspaceTextLimit);
}

// Auto-save runs every few seconds: what it says takes the status line only
// when the line holds nothing the user has yet to read. A failure that is
// news is shown over anything; said again, it is routine too.
TEST_F(WorkspaceFiles, AutoSaveMessagesNeverReplaceTheUsersLine) {
    const std::string skipped = "Workspace auto-saved (documents skipped: groups nested deeper than 27 levels)";
    EditorApp app = test_app_state();
    // A document the writer refuses: the layout alone is saved.
    Obj object = fixture_object(Rect{{0, 0}, {1, 1}, 0.0f, true}, "Tip");
    // The loop starts at 0 and includes kMaxGroupDepth, so it wraps the rectangle in one group
    // more than the constant. Each turn copies the object so far into a new group around it.
    for (std::size_t level = 0; level <= kMaxGroupDepth; ++level) object = fixture_object(Group{{object}}, "Group");
    current_page_mut(app.doc).layers[0].objects.push_back(std::move(object));
    struct Case {
        std::string before;
        std::string after;
    };
    // The ready line, the restored-session line, an empty line and the same message from an
    // earlier save may be replaced. A report of the user's action or of an error they may not have
    // read stays.
    for (const Case& c : {Case{kReadyStatus, skipped}, Case{kRestoredSessionStatus, skipped}, Case{"", skipped},
                          Case{skipped, skipped}, Case{"Moved 1 object", "Moved 1 object"},
                          Case{"Could not open x.png: no such file", "Could not open x.png: no such file"}}) {
        app.status = c.before;
        autosave_workspace(app);
        EXPECT_EQ(app.status, c.after) << c.before;
        // Whether the message is shown has no effect on the write: the layout is saved in each of
        // these cases.
        EXPECT_EQ(file_text(), text_of(app, false));
    }

    fs::remove(file());
    fs::create_directories(file());
    app.status = "Moved 1 object";
    // The saves before this one wrote their file, so this failure is new and may replace the
    // user's line.
    autosave_workspace(app);
    const std::string failed = "Auto-save failed: Could not write workspace snapshot: Is a directory";
    EXPECT_EQ(app.status, failed) << "news";
    // Changed between two equal failures, to tell a save that stays silent from one that writes
    // the same text again.
    app.status = "Moved 2 objects";
    autosave_workspace(app);
    EXPECT_EQ(app.status, "Moved 2 objects") << "the same failure again";
    fs::remove(file());
    // The save works again, but the line no longer holds the failure text, so there is nothing to
    // clear.
    autosave_workspace(app);
    EXPECT_EQ(app.status, "Moved 2 objects");
}

// A page-sized photo, far over the workspace's limit.
Obj big_photo() {
    Bitmap bitmap;
    bitmap.size = bitmap.pixel_size = {2048, 2048};
    // Four bytes a pixel make 2048 * 2048 * 4 = 16777216 bytes before any encoding, against a
    // workspace limit of 4500000.
    bitmap.pixels.write().assign(2048 * 2048 * 4, 7);
    return fixture_object(bitmap, "Photo");
}

// Documents left out of the workspace have no crash copy: the first
// auto-save that leaves them out says so over whatever the line holds, a
// warning included; later ones leaving out the same documents stay quiet,
// and another set is news again.
TEST_F(WorkspaceFiles, TheLeftOutWarningIsNewsOnceForEachSet) {
    EditorApp app = test_app_state();
    const fs::path path = root_ / "large.lx.png";
    RgbaImage picture = testing::test_pattern(1200, 1000);
    auto png = encode_png(picture).value();
    // The picture is valid but the embedded document text breaks off after its first key. The file
    // therefore opens as a flat picture with a warning, which gives the test a large document with
    // a real file and an important line in the status.
    auto bytes = embed_document_chunk({png.data(), png.size()}, "{\"name\":").value();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    ASSERT_EQ(run_file_action(app, OpenFileAction{path.string()}).result, FileActionResult::Opened);
    ASSERT_TRUE(app.status.starts_with("Opened " + path.string() + " as a flat picture: its layer data is damaged"))
        << app.status;
    // Unchanged, its file holds it: left out without a word.
    app.status = "Opened";
    autosave_workspace(app);
    EXPECT_EQ(app.status, "Opened");
    ASSERT_TRUE(deserialize_workspace_snapshot(file_text()).ok());
    // Silence in the status does not mean silence in the file: the document is still listed, so
    // the next start can tell that it was not brought back.
    EXPECT_EQ(deserialize_workspace_snapshot(file_text())->left_out_documents.size(), 1u);

    // From here on the file on disk no longer holds the user's work, and losing the crash copy
    // becomes worth a warning.
    app.doc.dirty = true;  // as an edit leaves it
    const std::string one =
        "Auto-save left out large.lx.png: the open documents pass the 4500000-byte limit of the workspace; save it "
        "to keep it";
    autosave_workspace(app);
    EXPECT_EQ(app.status, one) << "a warning over a warning";
    // The ready line is tried as well: a repeated left-out warning stays away even from a line
    // that routine messages may replace.
    for (const char* line : {"Moved 1 object", kReadyStatus}) {
        app.status = line;
        autosave_workspace(app);
        EXPECT_EQ(app.status, line) << "the same document left out again";
    }

    // A second large document: both are named, and that is news.
    switch_document(app, 0);
    app.doc.name = "Scan";
    current_page_mut(app.doc).layers[0].objects.push_back(big_photo());
    autosave_workspace(app);
    // Names follow the tab order, not the order in which the documents became too large, and the
    // wording changes to the plural.
    EXPECT_EQ(app.status,
              "Auto-save left out Scan and large.lx.png: the open documents pass the 4500000-byte limit of the "
              "workspace; save them to keep them");
    auto read = deserialize_workspace_snapshot(file_text());
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_TRUE(read->documents.empty());
    // Scan was never saved and has no path; the other entry keeps the path of its file beside its
    // name.
    EXPECT_EQ(read->left_out_documents,
              (std::vector<LeftOutDocument>{{"Scan", std::nullopt}, {"large.lx.png", path.string()}}));

    // Back within the limit: nothing to say.
    close_document_tab(app, 1);
    current_page_mut(app.doc).layers[0].objects.pop_back();
    app.status = "Moved 2 objects";
    autosave_workspace(app);
    EXPECT_EQ(app.status, "Moved 2 objects");
    // The comparison with the full text shows that documents are included again and that no
    // left-out entry lingers from the save before.
    EXPECT_EQ(file_text(), text_of(app, true));
}

TEST_F(WorkspaceFiles, ABigBitmapAloneSavesTheLayoutAndItsName) {
    EditorApp app = test_app_state();
    current_page_mut(app.doc).layers[0].objects.push_back(big_photo());
    autosave_workspace(app);
    EXPECT_EQ(app.status,
              "Auto-save left out " + app.doc.name +
                  ": the open documents pass the 4500000-byte limit of the workspace; save it to keep it");
    // The expected file is put together by hand from the layout snapshot and one left-out entry,
    // so both the content and the absence of other entries are checked.
    WorkspaceSnapshot layout = build_workspace_snapshot(app, false);
    layout.left_out_documents = {{app.doc.name, std::nullopt}};
    EXPECT_EQ(file_text(), serialize_workspace_snapshot(layout).value());
}

// A document opened from a file whose name is not UTF-8 comes back from the
// workspace tied to that file, and Ctrl+S writes it there, under no other name.
TEST_F(WorkspaceFiles, ARestoredDocumentNamedByBytesSavesToItsOwnFile) {
    testing::ScratchFolder folder;
    // The dot after the escape matters: a hex escape runs on as long as hex digits follow, so a
    // letter from a to f there would become part of it.
    const std::string latin1 = folder.file("caf\xe9.lx.png");  // Latin-1, not UTF-8
    Document start = new_default_document(40, 30);
    ASSERT_TRUE(write_document_file(start, latin1).ok());

    EditorApp saved = test_app_state();
    ASSERT_TRUE(open_document_path(saved, latin1).ok()) << saved.status;
    // The edit is made in memory and never saved to the document's file, so the workspace is the
    // single place from which the restored copy can have it.
    saved.doc.pages[0].layers[0].objects.push_back(
        new_object(Rect{{1, 1}, {9, 9}, 0.0f, true}, opaque(200, 10, 10), std::nullopt));
    saved.doc.dirty = true;
    saved.status = "as it was";
    autosave_workspace(saved);
    EXPECT_EQ(saved.status, "as it was");

    EditorApp app = test_app_state();
    ASSERT_TRUE(restore_saved_workspace(app));
    // The name shown is text and gets the byte escaped, while the path must keep the raw byte; a
    // path built from the shown name would point to a different file.
    EXPECT_EQ(app.doc.name, "caf\\xe9.lx.png") << "shown with the bytes escaped";
    EXPECT_EQ(app.doc.file_path, latin1);
    EXPECT_EQ(app.current_file_path, latin1);
    EXPECT_TRUE(app.doc.dirty);

    save_document(app);
    EXPECT_EQ(app.status, "Saved " + latin1);
    EXPECT_FALSE(app.file_browser_visible) << "no name is asked for";
    EXPECT_FALSE(app.doc.dirty);
    // Listing the folder catches a save that reports success but writes beside the original, for
    // example under the escaped name.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path)) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"caf\xe9.lx.png"}) << "no other file was written";
    auto reopened = read_document_file(latin1);
    ASSERT_TRUE(reopened.ok()) << reopened.error();
    EXPECT_EQ(reopened->pages[0].layers[0].objects.size(), 1u) << "the file holds the restored edit";
}

// A page past the picture limits, which no file may open, still comes back
// from the workspace (its crash copy may be the only one). Every way of
// saving it refuses with the reader's reason, whichever page is current:
// the file keeps its bytes, the tab stays open and modified, and nothing
// quits.
TEST_F(WorkspaceFiles, ARestoredPageOverTheLimitComesBackAndSaveRefusesIt) {
    using SaveWay = void (*)(EditorApp&);
    // Each way in has its own function but the same signature; lambdas without captures convert to
    // plain function pointers, so they fit in one table. The quit entry also checks its result,
    // because refusing the save must keep the program open.
    const std::pair<const char*, SaveWay> ways[] = {
        {"Save", [](EditorApp& app) { save_document(app); }},
        {"Save As onto its file",
         [](EditorApp& app) { (void)run_file_action(app, SaveAsFileAction{*app.current_file_path}); }},
        {"Save All", [](EditorApp& app) { save_all_from_menu(app); }},
        {"Save All & Quit", [](EditorApp& app) { EXPECT_FALSE(quit_prompt_save_all(app)); }},
        {"Save Changes?", [](EditorApp& app) { close_tab_prompt_save(app, app.active_document); }},
    };
    struct Size {
        Vec2f size;
        std::string reason;
    };
    // The two sizes break different rules. 16385 * 16385 = 268468225 is over the pixel limit of
    // 268435456, with sides well within theirs; 1048577 × 1 has few pixels but a side one over
    // 1048576.
    const Size sizes[] = {
        {{16385, 16385}, "The document has a page of 16385×16385 pixels, more than the 268435456 pixels a page may hold"},
        {{1048577, 1}, "The document has a page of 1048577×1 pixels, more than the 1048576 pixels a page side may have"},
    };
    for (const Size& big : sizes) {
        // The page made too large: the current one, or the second with the first current.
        for (std::size_t page : {0u, 1u}) {
            for (const auto& [way, save] : ways) {
                SCOPED_TRACE(fmt::format("{}x{} on page {}, {}", big.size.x, big.size.y, page + 1, way));
                // A new folder for each combination keeps a file written by one way of saving from
                // hiding a failure of the next.
                testing::ScratchFolder folder;
                const std::string path = folder.file("huge.lx.png");
                ASSERT_TRUE(write_document_file(new_default_document(40, 30), path).ok());
                // Taken from a valid file before anything goes wrong; the refused save is later
                // compared with these bytes.
                const std::vector<std::uint8_t> good = testing::read_bytes(path);
                {
                    EditorApp saved = test_app_state();
                    ASSERT_TRUE(open_document_path(saved, path).ok());
                    saved.doc.pages.push_back(new_page("Page 2", 64, 48));
                    saved.doc.pages[page].width = big.size.x;
                    saved.doc.pages[page].height = big.size.y;
                    // The first page stays current even when the second is the large one, so a
                    // check that looks at the current page alone would miss it.
                    saved.doc.current_page = 0;
                    saved.doc.dirty = true;
                    autosave_workspace(saved);
                }

                EditorApp app = test_app_state();
                ASSERT_TRUE(restore_saved_workspace(app));
                ASSERT_EQ(app.current_file_path, path);
                ASSERT_EQ(app.doc.pages.size(), 2u);
                EXPECT_EQ(app.doc.pages[page].width, big.size.x);
                EXPECT_EQ(app.doc.current_page, 0u);
                EXPECT_TRUE(app.doc.dirty);
                // Counted after the restore and before the save, since some of the ways close the
                // tab when the save succeeds.
                const std::size_t tabs = app.documents.size();
                save(app);
                // The reason is searched for instead of compared with the whole line, because the
                // different ways may put their own words around it.
                EXPECT_NE(app.status.find(big.reason + "; it was not written"), std::string::npos) << app.status;
                EXPECT_TRUE(app.doc.dirty);
                EXPECT_EQ(app.documents.size(), tabs) << "the tab stays open";
                EXPECT_FALSE(app.window_requests.close);
                // Refusing is not the same as asking for a new name: another file would have the
                // same page, so no file browser opens.
                EXPECT_FALSE(app.file_browser_visible);
                EXPECT_EQ(testing::read_bytes(path), good) << "the file keeps its bytes";
                // Besides being unchanged, the old file must still open, which leaves the user
                // with a usable earlier state.
                EXPECT_TRUE(read_document_file(path).ok());
            }
        }
    }
}

// The program's working folder while it lives; the old one back afterwards.
// A file opened by a relative name is kept by its absolute path: restored
// by a start in another folder, Ctrl+S writes its own file, and a file of
// the same name in that folder stays as it was (a UTF-8 name and one that
// is not).
TEST_F(WorkspaceFiles, ADocumentOpenedByARelativeNameSavesToItsOwnFileAfterARestart) {
    for (const char* name : {"plain.lx.png", "caf\xe9.lx.png"}) {
        SCOPED_TRACE(name);
        testing::ScratchFolder first;
        testing::ScratchFolder second;
        Document start = new_default_document(40, 30);
        ASSERT_TRUE(write_document_file(start, first.file(name)).ok());
        Document other = new_default_document(70, 50);
        ASSERT_TRUE(write_document_file(other, second.file(name)).ok());
        // The file of the same name has another page size, so its bytes differ from those of the
        // document under test and writing to the wrong file cannot go unnoticed.
        const std::vector<std::uint8_t> namesake = testing::read_bytes(second.file(name));
        {
            // The working folder belongs to the whole process. The block ends this object before
            // the next one is made, so the two changes follow each other and do not nest.
            WorkingFolder in(first.path);
            EditorApp saved = test_app_state();
            ASSERT_TRUE(open_document_path(saved, name).ok()) << saved.status;
            // The relative name is turned into an absolute one on opening, while the folder it was
            // meant for is still the working folder.
            EXPECT_EQ(saved.current_file_path, first.file(name));
            EXPECT_EQ(saved.recent_documents, std::vector<std::string>{first.file(name)});
            saved.doc.pages[0].layers[0].objects.push_back(red_box());
            saved.doc.dirty = true;
            autosave_workspace(saved);
        }
        // Entered before the restore: if the workspace had kept the bare name, it would now lead
        // to the namesake in this folder.
        WorkingFolder in(second.path);
        EditorApp app = test_app_state();
        ASSERT_TRUE(restore_saved_workspace(app));
        EXPECT_EQ(app.current_file_path, first.file(name));
        save_document(app);
        EXPECT_EQ(app.status, "Saved " + first.file(name));
        EXPECT_FALSE(app.file_browser_visible);
        auto reopened = read_document_file(first.file(name));
        ASSERT_TRUE(reopened.ok()) << reopened.error();
        EXPECT_EQ(reopened->pages[0].layers[0].objects.size(), 1u) << "its own file holds the edit";
        EXPECT_EQ(testing::read_bytes(second.file(name)), namesake) << "the namesake is untouched";
    }
}

// A workspace an older editor wrote may keep a file by a relative name:
// which folder it meant is unknown, so the document is restored untied to
// it, modified, and Save asks where it goes.
TEST_F(WorkspaceFiles, ARelativeFileInAnOlderWorkspaceIsNotWrittenOver) {
    EditorApp app = test_app_state();
    // Built without documents, so the two added below are the whole list and the first of them
    // becomes the restored active document.
    WorkspaceSnapshot snapshot = build_workspace_snapshot(app, false);
    for (const char* file : {"plain.lx.png", "/art/kept.lx.png"}) {
        Document doc = json_fixture_document();
        doc.file_path = file;
        snapshot.documents.push_back(std::move(doc));
    }
    apply_workspace_snapshot(app, snapshot);
    EXPECT_EQ(app.status, "Restored previous session; Save asks where to write plain.lx.png (kept by a relative name)");
    // Both the document's path and the app's current path must be empty; if either one were left,
    // a later save could still write to the relative name.
    EXPECT_FALSE(app.doc.file_path);
    EXPECT_FALSE(app.current_file_path);
    EXPECT_TRUE(app.doc.dirty) << "closing it asks first";
    EXPECT_EQ(app.documents[1].file_path, "/art/kept.lx.png") << "an absolute path is kept as it is";
    EXPECT_FALSE(app.documents[1].dirty);
    save_document(app);
    // Without a path there is nowhere to write, so Save turns into a question instead of resolving
    // the name against the present folder.
    EXPECT_TRUE(app.file_browser_visible);
}

// Every kind of file read only in part keeps its mark across a restart:
// Save asks for another name, and Save As or Export onto it are refused.
TEST_F(WorkspaceFiles, AFileReadInPartStaysMarkedAfterARestore) {
    RgbaImage picture = testing::test_pattern(12, 10);
    auto png = encode_png(picture).value();
    const std::string svg = R"(<svg width="24" height="24"><path d="M0 0h9"/><rect width="4" height="4"/></svg>)";
    struct Case {
        const char* name;
        FileBytes bytes;
    };
    const Case cases[] = {
        {"cut.jpg", testing::cut_jpeg()},
        {"icon.svg", FileBytes(svg.begin(), svg.end())},
        {"damaged.lx.png", embed_document_chunk({png.data(), png.size()}, "{\"name\":").value()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (root_ / c.name).string();
        testing::write_bytes_to(path, c.bytes);
        EditorApp saved = test_app_state();
        ASSERT_TRUE(open_document_path(saved, path).ok()) << saved.status;
        // Confirms that opening the file really set the mark; without this, the check after the
        // restore could fail for the wrong reason.
        ASSERT_TRUE(is_partially_read(saved, path));
        saved.doc.dirty = true;
        autosave_workspace(saved);

        EditorApp app = test_app_state();
        ASSERT_TRUE(restore_saved_workspace(app));
        ASSERT_EQ(app.current_file_path, path);
        EXPECT_TRUE(is_partially_read(app, path));
        save_document(app);
        EXPECT_TRUE(app.file_browser_visible) << "Save asks for a name";
        // The proposed name is a layered one derived from the path, so accepting the suggestion
        // does not aim at the partly read file.
        EXPECT_EQ(app.browser_file_name, layered_save_name(path));
        // Closed by hand so that the Save As request below starts from a state without an open
        // browser.
        app.file_browser_visible = false;
        EXPECT_EQ(run_file_action(app, SaveAsFileAction{path}).text, partly_read_refusal(path));
        // Export does not go through the Save As action, so the refusal has to hold on this route
        // separately.
        auto exported = export_document(app, path, 90, false, 100);
        ASSERT_FALSE(exported.ok());
        EXPECT_EQ(exported.error(), partly_read_refusal(path));
        // Save, Save As and Export have all been tried by now, and the source file still has the
        // bytes it started with.
        EXPECT_EQ(testing::read_bytes(path), c.bytes);
        fs::remove(path);
    }

    // A list that names none marks none; no list (an older file) marks
    // every SVG, as the restore always did.
    for (bool listed : {true, false}) {
        EditorApp app = test_app_state();
        WorkspaceSnapshot snapshot = build_workspace_snapshot(app, false);
        snapshot.documents = {json_fixture_document()};
        snapshot.documents[0].file_path = "/art/flat.svg";
        // An empty list and an absent one are different answers, so the field is optional: the
        // first says that none was read in part, the second that nobody recorded it.
        if (listed) snapshot.partly_read_documents = std::vector<std::uint64_t>{};
        apply_workspace_snapshot(app, snapshot);
        EXPECT_EQ(is_partially_read(app, "/art/flat.svg"), !listed) << listed;
    }
}

// With a document past the limit open, the workspace still holds the small
// ones (the active index on the next one kept), and the next start names
// the one it could not bring back, also when a file was opened with it,
// and keeps that line over routine auto-save messages.
TEST_F(WorkspaceFiles, ALargeDocumentLeavesTheOthersTheirCrashCopy) {
    EditorApp saved = test_app_state();
    saved.doc.name = "Note";
    // The edit goes to the working copy while the first tab is active; the later switch must carry
    // it into the tab's slot for the restore to find it.
    saved.doc.pages[0].layers[0].objects.push_back(red_box());
    saved.doc.dirty = true;
    for (const char* name : {"photo.lx.png", "Sketch"}) {
        Document doc = new_default_document(100, 80);
        doc.name = name;
        saved.documents.push_back(std::move(doc));
    }
    // From here app.doc is the second document, so the path, the photo and the modified mark that
    // follow belong to it.
    switch_document(saved, 1);
    saved.doc.file_path = saved.current_file_path = "/art/photo.lx.png";
    saved.doc.pages[0].layers[0].objects.push_back(big_photo());
    saved.doc.dirty = true;
    saved.status = "Moved 1 object";
    autosave_workspace(saved);
    const std::string notice = "Restored previous session; not restored: photo.lx.png (too large for the workspace)";
    EXPECT_EQ(saved.status,
              "Auto-save left out photo.lx.png: the open documents pass the 4500000-byte limit of the workspace; save "
              "it to keep it");

    EditorApp app = test_app_state();
    ASSERT_TRUE(restore_saved_workspace(app));
    EXPECT_EQ(app.status, notice);
    // Three documents were open and one was left out. Their indices shift: Sketch was at 2 and is
    // now at 1, and the saved active index has to follow the shorter list.
    ASSERT_EQ(app.documents.size(), 2u);
    EXPECT_EQ(app.documents[0].name, "Note");
    EXPECT_EQ(app.documents[0].pages[0].layers[0].objects.size(), 1u);
    EXPECT_TRUE(app.documents[0].dirty);
    EXPECT_EQ(app.doc.name, "Sketch") << "the active one was left out: the next one takes its place";

    // A routine auto-save message (a document refused) leaves the line.
    Obj deep = fixture_object(Rect{{0, 0}, {1, 1}, 0.0f, true}, "Tip");
    // One group more than the writer accepts, which makes the save refuse the documents and
    // produce a routine message without touching the size limit.
    for (std::size_t level = 0; level <= kMaxGroupDepth; ++level) deep = fixture_object(Group{{deep}}, "Group");
    app.doc.pages[0].layers[0].objects.push_back(std::move(deep));
    autosave_workspace(app);
    EXPECT_EQ(app.status, notice);

    StartServices services{.open_document = [](EditorApp& app, const std::string& path) -> Result<void> {
                               app.status = "Opened " + path;
                               return {};
                           },
                           .restore_workspace = restore_saved_workspace,
                           .apply_workspace_preset = apply_workspace_preset,
                           .claim_workspace = nullptr,
                           .keep_last_session = nullptr};
    // Saved again because the auto-save of the restored app replaced the file; this brings back
    // the list with the left-out photo that the start must name.
    autosave_workspace(saved);
    EditorApp started = create_editor_state(*parse_launch_options({"a.lx.png"}), services);
    EXPECT_EQ(started.status, notice);
}

// What a hand-edited file lists as left out is named within bounds: ten
// documents at most, each name cut.
TEST_F(WorkspaceFiles, TheRestoreNamesTenLeftOutDocumentsAtMost) {
    struct Case {
        std::size_t count;
        const char* named;
    };
    const Case cases[] = {
        {1, "d0"},
        {3, "d0, d1 and d2"},
        {12, "d0, d1, d2, d3, d4, d5, d6, d7, d8, d9 and 2 more"},
    };
    for (const Case& c : cases) {
        EditorApp app = test_app_state();
        WorkspaceSnapshot snapshot = build_workspace_snapshot(app, false);
        // With 12 entries the first ten, d0 to d9, are named and the other two are counted, which
        // keeps the line short however long the list is.
        for (std::size_t i = 0; i < c.count; ++i) {
            snapshot.left_out_documents.push_back({fmt::format("d{}", i), std::nullopt});
        }
        apply_workspace_snapshot(app, snapshot);
        EXPECT_EQ(app.status,
                  fmt::format("Restored previous session; not restored: {} (too large for the workspace)", c.named));
    }
    EditorApp app = test_app_state();
    WorkspaceSnapshot snapshot = build_workspace_snapshot(app, false);
    // A single entry can be too long as well. Of 5000 letters 200 are shown, the same cut that
    // auto-save uses in its own message.
    snapshot.left_out_documents = {{std::string(5000, 'n'), std::nullopt}};
    apply_workspace_snapshot(app, snapshot);
    EXPECT_EQ(app.status, "Restored previous session; not restored: " + std::string(200, 'n') +
                              "\u2026 (too large for the workspace)");
}

TEST_F(WorkspaceFiles, ScreenshotRunsWriteNothing) {
    EditorApp app = test_app_state();
    app.screenshot_path = "/tmp/shot.png";
    WorkspaceSaver saver{workspace_signature, workspace_documents_change, autosave_workspace};
    run_autosave_rule(app, 10.0, saver);
    // The save hook is a second route to a write besides the timed rule, so it is tried under the
    // same condition before looking for the folder.
    run_save_hook(app, saver);
    EXPECT_FALSE(fs::exists(folder()));

    app.screenshot_path.reset();
    // The same saver and the same time are used again. The call during the screenshot run must
    // therefore not have noted the state as saved, or this one would have nothing to write.
    EXPECT_FALSE(run_autosave_rule(app, 10.0, saver)) << "saved at once; nothing left pending";
    EXPECT_TRUE(fs::exists(file()));
}

TEST_F(WorkspaceFiles, SignatureFollowsTheLayoutNotTheDocuments) {
    EditorApp app = test_app_state();
    std::uint64_t start = workspace_signature(app);
    EXPECT_NE(start, 0u);
    EXPECT_EQ(workspace_signature(app), start);
    app.doc.name = "changed";
    app.doc.dirty = true;
    // Document edits leave the number alone; they are the concern of workspace_documents_change,
    // which the saver receives as a separate function.
    EXPECT_EQ(workspace_signature(app), start);
    app.panel_groups[0].floating_pos.x += 1;
    EXPECT_NE(workspace_signature(app), start);
    // Undone so that the palette is the one remaining difference from the start in the next check.
    app.panel_groups[0].floating_pos.x -= 1;
    // Flips the lowest bit of one colour channel, the smallest change possible there, which the
    // signature must still notice.
    app.custom_palette.accent.r ^= 1;
    EXPECT_NE(workspace_signature(app), start);
}

TEST_F(WorkspaceFiles, AutosaveThenRestoreBringsTheWorkspaceBack) {
    EditorApp saved = test_app_state();
    build_demo_showcase(saved);
    // This preset and the settings below move the saved state away from that of a new app, so a
    // field the restore forgets makes the texts differ.
    apply_workspace_preset(saved, "All Panels Floating");
    saved.theme_mode = ThemeMode::Light;
    saved.show_grid = true;
    saved.bottom_height = 200;
    saved.tools_zone = ToolsZone::Floating;
    autosave_workspace(saved);

    EditorApp app = test_app_state();
    ASSERT_TRUE(restore_saved_workspace(app));
    EXPECT_EQ(app.status, "Restored previous session");
    // Comparing the two texts covers all that the format stores in one step; the palette and the
    // document are compared directly afterwards.
    EXPECT_EQ(text_of(app, true), text_of(saved, true));
    // The mode was set without touching the palette, so the light colours seen here were chosen
    // during the restore.
    EXPECT_EQ(app.palette, light_palette());
    EXPECT_EQ(app.doc, saved.doc);
}

// Nothing to restore and nothing to lose: the state and the status stay.
TEST_F(WorkspaceFiles, RestoreWithoutAFileSaysNothing) {
    struct Case {
        const char* what;
        bool empty_file;
        bool folder_in_its_place;
    };
    for (const Case& c : {Case{"no file", false, false}, Case{"an empty file", true, false},
                          Case{"a folder named workspace.json", false, true}}) {
        const char* what = c.what;
        // Each case starts without the folder, as on a first run; put_file or create_directories
        // then makes what the case needs.
        fs::remove_all(folder());
        if (c.empty_file) put_file("");
        if (c.folder_in_its_place) fs::create_directories(file());
        EditorApp app = test_app_state();
        app.status = "as the start options left it";
        // One group fewer than a new app has, so that falling back to the standard layout would be
        // noticed and not pass for an unchanged state.
        app.panel_groups.pop_back();
        std::vector<PanelGroup> groups = app.panel_groups;
        EXPECT_FALSE(restore_saved_workspace(app)) << what;
        EXPECT_EQ(app.status, "as the start options left it") << what;
        EXPECT_EQ(app.panel_groups, groups) << what;
        // With nothing to lose there is nothing to set aside, and a refused copy here would tell
        // the user of a loss that never happened.
        EXPECT_FALSE(fs::exists(refused_workspace_path(file()))) << what;
    }
}

// A file the start refuses holds unsaved documents the editor could not
// read: it is moved beside (the newest refused one only) before any
// auto-save can write over it, and the first status says where.
TEST_F(WorkspaceFiles, ARefusedFileIsKeptBesideBeforeTheAutoSave) {
    EditorApp saved = test_app_state();
    saved.doc.dirty = true;
    const std::string good = text_of(saved, true);
    std::string bad_byte = good;
    // In the compact text the key takes six characters, then come the colon and the opening quote,
    // so offset 9 is the second letter of the name. The byte 0xff occurs nowhere in valid UTF-8.
    bad_byte[good.find("\"name\"") + 9] = '\xff';
    std::string wrong_type = good;
    // The length 17 covers the key, the colon and the word false; the number 0 keeps the text
    // valid JSON with the wrong type.
    wrong_type.replace(wrong_type.find(R"("show_grid":false)"), 17, R"("show_grid":0)");
    std::string negative_active = good;
    // Searched from the end, so the last match is the one changed. Minus one is well-formed JSON
    // but cannot be an index.
    negative_active.replace(negative_active.rfind(R"("active_doc":0)"), 14, R"("active_doc":-1)");
    struct Case {
        const char* what;
        std::string text;
        const char* why;  // the start of the reason
    };
    const Case cases[] = {
        {"one byte that is not UTF-8", bad_byte, "invalid unicode code point"},
        {"a wrong type", wrong_type, "invalid type"},
        {"active_doc -1", negative_active, "invalid"},
        {"a version 2 snapshot", R"({"version":2,)" + good.substr(std::string_view(R"({"version":1,)").size()),
         "version 2 is not 1"},
        {"over the size limit", good, "67108865 bytes, over the limit of 67108864 bytes"},
    };
    const fs::path kept = refused_workspace_path(file());
    EXPECT_EQ(kept, folder() / "workspace.refused.json");
    for (const Case& c : cases) {
        put_file(c.text);
        const bool oversized = c.text == good;
        // Growing the file fills it with zero bytes to one byte over the limit. The size is the
        // expected reason, not the zeros after the text, so the limit is checked ahead of the
        // content.
        if (oversized) fs::resize_file(file(), kMaxWorkspaceFileBytes + 1);
        EditorApp app = test_app_state();
        std::vector<PanelGroup> groups = app.panel_groups;
        EXPECT_FALSE(restore_saved_workspace(app)) << c.what;
        EXPECT_EQ(app.panel_groups, groups) << c.what;
        EXPECT_TRUE(app.status.starts_with(std::string("The saved workspace was refused (") + c.why)) << app.status;
        EXPECT_TRUE(app.status.ends_with("); it is kept as " + kept.string())) << app.status;
        // The old path is free again, which shows a move and not a copy; otherwise the next start
        // would refuse the same file once more.
        EXPECT_FALSE(fs::exists(file())) << c.what;
        std::ifstream in(kept, std::ios::binary);
        std::string held((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (oversized) EXPECT_EQ(held.size(), kMaxWorkspaceFileBytes + 1) << c.what;
        else EXPECT_EQ(held, c.text) << c.what << ": the newest refused file";

        autosave_workspace(app);
        // After the move the normal save works at once; the refusal does not switch auto-save off
        // when the old file could be kept.
        EXPECT_EQ(file_text(), text_of(app, true)) << c.what;
        EXPECT_EQ(fs::file_size(kept), held.size()) << c.what << ": the auto-save leaves the kept copy";
    }

    // The first message of the window, also when a file was opened.
    put_file(bad_byte);
    StartServices services{.open_document = [](EditorApp& app, const std::string& path) -> Result<void> {
                               app.status = "Opened " + path;
                               return {};
                           },
                           .restore_workspace = restore_saved_workspace,
                           .apply_workspace_preset = apply_workspace_preset,
                           .claim_workspace = nullptr,
                           .keep_last_session = nullptr};
    EditorApp app = create_editor_state(*parse_launch_options({"a.lx.png"}), services);
    EXPECT_TRUE(app.status.starts_with("The saved workspace was refused (invalid unicode code point")) << app.status;
}

// When the refused file cannot be moved, no auto-save writes over it until
// it can.
TEST_F(WorkspaceFiles, ARefusedFileThatCannotBeKeptIsNotWrittenOver) {
    const std::string refused = "{\"version\":";
    put_file(refused);
    const fs::path kept = refused_workspace_path(file());
    // A rename cannot replace a folder that has something in it, so this blocks the move for root
    // too, unlike a permission bit.
    fs::create_directories(kept / "in the way");
    EditorApp app = test_app_state();
    EXPECT_FALSE(restore_saved_workspace(app));
    EXPECT_TRUE(app.status.starts_with("The saved workspace was refused (")) << app.status;
    EXPECT_NE(app.status.find("could not be kept as " + kept.string()), std::string::npos) << app.status;
    EXPECT_TRUE(app.status.ends_with("; auto-save will not replace it")) << app.status;

    autosave_workspace(app);
    EXPECT_TRUE(app.status.starts_with("Auto-save failed: the refused workspace could not be kept beside it ("))
        << app.status;
    // Keeping the unreadable text comes before saving the new layout: until the move works, the
    // auto-save gives up its own write.
    EXPECT_EQ(file_text(), refused);

    fs::remove_all(kept);
    // The same call first moves the refused file aside and then writes the new workspace; both
    // results are checked below, and the status reports the move.
    autosave_workspace(app);
    EXPECT_EQ(app.status, "The refused workspace is kept as " + kept.string());
    EXPECT_EQ(file_text(), text_of(app, true));
    std::ifstream in(kept, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), refused);
}

// The refused file is moved through the same checked walk as every file the
// window writes: reached through a link another user planted in a shared
// folder, it is not moved (nor written over) there.
TEST_F(WorkspaceFiles, ARefusedFileBehindAPlantedLinkStaysWhereItIs) {
    if (::geteuid() != 0) GTEST_SKIP() << "planting another user's link needs root";
    const fs::path shared = root_ / "shared";
    fs::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    // The real folder lies outside the shared one and is reached through the link alone, so the
    // final checks can look at it by its direct path.
    const fs::path victim = root_ / "victim";
    fs::create_directories(victim / "Tavorline");
    const std::string refused = "{\"version\":";
    std::ofstream(victim / "Tavorline" / "workspace.json", std::ios::binary) << refused;
    const fs::path planted = shared / "l2";
    fs::create_symlink(victim, planted);
    // lchown changes the owner of the link itself; chown would follow it and change the folder
    // behind it. The number just has to differ from the user running the test.
    ASSERT_EQ(::lchown(planted.c_str(), 12345, 12345), 0);
    ::setenv("APPDATA", planted.c_str(), 1);

    EditorApp app = test_app_state();
    EXPECT_FALSE(restore_saved_workspace(app));
    EXPECT_NE(app.status.find("could not be kept as " + (planted / "Tavorline" / "workspace.refused.json").string() +
                              " (" + planted.string() + " is a link in a shared folder that belongs to another user)"),
              std::string::npos)
        << app.status;
    // The block must last beyond the restore: the auto-save tries the move again, meets the same
    // link and must not write through it.
    autosave_workspace(app);
    EXPECT_TRUE(app.status.starts_with("Auto-save failed: the refused workspace could not be kept beside it ("))
        << app.status;
    std::ifstream in(victim / "Tavorline" / "workspace.json", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), refused);
    EXPECT_FALSE(fs::exists(victim / "Tavorline" / "workspace.refused.json"));
}

// A snapshot of everything but the documents, as a starting point that the tests below change
// field by field before applying it.
WorkspaceSnapshot layout_of(const EditorApp& app) { return build_workspace_snapshot(app, false); }

TEST_F(WorkspaceFiles, RestoreWithoutDocumentsKeepsTheOpenOnes) {
    EditorApp app = test_app_state();
    build_demo_showcase(app);
    app.welcome_visible = true;
    std::string name = app.doc.name;
    std::size_t undo_steps = app.undo_stack.size();
    // Taken from a new app and not from the demo, so that its settings really come from the
    // snapshot while the demo's document must survive.
    WorkspaceSnapshot snapshot = layout_of(test_app_state());
    snapshot.panels.clear();
    snapshot.show_grid = true;
    apply_workspace_snapshot(app, snapshot);
    EXPECT_TRUE(app.panel_groups.empty()) << "an empty list leaves no group";
    EXPECT_TRUE(app.show_grid);
    EXPECT_EQ(app.doc.name, name);
    // The document is kept, so its undo steps still fit it and must stay, unlike in the case where
    // documents are replaced.
    EXPECT_EQ(app.undo_stack.size(), undo_steps);
    EXPECT_FALSE(app.welcome_visible);
    EXPECT_EQ(app.status, "Restored previous session");
}

TEST_F(WorkspaceFiles, RestoredDocumentsReplaceTheStartUpWorkingState) {
    EditorApp app = test_app_state();
    build_demo_showcase(app);
    ASSERT_FALSE(app.undo_stack.empty()) << "the demo records its own step";
    // These fields refer to the demo by index or path. Left in place, they would point into
    // restored documents they were never made for.
    app.selection = {0, 1};
    app.primary_selection = 1;
    app.selected_points = {0};
    app.current_file_path = "/start/up.lx.png";
    app.floating_docs = {0};

    WorkspaceSnapshot snapshot = layout_of(app);
    for (const char* name : {"One", "Two", "Three"}) {
        Document doc = json_fixture_document();
        doc.name = name;
        snapshot.documents.push_back(doc);
    }
    // The snapshot has no list of partly read documents, so this path is marked for being an SVG.
    snapshot.documents[1].file_path = "/art/logo.svg";
    snapshot.documents[2].file_path = "/art/three.lx.png";
    snapshot.documents[2].dirty = true;
    snapshot.active_doc = 7;
    apply_workspace_snapshot(app, snapshot);

    EXPECT_EQ(app.documents.size(), 3u);
    EXPECT_EQ(app.active_document, 2u) << "7 is taken as the last index";
    EXPECT_EQ(app.doc.name, "Three");
    // The history is rebuilt with the active tab alone; older indices belonged to the tabs that
    // were replaced.
    EXPECT_EQ(app.tab_history, std::vector<std::size_t>{2});
    EXPECT_TRUE(app.undo_stack.empty()) << "Undo must not pour the demo into a restored document";
    EXPECT_TRUE(app.redo_stack.empty());
    EXPECT_TRUE(app.selection.empty());
    EXPECT_FALSE(app.primary_selection);
    EXPECT_TRUE(app.selected_points.empty());
    EXPECT_TRUE(app.floating_docs.empty());
    // The app's path follows the restored active document; with the old start-up path, Save would
    // write this document into another file.
    EXPECT_EQ(app.current_file_path, "/art/three.lx.png");
    EXPECT_EQ(app.partially_read_paths, std::vector<std::string>{"/art/logo.svg"});
    EXPECT_TRUE(app.doc.dirty) << "restored documents keep their dirty flag";
    EXPECT_TRUE(app.any_document_dirty);
}

TEST_F(WorkspaceFiles, RestoreThemeByMode) {
    Palette custom = dark_palette();
    custom.accent = Rgba{9, 8, 7, 255};
    struct Case {
        ThemeMode mode;
        bool system_light;
        Palette expected;
    };
    // Dark and Light are paired with the opposite desktop answer to show that it is ignored there;
    // System is tried with both answers.
    for (const Case& c : {Case{ThemeMode::Dark, true, dark_palette()}, Case{ThemeMode::Light, false, light_palette()},
                          Case{ThemeMode::System, true, light_palette()},
                          Case{ThemeMode::System, false, dark_palette()}, Case{ThemeMode::Custom, false, custom}}) {
        EditorApp app = test_app_state();
        app.system_theme_light = c.system_light;  // the window's answer from the desktop
        WorkspaceSnapshot snapshot = layout_of(app);
        snapshot.theme_mode = c.mode;
        snapshot.custom_palette = custom;
        apply_workspace_snapshot(app, snapshot);
        EXPECT_EQ(app.theme_mode, c.mode);
        EXPECT_EQ(app.custom_palette, custom) << "kept whatever the mode";
        EXPECT_EQ(app.palette, c.expected);
    }
}

// A floating group with one tab; the other fields keep their defaults, so a test sets just what it
// is about, such as the stack parent.
PanelGroup group_with_id(std::uint64_t id, PanelKind kind) {
    PanelGroup group;
    group.id = id;
    group.tabs = {kind};
    group.zone = DockZone::Floating;
    return group;
}

TEST_F(WorkspaceFiles, RestoreMendsGroupIdsAndTheCounter) {
    struct Case {
        std::vector<std::uint64_t> ids;
        std::uint64_t next_read;
        std::vector<std::uint64_t> ids_after;
        std::uint64_t next_after;
    };
    // The first holder of an id keeps it and a repeat takes the next free number. The counter
    // starts at no less than 100 and above the ids in use: for 300, 7, 300 it is 301, the repeat
    // gets that, and 302 follows. UINT64_MAX has no successor, so there the repeat gets 100.
    const Case cases[] = {
        {{1, 2, 3}, 100, {1, 2, 3}, 100},
        {{1, 2, 3}, 40, {1, 2, 3}, 100},
        {{1, 500, 3}, 100, {1, 500, 3}, 501},
        {{1, 1, 2}, 100, {1, 100, 2}, 101},
        {{300, 7, 300}, 5, {300, 7, 301}, 302},
        {{UINT64_MAX, UINT64_MAX}, 100, {UINT64_MAX, 100}, UINT64_MAX},
    };
    for (const Case& c : cases) {
        EditorApp app = test_app_state();
        WorkspaceSnapshot snapshot = layout_of(app);
        snapshot.panels.clear();
        // One kind a group: a kind is restored once.
        for (std::uint64_t id : c.ids) {
            snapshot.panels.push_back(group_with_id(id, static_cast<K>(snapshot.panels.size())));
        }
        snapshot.next_panel_group_id = c.next_read;
        apply_workspace_snapshot(app, snapshot);
        std::vector<std::uint64_t> ids;
        for (const PanelGroup& group : app.panel_groups) ids.push_back(group.id);
        EXPECT_EQ(ids, c.ids_after);
        EXPECT_EQ(app.next_panel_group_id, c.next_after);
        // In the last case the counter equals an id in use, so taking a fresh one has to look
        // further instead of handing the counter out as it is.
        std::uint64_t fresh = take_panel_group_id(app);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), fresh), 0) << "the next id is free";
    }
}

// A file that lists a panel many times restores it once: in the first group
// that has it, the others' repeats dropped and a group left empty gone.
TEST_F(WorkspaceFiles, RestoreKeepsEachPanelOnce) {
    EditorApp app = test_app_state();
    WorkspaceSnapshot snapshot = layout_of(app);
    snapshot.panels.clear();
    // Ids 10 to 20009, all with the same panel: group 10 keeps it and the other 19999 end up
    // empty.
    for (std::uint64_t id = 10; id < 20010; ++id) snapshot.panels.push_back(group_with_id(id, K::Layers));
    PanelGroup mixed = group_with_id(30000, K::Layers);
    // Both Layers tabs go, leaving Pages and History. The active index 3 must become 1 with them,
    // or it would point past the end of the list.
    mixed.tabs = {K::Layers, K::Pages, K::Layers, K::History};
    mixed.active_tab = 3;  // History
    snapshot.panels.push_back(mixed);
    PanelGroup hanging = group_with_id(30001, K::Info);
    hanging.stack_parent = 11;  // below a repeat that goes
    snapshot.panels.push_back(hanging);
    apply_workspace_snapshot(app, snapshot);
    ASSERT_EQ(app.panel_groups.size(), 3u);
    EXPECT_EQ(app.panel_groups[0].tabs, (std::vector<PanelKind>{K::Layers}));
    EXPECT_EQ(app.panel_groups[1].tabs, (std::vector<PanelKind>{K::Pages, K::History}));
    EXPECT_EQ(active_panel_kind(app.panel_groups[1]), K::History);
    EXPECT_EQ(app.panel_groups[2].tabs, (std::vector<PanelKind>{K::Info}));
    // Its parent was one of the removed repeats, so the link is cleared and the group stands alone
    // instead of naming an id that is gone.
    EXPECT_FALSE(app.panel_groups[2].stack_parent);
}

TEST_F(WorkspaceFiles, RestoreBreaksStackLoops) {
    EditorApp app = test_app_state();
    WorkspaceSnapshot snapshot = layout_of(app);
    // Following parent links has to come to an end. Cutting one link is enough: afterwards 12
    // hangs below 11 and 11 below 10, while 10 has no parent.
    snapshot.panels = {group_with_id(10, K::Info), group_with_id(11, K::Url), group_with_id(12, K::Styles),
                       group_with_id(13, K::Swatches), group_with_id(14, K::Align)};
    snapshot.panels[0].stack_parent = 12;  // 10 → 12 → 11 → 10: a loop
    snapshot.panels[1].stack_parent = 10;
    snapshot.panels[2].stack_parent = 11;
    snapshot.panels[3].stack_parent = 13;  // itself
    snapshot.panels[4].stack_parent = 10;  // hangs below the loop, not in it
    apply_workspace_snapshot(app, snapshot);
    EXPECT_FALSE(app.panel_groups[0].stack_parent) << "the first of the loop in list order lets go";
    EXPECT_EQ(app.panel_groups[1].stack_parent, 10u);
    EXPECT_EQ(app.panel_groups[2].stack_parent, 11u);
    EXPECT_FALSE(app.panel_groups[3].stack_parent);
    EXPECT_EQ(app.panel_groups[4].stack_parent, 10u);
}

TEST_F(WorkspaceFiles, RestoreGivesNonFiniteFloatsTheirStartValues) {
    EditorApp app = test_app_state();
    WorkspaceSnapshot snapshot = layout_of(app);
    // Set in memory because JSON has no number for NaN or infinity; the mending belongs to
    // applying a snapshot, whatever its source.
    snapshot.bottom_height = NAN;
    snapshot.tools_floating_pos = {NAN, 50};
    snapshot.panels[1].body_height = NAN;  // Layers active
    snapshot.panels[2].floating_pos = {INFINITY, 3};
    snapshot.panels[2].floating_width = -INFINITY;
    apply_workspace_snapshot(app, snapshot);
    EXPECT_EQ(app.bottom_height, 142.0f);
    // Each coordinate is judged by itself: the bad x gets its start value 12 and the good y stays
    // 50.
    EXPECT_EQ(app.tools_floating_pos, (Vec2f{12, 50}));
    EXPECT_EQ(app.panel_groups[1].body_height, 188.0f);
    EXPECT_EQ(app.panel_groups[2].floating_pos, (Vec2f{420, 3}));
    EXPECT_EQ(app.panel_groups[2].floating_width, 272.0f);
}

TEST_F(WorkspaceFiles, StartUpRestoresAfterTheStartOptions) {
    EditorApp saved = test_app_state();
    // Gives the saved file a layout unlike the standard one, which the last check of this test
    // needs to tell a restore from a plain start.
    apply_workspace_preset(saved, "Dual-Column");
    autosave_workspace(saved);

    // No file is named on the command line below, so the open service has nothing to do and may be
    // empty.
    StartServices services{.open_document = nullptr,
                           .restore_workspace = restore_saved_workspace,
                           .apply_workspace_preset = apply_workspace_preset,
                           .claim_workspace = nullptr,
                           .keep_last_session = nullptr};
    // Each option sets up something the restore must override: the demo its document and undo
    // steps, the splash its welcome window, the state its floating tools.
    EditorApp app = create_editor_state(*parse_launch_options({"--demo", "--splash", "--state", "tools-floating"}),
                                        services);
    EXPECT_EQ(app.status, "Restored previous session");
    EXPECT_EQ(app.tools_zone, ToolsZone::Left) << "the restored zone wins over --state";
    EXPECT_FALSE(app.welcome_visible);
    EXPECT_EQ(app.panel_groups, saved.panel_groups);
    EXPECT_TRUE(app.undo_stack.empty());

    // The workspace file is still there from the save above, so the standard panels show that it
    // was passed over and not that it was absent.
    EditorApp fresh = create_editor_state(*parse_launch_options({"--new"}), services);
    EXPECT_EQ(fresh.panel_groups, expanded_panel_groups()) << "--new skips the restore";
}

}  // namespace
}  // namespace tavorline
