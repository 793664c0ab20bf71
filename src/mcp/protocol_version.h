#pragma once

namespace tavorline {

// The Model Context Protocol revision the server announces: its newest, or
// the client's when it asks for one the server also speaks.
inline constexpr const char* kMcpProtocolVersion = "2025-06-18";
inline constexpr const char* kMcpProtocolVersions[] = {"2024-11-05", "2025-03-26", "2025-06-18"};

}  // namespace tavorline
