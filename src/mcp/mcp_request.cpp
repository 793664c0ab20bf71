#include "mcp/mcp_request.h"

#include <vector>

#include "doc/json_reader.h"

namespace tavorline {

namespace {

// The id's text without the white space between its tokens, so the reply
// stays one compact line.
std::string compact_json(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool in_string = false, escaped = false;
    for (char c : text) {
        if (in_string) {
            out += c;
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') in_string = false;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        if (c == '"') in_string = true;
        out += c;
    }
    return out;
}

// A string member, or nothing (the member is skipped) when it holds another value.
bool read_optional_string(JsonReader& reader, std::optional<std::string>& out) {
    if (reader.peek() != '"') {
        out.reset();
        return reader.skip_value();
    }
    std::string text;
    if (!reader.read_string(text)) return false;
    out = std::move(text);
    return true;
}

bool read_arguments(JsonReader& reader, McpRequest& request) {
    request.arguments.clear();
    if (reader.peek() != '{') return reader.skip_value();
    return read_object_members(reader, [&](std::string_view key) {
        std::optional<std::string> value;
        if (!read_optional_string(reader, value)) return false;
        if (value) request.arguments[std::string(key)] = std::move(*value);
        else request.arguments.erase(std::string(key));
        return true;
    });
}

bool read_params(JsonReader& reader, McpRequest& request) {
    request.tool_name.reset();
    request.uri.reset();
    request.protocol_version.reset();
    request.arguments.clear();
    if (reader.peek() != '{') return reader.skip_value();
    return read_object_members(reader, [&](std::string_view key) {
        if (key == "name") return read_optional_string(reader, request.tool_name);
        if (key == "uri") return read_optional_string(reader, request.uri);
        if (key == "protocolVersion") return read_optional_string(reader, request.protocol_version);
        if (key == "arguments") return read_arguments(reader, request);
        return reader.skip_value();
    });
}

// Whether a JSON value starting with this character may stand as an id: a
// string, a number or null.
bool is_id_start(int first) { return first == '"' || first == '-' || first == 'n' || (first >= '0' && first <= '9'); }

bool read_request(JsonReader& reader, std::string_view text, McpRequest& request) {
    // A repeated id keeps its first value; another repeated member replaces
    // the earlier one, as JavaScript readers do.
    return read_object_members(reader, [&](std::string_view key) {
        if (key == "id") {
            const bool first_id = !request.id;
            const bool usable = is_id_start(reader.peek());
            std::size_t start = reader.offset();
            if (!reader.skip_value()) return false;
            // An id of another kind (an object, an array, true, false) is
            // answered with null.
            if (first_id) request.id = usable ? compact_json(text.substr(start, reader.offset() - start)) : "null";
            return true;
        }
        if (key == "method") return read_optional_string(reader, request.method);
        if (key == "params") return read_params(reader, request);
        return reader.skip_value();
    });
}

bool is_json_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The first "id" member of the outermost object, when it is a string, a
// number or null ("null" for another value), read without following the
// nesting of the other members: for a request too deeply nested to read whole.
std::optional<std::string> top_level_id(std::string_view text) {
    std::optional<std::string> id;
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto skip_space = [&] {
        while (i < n && is_json_space(text[i])) ++i;
    };
    skip_space();
    if (i >= n || text[i] != '{') return std::nullopt;
    ++i;
    std::size_t depth = 1;
    bool expect_key = true;
    while (i < n && depth > 0) {
        const char c = text[i];
        if (c == '"') {
            const std::size_t start = ++i;
            while (i < n && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
            if (i >= n) return id;
            const std::string_view key = text.substr(start, i - start);
            ++i;
            if (depth != 1 || !expect_key) continue;
            expect_key = false;
            skip_space();
            if (i >= n || text[i] != ':') return id;
            ++i;
            skip_space();
            if (key != "id" || i >= n || id) continue;
            id = "null";
            if (!is_id_start(text[i])) continue;
            JsonReader value(text.substr(i));
            if (value.skip_value()) id = compact_json(text.substr(i, value.offset()));
            continue;
        }
        if (c == '{' || c == '[') ++depth;
        if (c == '}' || c == ']') --depth;
        if (c == ',' && depth == 1) expect_key = true;
        ++i;
    }
    return id;
}

// The whole text is one JSON value, however deeply it nests: the reader's
// own walk stops at its nesting limit, so this one keeps the open arrays and
// objects in a list of its own (one bit each) and lets the reader take only
// keys, separators and scalars.
bool is_json_text(std::string_view text) {
    JsonReader reader(text);
    std::vector<bool> open_objects;  // innermost last: an object (true) or an array
    bool first = false;              // the innermost was just opened
    for (;;) {
        const int c = reader.peek();
        if (c == '{' || c == '[') {
            reader.advance();
            open_objects.push_back(c == '{');
            first = true;
        } else if (!reader.skip_value()) {
            return false;
        }
        // Past a value or an opening: on to the next value, closing what ends.
        while (!open_objects.empty()) {
            JsonReader::Step step = JsonReader::Step::Failed;
            if (open_objects.back()) {
                std::string_view key;
                step = reader.next_key(first, key);
                if (step == JsonReader::Step::Item && !reader.colon()) return false;
            } else {
                step = reader.next_element(first);
            }
            if (step == JsonReader::Step::Failed) return false;
            if (step == JsonReader::Step::Item) break;
            reader.advance();  // the closing '}' or ']' the step saw
            open_objects.pop_back();
            first = false;
        }
        if (open_objects.empty()) return reader.finish();
    }
}

// The reader stopped at its nesting limit, and the text is JSON all the
// same: a request refused, not a parse error.
bool too_deep(const JsonReader& reader, std::string_view text) {
    return reader.error().starts_with("recursion limit exceeded") && is_json_text(text);
}

}  // namespace

std::optional<std::string> McpRequest::argument(std::string_view name) const {
    auto found = arguments.find(name);
    if (found == arguments.end()) return std::nullopt;
    return found->second;
}

McpRequestShape parse_mcp_request(std::string_view text, McpRequest& request) {
    request = McpRequest{};
    if (text.size() > kMcpRequestLimit) return McpRequestShape::NotJson;
    JsonReader reader(text);
    int first = reader.peek();
    if (first == '{') {
        if (!read_request(reader, text, request) || !reader.finish()) {
            request = McpRequest{};
            if (!too_deep(reader, text)) return McpRequestShape::NotJson;
            request.id = top_level_id(text);
            return McpRequestShape::TooDeep;
        }
        return McpRequestShape::Request;
    }
    // Anything else must still be JSON to be an invalid request rather than
    // a parse error.
    if (!reader.skip_value() || !reader.finish()) {
        return too_deep(reader, text) ? McpRequestShape::TooDeep : McpRequestShape::NotJson;
    }
    return first == '[' ? McpRequestShape::Batch : McpRequestShape::NotObject;
}

}  // namespace tavorline
