#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <deque>

#include "../support/states.h"
#include "doc/document.h"
#include "ui/frame_events_queue.h"
#include "ui_harness.h"

using namespace tavorline;

namespace {

class WindowTextFields : public ::testing::Test {
protected:
    void SetUp() override {
        app = test_app_state();
        app.splash_dismissed = true;
    }

    // The keys and characters, fed frame by frame as the window shell does.
    void type(std::vector<QueuedInput> inputs) {
        std::deque<QueuedInput> pending(inputs.begin(), inputs.end());
        do {
            for (InputEvent& event : feed_frame_input(ui.io(), held, take_frame_input(pending))) {
                ui.queue_event(std::move(event));
            }
            ui.run_layout(app);
        } while (!pending.empty());
        ui.run_layout(app);
    }

    static std::vector<QueuedInput> text(std::string_view characters) {
        std::vector<QueuedInput> inputs;
        for (char c : characters) inputs.push_back(queued_character(static_cast<unsigned char>(c)));
        return inputs;
    }

    static std::vector<QueuedInput> ctrl_a_then_backspace() {
        const int ctrl = GLFW_KEY_LEFT_CONTROL;
        return {queued_key(ctrl, true, false, 0),
                queued_key(GLFW_KEY_A, true, false, GLFW_MOD_CONTROL),
                queued_key(GLFW_KEY_A, false, false, GLFW_MOD_CONTROL),
                queued_key(ctrl, false, false, GLFW_MOD_CONTROL),
                queued_key(GLFW_KEY_BACKSPACE, true, false, 0),
                queued_key(GLFW_KEY_BACKSPACE, false, false, 0)};
    }

    std::size_t object_count() { return current_page_ref(app.doc).layers[0].objects.size(); }

    ImGuiID field_id(const char* title, const char* label) {
        ImGuiWindow* window = ui.drawn_window(title);
        return window ? ImHashStr(label, 0, window->ID) : 0;
    }

    EditorApp app;
    ui_test::UiHarness ui;
    HeldInput held;
};

}  // namespace

TEST_F(WindowTextFields, FindAndReplaceTakesTheKeyboardWhenItOpens) {
    app.find_text = "old query";
    app.find_replace_visible = true;
    ui.run_layout(app, 3);
    EXPECT_TRUE(ui.io().WantTextInput);
    type(text("Tav"));
    EXPECT_EQ(app.find_text, "Tav") << "opening selected the old query, so typing replaced it";
}

// A click in the window that misses its field gives the field the keyboard
// back: the Ctrl+A and BackSpace that follow act on the field, never on the
// page behind the window.
TEST_F(WindowTextFields, AMissedClickInSavedCommandsKeepsTheKeysFromTheCanvas) {
    Obj square = new_object(Rect{{0, 0}, {10, 10}, 0, true}, opaque(10, 20, 30), std::nullopt);
    app.doc.pages[0].layers[0].objects.push_back(square);
    sync_current_state(app.doc.pages[0]);
    const std::size_t objects = object_count();
    const std::size_t undo_steps = app.undo_stack.size();
    app.saved_commands_visible = true;
    ui.run_layout(app, 3);
    ImGuiWindow* window = ui.drawn_window("Manage Saved Commands");
    ASSERT_NE(window, nullptr);
    type(text("draft"));
    ASSERT_EQ(app.saved_command_name, "draft");

    // In the window's right margin, beside its rows: no widget there.
    ui.move_mouse(ImVec2(window->Pos.x + window->Size.x - 5.0f, window->Pos.y + window->Size.y * 0.5f));
    ui.run_layout(app);
    ui.set_mouse_button(0, true);
    ui.run_layout(app);
    ui.set_mouse_button(0, false);
    ui.run_layout(app);
    EXPECT_EQ(ImGui::GetActiveID(), field_id("Manage Saved Commands", "##saved_command_name"));

    type(ctrl_a_then_backspace());
    EXPECT_EQ(app.saved_command_name, "");
    EXPECT_EQ(object_count(), objects);
    EXPECT_EQ(app.undo_stack.size(), undo_steps);
    EXPECT_TRUE(app.selection.empty());
}

// Windows opened together: the one in front takes the keyboard, and the
// others do not pull themselves over it.
TEST_F(WindowTextFields, OnlyTheWindowInFrontTakesTheKeyboard) {
    app.find_replace_visible = true;
    app.about_visible = true;  // drawn after, so in front
    ui.run_layout(app, 3);
    EXPECT_FALSE(ui.io().WantTextInput);
    ImGuiContext& g = *ImGui::GetCurrentContext();
    ASSERT_NE(g.NavWindow, nullptr);
    EXPECT_STREQ(g.NavWindow->Name, "About Tavorline");
}
