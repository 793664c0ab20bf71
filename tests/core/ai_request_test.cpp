/*
 * Drives the assistant's request path from the editor state to a real HTTP exchange and back.
 * `send_ai_request` checks the settings, records the question and leaves a future in `ai_pending`;
 * `poll_ai_reply` later turns the worker's answer into a status and a transcript entry. A local
 * server plays the provider, and a wrapper around curl records its arguments. Further tests feed
 * the reply parser and the editor description directly. Environment variables belong to the whole
 * process, so the tests that set them put them back before they end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "../support/fake_program.h"
#include "../support/local_http_server.h"
#include "app/automation/assistant.h"
#include "app/editor_app.h"
#include "doc/document.h"
#include "net/ai_request.h"
#include "platform/theme_probe.h"

using namespace tavorline;
using tavorline::testing::FakeProgram;
using tavorline::testing::LocalHttpServer;
using tavorline::testing::read_file;

namespace {

// Clears the key variable, so a test that wants one must set it after this call. The spaces around
// the prompt let the first test see that it is trimmed.
EditorApp assistant_state() {
    set_theme_probe_answer_for_testing(false);
    ::unsetenv("TAVORLINE_AI_API_KEY");
    EditorApp app = new_app_state(std::nullopt);
    app.ai_model = "test-model";
    app.ai_api_key = "sk-secret-0042";
    app.ai_prompt = "  What colour is the button?  ";
    return app;
}

// Polls as the Intelligence tab does until the worker has answered.
void wait_for_reply(EditorApp& app) {
    // Gives up after 6000 polls of 10 ms, about a minute. It doesn't report that timeout; the
    // caller's checks on the status then fail.
    for (int i = 0; i < 6000 && poll_ai_reply(app) == AiPoll::Waiting; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// curl under its own name, recording the argument list it was given.
const char* kRecordingCurl = "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/argv\"\nexec /usr/bin/curl \"$@\"\n";

}  // namespace

TEST(AiRequest, SendsTheRequestThroughCurlAndReceivesTheAnswer) {
    LocalHttpServer server("HTTP/1.1 200 OK",
                           R"({"choices":[{"message":{"role":"assistant","content":"Orange \u00e9\nand \ud83d\ude00 bold"}}]})");
    // The wrapper writes one argument per line to `argv` in its own directory, then becomes the
    // real curl, which must be at /usr/bin/curl.
    FakeProgram curl("curl", kRecordingCurl);
    EditorApp app = assistant_state();
    // Outer spaces and trailing slashes must go before the path is appended: " …/v1//  " has to be
    // requested as /v1/chat/completions.
    app.ai_base_url = " " + server.url("/v1") + "//  ";
    app.ai_include_context = true;
    app.ai_context_scope = AiContextScope::Page;

    send_ai_request(app);
    // These checks don't race with the worker: its answer waits in the future until a poll takes
    // it, so the state still reads as pending.
    ASSERT_TRUE(app.ai_pending.has_value());
    EXPECT_EQ(app.ai_status, "Requesting response…");
    ASSERT_EQ(app.ai_transcript.size(), 1u);
    EXPECT_EQ(app.ai_transcript[0].role, "user");
    EXPECT_EQ(app.ai_transcript[0].text, "What colour is the button?");

    wait_for_reply(app);
    EXPECT_FALSE(app.ai_pending.has_value());
    EXPECT_EQ(app.ai_status, "Response received.");
    ASSERT_EQ(app.ai_transcript.size(), 2u);
    EXPECT_EQ(app.ai_transcript[1].role, "assistant");
    EXPECT_EQ(app.ai_transcript[1].text, "Orange \xC3\xA9\nand \xF0\x9F\x98\x80 bold");

    std::string request = server.request();
    std::size_t head_end = request.find("\r\n\r\n");
    ASSERT_NE(head_end, std::string::npos);
    // Keeps the line break of the last header, so the searches for "\r\nName: value\r\n" match
    // wherever the header stands.
    std::string head = request.substr(0, head_end + 2);
    EXPECT_TRUE(head.starts_with("POST /v1/chat/completions HTTP/1.1\r\n")) << head;
    EXPECT_NE(head.find("\r\nAuthorization: Bearer sk-secret-0042\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nContent-Type: application/json\r\n"), std::string::npos) << head;

    // The context is built again after the answer has arrived, so this also needs the exchange to
    // leave the page description unchanged.
    std::string user_text = "What colour is the button?\n\nEditor context:\n" +
                            ai_editor_context(app, AiContextScope::Page);
    std::string body = request.substr(head_end + 4);
    EXPECT_EQ(body, ai_request_body("test-model", user_text));
    nlohmann::json parsed = nlohmann::json::parse(body);
    EXPECT_EQ(parsed["messages"][0]["content"], kAiSystemPrompt);
    EXPECT_EQ(parsed["messages"][1]["content"], user_text);
    // Two top-level members in all; adding a field to the request body means changing this count.
    EXPECT_EQ(parsed.size(), 2u);

    // Nothing secret or private reached curl's command line.
    std::string argv = read_file(curl.file("argv"));
    // `-K -` makes curl read its options from standard input, which is how the address, key and
    // body can stay out of the argument list. The wrapper leaves that input unread for the real
    // curl.
    EXPECT_NE(argv.find("-K\n-\n"), std::string::npos) << argv;
    EXPECT_NE(argv.find("--proto\n=http,https\n"), std::string::npos) << argv;
    // One sample for each thing to keep out: the key, the server's address, the prompt and the
    // editor context.
    for (const char* secret : {"sk-secret-0042", "127.0.0.1", "colour", "Editor context"}) {
        EXPECT_EQ(argv.find(secret), std::string::npos) << secret;
    }
}

TEST(AiRequest, ReportsProviderAndTransportErrors) {
    {
        LocalHttpServer server("HTTP/1.1 401 Unauthorized", R"({"error":{"message":"bad key"}})");
        EditorApp app = assistant_state();
        app.ai_base_url = server.url("/v1");
        send_ai_request(app);
        wait_for_reply(app);
        // The text is built from the body alone: valid JSON without an answer is quoted whole, and
        // the 401 isn't mentioned.
        EXPECT_EQ(app.ai_status, R"(Provider returned no assistant message. Response: {"error":{"message":"bad key"}})");
        ASSERT_EQ(app.ai_transcript.size(), 2u);
        EXPECT_EQ(app.ai_transcript[1].text, "[request failed] " + app.ai_status);
    }
    {
        LocalHttpServer server("HTTP/1.1 502 Bad Gateway", "<html>bad gateway</html>");
        EditorApp app = assistant_state();
        app.ai_base_url = server.url("/v1");
        send_ai_request(app);
        wait_for_reply(app);
        EXPECT_EQ(app.ai_status, "Provider returned a reply that is not JSON (expected value at line 1 column 1). "
                                 "Response: <html>bad gateway</html>");
    }
    {
        // The temporary server is destroyed at the end of this statement, which leaves a port
        // where nothing listens.
        int closed_port = LocalHttpServer("HTTP/1.1 200 OK", "").port();
        EditorApp app = assistant_state();
        app.ai_base_url = "http://127.0.0.1:" + std::to_string(closed_port);
        send_ai_request(app);
        wait_for_reply(app);
        // Exit code 7 is curl's failure to connect. Only the start is compared, because the rest
        // is curl's own wording.
        EXPECT_TRUE(app.ai_status.starts_with("Request failed (exit code: 7). curl: (7)")) << app.ai_status;
    }
    {
        EditorApp app = assistant_state();
        // curl itself turns this down, since `--proto` admits only http and https; exit code 1 is
        // its unsupported protocol.
        app.ai_base_url = "file:///etc";
        send_ai_request(app);
        wait_for_reply(app);
        EXPECT_TRUE(app.ai_status.starts_with("Request failed (exit code: 1)")) << app.ai_status;
    }
    {
        const char* old = std::getenv("PATH");
        // Copied before `setenv`, which may invalidate the pointer that `getenv` returned.
        std::string saved = old ? old : "";
        ::setenv("PATH", "/nonexistent", 1);
        // With no curl to be found on the PATH, nothing is started and the address is not
        // contacted.
        AiReply reply = run_ai_request("http://127.0.0.1:9/", "k", "{}");
        // The worker's body sends that same result through its channel.
        AiRequestJob job{std::promise<AiReply>(), "http://127.0.0.1:9/", "k", "{}"};
        // The future must be taken first, because the promise moves away with the job.
        std::future<AiReply> channel = job.reply.get_future();
        // Called directly rather than on a new thread, so it finishes while PATH is still changed
        // and `get` below has nothing to wait for.
        ai_request_thread(std::move(job));
        ::setenv("PATH", saved.c_str(), 1);
        EXPECT_FALSE(reply.ok);
        EXPECT_EQ(reply.text, "Could not run curl: No such file or directory");
        AiReply sent = channel.get();
        EXPECT_FALSE(sent.ok);
        EXPECT_EQ(sent.text, reply.text);
    }
}

TEST(AiRequest, RefusesIncompleteSettingsWithoutStarting) {
    struct Case {
        const char* prompt;
        const char* key;
        const char* environment_key;  // nullptr: unset
        const char* model;
        const char* base;
        const char* status;
    };
    // Each row spoils one setting. An empty key field falls back to the environment, and a blank
    // variable counts as missing. The key goes into a header line, where a line break would begin
    // another header, so both sources are checked for one. A base of only spaces and slashes trims
    // to nothing.
    const Case cases[] = {
        {"   ", "k", nullptr, "m", "http://x", "Enter a question or instruction first."},
        {"q", "  ", nullptr, "m", "http://x", "Missing API key: set TAVORLINE_AI_API_KEY or enter a key."},
        {"q", "", "   ", "m", "http://x", "Missing API key: set TAVORLINE_AI_API_KEY or enter a key."},
        {"q", "k", nullptr, " ", "http://x", "Missing model name (for example, your provider's chat model id)."},
        {"q", "k", nullptr, "m", "  ///  ", "Missing API base URL."},
        {"q", "sk-1\r\nX-Injected: 1", nullptr, "m", "http://x", "The API key must not contain line breaks."},
        {"q", "", "sk-1\nX-Injected: 1", "m", "http://x", "The API key must not contain line breaks."},
    };
    for (const Case& c : cases) {
        EditorApp app = assistant_state();
        // Has to follow `assistant_state`, which unsets this variable.
        if (c.environment_key) ::setenv("TAVORLINE_AI_API_KEY", c.environment_key, 1);
        app.ai_prompt = c.prompt;
        app.ai_api_key = c.key;
        app.ai_model = c.model;
        app.ai_base_url = c.base;
        send_ai_request(app);
        EXPECT_EQ(app.ai_status, c.status) << c.prompt << "|" << c.key;
        // A refusal shows only in the status: no worker is pending and the question isn't
        // recorded.
        EXPECT_FALSE(app.ai_pending.has_value());
        EXPECT_TRUE(app.ai_transcript.empty());
        ::unsetenv("TAVORLINE_AI_API_KEY");
    }
}

TEST(AiRequest, OneRequestInFlightAndABoundedTranscript) {
    EditorApp app = assistant_state();
    // The test holds the worker's end of the channel, so it decides when the answer arrives.
    std::promise<AiReply> channel;
    app.ai_pending = channel.get_future();
    app.ai_status = "Requesting response…";
    // While a request is pending, a second one is dropped silently: no transcript entry and no new
    // status.
    send_ai_request(app);
    EXPECT_TRUE(app.ai_transcript.empty());
    EXPECT_EQ(app.ai_status, "Requesting response…");
    // The prompt is checked before the pending request, so a blank one replaces the status even
    // now.
    app.ai_prompt = " ";
    send_ai_request(app);
    EXPECT_EQ(app.ai_status, "Enter a question or instruction first.");

    EXPECT_EQ(poll_ai_reply(app), AiPoll::Waiting);
    EXPECT_TRUE(app.ai_pending.has_value());
    channel.set_value({false, "boom"});
    EXPECT_EQ(poll_ai_reply(app), AiPoll::Received);
    EXPECT_EQ(app.ai_status, "boom");
    EXPECT_EQ(app.ai_transcript.back().text, "[request failed] boom");
    // An answer is reported as received once; taking it clears the pending request, and later
    // polls are idle.
    EXPECT_EQ(poll_ai_reply(app), AiPoll::Idle);

    // A worker that vanished without sending is noticed, with no transcript entry.
    app.ai_transcript.clear();
    // The temporary promise dies without a value, which leaves a broken-promise error in the
    // future. The poll must catch it and finish the request instead of waiting on.
    app.ai_pending = std::promise<AiReply>().get_future();
    EXPECT_EQ(poll_ai_reply(app), AiPoll::Received);
    EXPECT_EQ(app.ai_status, "AI request worker stopped unexpectedly.");
    EXPECT_TRUE(app.ai_transcript.empty());

    // The 41st question drops the oldest entry (the worker fails fast on a closed port).
    app.ai_base_url = "http://127.0.0.1:9";
    // Fills the transcript with "0" to "39". Sending adds "newest" and drops "0", so the size
    // stays 40 and "1" comes first.
    for (int i = 0; i < 40; ++i) app.ai_transcript.push_back({"user", std::to_string(i)});
    app.ai_prompt = "newest";
    send_ai_request(app);
    ASSERT_EQ(app.ai_transcript.size(), 40u);
    EXPECT_EQ(app.ai_transcript.front().text, "1");
    EXPECT_EQ(app.ai_transcript.back().text, "newest");
    wait_for_reply(app);
    // The limit is applied when a question is sent, not when an answer comes in, so the reply may
    // bring the list to 41.
    EXPECT_EQ(app.ai_transcript.size(), 41u);

    clear_ai_transcript(app);
    EXPECT_TRUE(app.ai_transcript.empty());
    EXPECT_TRUE(app.ai_prompt.empty());
    EXPECT_EQ(app.ai_status, "Transcript cleared.");
}

TEST(AiRequest, TakesTheFirstNonBlankContentString) {
    struct Case {
        const char* reply;
        // Empty when the reply is valid JSON without a usable answer, which is not an error.
        std::optional<std::string> answer;
    };
    // Several rows repeat a key within one object, so members must be visited in text order; a
    // parsed nlohmann object would keep just one of them. In the fourth row the empty string and
    // the nested blank one are passed over and "second" is taken. In the fifth, a number and an
    // array are skipped, including the string inside the array.
    const Case cases[] = {
        {R"({"content":"plain"})", "plain"},
        {R"({"content" :
            "spaced"})", "spaced"},
        {R"({"choices":[{"index":0,"message":{"role":"assistant","content":"deep"}}]})", "deep"},
        {R"({"content":"", "x":{"content":"  \n"}, "content":"second"})", "second"},
        {R"({"content":5,"content":["part"],"content":"after others"})", "after others"},
        {R"({"content":"first","content":"second"})", "first"},
        // Only a member counts, not a string that looks like one.
        {R"({"note":"\"content\":\"fake\"","content":"real"})", "real"},
        {R"({"content":"say \"hi\" \\ \/ \t\b\f \u00e9\ud83d\ude00"})", "say \"hi\" \\ / \t\b\f \xC3\xA9\xF0\x9F\x98\x80"},
        {R"({"error":{"message":"quota"}})", std::nullopt},
        {R"({"content":"   "})", std::nullopt},
        {"[]", std::nullopt},
    };
    for (const Case& c : cases) {
        Result<std::optional<std::string>> content = ai_reply_content(c.reply);
        ASSERT_TRUE(content.ok()) << c.reply << ": " << content.error();
        EXPECT_EQ(*content, c.answer) << c.reply;
    }
    // A reply that is not JSON is refused, saying where it breaks.
    for (const char* broken : {R"({"content":"unterminated \"x)", R"({"content":"ends in \)",
                               R"({"content":"bad \uzzzz"})", R"({"content":"lone \ud83d high"})",
                               R"({"content":"ok"} trailing)", "<html>502</html>", ""}) {
        // A usable answer before the break doesn't help: `{"content":"ok"} trailing` is refused as
        // a whole, and so is an empty reply.
        Result<std::optional<std::string>> content = ai_reply_content(broken);
        ASSERT_FALSE(content.ok()) << broken;
        EXPECT_NE(content.error().find(" at line 1 column "), std::string::npos) << content.error();
    }
    // Well formed, but nested 200 levels deep, which the parser must refuse.
    std::string deep = std::string(200, '[') + std::string(200, ']');
    EXPECT_FALSE(ai_reply_content(deep).ok());
}

TEST(AiRequest, DescribesTheEditorStateForEachScope) {
    EditorApp app = assistant_state();
    // A reference into `app.doc`, so the edits made through it below show up in the next
    // description.
    Page& page = current_page_mut(app.doc);
    app.doc.name = "Card.lx.png";
    page.layers[0].objects.clear();
    Obj rect = new_object(Rect{{10, 20}, {110, 70}, 4.0f, true}, opaque(232, 163, 61), std::nullopt);
    rect.name = "Button";
    // Reported as 46%: the percentage is rounded, not cut to 45.
    rect.opacity = 0.456f;
    page.layers[0].objects.push_back(rect);
    app.active_layer = 0;

    std::string none = ai_editor_context(app, AiContextScope::Selection);
    EXPECT_EQ(none, fmt::format("No object selected. Document 'Card.lx.png' is 1920x1080 px at 144 dpi with {} layer(s) "
                                "and {} state(s).",
                                page.layers.size(), page.states.size()));

    // An index into the active layer's objects, so it means the button only while `active_layer`
    // is 0.
    app.primary_selection = 0;
    EXPECT_EQ(ai_editor_context(app, AiContextScope::Selection),
              "Selection: Button (Rounded Rect) at bounds Some(([10.0 20.0], [110.0 70.0])), fill Some(#E8_A3_3D_FF), "
              "stroke None, opacity 46%, 0 live filter(s).");
    app.active_layer = 9;  // out of range: compared, not clamped
    EXPECT_EQ(ai_editor_context(app, AiContextScope::Selection), none);
    app.active_layer = 0;

    page.transparent_bg = true;
    EXPECT_EQ(ai_editor_context(app, AiContextScope::Page),
              fmt::format("Page 'Card.lx.png' — 1920x1080 px at 144 ppi, {} layer(s), 1 object(s), {} state(s), "
                          "transparent background.",
                          page.layers.size(), page.states.size()));

    // Each added layer is named after its index, so L7 is the eighth layer.
    while (page.layers.size() < 10) {
        Layer layer;
        layer.name = "L" + std::to_string(page.layers.size());
        page.layers.push_back(layer);
    }
    std::string document = ai_editor_context(app, AiContextScope::Document);
    EXPECT_NE(document.find("\nLayers: " + page.layers[0].name + ", "), std::string::npos) << document;
    // The list ends after eight names, indexes 0 to 7, and the selection line follows directly; L8
    // and L9 are left out.
    EXPECT_NE(document.find("L7\nSelection: Button (Rounded Rect)"), std::string::npos) << document;
    EXPECT_EQ(document.find("L8"), std::string::npos);
    page.layers.clear();
    app.primary_selection.reset();
    // Without layers or a selection both extra lines disappear, and a single line remains.
    EXPECT_EQ(ai_editor_context(app, AiContextScope::Document).find('\n'), std::string::npos);
}

TEST(AiRequest, KindLabelsFollowTheShape) {
    EditorApp app = assistant_state();
    Page& page = current_page_mut(app.doc);
    struct Case {
        Shape shape;
        const char* label;
    };
    // The two shapes differ only in their fourth value: 0.98 is still labelled a star, while 0.99
    // already counts as a polygon.
    Polygon star{{0, 0}, 10, 5, 0.98f, 0};
    Polygon polygon{{0, 0}, 10, 5, 0.99f, 0};
    Slice hotspot;
    hotspot.is_hotspot = true;
    // A rectangle whose third value is 0 is a plain "Rectangle"; the 4 used in the previous test
    // made it a "Rounded Rect". Hotspot and slice share one type and differ by a flag.
    const std::vector<Case> cases = {
        {Rect{{0, 0}, {1, 1}, 0.0f, true}, "Rectangle"}, {star, "Star"}, {polygon, "Polygon"},
        {Path{}, "Vector Path"}, {hotspot, "Web Hotspot"}, {Slice{}, "Web Slice"}, {Group{}, "Group"},
    };
    app.active_layer = 0;
    app.primary_selection = 0;
    for (const Case& c : cases) {
        // Replaces the whole list, so selection index 0 refers to the shape of this round.
        page.layers[0].objects = {new_object(c.shape, std::nullopt, std::nullopt)};
        page.layers[0].objects.write(0).name = "o";
        EXPECT_NE(ai_editor_context(app, AiContextScope::Document).find(fmt::format("Selection: o ({})", c.label)),
                  std::string::npos)
            << c.label;
    }
}
