#pragma once

#include "program_version.h"

namespace tavorline {

// The program's version, reported by --version, the MCP server and the
// update check, and compared with the newest release tag. It is the CMake
// project's version (program_version.h is generated in the build tree).
inline constexpr const char* kProgramVersion = TAVORLINE_PROGRAM_VERSION;
inline constexpr const char* kProgramTagline = "Open Source Raster and Vector Graphics Editor";

}  // namespace tavorline
