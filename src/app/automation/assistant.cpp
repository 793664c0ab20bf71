/*
 * Runs the AI chat: checks a question, hands it to a detached worker thread and collects the reply
 * later without blocking. The two halves meet in ai_pending, the future that send_ai_request sets
 * from the job's promise and poll_ai_reply clears. While it is set no second request starts, so
 * the poll has to run until it answers Received before another question can go out. The code also
 * writes the summary of the document or selection that may accompany a question, and places the
 * chat window.
 */
#include "app/automation/assistant.h"

#include <algorithm>
#include <thread>

#include <fmt/format.h>

#include "app/editor_app.h"
#include "base/utf8.h"
#include "doc/document.h"
#include "geometry/geometry.h"
#include "net/ai_request.h"
#include "platform/environment.h"

namespace tavorline {

namespace {

std::string whole(float value) { return fmt::format("{:.0f}", value); }

std::string optional_color(const std::optional<Rgba>& color) {
    if (!color) return "None";
    return fmt::format("Some(#{:02X}_{:02X}_{:02X}_{:02X})", color->r, color->g, color->b, color->a);
}

// The primary selected object, when it exists on the active layer.
const Obj* selected_object(const EditorApp& app, const Page& page) {
    // The stored selection is an index into the active layer and may lie past its end, so both
    // indexes are checked before use. The returned pointer refers into the page and holds only
    // until the layer's objects change.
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

bool has_line_break(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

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
            Obj copy = clone_object(*object);
            std::optional<Bounds> bounds = object_bounds(copy);
            std::string bounds_text =
                bounds ? fmt::format("Some(([{:.1f} {:.1f}], [{:.1f} {:.1f}]))", bounds->min.x, bounds->min.y,
                                     bounds->max.x, bounds->max.y)
                       : "None";
            return fmt::format("Selection: {} ({}) at bounds {}, fill {}, stroke {}, opacity {}%, {} live filter(s).",
                               copy.name, object_kind_name(copy.kind), bounds_text, optional_color(copy.fill),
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
                // At most eight names are listed, while the count above covers every layer: twelve
                // layers give "12 layer(s)" and eight names.
                for (std::size_t i = 0; i < page.layers.size() && i < 8; ++i) {
                    if (i > 0) text += ", ";
                    text += page.layers[i].name;
                }
            }
            if (object) text += fmt::format("\nSelection: {} ({})", object->name, object_kind_name(object->kind));
            return text;
        }
    }
    return {};
}

// Every check comes before the transcript is touched, so a refused question leaves it as it was.
void send_ai_request(EditorApp& app) {
    std::string question(trim_white_space(app.ai_prompt));
    if (question.empty()) {
        app.ai_status = "Enter a question or instruction first.";
        return;
    }
    // There is one slot for a reply: starting again would replace the future and lose the answer
    // still on its way. The status stays unchanged.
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
    // A typed key wins; the environment is read only when the field is blank.
    if (key.empty()) key = unicode_environment("TAVORLINE_AI_API_KEY").value_or("");
    // A line break would end the header and start another one of the key's choosing.
    if (has_line_break(key)) {
        app.ai_status = "The API key must not contain line breaks.";
        return;
    }
    // Trailing slashes are removed because the path appended below brings its own: a base ending
    // in /v1// becomes /v1. A base of slashes alone ends up empty and is refused.
    std::string base(trim_white_space(app.ai_base_url));
    while (!base.empty() && base.back() == '/') base.pop_back();
    if (base.empty()) {
        app.ai_status = "Missing API base URL.";
        return;
    }

    app.ai_transcript.push_back(ChatMessage{"user", question});
    if (app.ai_transcript.size() > kAiTranscriptLimit) {
        // Drops the oldest entries. Replies are appended without trimming, so with 40 entries a
        // reply makes 41, the next question 42, and the first two are erased here.
        app.ai_transcript.erase(app.ai_transcript.begin(),
                                app.ai_transcript.end() - static_cast<std::ptrdiff_t>(kAiTranscriptLimit));
    }

    std::string user_text = question;
    if (app.ai_include_context) {
        std::string context = ai_editor_context(app, app.ai_context_scope);
        if (!context.empty()) user_text += "\n\nEditor context:\n" + context;
    }
    // The body gets the current question with its context, not the earlier transcript entries. The
    // transcript in turn holds the question without the context.
    std::string body = ai_request_body(model, user_text);
    std::string url = base + "/chat/completions";

    AiRequestJob job{std::promise<AiReply>(), std::move(url), std::move(key), std::move(body)};
    // The future has to be taken before the job is moved into the thread, since the promise goes
    // with it.
    app.ai_pending = job.reply.get_future();
    app.ai_status = "Requesting response…";
    try {
        // The thread is never joined and is handed the job alone, not the app: its result comes
        // back only through the promise.
        std::thread(ai_request_thread, std::move(job)).detach();
    } catch (const std::system_error&) {
        // The promise went with the thread that never started; the poll
        // reports the lost worker.
    }
}

void clear_ai_transcript(EditorApp& app) {
    app.ai_transcript.clear();
    app.ai_prompt.clear();
    app.ai_status = "Transcript cleared.";
}

AiPoll poll_ai_reply(EditorApp& app) {
    if (!app.ai_pending) return AiPoll::Idle;
    std::future<AiReply>& pending = *app.ai_pending;
    // Calling wait_for or get on a future without shared state is undefined, so this case ends
    // here.
    if (!pending.valid()) {
        app.ai_status = "AI request worker stopped unexpectedly.";
        app.ai_pending.reset();
        return AiPoll::Received;
    }
    if (pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return AiPoll::Waiting;
    try {
        // get throws future_error when the promise was destroyed without a value, which also
        // covers a thread that could not be started.
        AiReply reply = pending.get();
        if (reply.ok) {
            app.ai_transcript.push_back(ChatMessage{"assistant", reply.text});
            app.ai_status = "Response received.";
        } else {
            app.ai_transcript.push_back(ChatMessage{"assistant", fmt::format("[request failed] {}", reply.text)});
            app.ai_status = reply.text;
        }
    } catch (const std::future_error&) {
        app.ai_status = "AI request worker stopped unexpectedly.";
    }
    // Frees the slot after a reply, a failure or a lost worker alike, so that the next question
    // can be sent.
    app.ai_pending.reset();
    return AiPoll::Received;
}

std::string_view ai_scope_label(AiContextScope scope) {
    switch (scope) {
        case AiContextScope::Selection: return "Selection";
        case AiContextScope::Page: return "Page";
        case AiContextScope::Document: return "Document";
    }
    return "Selection";
}

bool ai_configured(const EditorApp& app) {
    return ai_key_available(app.ai_api_key) && !trim_white_space(app.ai_model).empty();
}

bool ai_send_enabled(const EditorApp& app) {
    return !app.ai_pending && ai_configured(app) && !trim_white_space(app.ai_prompt).empty();
}

void copy_mcp_client_config(EditorApp& app) {
    app.window_requests.copy_text = std::string(kMcpClientConfig);
    app.status = "Copied Tavorline MCP client configuration";
}

void ai_key_field_left(EditorApp& app) {
    if (!trim_white_space(app.ai_api_key).empty()) return;
    // With the typed key blank, availability means the variable holds one.
    if (ai_key_available("")) app.ai_status = "Using TAVORLINE_AI_API_KEY from environment.";
}

// In an area from x 0 to 1000, a default x of 700 becomes 1000 − 470 = 530. If the area is only
// 400 wide, the first limit gives −70 and the second brings it back to 0.
Vec2f ai_chat_position(const UsableArea& area) {
    Vec2f position = window_default_position(area, kAiChatOffset);
    // Right and bottom edges first, so a window larger than the area keeps
    // its title bar inside.
    position.x = std::max(std::min(position.x, area.max.x - kAiChatSize.x), area.min.x);
    position.y = std::max(std::min(position.y, area.max.y - kAiChatSize.y), area.min.y);
    return {round_to_32nd(position.x), round_to_32nd(position.y)};
}

}  // namespace tavorline
