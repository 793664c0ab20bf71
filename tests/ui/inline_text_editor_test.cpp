#include <gtest/gtest.h>

#include <imgui_internal.h>

#include <string_view>

#include "app/edit/selection.h"
#include "app/tools/inline_text.h"
#include "canvas/inline_text_editor.h"
#include "doc/document.h"
#include "platform/theme_probe.h"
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
