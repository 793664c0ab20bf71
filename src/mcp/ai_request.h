#pragma once

// The AI assistant's request: validation on the UI thread, one worker thread
// per request that runs curl, and a one-shot channel polled without waiting.
// The key, the address, the question and the editor context reach curl on
// its standard input as a config, never on its command line.

#include <future>
#include <string>
#include <string_view>

#include "app/editor_app.h"

namespace tavorline {

inline constexpr const char* kAiSystemPrompt =
    "You are Tavorline's design assistant. Answer concisely and use the supplied editor context. "
    "Never claim to have changed the document.";
inline constexpr std::size_t kAiTranscriptLimit = 40;

// True when the typed key is non-blank, else when TAVORLINE_AI_API_KEY is.
bool ai_key_available(std::string_view typed_key);

// Validates, appends the question to the transcript and starts the worker;
// every refusal and the start are reported in `ai_status`.
void send_ai_request(EditorApp& app);

void clear_ai_transcript(EditorApp& app);

// The text summary of the editor state for the chosen scope.
std::string ai_editor_context(const EditorApp& app, AiContextScope scope);

// One line of chat-completions JSON: the model, the system prompt and the
// user text.
std::string ai_request_body(std::string_view model, std::string_view user_text);

// The curl config that carries the request: address, key header and body.
std::string ai_curl_config(std::string_view url, std::string_view key, std::string_view body);

// Runs curl once and returns the answer or the error text. Blocks.
AiReply run_ai_request(const std::string& url, const std::string& key, const std::string& body);

// What one worker owns: the sending end of the channel and its own copies of
// the address, the key and the body.
struct AiRequestJob {
    std::promise<AiReply> reply;
    std::string url;
    std::string key;
    std::string body;
};

// The worker thread's body: runs the request and sends its one result.
void ai_request_thread(AiRequestJob job);

// The first non-blank "content" string of a reply, unescaped.
std::optional<std::string> ai_reply_content(std::string_view reply);

enum class AiPoll { Idle, Waiting, Received };

// Takes a finished result into the transcript without ever blocking. While it
// answers Waiting the caller asks for a repaint in 120 ms.
AiPoll poll_ai_reply(EditorApp& app);

}  // namespace tavorline
