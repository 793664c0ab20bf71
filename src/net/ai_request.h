#pragma once

// The AI assistant's request: one worker thread per request that runs curl,
// and a one-shot channel the editor polls without waiting (the validation
// and the poll are src/app/automation/assistant.h). The key, the address,
// the question and the editor context reach curl on its standard input as a
// config, never on its command line.

#include <future>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace tavorline {

inline constexpr const char* kAiSystemPrompt =
    "You are Tavorline's design assistant. Answer concisely and use the supplied editor context. "
    "Never claim to have changed the document.";

// Outcome of one AI request, sent once by its worker thread.
struct AiReply {
    bool ok = false;
    std::string text;  // the answer, or the error text
};

// True when the typed key is non-blank, else when TAVORLINE_AI_API_KEY is.
bool ai_key_available(std::string_view typed_key);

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

// The first non-blank "content" string of a reply, at any depth, unescaped;
// none when the reply holds none. A reply that is not JSON is refused with
// the reader's message.
Result<std::optional<std::string>> ai_reply_content(std::string_view reply);

}  // namespace tavorline
