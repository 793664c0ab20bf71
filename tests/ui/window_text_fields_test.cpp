#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "../support/states.h"
#include "app/dialogs/canvas_size_dialog.h"
#include "app/edit/history.h"
#include "doc/document.h"
#include "geometry/geometry.h"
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

    // A square named "Old" alone on the page and selected, the layout run
    // until the inspector shows it: the inspector's row of fields, if drawn.
    ImGuiWindow* inspect_a_square_named_old() {
        Obj square = new_object(Rect{{0, 0}, {10, 10}, 0, true}, opaque(10, 20, 30), std::nullopt);
        square.name = "Old";
        app.doc.pages[0].layers[0].objects.push_back(square);
        sync_current_state(app.doc.pages[0]);
        app.selection = {0};
        app.primary_selection = 0;
        ui.run_layout(app, 3);
        ImGuiWindow* row = nullptr;
        for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
            if (window->Active && std::string_view(window->Name).find("/properties_row") != std::string_view::npos) {
                row = window;
            }
        }
        return row;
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

// Opened again, Find and Replace is as on its first opening: typing replaces
// the old Find text and Tab goes on to Replace with; closed by Escape or by
// Close and opened again at once, by its shortcut in the next frame.
TEST_F(WindowTextFields, FindAndReplaceOpenedAgainTakesTabAndTypingAsTheFirstTime) {
    auto key = [](int code) {
        return std::vector<QueuedInput>{queued_key(code, true, false, 0), queued_key(code, false, false, 0)};
    };
    auto session = [&](std::string_view find, std::string_view replacement) {
        type(text(find));
        // Typed straight after Tab, as quick hands do.
        std::vector<QueuedInput> tab_then_text = key(GLFW_KEY_TAB);
        for (QueuedInput& input : text(replacement)) tab_then_text.push_back(input);
        type(tab_then_text);
        EXPECT_EQ(app.find_text, find);
        EXPECT_EQ(app.replace_text, replacement) << "Tab went on to Replace with";
    };
    app.find_replace_visible = true;
    ui.run_layout(app, 3);
    session("apple", "pear");
    for (const char* closing : {"Escape", "Close"}) {
        SCOPED_TRACE(closing);
        if (std::string_view(closing) == "Escape") {
            type(key(GLFW_KEY_ESCAPE));
        } else {
            // The Close button, clicked: the window opens again in the next frame.
            ImGuiWindow* window = ui.drawn_window("Find and Replace");
            ASSERT_NE(window, nullptr);
            std::optional<ImVec2> button = ui.find_in_layout(app, *window, ImHashStr("Close", 0, window->ID));
            ASSERT_TRUE(button);
            ui.set_mouse_button(0, true);
            ui.run_layout(app);
            ui.set_mouse_button(0, false);
            ui.run_layout(app);
        }
        EXPECT_FALSE(app.find_replace_visible);
        app.find_replace_visible = true;
        ui.run_layout(app, 2);
        session("plum", "fig");
    }
}

// The palette run by Enter and opened again in the very next frame: its
// last query is selected, so the new query replaces it.
TEST_F(WindowTextFields, ThePaletteOpenedAgainAtOnceReplacesItsQuery) {
    app.command_palette_visible = true;
    ui.run_layout(app, 3);
    type(text("layer.add"));
    const std::size_t layers = app.doc.pages[0].layers.size();
    std::deque<QueuedInput> enter{queued_key(GLFW_KEY_ENTER, true, false, 0)};
    for (InputEvent& event : feed_frame_input(ui.io(), held, take_frame_input(enter))) ui.queue_event(std::move(event));
    ui.run_layout(app);
    ASSERT_FALSE(app.command_palette_visible) << "Enter ran the entry";
    EXPECT_EQ(app.doc.pages[0].layers.size(), layers + 1);
    app.command_palette_visible = true;  // its shortcut, in the next frame
    type({queued_key(GLFW_KEY_ENTER, false, false, 0)});
    type(text("state"));
    EXPECT_EQ(app.palette_query, "state");

    // Typed in the very frame it opens: the characters are neither lost nor doubled.
    app.command_palette_visible = false;
    ui.run_layout(app, 2);
    app.command_palette_visible = true;
    type(text("grid"));
    EXPECT_EQ(app.palette_query, "grid");
}

// New Document and Canvas Size open with the keyboard in Width: what is
// typed at once, in the frame they open or in the one after the Ctrl+N that
// opened them, is the width, Tab goes on to Height, and no key reaches the
// shortcuts or the page. Closed and opened again, they start the same way,
// the width they show replaced by typing.
TEST_F(WindowTextFields, TheSizeDialogsOpenWithTheKeyboardInWidth) {
    auto key = [](int code, int mods = 0) {
        return std::vector<QueuedInput>{queued_key(code, true, false, mods), queued_key(code, false, false, mods)};
    };
    // As xdotool types: each key's press, its character, its release.
    auto keys = [](std::string_view digits) {
        std::vector<QueuedInput> inputs;
        for (char c : digits) {
            inputs.push_back(queued_key(GLFW_KEY_0 + (c - '0'), true, false, 0));
            inputs.push_back(queued_character(static_cast<unsigned char>(c)));
            inputs.push_back(queued_key(GLFW_KEY_0 + (c - '0'), false, false, 0));
        }
        return inputs;
    };
    auto then = [](std::vector<QueuedInput> first, const std::vector<QueuedInput>& second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    };
    const std::vector<QueuedInput> ctrl_n = {queued_key(GLFW_KEY_LEFT_CONTROL, true, false, 0),
                                             queued_key(GLFW_KEY_N, true, false, GLFW_MOD_CONTROL),
                                             queued_key(GLFW_KEY_N, false, false, GLFW_MOD_CONTROL),
                                             queued_key(GLFW_KEY_LEFT_CONTROL, false, false, GLFW_MOD_CONTROL)};
    const struct {
        const char* what;
        bool canvas_size;
        bool by_ctrl_n;  // else opened with the typing in its first frame
    } cases[] = {
        {"New Document, Ctrl+N", false, true},
        {"New Document, typed in its first frame", false, false},
        {"Canvas Size, typed in its first frame", true, false},
    };
    const struct {
        const char* width;
        const char* height;
        Vec2f size;
    } rounds[] = {{"600", "607", {600, 607}}, {"812", "345", {812, 345}}, {"70", "9", {70, 9}}};
    ui.run_layout(app, 3);  // the page fitted
    for (const auto& c : cases) {
        app.new_doc_size = {1920, 1080};
        const Tool tool = app.tool;
        const float zoom = app.doc.zoom;
        const std::size_t objects = object_count();
        for (const auto& round : rounds) {
            SCOPED_TRACE(std::string(c.what) + ", typing " + round.width);
            if (c.canvas_size) open_canvas_size_dialog(app);
            else if (!c.by_ctrl_n) app.new_document_visible = true;
            std::vector<QueuedInput> typing = c.by_ctrl_n ? ctrl_n : std::vector<QueuedInput>{};
            typing = then(then(then(typing, keys(round.width)), key(GLFW_KEY_TAB)), keys(round.height));
            type(then(typing, key(GLFW_KEY_ENTER)));
            ASSERT_TRUE(c.canvas_size ? app.canvas_size_visible : app.new_document_visible);
            EXPECT_EQ(app.new_doc_size, round.size);
            EXPECT_EQ(app.tool, tool);
            EXPECT_EQ(app.doc.zoom, zoom);
            EXPECT_EQ(object_count(), objects);
            EXPECT_TRUE(app.undo_stack.empty());
            type(key(GLFW_KEY_ESCAPE));
            EXPECT_FALSE(app.new_document_visible || app.canvas_size_visible);
        }
    }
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

// The inspector's name field: typing renames nothing until it ends; Enter,
// Tab or a click elsewhere renames once, as one undo step, and Escape gives
// back the name the field showed.
TEST_F(WindowTextFields, TheInspectorsNameFieldRenamesOnceWhenTheTypingEnds) {
    ImGuiWindow* row = inspect_a_square_named_old();
    ASSERT_NE(row, nullptr);
    const ImGuiID field = ImHashStr("##prop_obj_name", 0, row->ID);
    const std::optional<ImVec2> at = ui.find_in_layout(app, *row, field, 8.0f, 400.0f);
    ASSERT_TRUE(at) << "no name field";
    auto name = [&] { return current_page_ref(app.doc).layers[0].objects[0].name; };
    auto key_tap = [](int key) {
        return std::vector<QueuedInput>{queued_key(key, true, false, 0), queued_key(key, false, false, 0)};
    };
    ImVec2 told = *at;  // where the toolkit saw the pointer last
    auto click = [&](ImVec2 where) {
        std::deque<QueuedInput> pending;
        queue_button(pending, told, 0, true, where);
        queue_button(pending, told, 0, false, where);
        type(std::vector<QueuedInput>(pending.begin(), pending.end()));
    };
    const struct {
        const char* what;
        int ending_key;  // 0: a click beside the inspector
        const char* name_after;
    } cases[] = {
        {"Enter", GLFW_KEY_ENTER, "Hero"},
        {"Tab", GLFW_KEY_TAB, "Hero"},
        {"a click elsewhere", 0, "Hero"},
        {"Escape", GLFW_KEY_ESCAPE, "Old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app.doc.pages[0].layers[0].objects.write(0).name = "Old";
        sync_current_state(app.doc.pages[0]);
        app.undo_stack.clear();
        app.selection = {0};  // the click on the canvas deselected it
        app.primary_selection = 0;
        click(*at);
        ASSERT_EQ(ImGui::GetActiveID(), field);
        std::vector<QueuedInput> typing = ctrl_a_then_backspace();
        for (QueuedInput& input : text("Hero")) typing.push_back(std::move(input));
        type(std::move(typing));
        EXPECT_EQ(name(), "Old") << "nothing renames while typing";
        EXPECT_TRUE(app.undo_stack.empty());
        if (c.ending_key != 0) {
            type(key_tap(c.ending_key));
        } else {
            click(ImVec2(700, 300));
        }
        EXPECT_NE(ImGui::GetActiveID(), field);
        EXPECT_EQ(name(), c.name_after);
        if (std::string_view(c.name_after) == "Old") {
            EXPECT_TRUE(app.undo_stack.empty());
            continue;
        }
        ASSERT_EQ(app.undo_stack.size(), 1u);
        EXPECT_EQ(app.undo_stack[0].label, "Rename");
        undo(app);
        EXPECT_EQ(name(), "Old");
    }
}

// Escape in a panel's field gives back what the field held and does only
// that: the tool stays, and so does a window open behind. The next Escape is
// the window's again.
TEST_F(WindowTextFields, EscapeInAPanelFieldRestoresItAndDoesOnlyThat) {
    ImGuiWindow* row = inspect_a_square_named_old();
    ASSERT_NE(row, nullptr);
    auto find_item = [&](ImGuiID item) { return ui.find_in_layout(app, *row, item, 8.0f, 500.0f); };
    const ImGuiID name_field = ImHashStr("##prop_obj_name", 0, row->ID);
    const ImGuiID width_field = ImHashStr("##prop_w", 0, ImHashStr("prop_geometry", 0, row->ID));
    const std::optional<ImVec2> name_at = find_item(name_field);
    const std::optional<ImVec2> width_at = find_item(width_field);
    ASSERT_TRUE(name_at && width_at);

    ImVec2 told = *width_at;  // where the toolkit saw the pointer last
    auto click = [&](ImVec2 where, bool ctrl) {
        std::deque<QueuedInput> pending;
        if (ctrl) pending.push_back(queued_key(GLFW_KEY_LEFT_CONTROL, true, false, GLFW_MOD_CONTROL));
        queue_button(pending, told, 0, true, where);
        queue_button(pending, told, 0, false, where);
        if (ctrl) pending.push_back(queued_key(GLFW_KEY_LEFT_CONTROL, false, false, 0));
        type(std::vector<QueuedInput>(pending.begin(), pending.end()));
    };
    const std::vector<QueuedInput> escape = {queued_key(GLFW_KEY_ESCAPE, true, false, 0),
                                             queued_key(GLFW_KEY_ESCAPE, false, false, 0)};
    auto object = [&] { return current_page_ref(app.doc).layers[0].objects[0]; };
    const std::optional<Bounds> bounds_before = object_bounds(object());

    const struct {
        const char* what;
        ImVec2 at;
        ImGuiID field;
        bool ctrl_click;  // a number field types after Ctrl+click
        const char* typed;
    } fields[] = {
        {"the name field", *name_at, name_field, false, "Hero"},
        {"a number field", *width_at, width_field, true, "77"},
    };
    for (const auto& field : fields) {
        for (bool window_behind : {false, true}) {
            SCOPED_TRACE(std::string(field.what) + (window_behind ? ", Page Setup open" : ", no window open"));
            app.tool = Tool::Brush;
            app.page_setup_visible = window_behind;  // a window the window's Escape would close
            ui.run_layout(app, 2);
            click(field.at, field.ctrl_click);
            ASSERT_EQ(ImGui::GetActiveID(), field.field);
            std::vector<QueuedInput> typing = ctrl_a_then_backspace();
            for (QueuedInput& input : text(field.typed)) typing.push_back(std::move(input));
            type(std::move(typing));
            type(escape);
            EXPECT_NE(ImGui::GetActiveID(), field.field) << "Escape ended the typing";
            EXPECT_EQ(object().name, "Old");
            EXPECT_EQ(object_bounds(object()), bounds_before);
            EXPECT_TRUE(app.undo_stack.empty());
            EXPECT_EQ(app.tool, Tool::Brush) << "the field's Escape is no shortcut";
            EXPECT_EQ(app.page_setup_visible, window_behind) << "nor does it close the window behind";

            if (window_behind) {
                type(escape);
                EXPECT_FALSE(app.page_setup_visible) << "the next Escape is the window's";
                EXPECT_EQ(app.tool, Tool::Brush);
            }
            type(escape);
            EXPECT_EQ(app.tool, Tool::Pointer) << "the next Escape is the window's";
        }
    }
}
