#include <gtest/gtest.h>

#include "app/shell/frame_hooks.h"
#include "platform/theme_probe.h"
#include "../support/states.h"

using namespace tavorline;

namespace {

// A layout signature and a change of the documents the test sets by hand,
// and a count of saves; a save writes the documents as they stand.
struct FakeWorkspace {
    std::uint64_t layout = 0;
    DocumentsChange documents = DocumentsChange::None;
    int saves = 0;

    WorkspaceSaver saver() {
        return {[this](const EditorApp&) { return layout; }, [this](const EditorApp&) { return documents; },
                [this](EditorApp&) {
                    ++saves;
                    documents = DocumentsChange::None;
                }};
    }
};

EditorApp make_app() {
    EditorApp app = test_app_state();
    set_theme_probe_answer_for_testing(std::nullopt);
    return app;
}

}  // namespace

TEST(AutosaveRule, LayoutChangeIsSavedAtMostEvery2500MillisecondsAndAsksForThatFrame) {
    EditorApp app = make_app();
    FakeWorkspace workspace;

    // Nothing changed: no save and no frame asked for.
    EXPECT_EQ(run_autosave_rule(app, 10.0, workspace.saver()), std::nullopt);
    EXPECT_EQ(workspace.saves, 0);

    workspace.layout = 1;  // a panel moved long after the last save: written at once
    EXPECT_EQ(run_autosave_rule(app, 10.0, workspace.saver()), std::nullopt);
    EXPECT_EQ(workspace.saves, 1);
    EXPECT_EQ(app.last_autosave, 10.0);

    // One second later: no save yet, and the one frame asked for is the one
    // at which the save is due, not a steady pace until then.
    workspace.layout = 2;
    auto delay = run_autosave_rule(app, 11.0, workspace.saver());
    ASSERT_TRUE(delay.has_value());
    EXPECT_DOUBLE_EQ(*delay, 1.5);
    EXPECT_EQ(workspace.saves, 1);
    EXPECT_EQ(run_autosave_rule(app, 11.0 + *delay, workspace.saver()), std::nullopt);
    EXPECT_EQ(workspace.saves, 2);
}

// Edits are written at most every 2.5 s; what changes what comes back (a
// save, an open, a close, a tab switch) within a quarter of a second; a
// dirty document already written asks for nothing, so an idle window stays idle.
TEST(AutosaveRule, DocumentChangesAreWrittenSoonAndOnceEach) {
    EditorApp app = make_app();
    FakeWorkspace workspace;
    app.documents[0].dirty = true;
    auto frame_at = [&](double now, DocumentsChange change) {
        if (change != DocumentsChange::None) workspace.documents = change;
        return run_autosave_rule(app, now, workspace.saver());
    };

    auto delay = frame_at(1.0, DocumentsChange::Edited);
    ASSERT_TRUE(delay.has_value()) << "the first save waits for the clock to reach 2.5 s";
    EXPECT_DOUBLE_EQ(*delay, 1.5);
    EXPECT_TRUE(app.any_document_dirty);
    EXPECT_EQ(frame_at(2.5, DocumentsChange::None), std::nullopt);
    EXPECT_EQ(workspace.saves, 1);

    // Written: frames drawn for timers, and a dirty document, bring nothing new.
    for (double now : {5.0, 7.5, 20.0}) EXPECT_EQ(frame_at(now, DocumentsChange::None), std::nullopt) << now;
    EXPECT_EQ(workspace.saves, 1);

    struct Case {
        const char* what;
        DocumentsChange change;
        double after;   // seconds since the last save
        double due_in;  // the delay asked for
    };
    const Case cases[] = {
        {"an edit 1 s after a save", DocumentsChange::Edited, 1.0, 1.5},
        {"a save 0.1 s after a save", DocumentsChange::Session, 0.1, 0.15},
        {"a save 1 s after a save: at once", DocumentsChange::Session, 1.0, 0.0},
        {"an edit long after: at once", DocumentsChange::Edited, 30.0, 0.0},
    };
    double last = 20.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        last = app.last_autosave;
        const int saves = workspace.saves;
        delay = frame_at(last + c.after, c.change);
        if (c.due_in == 0.0) {
            EXPECT_EQ(delay, std::nullopt);
            EXPECT_EQ(workspace.saves, saves + 1);
            continue;
        }
        ASSERT_TRUE(delay.has_value());
        EXPECT_NEAR(*delay, c.due_in, 1e-9);
        EXPECT_EQ(workspace.saves, saves);
        EXPECT_EQ(frame_at(last + c.after + *delay, DocumentsChange::None), std::nullopt);
        EXPECT_EQ(workspace.saves, saves + 1);
    }
}

TEST(AutosaveRule, ScreenshotRunsAndWindowsWithoutTheWorkspaceNeverWriteIt) {
    for (bool screenshot : {true, false}) {
        EditorApp app = make_app();
        if (screenshot) app.screenshot_path = "shot.png";
        else app.workspace_elsewhere = true;
        app.doc.dirty = true;
        FakeWorkspace workspace;
        workspace.layout = 5;
        workspace.documents = DocumentsChange::Session;
        for (double now = 0.0; now < 10.0; now += 0.5) {
            EXPECT_EQ(run_autosave_rule(app, now, workspace.saver()), std::nullopt) << "no frames asked for";
        }
        run_save_hook(app, workspace.saver());
        EXPECT_EQ(workspace.saves, 0);
        EXPECT_TRUE(app.any_document_dirty);
    }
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
