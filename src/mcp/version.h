#pragma once

namespace tavorline {

// The program's version, reported by --version, the MCP server and the
// update check, and compared with the newest release tag.
inline constexpr const char* kProgramVersion = "0.3.14";
inline constexpr const char* kProgramTagline = "Open Source Raster and Vector Graphics Editor";

// The Model Context Protocol revision the server announces: its newest, or
// the client's when it asks for one the server also speaks.
inline constexpr const char* kMcpProtocolVersion = "2025-06-18";
inline constexpr const char* kMcpProtocolVersions[] = {"2024-11-05", "2025-03-26", "2025-06-18"};

}  // namespace tavorline
