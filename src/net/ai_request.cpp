#include "net/ai_request.h"

#include <cstdlib>
#include <thread>

#include <fmt/format.h>

#include "base/utf8.h"
#include "net/json_text.h"
#include "platform/environment.h"
#include "platform/process.h"

namespace tavorline {

namespace {

// A value for a quoted curl config line: curl undoes exactly these escapes.
std::string config_quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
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

std::optional<unsigned> hex4(std::string_view text, std::size_t pos) {
    if (pos + 4 > text.size()) return std::nullopt;
    unsigned value = 0;
    for (std::size_t k = pos; k < pos + 4; ++k) {
        int digit = hex_digit_value(text[k]);
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return value;
}

std::string unescape_json_text(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size();) {
        if (value[i] != '\\') {
            out += value[i++];
            continue;
        }
        if (i + 1 >= value.size()) break;
        char next = value[i + 1];
        i += 2;
        switch (next) {
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                std::optional<unsigned> unit = hex4(value, i);
                i = std::min(i + 4, value.size());
                if (!unit) break;
                if (*unit >= 0xD800 && *unit <= 0xDBFF && i + 6 <= value.size() && value[i] == '\\' &&
                    value[i + 1] == 'u') {
                    std::optional<unsigned> low = hex4(value, i + 2);
                    if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
                        append_utf8(out, static_cast<char32_t>(0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00)));
                        i += 6;
                        break;
                    }
                }
                if (*unit < 0xD800 || *unit > 0xDFFF) append_utf8(out, static_cast<char32_t>(*unit));
                break;
            }
            default: out += next;
        }
    }
    return out;
}

bool is_blank(std::string_view text) { return trim_white_space(text).empty(); }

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
    return fmt::format(R"({{"model":{},"messages":[{{"role":"system","content":{}}},{{"role":"user","content":{}}}]}})",
                       json_quote(model), json_quote(kAiSystemPrompt), json_quote(user_text));
}

std::string ai_curl_config(std::string_view url, std::string_view key, std::string_view body) {
    std::string config;
    config += "url = " + config_quote(url) + "\n";
    config += "header = " + config_quote(fmt::format("Authorization: Bearer {}", key)) + "\n";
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
        const std::string prefix = "Could not start curl: ";
        if (reason.starts_with(prefix)) reason.erase(0, prefix.size());
        return {false, fmt::format("Could not run curl: {}", reason)};
    }
    std::string output = utf8_lossy(run->standard_output);
    if (run->exit_code != 0 || run->timed_out) {
        std::string error(trim_white_space(utf8_lossy(run->standard_error)));
        std::string_view trimmed_output = trim_white_space(output);
        std::string body_text = trimmed_output.empty() ? "" : fmt::format(" Body: {}", trimmed_output);
        return {false, fmt::format("Request failed ({}). {}{}", exit_status_text(*run), error, body_text)};
    }
    if (std::optional<std::string> answer = ai_reply_content(output)) return {true, std::move(*answer)};
    return {false, fmt::format("Provider returned no assistant message. Response: {}", trim_white_space(output))};
}

void ai_request_thread(AiRequestJob job) {
    // A receiver that is gone simply never reads the result.
    job.reply.set_value(run_ai_request(job.url, job.key, job.body));
}

std::optional<std::string> ai_reply_content(std::string_view reply) {
    const std::string_view needle = "\"content\"";
    auto skip_blanks = [&](std::size_t pos) {
        while (pos < reply.size() && (reply[pos] == ' ' || reply[pos] == '\t' || reply[pos] == '\r' || reply[pos] == '\n')) {
            ++pos;
        }
        return pos;
    };
    for (std::size_t from = 0;;) {
        std::size_t found = reply.find(needle, from);
        if (found == std::string_view::npos) return std::nullopt;
        std::size_t pos = skip_blanks(found + needle.size());
        from = pos;
        if (pos >= reply.size() || reply[pos] != ':') continue;
        pos = skip_blanks(pos + 1);
        from = pos;
        if (pos >= reply.size() || reply[pos] != '"') continue;
        std::size_t start = pos + 1, end = start;
        std::size_t backslashes = 0;
        while (end < reply.size()) {
            if (reply[end] == '"' && backslashes % 2 == 0) break;
            backslashes = reply[end] == '\\' ? backslashes + 1 : 0;
            ++end;
        }
        std::string value = unescape_json_text(reply.substr(start, end - start));
        from = end + 1;
        if (!is_blank(value)) return value;
        if (end >= reply.size()) return std::nullopt;
    }
}

}  // namespace tavorline
