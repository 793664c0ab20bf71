#pragma once

#include <cstdint>
#include <string_view>

namespace tavorline {

struct EditorApp;

// Rough kilobytes an export of the current page would take with the optimize
// preset and quality: a fixed formula over the exported pixel count (at the
// state's export scale) and the number of objects. At least 2; no encoding.
std::uint64_t estimate_export_size_kb(const EditorApp& app, std::string_view preset, std::uint8_t quality);

}  // namespace tavorline
