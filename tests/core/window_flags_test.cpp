/*
 * Checks window placement arithmetic and how the two unsaved-work prompts read and change the
 * editor state. A prompt is a value built from the app; the test sets the user's answer in it and
 * passes it to the matching finish function, whose last argument tells whether the window is still
 * open. The active document exists twice, as app.doc and as its slot in app.documents, so the
 * tests make the two differ to show that the working copy is the one read.
 */
#include <gtest/gtest.h>

#include "app/editor_app.h"
#include "app/layout/window_flags.h"
#include "test_support.h"

using namespace tavorline;

namespace {

EditorApp three_tabs() {
    EditorApp app = test_app_state();
    Document second = app.documents[0];
    second.name = "Second.lx.png";
    Document third = app.documents[0];
    third.name = "Third.lx.png";
    third.file_path = "/tmp/Third.lx.png";
    app.documents[0].name = "First.lx.png";
    app.documents.push_back(second);
    app.documents.push_back(third);
    app.active_document = 0;
    // Copied after slot 0 is renamed, so the working copy and its slot start out equal and a test
    // can make them differ on purpose.
    app.doc = app.documents[0];
    return app;
}

}  // namespace

TEST(WindowGeometry, DefaultPlacesAndTheFileBrowserSize) {
    UsableArea area{{0, 0}, {1360, 860}};
    // The offset is added to the centre of the area: 1360 / 2 - 243 = 437 and 860 / 2 - 190 = 240.
    EXPECT_EQ(window_default_position(area, {-243, -190}), (Vec2f{437, 240}));
    EXPECT_EQ(command_palette_position(area), (Vec2f{380, 54}));
    UsableArea offset{{0, 30}, {801, 530.1f}};
    // The second pair is the far corner, not a size: (30 + 530.1) / 2 = 280.05, or 8961.6 steps of
    // 1/32, which rounds to 8962 / 32 = 280.0625.
    EXPECT_EQ(window_default_position(offset, {0, 0}), (Vec2f{400.5f, 280.0625f})) << "on the 1/32 grid";

    FileBrowserGeometry small = file_browser_geometry({{0, 0}, {800, 500}}, BrowserMode::Open);
    // A small area leaves 24 points free on each side: 800 - 48 = 752 and 500 - 48 = 452.
    EXPECT_EQ(small.size, (Vec2f{752, 452}));
    EXPECT_EQ(small.minimum, (Vec2f{752, 360}));
    EXPECT_EQ(small.position, (Vec2f{24, 24}));
    EXPECT_EQ(file_browser_geometry({{0, 0}, {1920, 1080}}, BrowserMode::Export).size, (Vec2f{780, 640}));
    EXPECT_EQ(file_browser_geometry({{0, 0}, {1920, 1080}}, BrowserMode::Import).size, (Vec2f{780, 500}));
    FileBrowserGeometry tiny = file_browser_geometry({{0, 0}, {300, 200}}, BrowserMode::Save);
    // The size stops shrinking at 420 × 300, even though that is larger than the 300 × 200 area.
    EXPECT_EQ(tiny.size, (Vec2f{420, 300}));
    EXPECT_EQ(tiny.minimum, (Vec2f{420, 300}));
}

TEST(UnsavedChangesPrompt, TheWorkingCopyStandsInForTheActiveTab) {
    EditorApp app = three_tabs();
    app.documents[2].dirty = true;
    UnsavedChangesPrompt before = unsaved_changes_prompt(app);
    EXPECT_EQ(before.count, 1u);
    EXPECT_EQ(before.names, (std::vector<std::string>{"Third.lx.png"}));

    // An edit of the active document marks only the working copy.
    app.doc.dirty = true;
    app.doc.name = "First (renamed).lx.png";
    UnsavedChangesPrompt after = unsaved_changes_prompt(app);
    EXPECT_EQ(after.count, 2u);
    EXPECT_EQ(after.names, (std::vector<std::string>{"First (renamed).lx.png", "Third.lx.png"}));

    // A stored dirty mark of the active tab that the working copy has saved away is not reported.
    app.doc.dirty = false;
    app.documents[0].dirty = true;
    EXPECT_EQ(unsaved_changes_prompt(app).count, 1u);
}

TEST(UnsavedChangesPrompt, QuitAnswerAndClosing) {
    EditorApp app = test_app_state();
    app.unsaved_changes_visible = true;
    app.save_all_pending = true;
    UnsavedChangesPrompt prompt;
    // Still open and without an answer, the call must change nothing, because it can run while the
    // user is still deciding.
    finish_unsaved_changes(app, prompt, true);
    EXPECT_TRUE(app.unsaved_changes_visible);
    EXPECT_TRUE(app.save_all_pending);
    EXPECT_FALSE(app.window_requests.close);

    prompt.quit = true;
    finish_unsaved_changes(app, prompt, true);
    EXPECT_TRUE(app.quit_confirmed);
    EXPECT_TRUE(app.window_requests.close);

    finish_unsaved_changes(app, UnsavedChangesPrompt{}, false);
    EXPECT_FALSE(app.unsaved_changes_visible);
    EXPECT_FALSE(app.save_all_pending);
}

TEST(SaveChangesPrompt, NameAndPathOfTheWaitingTab) {
    EditorApp app = three_tabs();
    app.doc.name = "Working.lx.png";
    struct Case {
        std::optional<std::size_t> pending;
        const char* name;
        bool has_path;
    };
    // Tab 0 is active, so its name comes from app.doc; index 7 is past the three tabs and falls
    // back to "Untitled" without a path.
    for (Case test : {Case{0, "Working.lx.png", false}, Case{1, "Second.lx.png", false},
                      Case{2, "Third.lx.png", true}, Case{7, "Untitled", false}}) {
        app.pending_close_tab = test.pending;
        SaveChangesPrompt prompt = save_changes_prompt(app);
        EXPECT_EQ(prompt.name, test.name);
        EXPECT_EQ(prompt.has_path, test.has_path);
    }
}

TEST(SaveChangesPrompt, ClosingForgetsTheQueueAndAnAnswerOnlyTheWaitingTab) {
    EditorApp app = three_tabs();
    app.pending_close_tab = 1;
    app.tab_close_queue = {2};
    SaveChangesPrompt prompt = save_changes_prompt(app);
    finish_save_changes(app, prompt, true);
    EXPECT_EQ(app.pending_close_tab, 1u) << "no answer yet";

    prompt.answered = true;
    finish_save_changes(app, prompt, true);
    EXPECT_FALSE(app.pending_close_tab);
    EXPECT_EQ(app.tab_close_queue, (std::vector<std::size_t>{2})) << "the next tab of a multi-tab close waits";

    // Closing without an answer cancels the whole multi-tab close, so the queued tab 2 is dropped
    // along with the waiting one.
    app.pending_close_tab = 2;
    finish_save_changes(app, save_changes_prompt(app), false);
    EXPECT_FALSE(app.pending_close_tab);
    EXPECT_TRUE(app.tab_close_queue.empty());
}
