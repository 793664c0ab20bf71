/*
 * Sends one question to a chat-completions service by running curl and turns what comes back into
 * an answer or an error text. The body is built as JSON first; `run_ai_request` wraps it with the
 * address and key in a config for curl's standard input, blocks until the process ends, then
 * searches the reply for its text. Failure to start, a failed or timed-out run, a reply that is
 * not JSON and one without an answer each give their own message with `ok` false.
 * `ai_request_thread` passes the result on through the promise.
 */
#include "net/ai_request.h"

#include <cstdlib>
#include <thread>

#include <fmt/format.h>

#include "base/utf8.h"
#include "doc/json_reader.h"
#include "net/json_text.h"
#include "platform/environment.h"
#include "platform/process.h"

namespace tavorline {

namespace {

// A value for a quoted curl config line: curl undoes exactly these escapes.
std::string config_quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // A raw quote would end the value and a raw newline the config line: `say "hi"` becomes
        // `"say \"hi\""`.
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\v': out += "\\v"; break;
            default: out += c;
        }
    }
    out += '"';
    return out;
}

bool is_blank(std::string_view text) { return trim_white_space(text).empty(); }

// Reads one value, keeping in `content` the first non-blank string that a
// "content" member holds at any depth, in the order of the text.
bool find_content(JsonReader& reader, std::optional<std::string>& content) {
    // Once an answer is found the rest is still read, so a fault later in the reply refuses it as
    // a whole.
    if (content) return reader.skip_value();
    int next = reader.peek();
    if (next == '{') {
        return read_object_members(reader, [&](std::string_view key) {
            // A "content" that holds an object or array is searched inside instead:
            // `{"content":[{"content":"Hi"}]}` gives `Hi`. A blank string leaves the search going.
            if (key != "content" || content || reader.peek() != '"') return find_content(reader, content);
            std::string text;
            if (!reader.read_string(text)) return false;
            if (!is_blank(text)) content = std::move(text);
            return true;
        });
    }
    if (next != '[') return reader.skip_value();
    if (!reader.begin_array()) return false;
    bool first = true;
    for (;;) {
        JsonReader::Step step = reader.next_element(first);
        if (step == JsonReader::Step::Failed) return false;
        if (step == JsonReader::Step::End) break;
        if (!find_content(reader, content)) return false;
    }
    return reader.end_array();
}

std::string exit_status_text(const ProcessOutput& output) {
    if (output.timed_out) return "timed out";
    if (output.exit_code < 0) return "terminated by a signal";
    return fmt::format("exit code: {}", output.exit_code);
}

}  // namespace

bool ai_key_available(std::string_view typed_key) {
    if (!trim_white_space(typed_key).empty()) return true;
    std::optional<std::string> variable = unicode_environment("TAVORLINE_AI_API_KEY");
    return variable && !trim_white_space(*variable).empty();
}

std::string ai_request_body(std::string_view model, std::string_view user_text) {
    // Doubled braces are literal ones to fmt; `json_quote` adds the quotes around each value.
    return fmt::format(R"({{"model":{},"messages":[{{"role":"system","content":{}}},{{"role":"user","content":{}}}]}})",
                       json_quote(model), json_quote(kAiSystemPrompt), json_quote(user_text));
}

std::string ai_curl_config(std::string_view url, std::string_view key, std::string_view body) {
    std::string config;
    config += "url = " + config_quote(url) + "\n";
    config += "header = " + config_quote(fmt::format("Authorization: Bearer {}", key)) + "\n";
    // A newline in the question is already `\n` in the JSON; quoting makes it `\\n`, which curl
    // turns back into `\n`. `data-raw` also keeps a leading `@` from being read as a file name.
    config += "data-raw = " + config_quote(body) + "\n";
    return config;
}

AiReply run_ai_request(const std::string& url, const std::string& key, const std::string& body) {
    const std::vector<std::string> argv = {"curl", "-sS", "--max-time", "90", "--proto", "=http,https",
                                           "-X", "POST", "-H", "Content-Type: application/json",
                                           "-K", "-"};
    ProcessOptions options;
    options.standard_input = ai_curl_config(url, key, body);
    Result<ProcessOutput> run = run_process(argv, options);
    if (!run) {
        std::string reason = run.error();
        // Dropped so that the message does not say twice that curl failed to start.
        const std::string prefix = "Could not start curl: ";
        if (reason.starts_with(prefix)) reason.erase(0, prefix.size());
        return {false, fmt::format("Could not run curl: {}", reason)};
    }
    std::string output = utf8_lossy(run->standard_output);
    // Without a fail option curl exits with 0 on an HTTP error status, so a service's error body
    // goes on to the JSON reading below.
    if (run->exit_code != 0 || run->timed_out) {
        std::string error(trim_white_space(utf8_lossy(run->standard_error)));
        std::string_view trimmed_output = trim_white_space(output);
        std::string body_text = trimmed_output.empty() ? "" : fmt::format(" Body: {}", trimmed_output);
        return {false, fmt::format("Request failed ({}). {}{}", exit_status_text(*run), error, body_text)};
    }
    Result<std::optional<std::string>> answer = ai_reply_content(output);
    if (!answer) {
        return {false, fmt::format("Provider returned a reply that is not JSON ({}). Response: {}", answer.error(),
                                   trim_white_space(output))};
    }
    if (*answer) return {true, std::move(**answer)};
    return {false, fmt::format("Provider returned no assistant message. Response: {}", trim_white_space(output))};
}

void ai_request_thread(AiRequestJob job) {
    // A receiver that is gone simply never reads the result.
    job.reply.set_value(run_ai_request(job.url, job.key, job.body));
}

Result<std::optional<std::string>> ai_reply_content(std::string_view reply) {
    JsonReader reader(reply);
    std::optional<std::string> content;
    // `finish` runs after the value, so text following it is refused even when an answer was
    // found.
    if (!find_content(reader, content) || !reader.finish()) return make_error(reader.error());
    return content;
}

}  // namespace tavorline
