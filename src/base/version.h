#pragma once

namespace tavorline {

// The program's version, reported by --version, the MCP server and the
// update check, and compared with the newest release tag.
inline constexpr const char* kProgramVersion = "0.3.14";
inline constexpr const char* kProgramTagline = "Open Source Raster and Vector Graphics Editor";

}  // namespace tavorline
