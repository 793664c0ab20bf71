#include <gtest/gtest.h>

#include <cmath>

#include "ui/capped_text.h"
#include "ui/frame_pacing.h"
#include "ui_harness.h"

using namespace tavorline;

TEST(FramePacing, InputOwesAFrameAndAChangingToolkitMoreUpToALimit) {
    FramePacer pacer;
    note_frame(pacer, true, {1, false});
    EXPECT_EQ(pacer.frames_owed, kFramesAfterInput);
    note_frame(pacer, false, {1, false});
    EXPECT_EQ(pacer.frames_owed, 0) << "the frame after the input found the toolkit as it left it";

    // A toolkit that changes by itself is followed for a limited run only.
    int drawn = 0;
    for (std::uint64_t hash = 2; hash < 100; ++hash) {
        note_frame(pacer, false, {hash, false});
        ++drawn;
        if (pacer.frames_owed == 0) break;
    }
    EXPECT_EQ(drawn, kMostSettlingFrames + 1);
    // Pending work of the toolkit counts as a change.
    note_frame(pacer, true, {7, false});
    note_frame(pacer, false, {7, true});
    EXPECT_EQ(pacer.frames_owed, 1);
}

// A popup opened by a click is measured in one frame and drawn in the next:
// the frames the pacer asks for after the click end with it on screen.
TEST(FramePacing, APopupOpenedByInputIsDrawnBeforeTheFramesStop) {
    ui_test::UiHarness ui;
    bool open_now = false;
    bool shown = false;
    auto body = [&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(300, 200));
        ImGui::Begin("host", nullptr, ImGuiWindowFlags_NoDecoration);
        if (std::exchange(open_now, false)) ImGui::OpenPopup("menu");
        shown = false;
        if (ImGui::BeginPopup("menu")) {
            ImGuiWindow* popup = ImGui::GetCurrentWindow();
            shown = popup->HiddenFramesCannotSkipItems == 0 && popup->HiddenFramesCanSkipItems == 0;
            ImGui::TextUnformatted("An entry of the menu");
            ImGui::EndPopup();
        }
        ImGui::End();
    };
    FramePacer pacer;
    ui.frame(body);
    note_frame(pacer, false, summarize_toolkit_frame());

    open_now = true;  // the click's frame
    ui.frame(body);
    EXPECT_FALSE(shown) << "hidden while it is measured";
    note_frame(pacer, true, summarize_toolkit_frame());
    int frames = 0;
    while (pacer.frames_owed > 0 && frames < 20) {
        ui.frame(body);
        note_frame(pacer, false, summarize_toolkit_frame());
        ++frames;
    }
    EXPECT_TRUE(shown);
    EXPECT_LE(frames, 4);
}

// A table shown for the first time draws its columns as slivers until the
// next frame has fitted them to their contents: until then the toolkit has
// work left, whatever else changed.
TEST(FramePacing, ATableThatAppearsIsFittedBeforeTheFramesStop) {
    ui_test::UiHarness ui;
    bool with_table = false;
    float width = 0.0f;
    auto body = [&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(300, 200));
        ImGui::Begin("host", nullptr, ImGuiWindowFlags_NoDecoration);
        if (with_table && ImGui::BeginTable("grid", 2, ImGuiTableFlags_SizingFixedFit)) {
            ImGui::TableNextColumn();
            ImGui::TextUnformatted("W:");
            ImGui::TableNextColumn();
            ImGui::Button("a wide button", ImVec2(90, 0));
            width = ImGui::GetCurrentTable()->Columns[1].WidthGiven;
            ImGui::EndTable();
        }
        ImGui::End();
    };
    ui.frame(body);
    EXPECT_FALSE(summarize_toolkit_frame().pending);
    with_table = true;
    ui.frame(body);
    EXPECT_LT(width, 90.0f) << "the first frame's sliver";
    EXPECT_TRUE(summarize_toolkit_frame().pending);
    int frames = 0;
    do {
        ui.frame(body);
        ++frames;
    } while (summarize_toolkit_frame().pending && frames < 10);
    EXPECT_EQ(width, 90.0f);
    EXPECT_LE(frames, 3);
}

TEST(FramePacing, TheCaretBlinkIsTimedWhileAFieldIsEdited) {
    ui_test::UiHarness ui;
    std::string text = "text";
    bool activate = false;
    auto body = [&] {
        ImGui::Begin("host");
        if (std::exchange(activate, false)) GImGui->NavActivateInputId = ImGui::GetID("##field");
        capped_input_text("##field", text);
        ImGui::End();
    };
    ui.frame(body);
    EXPECT_EQ(caret_blink_delay(), std::nullopt) << "no field edited";
    activate = true;
    ui.frame(body);
    ASSERT_NE(ImGui::GetActiveID(), 0u);

    // Reached from the keyboard, the field's text is selected: no caret is
    // drawn beside it (where it would read as one more letter), so nothing
    // blinks.
    ui.frame(body);
    ImGuiInputTextState& state = GImGui->InputTextState;
    ASSERT_TRUE(state.HasSelection());
    EXPECT_FALSE(state.CursorAnim <= 0.0f || std::fmod(state.CursorAnim, 1.2f) <= 0.8f) << "the caret is hidden";
    EXPECT_EQ(caret_blink_delay(), std::nullopt);
    state.ClearSelection();

    // Shown while the timer is at most 0 and for 0.8 s of every 1.2 s.
    const struct {
        float timer;
        double delay;
    } cases[] = {{-0.3f, 1.1}, {0.0f, 0.8}, {0.5f, 0.3}, {1.0f, 0.2}, {1.3f, 0.7}};
    for (const auto& c : cases) {
        GImGui->InputTextState.CursorAnim = c.timer;
        auto delay = caret_blink_delay();
        ASSERT_TRUE(delay.has_value()) << c.timer;
        EXPECT_NEAR(*delay, c.delay + 0.01, 1e-4) << c.timer;
    }
    ImGui::GetIO().ConfigInputTextCursorBlink = false;
    EXPECT_EQ(caret_blink_delay(), std::nullopt);
}

// The layout memory is written a few seconds after a change: the window
// writes it at that deadline between frames instead of drawing one for it.
TEST(FramePacing, TheLayoutMemoryIsWrittenWithoutAFrame) {
    ui_test::UiHarness ui;
    ui.frame([] {});
    EXPECT_EQ(layout_memory_delay(), std::nullopt);
    ImGui::MarkIniSettingsDirty();
    auto delay = layout_memory_delay();
    ASSERT_TRUE(delay.has_value());
    EXPECT_NEAR(*delay, ImGui::GetIO().IniSavingRate, 1e-6);
    write_layout_memory();
    EXPECT_TRUE(ImGui::GetIO().WantSaveIniSettings) << "no file named: handed to the caller";
    EXPECT_EQ(layout_memory_delay(), std::nullopt);
}
