#pragma once

// Screenshot mode: on the tenth frame the rendered window is captured into
// the file named by "--screenshot", and a watchdog ends the process soon after.

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "formats/rasterize.h"

namespace tavorline {

struct EditorApp;

inline constexpr std::uint32_t kScreenshotFrame = 10;

enum class ScreenshotFormat { Png, Jpeg, Gif, WebP, Tiff, Bmp, Ico };

// The format named by the path's extension (case-insensitive), if supported.
std::optional<ScreenshotFormat> screenshot_format(std::string_view path);

// Writes the image in the path's format; true when the file was written.
// Writes into a temporary file beside the target first, so an interrupted
// run never leaves half an image under the target's name.
bool write_screenshot(const std::string& path, const RgbaImage& image);

// The capture callback's body: writes the file, reports it on standard
// error, then sets `done` whatever the outcome.
void save_screenshot(const std::string& path, const RgbaImage& image, std::atomic<bool>& done);

// Ends the process with exit code 0 once `done` is set, or after 3 s.
[[noreturn]] void exit_watchdog(std::shared_ptr<std::atomic<bool>> done);

// The layout's last step in every frame.
void screenshot_step(EditorApp& app);

}  // namespace tavorline
