#pragma once

// Screenshot mode: on the tenth frame the rendered window is captured into
// the file named by "--screenshot", and a watchdog ends the process soon after.

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "formats/rasterize.h"

namespace tavorline {

struct EditorApp;

inline constexpr std::uint32_t kScreenshotFrame = 10;

enum class ScreenshotFormat { Png, Jpeg, Gif, WebP, Tiff, Bmp, Ico };

// The format named by the path's extension (case-insensitive), if supported.
std::optional<ScreenshotFormat> screenshot_format(std::string_view path);

// What a screenshot run has done so far, shared by the capture callback and
// the watchdog that ends the process.
struct ScreenshotRun {
    std::string path;
    // The window's document was read from `path` only in part.
    bool partly_read_target = false;
    std::atomic<bool> writing{false};  // the frame was captured and is being written
    std::atomic<bool> done{false};     // the callback finished, whatever its outcome
    std::atomic<bool> saved{false};
};

// Why a capture may not be written over `path`: the file there holds a
// layered document, whatever name reached it (a link, another spelling, a
// picture's extension), a document chunk it cannot read included; a file
// whose content cannot be read (no read permission, larger than a read
// takes), which may hold one; or the window's document was read from it
// only in part (`partly_read`). Nothing when it may: a new name, or a plain
// picture read whole.
std::optional<std::string> screenshot_target_refusal(const std::string& path, bool partly_read);

// Writes the image in the path's format through a temporary file beside the
// target, so an interrupted run never leaves half an image under its name.
// A target `screenshot_target_refusal` refuses is not touched. The error says
// why nothing was written.
Result<void> write_screenshot(const std::string& path, const RgbaImage& image, bool partly_read = false);

// The capture callback's body: writes the file, reports "Screenshot saved to
// {}" or "Screenshot not saved to {}: {}" on standard error, then sets `done`.
void save_screenshot(ScreenshotRun& run, const RgbaImage& image);

// How long the watchdog waits for the capture, and for a write in progress.
inline constexpr int kScreenshotCaptureWaitMs = 3000;
inline constexpr int kScreenshotWriteWaitMs = 60000;

// Ends the process once the run is done: 0 when the file was saved, else 1
// (saying why when the capture never came).
[[noreturn]] void exit_watchdog(std::shared_ptr<ScreenshotRun> run);

// Runs after the layout in every frame: keeps frames coming until the
// tenth, then asks the window once for the capture and starts the watchdog
// (`start_exit_watchdog` of the window context, else the real one).
// Nothing without `screenshot_path`.
void screenshot_step(EditorApp& app);

}  // namespace tavorline
