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

TEST(AutosaveRule, DirtyDocumentsAreSavedOnceAfterEachChangeNotWhileIdle) {
    EditorApp app = make_app();
    FakeWorkspace workspace;
    app.documents[0].dirty = true;
    auto frame_at = [&](double now) {
        ++app.input_frames;  // as the window counts the frames drawn for input
        return run_autosave_rule(app, now, workspace.saver());
    };

    // The first save waits for the clock to reach 2.5 s.
    auto delay = frame_at(1.0);
    ASSERT_TRUE(delay.has_value());
    EXPECT_DOUBLE_EQ(*delay, 1.5);
    EXPECT_EQ(workspace.saves, 0);
    EXPECT_TRUE(app.any_document_dirty);
    EXPECT_EQ(frame_at(2.5), std::nullopt) << "saved; no input since, so nothing is pending";
    EXPECT_EQ(workspace.saves, 1);

    // Frames drawn for timers alone (the caret's blink, the save's own
    // message) bring nothing new to write.
    for (double now : {5.0, 7.5, 20.0}) EXPECT_EQ(run_autosave_rule(app, now, workspace.saver()), std::nullopt) << now;
    EXPECT_EQ(workspace.saves, 1);

    // An edit 1 s after a save is written 2.5 s after that save; one long
    // after the last save is written at once.
    EXPECT_EQ(frame_at(21.0), std::nullopt);
    EXPECT_EQ(workspace.saves, 2);
    delay = frame_at(22.0);
    ASSERT_TRUE(delay.has_value());
    EXPECT_DOUBLE_EQ(*delay, 1.5);
    EXPECT_EQ(frame_at(23.5), std::nullopt);
    EXPECT_EQ(workspace.saves, 3);

    // Saving the documents ends it.
    app.documents[0].dirty = false;
    EXPECT_EQ(frame_at(30.0), std::nullopt);
    EXPECT_FALSE(app.any_document_dirty);
    EXPECT_EQ(workspace.saves, 3);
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
