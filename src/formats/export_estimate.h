#pragma once

#include <cstdint>
#include <string_view>

#include "doc/model.h"

namespace tavorline {

// Rough kilobytes an export of the page would take with the optimize preset
// and quality: a fixed formula over the exported pixel count (at the export
// scale, in percent) and the number of objects. At least 2; no encoding.
std::uint64_t estimate_export_size_kb(const Page& page, std::uint16_t export_scale, std::string_view preset,
                                      std::uint8_t quality);

}  // namespace tavorline
