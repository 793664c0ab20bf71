#pragma once

// One MCP request line read as JSON by the strict, bounded document reader:
// the request's own members are taken from their places (escapes decoded),
// so nothing a client writes inside its arguments can stand in for them.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tavorline {

struct McpRequest {
    // The id's JSON text as the client wrote it when it is a string or a
    // number (white space outside strings dropped), "null" for any other
    // value; none for a notification. A repeated id keeps its first value.
    std::optional<std::string> id;
    std::optional<std::string> method;  // none when missing or not a string
    std::optional<std::string> tool_name;         // params.name
    std::optional<std::string> uri;               // params.uri
    std::optional<std::string> protocol_version;  // params.protocolVersion
    // The string members of params.arguments; members of other types are left out.
    std::map<std::string, std::string, std::less<>> arguments;

    std::optional<std::string> argument(std::string_view name) const;
};

enum class McpRequestShape : std::uint8_t {
    Request,    // an object: `request` is filled in
    NotJson,    // not one JSON value (or not UTF-8)
    Batch,      // an array of requests
    NotObject,  // a JSON value that is no object
    // A JSON value nested deeper than the reader follows: only `id` is filled
    // in, when the value is an object and its id can be read.
    TooDeep,
};

// Largest request line the server reads.
inline constexpr std::size_t kMcpRequestLimit = 64u << 20;

McpRequestShape parse_mcp_request(std::string_view text, McpRequest& request);

}  // namespace tavorline
