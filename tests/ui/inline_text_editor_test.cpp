#include <gtest/gtest.h>

#include <GLFW/glfw3.h>
#include <imgui_internal.h>

#include <deque>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "app/edit/selection.h"
#include "app/tools/inline_text.h"
#include "canvas/inline_text_editor.h"
#include "doc/document.h"
#include "platform/theme_probe.h"
#include "ui/frame_events_queue.h"
#include "ui_harness.h"
#include "../support/states.h"

using namespace tavorline;

namespace {

class InlineEditor : public ::testing::Test {
protected:
    void SetUp() override {
        app = test_app_state();
        app.doc = new_default_document(400, 300);
        Text text;
        text.at = {100, 100};
        text.text = "Hi";
        current_page_mut(app.doc).layers[0].objects.push_back(new_object(text, opaque(0, 0, 0), std::nullopt));
        sync_current_state(current_page_mut(app.doc));
        select_only(app, 0);
        view.canvas_min = ImVec2(0, 0);
        view.canvas_max = ImVec2(800, 600);
        view.origin = ImVec2(0, 0);
        view.zoom = 1.0f;
    }
    void TearDown() override { set_theme_probe_answer_for_testing(std::nullopt); }

    void frame() {
        ui.frame([&] { inline_text_editor(app, view); });
    }
    const std::string& text() { return std::get<Text>(current_page_ref(app.doc).layers[0].objects[0].kind).text; }

    EditorApp app;
    CanvasMapping view;
    ui_test::UiHarness ui;
};

}  // namespace

TEST_F(InlineEditor, TypingGoesIntoTheObjectAndEscapeKeepsIt) {
    ASSERT_TRUE(begin_inline_text_edit(app, 0, false));
    app.tool = Tool::Text;
    frame();
    frame();  // the field has the keyboard focus now
    EXPECT_EQ(text(), "Hi");  // opening the editor writes nothing
    EXPECT_TRUE(app.undo_stack.empty());
    ui.io().AddInputCharacter('!');
    frame();
    EXPECT_EQ(text(), "Hi!");
    EXPECT_EQ(current_page_ref(app.doc).layers[0].objects[0].name, "Hi!");
    ASSERT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.undo_stack.back().label, "Edit Text");
    ui.io().AddInputCharacter('?');
    frame();
    EXPECT_EQ(app.undo_stack.size(), 1u);  // one step for the whole editing
    // The field's frame (260 px) is all its window holds: no label drawn
    // beside it.
    bool drawn = false;
    for (ImGuiWindow* window : GImGui->Windows) {
        if (window->Active && std::string_view(window->Name).rfind("inline_text_edit##", 0) == 0) {
            EXPECT_LT(window->ContentSize.x, 270.0f);
            drawn = true;
        }
    }
    EXPECT_TRUE(drawn);
    ui.press_key(Key::Escape);
    frame();
    EXPECT_EQ(text(), "Hi!?");  // Escape finishes and keeps the typing
    EXPECT_FALSE(app.inline_edit_object);
    EXPECT_EQ(app.tool, Tool::Pointer);
}

TEST_F(InlineEditor, APressOutsideFinishes) {
    ASSERT_TRUE(begin_inline_text_edit(app, 0, false));
    frame();
    // The field starts 24 px above the text's baseline at (100, 100).
    ui.move_mouse(ImVec2(105, 90));
    ui.set_mouse_button(0, true);
    frame();
    EXPECT_TRUE(app.inline_edit_object);
    ui.set_mouse_button(0, false);
    frame();
    ui.move_mouse(ImVec2(700, 500));
    ui.set_mouse_button(0, true);
    frame();
    EXPECT_FALSE(app.inline_edit_object);
    EXPECT_EQ(text(), "Hi");
}

TEST_F(InlineEditor, TextsItCannotHoldAreLeftAlone) {
    std::get<Text>(current_page_mut(app.doc).layers[0].objects.write(0).kind).text = "Cake \xF0\x9F\x8E\x82";
    app.inline_edit_object = 0;  // as a double click opens it
    frame();
    frame();
    EXPECT_FALSE(app.inline_edit_object);
    EXPECT_EQ(text(), "Cake \xF0\x9F\x8E\x82");
}

namespace {

// Keys typed at once with the Text tool's click (a slow frame, a quick
// typist): all of it queued before the next frame, then fed frame by frame
// as the window shell does.
class TextToolTyping : public ::testing::Test {
protected:
    void SetUp() override {
        app = ui_test::grey_page_state();
        ui.run_layout(app, 3);
        ImGuiWindow* canvas = ui.drawn_window("region_canvas");
        ASSERT_NE(canvas, nullptr);
        // The middle of the canvas: on the page, which is centred in it.
        at = ImVec2(canvas->Pos.x + canvas->Size.x / 2, canvas->Pos.y + canvas->Size.y / 2);
        ui.move_mouse(at);
        ui.run_layout(app, 2);
        told = at;
    }

public:
    // What the cases queue. A letter or digit as GLFW reports it: its key
    // down, its character, its key up.
    void typed(std::string_view characters) {
        for (char c : characters) {
            const int key = c >= 'a' && c <= 'z' ? GLFW_KEY_A + (c - 'a') : GLFW_KEY_0 + (c - '0');
            pending.push_back(queued_key(key, true, false, 0));
            pending.push_back(queued_character(static_cast<unsigned char>(c)));
            pending.push_back(queued_key(key, false, false, 0));
        }
    }
    void key(int code) {
        pending.push_back(queued_key(code, true, false, 0));
        pending.push_back(queued_key(code, false, false, 0));
    }
    void button(bool down) { queue_button(pending, told, 0, down, at); }

protected:
    void feed() {
        while (!pending.empty()) {
            for (InputEvent& event : feed_frame_input(ui.io(), held, take_frame_input(pending))) {
                ui.queue_event(std::move(event));
            }
            ui.run_layout(app);
        }
        ui.run_layout(app, 2);
    }

    std::optional<std::string> page_text() {
        for (const Obj& object : current_page_ref(app.doc).layers[0].objects) {
            if (const Text* text = std::get_if<Text>(&object.kind)) return text->text;
        }
        return std::nullopt;
    }

    EditorApp app;
    ui_test::UiHarness ui;
    ImVec2 at;
    ImVec2 told;
    HeldInput held;
    std::deque<QueuedInput> pending;
};

}  // namespace

// Keys after the click that opens the box go into the text, in order, and no
// letter among them picks a tool; keys before the click are shortcuts still.
TEST_F(TextToolTyping, KeysTypedWithTheClickGoIntoTheText) {
    const struct {
        const char* what;
        Tool tool;
        std::function<void(TextToolTyping&)> input;
        std::optional<std::string> text;  // none: no text object made
        Tool tool_after;
        bool editing;
    } cases[] = {
        {"click, mx1", Tool::Text, [](TextToolTyping& t) { t.button(true); t.button(false); t.typed("mx1"); }, "mx1",
         Tool::Text, true},
        {"click, hello3", Tool::Text, [](TextToolTyping& t) { t.button(true); t.button(false); t.typed("hello3"); },
         "hello3", Tool::Text, true},
        {"click, mx1, BackSpace", Tool::Text,
         [](TextToolTyping& t) { t.button(true); t.button(false); t.typed("mx1"); t.key(GLFW_KEY_BACKSPACE); }, "mx",
         Tool::Text, true},
        {"mx typed while the button is down", Tool::Text,
         [](TextToolTyping& t) { t.button(true); t.typed("mx"); t.button(false); t.typed("1"); }, "mx1", Tool::Text,
         true},
        {"mx typed while the button is down, then Escape", Tool::Text,
         [](TextToolTyping& t) { t.button(true); t.typed("mx"); t.button(false); t.key(GLFW_KEY_ESCAPE); }, "mx",
         Tool::Pointer, false},
        {"t before the click picks the Text tool", Tool::Pointer,
         [](TextToolTyping& t) { t.typed("t"); t.button(true); t.button(false); t.typed("mx1"); }, "mx1", Tool::Text,
         true},
        {"m before the click picks Marquee Select", Tool::Text,
         [](TextToolTyping& t) { t.typed("m"); t.button(true); t.button(false); }, std::nullopt, Tool::MarqueeSelect,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app.tool = c.tool;
        c.input(*this);
        feed();
        EXPECT_EQ(page_text(), c.text);
        EXPECT_EQ(app.tool, c.tool_after);
        EXPECT_EQ(app.inline_edit_object.has_value(), c.editing);
        // The next case starts on an empty page.
        if (app.inline_edit_object) finish_inline_text_edit(app);
        current_page_mut(app.doc).layers[0].objects.clear();
        sync_current_state(current_page_mut(app.doc));
        clear_selection(app);
        ui.run_layout(app, 2);
    }
}
