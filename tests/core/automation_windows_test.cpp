#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "../support/fake_program.h"
#include "app/automation/assistant.h"
#include "app/automation/saved_commands.h"
#include "app/automation/update_window.h"
#include "app/edit/object_ops.h"
#include "app/edit/selection.h"
#include "app/object/live_filters.h"
#include "base/version.h"
#include "doc/document.h"
#include "mcp/mcp_console.h"
#include "test_support.h"

using namespace tavorline;
using tavorline::testing::FakeProgram;
using tavorline::testing::read_file;
using tavorline::testing::rect_object;

namespace {

// Clears the key first, because one set on the machine running the tests would make the assistant
// count as configured and change the results.
EditorApp fresh_state() {
    ::unsetenv("TAVORLINE_AI_API_KEY");
    return test_app_state();
}

// Sums over the layers of the current page, not just the active one, since a step may place its
// object elsewhere: the slice goes to the Web Layer.
std::size_t object_count(const EditorApp& app) {
    std::size_t count = 0;
    for (const Layer& layer : current_page_ref(app.doc).layers) count += layer.objects.size();
    return count;
}

}  // namespace

TEST(SavedCommands, BuiltInNamesMatchExactlyAndAnyOtherReplaysTheLastStep) {
    EditorApp app = fresh_state();
    EXPECT_EQ(app.saved_commands,
              (std::vector<std::string>{"Add Drop Shadow Card", "Add Picture Frame", "Distribute 3×3 Guides",
                                        "Convert Selection to Grayscale", "Create Slice from Selection"}));

    struct Case {
        const char* name;
        const char* status;
        std::size_t objects_added;
    };
    // The guides row expects no new object because guides are kept on the page apart from the
    // layers; they are counted after the loop.
    const Case cases[] = {
        {"Add Drop Shadow Card", "Added UI Card with Drop Shadow", 1},
        {"Add Picture Frame", "Added Picture Frame", 1},
        {"Distribute 3×3 Guides", "Added 3×3 rule-of-thirds guides", 0},
        {"Create Slice from Selection", "Web Slice created on Web Layer", 1},
        // Other letter case or spaces around: not the built-in step.
        {"add picture frame", "Select an object to replay step", 0},
        {" Add Picture Frame", "Select an object to replay step", 0},
        {"", "Select an object to replay step", 0},
    };
    for (const Case& c : cases) {
        // A selection left from an earlier row would let the rows with unknown names replay a step
        // instead of asking for an object.
        clear_selection(app);
        std::size_t before = object_count(app);
        run_saved_command(app, c.name);
        EXPECT_EQ(app.status, c.status) << c.name;
        EXPECT_EQ(object_count(app), before + c.objects_added) << c.name;
    }
    // Splitting the height into three takes two lines. The names that are not built in come after
    // the guides row and must not have added more.
    EXPECT_EQ(current_page_ref(app.doc).guides_h.size(), 2u);

    clear_selection(app);
    run_saved_command(app, "Convert Selection to Grayscale");
    EXPECT_EQ(app.status, "Select an object first");
    // The same command failed just above for want of a selection, so this run shows that the
    // selection is what it lacked.
    std::size_t index = add_object(app, rect_object(0, 0, 10, 10));
    select_only(app, index);
    run_saved_command(app, "Convert Selection to Grayscale");
    EXPECT_EQ(app.status, "Applied color filter: grayscale");

    // The replay duplicates the selection with the last live filter on the copy.
    add_live_filter(app, GaussianBlur{4.0f, true});
    std::size_t before = object_count(app);
    run_saved_command(app, "Glow again");
    EXPECT_EQ(app.status, "Replayed step on selection");
    EXPECT_EQ(object_count(app), before + 1);
}

TEST(SavedCommands, SaveStepTrimsAppendsAndReports) {
    EditorApp app = fresh_state();
    app.status = "before";
    // Tabs and line feeds count as blank like spaces do, so none of these three adds to the five
    // built-in names.
    for (const char* blank : {"", "   ", "\t\n"}) {
        app.saved_command_name = blank;
        save_saved_command(app);
        EXPECT_EQ(app.saved_commands.size(), 5u);
        EXPECT_EQ(app.saved_command_name, blank) << "the field keeps its content";
        EXPECT_EQ(app.status, "before") << "no message";
    }
    app.saved_command_name = "  Glow again  ";
    save_saved_command(app);
    EXPECT_EQ(app.saved_commands.back(), "Glow again");
    EXPECT_TRUE(app.saved_command_name.empty());
    EXPECT_EQ(app.status, "Saved command: Glow again");

    // Repeated names are kept; a second "Add Picture Frame" adds a frame too.
    app.saved_command_name = "Add Picture Frame";
    save_saved_command(app);
    // Five built-in names plus the two saved here. The list does not merge equal names, so the
    // last element is the second "Add Picture Frame".
    EXPECT_EQ(app.saved_commands.size(), 7u);
    std::size_t before = object_count(app);
    run_saved_command(app, app.saved_commands.back());
    EXPECT_EQ(object_count(app), before + 1);
}

TEST(McpConsole, PresetsAnswerAtOnceAndDispatchShowsNoReplyAsSuch) {
    EditorApp app = fresh_state();
    // The editor starts out filled with the first preset's request, though nothing has been run
    // yet.
    EXPECT_EQ(app.mcp_request, kMcpConsolePresets[0].request);
    EXPECT_TRUE(app.mcp_reply.empty()) << "no reply area at first";

    // Puts the request into the editor and answers it in the same call, so the reply can be parsed
    // on the next lines without a wait or a separate dispatch.
    run_mcp_console_preset(app, 0);
    EXPECT_EQ(app.mcp_request, kMcpConsolePresets[0].request);
    nlohmann::json list = nlohmann::json::parse(app.mcp_reply);
    EXPECT_EQ(list["id"], 1);
    EXPECT_EQ(list["result"]["tools"].size(), 7u);

    // The Demo preset runs the catalogue command on the live state.
    std::size_t before = object_count(app);
    run_mcp_console_preset(app, 2);
    nlohmann::json applied = nlohmann::json::parse(app.mcp_reply);
    EXPECT_EQ(applied["result"]["isError"], false);
    EXPECT_EQ(applied["result"]["content"][0]["text"], "Loaded Lanternix RV8 Demo Showcase") << "the dispatcher's reply";
    EXPECT_GT(object_count(app), before);

    run_mcp_console_preset(app, 3);
    nlohmann::json read = nlohmann::json::parse(app.mcp_reply);
    EXPECT_EQ(read["id"], 4);
    // The resource's content is JSON carried as a string inside the JSON reply, so it takes a
    // second parse. The conversion to std::string hands the parser the bare content, without the
    // quotes and escapes of the outer reply.
    EXPECT_EQ(nlohmann::json::parse(std::string(read["result"]["contents"][0]["text"]))["pages"], 1);

    struct Case {
        const char* request;
        std::string reply;
    };
    // In JSON-RPC a message without an id is a notification and gets no answer; the console shows
    // a fixed line then, so an old reply does not stay on view. Blank text is treated the same
    // way. The ping carries id 9, which the reply must return.
    const Case cases[] = {
        {"", "(notification - no reply)"},
        {"   ", "(notification - no reply)"},
        {R"({"jsonrpc":"2.0","method":"notifications/initialized"})", "(notification - no reply)"},
        {R"({"jsonrpc":"2.0","id":9,"method":"ping"})", R"({"jsonrpc":"2.0","id":9,"result":{}})"},
    };
    for (const Case& c : cases) {
        app.mcp_request = c.request;
        dispatch_mcp_console(app);
        EXPECT_EQ(app.mcp_reply, c.reply) << c.request;
        EXPECT_EQ(app.mcp_request, c.request) << "the request stays in the editor";
    }
    // Text that is not JSON gets an error reply with a null id.
    app.mcp_request = "hello";
    dispatch_mcp_console(app);
    nlohmann::json error = nlohmann::json::parse(app.mcp_reply);
    EXPECT_TRUE(error["id"].is_null());
    EXPECT_TRUE(error.contains("error"));

    EXPECT_EQ(kHeadlessCommandLines.find(".exe"), std::string_view::npos);
    EXPECT_TRUE(kHeadlessCommandLines.starts_with("tavorline info --demo\n"));
    // Also pins that no line feed follows the last command.
    EXPECT_TRUE(kHeadlessCommandLines.ends_with("tavorline mcp --demo"));
}

TEST(McpConsole, CopyReplyCopiesWhatIsShownEvenWhenEmpty) {
    EditorApp app = fresh_state();
    copy_mcp_reply(app);
    // An empty reply still makes a copy request: the optional holds an empty string, which is not
    // the same as holding nothing.
    ASSERT_TRUE(app.window_requests.copy_text.has_value());
    EXPECT_EQ(*app.window_requests.copy_text, "");
    run_mcp_console_preset(app, 1);
    copy_mcp_reply(app);
    EXPECT_EQ(*app.window_requests.copy_text, app.mcp_reply);
}

TEST(Assistant, ConfiguredAndSendFollowTheKeyModelQuestionAndRequest) {
    EditorApp app = fresh_state();
    EXPECT_FALSE(ai_configured(app));
    // A model alone is not enough without a key. From here the test changes one condition at a
    // time, so a failing line names the rule that broke.
    app.ai_model = "  m  ";
    EXPECT_FALSE(ai_configured(app));
    ::setenv("TAVORLINE_AI_API_KEY", "from-environment", 1);
    EXPECT_TRUE(ai_configured(app)) << "a key in the environment is enough";
    EXPECT_FALSE(ai_send_enabled(app)) << "no question yet";
    app.ai_prompt = "  hi ";
    EXPECT_TRUE(ai_send_enabled(app));
    app.ai_model = "   ";
    EXPECT_FALSE(ai_send_enabled(app));
    app.ai_model = "m";
    // Left without a value, so the future taken from it stays pending. It has to live until
    // ai_pending is reset: destroying a promise early makes its future ready with an error.
    std::promise<AiReply> never;
    app.ai_pending = never.get_future();
    EXPECT_FALSE(ai_send_enabled(app)) << "a request in flight";
    app.ai_pending.reset();
    ::unsetenv("TAVORLINE_AI_API_KEY");
    // The model and the question are still filled in, so the missing key alone blocks sending; the
    // typed key below lifts that.
    EXPECT_FALSE(ai_send_enabled(app));
    app.ai_api_key = "typed";
    EXPECT_TRUE(ai_send_enabled(app));

    EXPECT_EQ(ai_scope_label(AiContextScope::Selection), "Selection");
    EXPECT_EQ(ai_scope_label(AiContextScope::Page), "Page");
    EXPECT_EQ(ai_scope_label(AiContextScope::Document), "Document");
}

TEST(Assistant, LeavingTheKeyFieldNamesTheEnvironmentKeyOnlyWhenItIsUsed) {
    EditorApp app = fresh_state();
    // Put back before each row, since a message from the row before would otherwise pass for one
    // from this row.
    const std::string initial = app.ai_status;
    struct Case {
        const char* typed;
        const char* environment;  // null: unset
        bool announced;
    };
    // The message needs both a blank key field and an environment key that is not blank itself. A
    // typed key takes precedence, so nothing is announced then.
    const Case cases[] = {
        {"", "sk-env", true},   {"  ", "sk-env", true}, {"", nullptr, false},
        {"", "   ", false},     {"typed", "sk-env", false},
    };
    for (const Case& c : cases) {
        app.ai_status = initial;
        app.ai_api_key = c.typed;
        if (c.environment) ::setenv("TAVORLINE_AI_API_KEY", c.environment, 1);
        else ::unsetenv("TAVORLINE_AI_API_KEY");
        ai_key_field_left(app);
        EXPECT_EQ(app.ai_status, c.announced ? "Using TAVORLINE_AI_API_KEY from environment." : initial)
            << "typed '" << c.typed << "'";
    }
    ::unsetenv("TAVORLINE_AI_API_KEY");
}

TEST(Assistant, CopyingTheClientConfig) {
    EditorApp app = fresh_state();
    copy_mcp_client_config(app);
    ASSERT_TRUE(app.window_requests.copy_text.has_value());
    EXPECT_EQ(*app.window_requests.copy_text, R"({"mcpServers":{"tavorline":{"command":"tavorline","args":["mcp"]}}})");
    // Pins the exact length as well, so the text stays compact, without spaces or a closing line
    // feed.
    EXPECT_EQ(app.window_requests.copy_text->size(), 67u);
    EXPECT_EQ(nlohmann::json::parse(*app.window_requests.copy_text)["mcpServers"]["tavorline"]["args"][0], "mcp");
    EXPECT_EQ(app.status, "Copied Tavorline MCP client configuration");
}

TEST(Assistant, ChatOpensRightOfTheCentreAndInsideTheUsableArea) {
    struct Case {
        UsableArea area;
        Vec2f expected;
    };
    // The rows fit a window 470 wide and 560 high. In the 1360 × 860 area the centre (680, 430)
    // plus the offset gives (820, 390); 390 + 560 = 950 passes the lower edge, so y becomes 860 −
    // 560 = 300. In the last row 400 − 470 is negative, so the area's own corner wins: the lower
    // limit is applied after the upper one.
    const Case cases[] = {
        {{{0, 0}, {1920, 1080}}, {1100, 500}},  // fits: the centre plus (140, −40)
        {{{0, 0}, {1360, 860}}, {820, 300}},    // would end at y 950
        {{{0, 0}, {960, 640}}, {490, 80}},      // too wide and too tall there
        {{{10, 20}, {400, 300}}, {10, 20}},     // smaller than the window: its title bar stays inside
    };
    for (const Case& c : cases) {
        Vec2f at = ai_chat_position(c.area);
        EXPECT_EQ(at.x, c.expected.x) << c.area.max.x;
        EXPECT_EQ(at.y, c.expected.y) << c.area.max.y;
    }
}

TEST(UpdateWindow, VersionLineAndReleasesPage) {
    EditorApp app = fresh_state();
    app.status = "kept";
    // Copying is silent here, unlike the client configuration, which reports in the status line.
    copy_version_info(app);
    EXPECT_EQ(app.window_requests.copy_text, fmt::format("Tavorline v{} (linux)", kProgramVersion));
    EXPECT_EQ(app.status, "kept");

    // Without a known latest release the general releases address is used; once one is known its
    // own page takes over, and resetting it falls back again.
    EXPECT_EQ(releases_page_target(app), app.releases_url);
    app.latest_release_url = "https://example.test/releases/tag/v0.4.0";
    EXPECT_EQ(releases_page_target(app), "https://example.test/releases/tag/v0.4.0");
    app.latest_release_url.reset();
    EXPECT_EQ(releases_page_target(app), app.releases_url);

    // The address goes to the desktop's opener as one argument.
    FakeProgram opener("xdg-open", "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/argv\"\n");
    app.latest_release_url = "https://example.test/r";
    open_releases_page(app);
    std::string argv;
    // The opener runs as a process of its own, so its file may appear after the call returns. The
    // loop ends at the first content it reads and gives up after 500 waits of 10 ms, about five
    // seconds, leaving the text empty so that the check below fails instead of hanging.
    for (int i = 0; i < 500 && argv.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        argv = read_file(opener.file("argv"));
    }
    EXPECT_EQ(argv, "https://example.test/r\n");
}
