#include <gtest/gtest.h>

#include "app/shell/frame_hooks.h"
#include "platform/theme_probe.h"
#include "../support/states.h"

using namespace tavorline;

namespace {

// A layout signature the test changes by hand, and a count of saves.
struct FakeWorkspace {
    std::uint64_t layout = 0;
    int saves = 0;

    WorkspaceSaver saver() {
        return {[this](const EditorApp&) { return layout; }, [this](EditorApp&) { ++saves; }};
    }
};

EditorApp make_app() {
    EditorApp app = test_app_state();
    set_theme_probe_answer_for_testing(std::nullopt);
    return app;
}

}  // namespace

TEST(AutosaveRule, LayoutChangeIsSavedAtMostEvery2500Milliseconds) {
    EditorApp app = make_app();
    FakeWorkspace workspace;

    // Nothing changed: no save and no repaints.
    EXPECT_EQ(run_autosave_rule(app, 10.0, workspace.saver()), std::nullopt);
    EXPECT_EQ(workspace.saves, 0);

    workspace.layout = 1;  // a panel moved long after the last save: written at once
    EXPECT_EQ(run_autosave_rule(app, 10.0, workspace.saver()), std::nullopt);
    EXPECT_EQ(workspace.saves, 1);
    EXPECT_EQ(app.last_autosave, 10.0);

    workspace.layout = 2;  // one second later: wait, keep frames coming at 250 ms
    EXPECT_EQ(run_autosave_rule(app, 11.0, workspace.saver()), kAutosaveRepaintDelay);
    EXPECT_EQ(run_autosave_rule(app, 12.49, workspace.saver()), kAutosaveRepaintDelay);
    EXPECT_EQ(workspace.saves, 1);
    EXPECT_EQ(run_autosave_rule(app, 12.5, workspace.saver()), std::nullopt);
    EXPECT_EQ(workspace.saves, 2);
}

TEST(AutosaveRule, FirstSaveWaitsForTheClockAndDirtyDocumentsKeepSaving) {
    EditorApp app = make_app();
    FakeWorkspace workspace;
    app.documents[0].dirty = true;

    EXPECT_EQ(run_autosave_rule(app, 1.0, workspace.saver()), kAutosaveRepaintDelay);
    EXPECT_EQ(workspace.saves, 0);
    EXPECT_TRUE(app.any_document_dirty);

    int expected = 0;
    for (double now = 2.5; now < 20.0; now += 2.5) {
        run_autosave_rule(app, now, workspace.saver());
        EXPECT_EQ(workspace.saves, ++expected) << now;
    }
    // Saving the documents ends the rewriting and the repaints.
    app.documents[0].dirty = false;
    EXPECT_EQ(run_autosave_rule(app, 30.0, workspace.saver()), std::nullopt);
    EXPECT_FALSE(app.any_document_dirty);
    EXPECT_EQ(workspace.saves, expected);
}

TEST(AutosaveRule, ScreenshotRunsNeverWriteTheWorkspace) {
    EditorApp app = make_app();
    app.screenshot_path = "shot.png";
    app.doc.dirty = true;
    FakeWorkspace workspace;
    workspace.layout = 5;
    for (double now = 0.0; now < 10.0; now += 0.5) run_autosave_rule(app, now, workspace.saver());
    run_save_hook(app, workspace.saver());
    EXPECT_EQ(workspace.saves, 0);
}

TEST(ClearColor, IsThePaletteBackgroundAlwaysOpaque) {
    EditorApp app = make_app();
    app.palette.bg = Rgba{51, 102, 0, 0};
    auto clear = clear_color(app);
    EXPECT_FLOAT_EQ(clear[0], 0.2f);
    EXPECT_FLOAT_EQ(clear[1], 0.4f);
    EXPECT_FLOAT_EQ(clear[2], 0.0f);
    EXPECT_FLOAT_EQ(clear[3], 1.0f);
}
