/*
 * Captures one frame of the window into an image file and then ends the process. `screenshot_step`
 * gives the window a callback that holds a shared `ScreenshotRun`; the callback encodes and writes
 * the pixels, while the watchdog, by default on its own thread, polls the same run. The path and
 * the partly-read mark are set before either starts and only read afterwards, so just the three
 * flags are atomic.
 */
#include "shell/screenshot.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "app/editor_app.h"
#include "app/files/document_files.h"
#include "base/numeric.h"
#include "base/utf8.h"
#include "formats/file_service.h"
#include "formats/image_encode.h"
#include "formats/resample.h"
#include "platform/atomic_file.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

// Changes only the bytes A to Z, whatever the locale, so the bytes of other UTF-8 letters pass
// through untouched.
std::string lower_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// An icon holds at most 256 × 256 pixels: the window is fitted into that.
Result<FileBytes> encode_icon(const RgbaImage& image) {
    if (image.width <= 256 && image.height <= 256) return encode_ico(image);
    // The longer side sets one scale for both, which keeps the proportions: 1360 × 860 gives 256 /
    // 1360 ≈ 0.188, so the icon becomes 256 × 162.
    float scale = 256.0f / static_cast<float>(std::max(image.width, image.height));
    auto side = [scale](std::uint32_t length) {
        // A very thin picture could lose a side: at 2000 × 3 the scale is 0.128 and the short side
        // 0.384, which rounds to 0 and is raised to 1.
        return std::max<std::uint32_t>(1, saturate_cast<std::uint32_t>(std::round(static_cast<float>(length) * scale)));
    };
    auto fitted = resample_lanczos3(image, side(image.width), side(image.height));
    if (!fitted) return make_error(fitted.error());
    return encode_ico(fitted.value());
}

Result<FileBytes> encode(ScreenshotFormat format, const RgbaImage& image) {
    switch (format) {
        case ScreenshotFormat::Png: return encode_png(image);
        case ScreenshotFormat::Jpeg: return encode_jpeg(image, 75);
        case ScreenshotFormat::Gif: return encode_gif(image);
        case ScreenshotFormat::WebP: return encode_webp(image);
        case ScreenshotFormat::Tiff: return encode_tiff(image);
        case ScreenshotFormat::Bmp: return encode_bmp(image);
        case ScreenshotFormat::Ico: return encode_icon(image);
    }
    return make_error("unsupported format");
}

}  // namespace

std::optional<ScreenshotFormat> screenshot_format(std::string_view path) {
    std::string_view name = path;
    // The directories go first, so that a dot in one of them is not taken for the extension's:
    // `shots.png/frame` has none.
    if (auto slash = name.find_last_of('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    auto dot = name.rfind('.');
    // A leading dot marks a hidden file, not an extension, so `.png` names no format; `a.b.PNG` is
    // read from its last dot and gives Png.
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    std::string extension = lower_ascii(name.substr(dot + 1));
    if (extension == "png" || extension == "apng") return ScreenshotFormat::Png;
    if (extension == "jpg" || extension == "jpeg" || extension == "jfif") return ScreenshotFormat::Jpeg;
    if (extension == "gif") return ScreenshotFormat::Gif;
    if (extension == "webp") return ScreenshotFormat::WebP;
    if (extension == "tif" || extension == "tiff") return ScreenshotFormat::Tiff;
    if (extension == "bmp") return ScreenshotFormat::Bmp;
    if (extension == "ico") return ScreenshotFormat::Ico;
    return std::nullopt;
}

std::optional<std::string> screenshot_target_refusal(const std::string& path, bool partly_read) {
    // Looked at as it is about to be written over, by what it holds; a file
    // whose content cannot be read may hold a document all the same.
    Result<bool> layered = look_for_layered_document(path);
    if (!layered.ok()) {
        return fmt::format("the file could not be read ({}), so it may hold a layered document that a screenshot "
                           "would replace. Choose another name",
                           layered.error());
    }
    if (*layered) {
        return "the file holds a layered document; a screenshot would replace it with a picture of the window. "
               "Choose another name";
    }
    if (partly_read) {
        return "the open document was read from this file only in part; writing over it would lose the rest. "
               "Choose another name";
    }
    return std::nullopt;
}

Result<void> write_screenshot(const std::string& path, const RgbaImage& image, bool partly_read) {
    auto expected = rgba_byte_count(image.width, image.height);
    // A 0 × 0 frame without pixels could agree with a byte count of 0, so the sides are tested as
    // well as the buffer's length.
    if (!expected || *expected != image.pixels.size() || image.width == 0 || image.height == 0) {
        return make_error("the captured frame is empty");
    }
    auto format = screenshot_format(path);
    if (!format) return make_error("unsupported extension (use png, jpg, gif, webp, tiff, bmp or ico)");
    // Refusal and encoding both come before the write, so a failure in either leaves the target as
    // it was.
    if (auto refusal = screenshot_target_refusal(path, partly_read)) return make_error(*refusal);
    auto bytes = encode(*format, image);
    if (!bytes.ok()) return make_error(bytes.error());
    return write_file_atomically(path, bytes.value());
}

void save_screenshot(ScreenshotRun& run, const RgbaImage& image) {
    // Raised before the encoding, so the watchdog's longer limit covers making the picture as well
    // as writing it.
    run.writing.store(true);
    auto written = write_screenshot(run.path, image, run.partly_read_target);
    // The path is shown with its control characters escaped: it may not add lines.
    const std::string shown = terminal_safe(run.path);
    std::string line = written.ok() ? fmt::format("Screenshot saved to {}\n", shown)
                                    : fmt::format("Screenshot not saved to {}: {}\n", shown, terminal_safe(written.error()));
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    // `done` goes last: a watchdog that sees it set finds the final `saved` and the report already
    // printed.
    run.saved.store(written.ok());
    run.done.store(true);
}

void exit_watchdog(std::shared_ptr<ScreenshotRun> run) {
    constexpr int kStepMs = 20;
    // Time is counted in sleeps over the whole run, not afresh for the write: 150 steps without a
    // capture reach 3000 ms, and a write that starts after 2000 ms has 58000 of the 60000 ms left.
    for (int waited = 0; !run->done.load(); waited += kStepMs) {
        // A frame that is being written gets its time, so no half file is left.
        int limit = run->writing.load() ? kScreenshotWriteWaitMs : kScreenshotCaptureWaitMs;
        if (waited >= limit) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(kStepMs));
    }
    bool saved = run->saved.load();
    if (!run->done.load()) {
        std::string reason = run->writing.load() ? fmt::format("writing took longer than {} s", kScreenshotWriteWaitMs / 1000)
                                                 : fmt::format("the window was not captured within {} s",
                                                               kScreenshotCaptureWaitMs / 1000);
        std::fputs(fmt::format("Screenshot not saved to {}: {}\n", terminal_safe(run->path), reason).c_str(), stderr);
    }
    // `_Exit` need not flush the standard streams, so it is done by hand.
    std::fflush(stdout);
    std::fflush(stderr);
    // Ends the process without running destructors under the UI thread's feet.
    std::_Exit(saved ? 0 : 1);
}

void screenshot_step(EditorApp& app) {
    if (!app.screenshot_path) return;
    if (app.frame_counter < kScreenshotFrame) {
        // An idle window draws nothing, so each early frame has to ask for the next one.
        request_repaint(0.0);
        return;
    }
    if (app.screenshot_requested) return;
    app.screenshot_requested = true;

    auto run = std::make_shared<ScreenshotRun>();
    run->path = *app.screenshot_path;
    run->partly_read_target = is_partially_read(app, run->path);
    auto request = std::make_shared<CaptureRequest>();
    request->callback = [run](const RgbaImage& image) { save_screenshot(*run, image); };
    WindowContext& context = window_context();
    context.capture_request = request;
    request_repaint(0.0);
    // The hook gets the run in place of the thread below, which would end the whole process.
    if (context.start_exit_watchdog) {
        context.start_exit_watchdog(run);
    } else {
        std::thread(exit_watchdog, run).detach();
    }
}

}  // namespace tavorline
