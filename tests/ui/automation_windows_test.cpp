#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "../support/fake_program.h"
#include "../support/states.h"
#include "app/automation/assistant.h"
#include "doc/document.h"
#include "mcp/mcp_console.h"
#include "net/ai_request.h"
#include "ui/capped_text.h"
#include "ui_harness.h"

using namespace tavorline;
using tavorline::testing::FakeProgram;
using tavorline::testing::read_file;

namespace {

constexpr const char* kPalette = "Command Palette";
constexpr const char* kConsole = "MCP & Headless CLI Console";
constexpr const char* kSaved = "Manage Saved Commands";
constexpr const char* kChat = "AI Chat";
constexpr const char* kSettings = "AI Assistant — Endpoint & Key";
constexpr const char* kUpdate = "Check for Updates";

class AutomationWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv("TAVORLINE_AI_API_KEY");
        app = test_app_state();
        app.splash_dismissed = true;
    }

    ImGuiWindow* window(const char* title) { return ui.drawn_window(title); }

    // A child area of a window, found by the name the toolkit gives it.
    ImGuiWindow* child(const char* title, const char* area) {
        ImGuiWindow* parent = window(title);
        if (!parent) return nullptr;
        ImGuiID id = ImHashStr(area, 0, parent->ID);
        return ImGui::FindWindowByName(fmt::format("{}/{}_{:08X}", parent->Name, area, id).c_str());
    }

    static ImGuiID id_in(ImGuiWindow* window, const char* label, std::optional<int> row = {}) {
        ImGuiID seed = window->ID;
        if (row) seed = ImHashData(&*row, sizeof(int), seed);
        return ImHashStr(label, 0, seed);
    }

    // Where the widget was laid out in the last frame: the toolkit records the
    // rectangle of its navigation item, so the widget is made that item for
    // one frame.
    std::optional<ImRect> item_rect(ImGuiWindow* window, ImGuiID id) {
        if (!window) return std::nullopt;
        ImGuiContext& g = *ImGui::GetCurrentContext();
        // A focus request of the window itself can take the item over for a
        // frame; a few tries are enough.
        for (int attempt = 0; attempt < 3; ++attempt) {
            ImGui::SetFocusID(id, window);
            ui.run_layout(app);
            // Being made the navigation item turned the pointer's hover off.
            g.NavDisableMouseHover = false;
            if (g.NavId == id && g.NavIdIsAlive) return ImGui::WindowRectRelToAbs(window, window->NavRectRel[0]);
        }
        return std::nullopt;
    }

    // Presses and releases over the widget in two frames.
    bool click(ImGuiWindow* window, ImGuiID id) {
        // Areas sized by their content follow a change one frame later.
        ui.run_layout(app, 2);
        std::optional<ImRect> rect = item_rect(window, id);
        if (!rect) return false;
        ui.move_mouse(rect->GetCenter());
        ui.run_layout(app);
        ui.set_mouse_button(0, true);
        ui.run_layout(app);
        ui.set_mouse_button(0, false);
        ui.run_layout(app);
        return true;
    }

    bool click(const char* title, const char* label) {
        ImGuiWindow* found = window(title);
        return found && click(found, id_in(found, label));
    }

    void paste(const std::string& text) {
        ImGui::SetClipboardText(text.c_str());
        ui.press_key(Key::V, {.ctrl = true});
        ui.run_layout(app);
        ui.io().KeyCtrl = false;
        ui.run_layout(app);
    }

    EditorApp app;
    ui_test::UiHarness ui;
};

// curl that counts its runs, waits a little and answers; the answer has the
// shape of a chat-completions reply.
const char* kSlowCurl =
    "dir=$(dirname \"$0\")\n"
    "echo run >> \"$dir/runs\"\n"
    "cat > /dev/null\n"
    "sleep 0.3\n"
    "printf '%s' '{\"choices\":[{\"message\":{\"content\":\"Looks fine.\"}}]}'\n";

void configure_assistant(EditorApp& app) {
    app.ai_model = "test-model";
    app.ai_api_key = "sk-test";
    app.ai_base_url = "http://127.0.0.1:9/v1";
}

}  // namespace

TEST_F(AutomationWindows, WindowsOpenAtTheirPlacesAndStayOnASmallScreen) {
    ui_test::UiHarness small(ImVec2(960, 640));
    struct Placement {
        const char* title;
        bool* flag;
        ImVec2 top_left;  // at 960 × 640: the centre (480, 320) plus the offset
        float width;
    };
    const Placement placements[] = {
        {kConsole, &app.mcp_console_visible, {150, 80}, 660},
        {kPalette, &app.command_palette_visible, {180, 54}, 600},
        {kSaved, &app.saved_commands_visible, {245, 155}, 470},
        {kChat, &app.ai_chat_visible, {490, 80}, 470},
        {kSettings, &app.ai_settings_visible, {265, 170}, 430},
        {kUpdate, &app.update_check_visible, {245, 190}, 470},
    };
    for (const Placement& placement : placements) {
        *placement.flag = true;
        small.run_layout(app, 3);
        ImGuiWindow* drawn = small.drawn_window(placement.title);
        ASSERT_NE(drawn, nullptr) << placement.title;
        EXPECT_EQ(drawn->Pos, placement.top_left) << placement.title;
        EXPECT_EQ(drawn->Size.x, placement.width) << placement.title;
        EXPECT_LE(drawn->Pos.y + drawn->Size.y, 640.0f) << placement.title << " ends on screen";
        *placement.flag = false;
        small.run_layout(app);
    }
    EXPECT_EQ(small.drawn_window(kChat), nullptr);
    app.ai_chat_visible = true;
    small.run_layout(app, 2);
    EXPECT_EQ(small.drawn_window(kChat)->Size, ImVec2(470, 560));
}

TEST_F(AutomationWindows, PaletteClicksCompleteWhileTheQueryHoldsTheFocus) {
    app.palette_query = "layer.add";
    app.command_palette_visible = true;
    ui.run_layout(app, 3);
    ImGuiWindow* palette = window(kPalette);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(ImGui::GetActiveID(), id_in(palette, "##palette_query")) << "typing goes to the query";

    std::size_t layers = current_page_ref(app.doc).layers.size();
    ASSERT_TRUE(click(child(kPalette, "palette_results"), id_in(child(kPalette, "palette_results"), "##entry", 0)));
    EXPECT_EQ(current_page_ref(app.doc).layers.size(), layers + 1) << "the clicked entry ran";
    EXPECT_EQ(app.status, fmt::format("Added Layer {}", layers + 1));
    EXPECT_FALSE(app.command_palette_visible);

    // The query survives; Clear empties it and leaves the palette open.
    app.command_palette_visible = true;
    ui.run_layout(app, 3);
    EXPECT_EQ(app.palette_query, "layer.add");
    EXPECT_EQ(ImGui::GetActiveID(), id_in(window(kPalette), "##palette_query"));
    ASSERT_TRUE(click(kPalette, "Clear"));
    EXPECT_TRUE(app.palette_query.empty());
    EXPECT_TRUE(app.command_palette_visible);
    ui.run_layout(app, 2);
    EXPECT_EQ(ImGui::GetActiveID(), id_in(window(kPalette), "##palette_query")) << "the focus comes back";

    // A click on the palette's background: the focus comes back to the end
    // of the query, so typing goes on after it.
    ui.io().AddInputCharactersUTF8("layer");
    ui.run_layout(app, 2);
    ImGuiWindow* frame = window(kPalette);
    ui.move_mouse(ImVec2(frame->Pos.x + frame->Size.x - 30, frame->Pos.y + frame->Size.y - 12));
    ui.run_layout(app);
    ui.set_mouse_button(0, true);
    ui.run_layout(app);
    ui.set_mouse_button(0, false);
    ui.run_layout(app, 3);
    EXPECT_EQ(ImGui::GetActiveID(), id_in(frame, "##palette_query"));
    ui.io().AddInputCharactersUTF8("s");
    ui.run_layout(app);
    EXPECT_EQ(app.palette_query, "layers");

    // A click in a window drawn after the palette completes too: the query
    // takes the focus back only once nothing is held. The console is moved
    // clear of the palette and its button found while the palette is shut.
    app.command_palette_visible = false;
    app.mcp_console_visible = true;
    ui.run_layout(app);
    ImGui::SetWindowPos(kConsole, ImVec2(20, 470));
    ui.run_layout(app, 2);
    std::optional<ImRect> preset = item_rect(window(kConsole), id_in(window(kConsole), "resources/read"));
    ASSERT_TRUE(preset);
    // The press comes in the frame after the palette opened.
    ui.move_mouse(preset->GetCenter());
    app.command_palette_visible = true;
    ui.run_layout(app);
    ui.set_mouse_button(0, true);
    ui.run_layout(app);
    ui.set_mouse_button(0, false);
    ui.run_layout(app);
    EXPECT_NE(app.mcp_reply.find("document://current"), std::string::npos);
    ui.run_layout(app, 2);
    EXPECT_EQ(ImGui::GetActiveID(), id_in(frame, "##palette_query"));

    ASSERT_TRUE(click(kPalette, "Close (Esc)"));
    EXPECT_FALSE(app.command_palette_visible);
}

TEST_F(AutomationWindows, PaletteKeysStepOncePerFrameAndEnterRunsTheSelection) {
    app.palette_query = "workspace";  // four entries
    app.command_palette_visible = true;
    ui.run_layout(app, 3);
    ImGuiWindow* palette = window(kPalette);
    ASSERT_NE(palette, nullptr);
    auto selection = [&] { return palette->StateStorage.GetInt(id_in(palette, "palette_selection"), -1); };
    for (int frame = 0; frame < 5; ++frame) {
        ui.press_key(Key::ArrowDown);
        ui.press_key(Key::ArrowDown);  // two presses in one frame: one step
        ui.run_layout(app);
    }
    EXPECT_EQ(selection(), 3) << "the last of four";
    ui.press_key(Key::ArrowUp);
    ui.run_layout(app);
    EXPECT_EQ(selection(), 2);

    // Typing a narrower query clamps the selection to its last entry. The
    // kept query opened selected, so the typing goes after it.
    ui.press_key(Key::End);
    ui.run_layout(app);
    ui.io().AddInputCharactersUTF8(": all");
    ui.run_layout(app, 2);
    EXPECT_EQ(app.palette_query, "workspace: all");
    EXPECT_EQ(selection(), 0);

    // Enter with nothing kept does nothing and leaves the palette open.
    ui.io().AddInputCharactersUTF8("zz");
    ui.run_layout(app, 2);
    std::string status = app.status;
    ui.press_key(Key::Enter);
    ui.run_layout(app, 3);
    EXPECT_TRUE(app.command_palette_visible);
    EXPECT_EQ(app.status, status);
    EXPECT_EQ(app.workspace_preset, "Expanded Mode");

    for (int i = 0; i < 2; ++i) {
        ui.press_key(Key::Backspace);
        ui.run_layout(app, 2);
    }
    EXPECT_EQ(app.palette_query, "workspace: all");
    ui.press_key(Key::Enter);
    ui.run_layout(app);
    EXPECT_EQ(app.workspace_preset, "All Panels Floating");
    EXPECT_FALSE(app.command_palette_visible);
    EXPECT_EQ(app.palette_query, "workspace: all") << "kept for the next opening";
}

TEST_F(AutomationWindows, ConsolePresetRepliesAtOnceAndCopyTakesTheReply) {
    app.mcp_console_visible = true;
    ui.run_layout(app, 2);
    EXPECT_EQ(child(kConsole, "mcp_reply"), nullptr) << "no reply area before a reply";
    ASSERT_TRUE(click(kConsole, "tools/list"));
    EXPECT_NE(app.mcp_reply.find("\"tools\":["), std::string::npos);
    ui.run_layout(app, 2);
    ImGuiWindow* reply = child(kConsole, "mcp_reply");
    ASSERT_NE(reply, nullptr);
    EXPECT_TRUE(reply->Active);
    EXPECT_EQ(reply->Size.y, reply->ContentSize.y) << "the area shrinks to a short reply";

    ASSERT_TRUE(click(kConsole, "Copy Reply"));
    EXPECT_EQ(app.window_requests.copy_text, app.mcp_reply);
    ASSERT_TRUE(click(kConsole, "Close"));
    EXPECT_FALSE(app.mcp_console_visible);
}

TEST_F(AutomationWindows, LongRepliesAndAnswersAreDrawnInPieces) {
    // One wrapped run of 20,000 characters would abort on the 16-bit vertex
    // index; the console and the chat draw it in capped pieces.
    std::string reply;
    while (reply.size() < 20000) reply += "lorem ipsum dolor sit amet, ";
    app.mcp_reply = reply;
    app.mcp_console_visible = true;
    app.ai_chat_visible = true;
    app.ai_transcript.push_back(ChatMessage{"user", "A long answer, please."});
    app.ai_transcript.push_back(ChatMessage{"assistant", reply});
    app.ai_status = reply;
    app.bottom_tab = 2;
    ui.run_layout(app, 3);
    ImGuiWindow* area = child(kConsole, "mcp_reply");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->Size.y, 150.0f);
    EXPECT_GT(area->ContentSize.y, 150.0f) << "the reply scrolls inside its area";
    ImGuiWindow* transcript = child(kChat, "ai_transcript");
    ASSERT_NE(transcript, nullptr);
    EXPECT_GT(transcript->ContentSize.y, transcript->Size.y);
}

TEST_F(AutomationWindows, AHugePasteIsCutToTheCapAndSaysSo) {
    const std::string huge(10 * 1024 * 1024, 'x');
    app.mcp_console_visible = true;
    ui.run_layout(app, 2);
    ASSERT_TRUE(click(kConsole, "##mcp_request"));
    ImGuiWindow* console = window(kConsole);
    ASSERT_EQ(ImGui::GetActiveID(), id_in(console, "##mcp_request"));
    app.mcp_request.clear();
    ui.run_layout(app);
    paste(huge);
    EXPECT_EQ(app.mcp_request.size(), kCappedFieldBytes);
    EXPECT_EQ(app.status, "The request was cut to 64 KiB");

    // The question field of the chat as well.
    app.mcp_console_visible = false;
    app.ai_chat_visible = true;
    ui.run_layout(app, 2);
    ASSERT_TRUE(click(kChat, "##ai_prompt"));
    paste(huge);
    EXPECT_EQ(app.ai_prompt.size(), kCappedFieldBytes);
    EXPECT_EQ(app.status, "The question was cut to 64 KiB");
}

TEST_F(AutomationWindows, SendInTwoConsecutiveFramesStartsOneRequest) {
    FakeProgram curl("curl", kSlowCurl);
    configure_assistant(app);
    app.ai_prompt = "How is the layout?";
    app.ai_chat_visible = true;
    app.bottom_tab = 2;
    ui.run_layout(app, 2);
    ImGuiWindow* chat = window(kChat);
    std::optional<ImRect> send = item_rect(chat, id_in(chat, "Send"));
    ASSERT_TRUE(send);
    ui.move_mouse(send->GetCenter());
    ui.run_layout(app);
    for (int click = 0; click < 2; ++click) {
        ui.set_mouse_button(0, true);
        ui.run_layout(app);
        ui.set_mouse_button(0, false);
        ui.run_layout(app);
        app.ai_prompt = "Asked again";  // a question is there for the second click
    }
    EXPECT_EQ(app.ai_transcript.size(), 1u) << "the second frame's Send is disabled";
    EXPECT_EQ(app.ai_transcript[0].text, "How is the layout?");
    EXPECT_TRUE(app.ai_pending.has_value());
    EXPECT_EQ(app.ai_prompt, "Asked again");

    // The Intelligence tab receives the answer and asks for repaints meanwhile.
    bool repaint_asked = false;
    for (int i = 0; i < 500 && app.ai_pending; ++i) {
        ui.run_layout(app);
        repaint_asked = repaint_asked || (ui.window.repaint_after && *ui.window.repaint_after <= 0.12);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(repaint_asked);
    ASSERT_EQ(app.ai_transcript.size(), 2u);
    EXPECT_EQ(app.ai_transcript[1].role, "assistant");
    EXPECT_EQ(app.ai_transcript[1].text, "Looks fine.");
    EXPECT_EQ(app.ai_status, "Response received.");
    EXPECT_EQ(read_file(curl.file("runs")), "run\n");
}

// The status row is taller while the spinner turns: once it stops, an idle
// window must draw once more to close the rows up under the transcript.
TEST_F(AutomationWindows, ChatRowsCloseUpInTheFrameAfterTheSpinnerStops) {
    std::promise<AiReply> reply;
    app.ai_pending = reply.get_future();
    app.ai_chat_visible = true;
    app.bottom_tab = 2;
    ui.run_layout(app, 4);
    reply.set_value(AiReply{true, "Done."});
    ui.run_layout(app);
    ASSERT_FALSE(app.ai_pending.has_value());
    ASSERT_TRUE(ui.window.repaint_after);
    EXPECT_EQ(*ui.window.repaint_after, 0.0);
    ui.run_layout(app, 2);
    EXPECT_FALSE(ui.window.repaint_after) << "the rows settle";
}

TEST_F(AutomationWindows, TheAnswerArrivesOnlyWhileTheIntelligenceTabIsDrawn) {
    std::promise<AiReply> reply;
    app.ai_pending = reply.get_future();
    reply.set_value(AiReply{true, "Done."});
    app.ai_chat_visible = true;
    app.bottom_tab = 0;
    ui.run_layout(app, 3);
    EXPECT_TRUE(app.ai_pending.has_value()) << "the Properties tab does not poll";
    app.bottom_tab = 2;
    ui.run_layout(app);
    EXPECT_FALSE(app.ai_pending.has_value());
    ASSERT_EQ(app.ai_transcript.size(), 1u);
    EXPECT_EQ(app.ai_transcript[0].text, "Done.");
}

TEST_F(AutomationWindows, TheChatButtonOnTheTabTogglesTheWindow) {
    app.bottom_tab = 2;
    ui.run_layout(app, 2);
    ImGuiWindow* inspector = nullptr;
    for (ImGuiWindow* candidate : ImGui::GetCurrentContext()->Windows) {
        if (std::string_view(candidate->Name).find("inspector-body") != std::string_view::npos && candidate->Active) {
            inspector = candidate;
        }
    }
    ASSERT_NE(inspector, nullptr);
    ImGuiID toggle = id_in(inspector, "AI Chat###ai_chat_toggle");
    std::optional<ImRect> rect = item_rect(inspector, toggle);
    ASSERT_TRUE(rect);
    EXPECT_GE(rect->GetWidth(), 83.99f);
    EXPECT_GE(rect->GetHeight(), 23.99f);
    ASSERT_TRUE(click(inspector, toggle));
    EXPECT_TRUE(app.ai_chat_visible);
    ASSERT_TRUE(click(inspector, toggle));
    EXPECT_FALSE(app.ai_chat_visible) << "Hide Chat";
}

TEST_F(AutomationWindows, LeavingTheBlankKeyFieldNamesTheEnvironmentKey) {
    ::setenv("TAVORLINE_AI_API_KEY", "sk-environment", 1);
    app.ai_settings_visible = true;
    ui.run_layout(app, 2);
    const std::string before = app.ai_status;
    ASSERT_TRUE(click(kSettings, "##ai_key"));
    EXPECT_EQ(app.ai_status, before) << "nothing while the field has the focus";
    ASSERT_TRUE(click(kSettings, "##ai_model"));
    EXPECT_EQ(app.ai_status, "Using TAVORLINE_AI_API_KEY from environment.");
    ::unsetenv("TAVORLINE_AI_API_KEY");

    // Escape closes the endpoint window alone, as Cancel does, and keeps
    // edits; the next one closes AI Chat under it.
    app.ai_chat_visible = true;
    app.ai_model = "kept-model";
    ui.press_key(Key::Escape);
    ui.run_layout(app, 2);
    EXPECT_FALSE(app.ai_settings_visible);
    EXPECT_TRUE(app.ai_chat_visible);
    EXPECT_EQ(app.ai_model, "kept-model");
    ui.press_key(Key::Escape);
    ui.run_layout(app, 2);
    EXPECT_FALSE(app.ai_chat_visible);
    app.ai_settings_visible = true;
    ui.run_layout(app, 2);
    ASSERT_TRUE(click(kSettings, "Cancel"));
    EXPECT_FALSE(app.ai_settings_visible);
    EXPECT_EQ(app.ai_model, "kept-model");
}

TEST_F(AutomationWindows, SavedCommandsRunAndSaveFromTheWindow) {
    app.saved_commands_visible = true;
    ui.run_layout(app, 2);
    ImGuiWindow* list = child(kSaved, "saved_commands_list");
    ASSERT_NE(list, nullptr);
    std::size_t objects = current_page_ref(app.doc).layers[0].objects.size();
    ASSERT_TRUE(click(list, id_in(list, "Run", 1)));  // "Add Picture Frame"
    EXPECT_EQ(app.status, "Added Picture Frame");
    EXPECT_EQ(current_page_ref(app.doc).layers[0].objects.size(), objects + 1);
    EXPECT_TRUE(app.saved_commands_visible) << "the window stays open";

    app.saved_command_name = "  Glow again ";
    ASSERT_TRUE(click(kSaved, "Save Step"));
    EXPECT_EQ(app.saved_commands.back(), "Glow again");
    EXPECT_EQ(app.status, "Saved command: Glow again");
    ASSERT_TRUE(click(kSaved, "Close"));
    EXPECT_FALSE(app.saved_commands_visible);
}

// An idle window draws again only on input, so a list whose content grew
// must ask for the frame that gives it its new height.
TEST_F(AutomationWindows, AGrownListAsksForTheFrameThatShowsIt) {
    app.saved_commands_visible = true;
    ui.run_layout(app, 4);
    ImGuiWindow* list = child(kSaved, "saved_commands_list");
    ASSERT_NE(list, nullptr);
    const float settled = list->Size.y;
    EXPECT_FALSE(ui.window.repaint_after) << "a settled list asks for nothing";

    app.saved_commands.push_back("Glow again");
    ui.run_layout(app);
    ASSERT_TRUE(ui.window.repaint_after);
    EXPECT_EQ(*ui.window.repaint_after, 0.0);
    ui.run_layout(app, 2);
    EXPECT_GT(list->Size.y, settled);
    ui.run_layout(app);
    EXPECT_FALSE(ui.window.repaint_after) << "the list settles";
}
