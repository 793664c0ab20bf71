/*
 * Builds a chat completion request from the user's question and the editor's state, runs it
 * through a curl child process, and hands the answer back to the editor. Sending checks the
 * inputs, records the question, and starts a detached thread that owns a job with the URL, key,
 * body and a promise. The matching future sits in the app's pending slot, which also marks a
 * request as in flight. Polling must follow a send: it takes the finished reply, updates
 * transcript and status, and empties the slot so that another request can start. The worker
 * touches no editor state, so the two sides meet only at the future.
 */
#include "mcp/ai_request.h"

#include <cstdlib>
#include <thread>

#include <fmt/format.h>

#include "base/utf8.h"
#include "doc/document.h"
#include "geometry/geometry.h"
#include "mcp/json_text.h"
#include "platform/environment.h"
#include "platform/process.h"

namespace tavorline {

namespace {

// Rounds to a whole number without a decimal point, so 612.4 prints as 612.
std::string whole(float value) { return fmt::format("{:.0f}", value); }

// The final branch takes every alternative not named above it, so a new shape kind would be
// labelled "Group" until it gets its own branch.
std::string kind_label(const Shape& shape) {
    return std::visit(
        [](const auto& kind) -> std::string {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, Rect>) return kind.corner_radius > 0.0f ? "Rounded Rect" : "Rectangle";
            else if constexpr (std::is_same_v<Kind, Ellipse>) return "Ellipse";
            else if constexpr (std::is_same_v<Kind, Line>) return "Line";
            else if constexpr (std::is_same_v<Kind, Polygon>) return kind.star_inner < 0.99f ? "Star" : "Polygon";
            else if constexpr (std::is_same_v<Kind, Path>) return "Vector Path";
            else if constexpr (std::is_same_v<Kind, Text>) return "Text";
            else if constexpr (std::is_same_v<Kind, Gradient>) return "Gradient";
            else if constexpr (std::is_same_v<Kind, Bitmap>) return "Bitmap";
            else if constexpr (std::is_same_v<Kind, Slice>) return kind.is_hotspot ? "Web Hotspot" : "Web Slice";
            else if constexpr (std::is_same_v<Kind, SymbolInstance>) return "Symbol Instance";
            else return "Group";
        },
        shape);
}

// Two upper-case hex digits per channel: red 255, green 128, blue 0, alpha 255 gives
// Some(#FF_80_00_FF).
std::string optional_color(const std::optional<Rgba>& color) {
    if (!color) return "None";
    return fmt::format("Some(#{:02X}_{:02X}_{:02X}_{:02X})", color->r, color->g, color->b, color->a);
}

// The primary selected object, when it exists on the active layer.
const Obj* selected_object(const EditorApp& app, const Page& page) {
    // Both indices are checked against the current sizes, so a stale layer or selection yields
    // null. The pointer returned below points into the layer's vector and lasts only until that
    // vector changes.
    if (!app.primary_selection || app.active_layer >= page.layers.size()) return nullptr;
    const Layer& layer = page.layers[app.active_layer];
    if (*app.primary_selection >= layer.objects.size()) return nullptr;
    return &layer.objects[*app.primary_selection];
}

std::size_t object_count(const Page& page) {
    std::size_t count = 0;
    for (const Layer& layer : page.layers) count += layer.objects.size();
    return count;
}

// A value for a quoted curl config line: curl undoes exactly these escapes.
std::string config_quote(std::string_view text) {
    // The quotes in a JSON body must survive curl's own unquoting, so {"a":1} is written as
    // "{\"a\":1}". Line breaks become escapes, which keeps the value on its single config line.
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

bool has_line_break(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// Reads exactly four hex digits at pos, or nothing if the text is too short or a character is no
// hex digit. "00e9" gives 233.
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

// Takes the raw text between the quotes of a JSON string. It is lenient: a malformed escape is
// dropped or simplified rather than failing the whole reply.
std::string unescape_json_text(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size();) {
        if (value[i] != '\\') {
            out += value[i++];
            continue;
        }
        // A lone backslash at the end has nothing to escape and is dropped.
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
                        // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                        append_utf8(out, static_cast<char32_t>(0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00)));
                        i += 6;
                        break;
                    }
                }
                // An unpaired surrogate has no UTF-8 form and is left out. If a second escape
                // followed without completing the pair, i has not moved past it, so the loop
                // decodes it by itself.
                if (*unit < 0xD800 || *unit > 0xDFFF) append_utf8(out, static_cast<char32_t>(*unit));
                break;
            }
            // Covers the escaped quote, backslash and slash, which stand for themselves; an
            // unknown escape just loses its backslash.
            default: out += next;
        }
    }
    return out;
}

bool is_blank(std::string_view text) { return trim_white_space(text).empty(); }

// The timeout is tested first because it explains the failure better than whatever exit code the
// stopped process left.
std::string exit_status_text(const ProcessOutput& output) {
    if (output.timed_out) return "timed out";
    if (output.exit_code < 0) return "terminated by a signal";
    return fmt::format("exit code: {}", output.exit_code);
}

}  // namespace

// A key of nothing but white space counts as missing, in the typed field as in the environment
// variable.
bool ai_key_available(std::string_view typed_key) {
    if (!trim_white_space(typed_key).empty()) return true;
    std::optional<std::string> variable = unicode_environment("TAVORLINE_AI_API_KEY");
    return variable && !trim_white_space(*variable).empty();
}

std::string ai_editor_context(const EditorApp& app, AiContextScope scope) {
    const Document& doc = app.doc;
    const Page& page = current_page_ref(doc);
    const Obj* object = selected_object(app, page);
    switch (scope) {
        case AiContextScope::Selection: {
            if (!object) {
                return fmt::format("No object selected. Document '{}' is {}x{} px at {} dpi with {} layer(s) and {} state(s).",
                                   doc.name, whole(page.width), whole(page.height), doc.dpi, page.layers.size(),
                                   page.states.size());
            }
            // The selection's details, bounds included, are all read from this copy, leaving the
            // document's object untouched.
            Obj copy = clone_object(*object);
            std::optional<Bounds> bounds = object_bounds(copy);
            std::string bounds_text =
                bounds ? fmt::format("Some(([{:.1f} {:.1f}], [{:.1f} {:.1f}]))", bounds->min.x, bounds->min.y,
                                     bounds->max.x, bounds->max.y)
                       : "None";
            // Opacity is stored as a fraction, so 0.5 is shown as 50%.
            return fmt::format("Selection: {} ({}) at bounds {}, fill {}, stroke {}, opacity {}%, {} live filter(s).",
                               copy.name, kind_label(copy.kind), bounds_text, optional_color(copy.fill),
                               optional_color(copy.stroke), whole(copy.opacity * 100.0f), copy.effects.size());
        }
        case AiContextScope::Page:
            return fmt::format("Page '{}' — {}x{} px at {} ppi, {} layer(s), {} object(s), {} state(s), {} background.",
                               doc.name, whole(page.width), whole(page.height), doc.dpi, page.layers.size(),
                               object_count(page), page.states.size(), page.transparent_bg ? "transparent" : "opaque");
        case AiContextScope::Document: {
            std::string text = fmt::format("Document '{}' — page {}x{} px at {} ppi, {} layer(s), {} object(s), {} state(s).",
                                           doc.name, whole(page.width), whole(page.height), doc.dpi,
                                           page.layers.size(), object_count(page), page.states.size());
            if (!page.layers.empty()) {
                text += "\nLayers: ";
                // At most eight layer names are listed, which bounds the prompt's length; the
                // count in the line above still covers all layers.
                for (std::size_t i = 0; i < page.layers.size() && i < 8; ++i) {
                    if (i > 0) text += ", ";
                    text += page.layers[i].name;
                }
            }
            if (object) text += fmt::format("\nSelection: {} ({})", object->name, kind_label(object->kind));
            return text;
        }
    }
    // Reached when scope matches none of the cases; the sender leaves out an empty context.
    return {};
}

// Doubled braces are fmt's escape for literal ones, and json_quote supplies the quotes around its
// values. The messages are the system prompt and this one question: earlier transcript entries are
// not sent, so the model sees no previous turns.
std::string ai_request_body(std::string_view model, std::string_view user_text) {
    return fmt::format(R"({{"model":{},"messages":[{{"role":"system","content":{}}},{{"role":"user","content":{}}}]}})",
                       json_quote(model), json_quote(kAiSystemPrompt), json_quote(user_text));
}

std::string ai_curl_config(std::string_view url, std::string_view key, std::string_view body) {
    std::string config;
    config += "url = " + config_quote(url) + "\n";
    config += "header = " + config_quote(fmt::format("Authorization: Bearer {}", key)) + "\n";
    // data-raw sends the body literally, where curl's plain data option would take a leading @ as
    // a file name.
    config += "data-raw = " + config_quote(body) + "\n";
    return config;
}

void send_ai_request(EditorApp& app) {
    std::string question(trim_white_space(app.ai_prompt));
    if (question.empty()) {
        app.ai_status = "Enter a question or instruction first.";
        return;
    }
    // One request at a time: a second would replace the future of the first and lose its reply.
    // The status keeps describing the running one.
    if (app.ai_pending) return;
    if (!ai_key_available(app.ai_api_key)) {
        app.ai_status = "Missing API key: set TAVORLINE_AI_API_KEY or enter a key.";
        return;
    }
    std::string model(trim_white_space(app.ai_model));
    if (model.empty()) {
        app.ai_status = "Missing model name (for example, your provider's chat model id).";
        return;
    }
    std::string key(trim_white_space(app.ai_api_key));
    // A typed key takes precedence over the environment variable.
    if (key.empty()) key = unicode_environment("TAVORLINE_AI_API_KEY").value_or("");
    // A line break would end the header and start another one of the key's choosing.
    if (has_line_break(key)) {
        app.ai_status = "The API key must not contain line breaks.";
        return;
    }
    std::string base(trim_white_space(app.ai_base_url));
    while (!base.empty() && base.back() == '/') base.pop_back();
    if (base.empty()) {
        app.ai_status = "Missing API base URL.";
        return;
    }

    app.ai_transcript.push_back(ChatMessage{"user", question});
    // Drops the oldest entries, so the question just added stays. Replies are added without this
    // trim, so the transcript can stand above the limit until the next send.
    if (app.ai_transcript.size() > kAiTranscriptLimit) {
        app.ai_transcript.erase(app.ai_transcript.begin(),
                                app.ai_transcript.end() - static_cast<std::ptrdiff_t>(kAiTranscriptLimit));
    }

    // The context goes into the request alone; the transcript shows the question as typed.
    std::string user_text = question;
    if (app.ai_include_context) {
        std::string context = ai_editor_context(app, app.ai_context_scope);
        if (!context.empty()) user_text += "\n\nEditor context:\n" + context;
    }
    std::string body = ai_request_body(model, user_text);
    std::string url = base + "/chat/completions";

    AiRequestJob job{std::promise<AiReply>(), std::move(url), std::move(key), std::move(body)};
    // The future must be taken before the job is moved into the thread, since the promise moves
    // with it.
    app.ai_pending = job.reply.get_future();
    app.ai_status = "Requesting response…";
    try {
        std::thread(ai_request_thread, std::move(job)).detach();
    } catch (const std::system_error&) {
        // The promise went with the thread that never started; the poll
        // reports the lost worker.
    }
}

// Blocks until curl ends, so it belongs on the worker thread. Every failure comes back as a reply
// with ok false and a readable text.
AiReply run_ai_request(const std::string& url, const std::string& key, const std::string& body) {
    // "-K -" makes curl read the URL, key and body from standard input, which keeps the key out of
    // the argument list that other processes may see. "-sS" silences progress but keeps error
    // messages for the failure text, and "--proto" confines the URL to HTTP and HTTPS.
    const std::vector<std::string> argv = {"curl", "-sS", "--max-time", "90", "--proto", "=http,https",
                                           "-X", "POST", "-H", "Content-Type: application/json",
                                           "-K", "-"};
    ProcessOptions options;
    options.standard_input = ai_curl_config(url, key, body);
    Result<ProcessOutput> run = run_process(argv, options);
    if (!run) {
        std::string reason = run.error();
        const std::string prefix = "Could not start curl: ";
        // The prefix is cut so the message does not state the same failure twice.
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
    // None of the flags above makes curl fail on an HTTP error status, so a provider's error
    // document also gets here and is normally shown whole by the line below.
    if (std::optional<std::string> answer = ai_reply_content(output)) return {true, std::move(*answer)};
    return {false, fmt::format("Provider returned no assistant message. Response: {}", trim_white_space(output))};
}

void ai_request_thread(AiRequestJob job) {
    // A receiver that is gone simply never reads the result.
    job.reply.set_value(run_ai_request(job.url, job.key, job.body));
}

// Scans the text for a "content" key with a string value instead of parsing the JSON, and returns
// the first value that is not blank. With "content":null followed later by "content":"Hi", the
// null is passed over and Hi is returned. An escaped \"content\" inside another string does not
// match, because a backslash precedes its closing quote.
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
        // The search position moves past what was examined before each continue, so the loop
        // cannot find the same key twice.
        from = pos;
        if (pos >= reply.size() || reply[pos] != ':') continue;
        pos = skip_blanks(pos + 1);
        from = pos;
        if (pos >= reply.size() || reply[pos] != '"') continue;
        std::size_t start = pos + 1, end = start;
        std::size_t backslashes = 0;
        while (end < reply.size()) {
            // A quote closes the string only after an even run of backslashes: in \" it is
            // escaped, while in \\" the backslash is escaped and the quote ends the value.
            if (reply[end] == '"' && backslashes % 2 == 0) break;
            backslashes = reply[end] == '\\' ? backslashes + 1 : 0;
            ++end;
        }
        std::string value = unescape_json_text(reply.substr(start, end - start));
        from = end + 1;
        if (!is_blank(value)) return value;
        // The string ran to the end of the reply without a closing quote. A non-blank cut-off
        // value was already returned above; here nothing is left to search.
        if (end >= reply.size()) return std::nullopt;
    }
}

// The pending request is not cancelled: its reply is added to the emptied transcript when it is
// polled.
void clear_ai_transcript(EditorApp& app) {
    app.ai_transcript.clear();
    app.ai_prompt.clear();
    app.ai_status = "Transcript cleared.";
}

// Meant to be called repeatedly, as it never waits for the worker. Received means that the request
// is over, whether it succeeded or failed.
AiPoll poll_ai_reply(EditorApp& app) {
    if (!app.ai_pending) return AiPoll::Idle;
    std::future<AiReply>& pending = *app.ai_pending;
    // Waiting on a future without shared state is undefined, so this test has to come first.
    if (!pending.valid()) {
        app.ai_status = "AI request worker stopped unexpectedly.";
        app.ai_pending.reset();
        return AiPoll::Received;
    }
    if (pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return AiPoll::Waiting;
    try {
        AiReply reply = pending.get();
        if (reply.ok) {
            app.ai_transcript.push_back(ChatMessage{"assistant", reply.text});
            app.ai_status = "Response received.";
        } else {
            app.ai_transcript.push_back(ChatMessage{"assistant", fmt::format("[request failed] {}", reply.text)});
            app.ai_status = reply.text;
        }
    } catch (const std::future_error&) {
        // If the promise was destroyed without a value, the future becomes ready and get throws,
        // which ends the request here instead of leaving it pending forever.
        app.ai_status = "AI request worker stopped unexpectedly.";
    }
    // Comes last because pending refers into this slot; emptying it lets the next send through.
    app.ai_pending.reset();
    return AiPoll::Received;
}

}  // namespace tavorline
