#include "shell/screenshot.h"

#include <stb_image_write.h>
#include <unistd.h>
#include <webp/encode.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "app/editor_app.h"
#include "base/numeric.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

std::string lower_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

void append_bytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    auto* bytes = static_cast<unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

std::optional<std::vector<unsigned char>> encode(ScreenshotFormat format, const RgbaImage& image) {
    std::vector<unsigned char> bytes;
    int width = static_cast<int>(image.width);
    int height = static_cast<int>(image.height);
    const unsigned char* pixels = image.pixels.data();
    switch (format) {
        case ScreenshotFormat::Png:
            if (!stbi_write_png_to_func(append_bytes, &bytes, width, height, 4, pixels, width * 4)) return std::nullopt;
            return bytes;
        case ScreenshotFormat::Jpeg:
            if (!stbi_write_jpg_to_func(append_bytes, &bytes, width, height, 4, pixels, 75)) return std::nullopt;
            return bytes;
        case ScreenshotFormat::Bmp:
            if (!stbi_write_bmp_to_func(append_bytes, &bytes, width, height, 4, pixels)) return std::nullopt;
            return bytes;
        case ScreenshotFormat::WebP: {
            std::uint8_t* output = nullptr;
            std::size_t size = WebPEncodeLosslessRGBA(pixels, width, height, width * 4, &output);
            if (size == 0 || !output) return std::nullopt;
            bytes.assign(output, output + size);
            WebPFree(output);
            return bytes;
        }
        case ScreenshotFormat::Gif:
        case ScreenshotFormat::Tiff:
        case ScreenshotFormat::Ico:
            // These come with the raster codec layer.
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ScreenshotFormat> screenshot_format(std::string_view path) {
    std::string_view name = path;
    if (auto slash = name.find_last_of('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    auto dot = name.rfind('.');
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

bool write_screenshot(const std::string& path, const RgbaImage& image) {
    auto expected = rgba_byte_count(image.width, image.height);
    if (!expected || *expected != image.pixels.size() || image.width == 0 || image.height == 0) return false;
    auto format = screenshot_format(path);
    if (!format) return false;
    auto bytes = encode(*format, image);
    if (!bytes) return false;

    std::filesystem::path target(path);
    std::filesystem::path temporary = target;
    temporary += fmt::format(".{}.partial", ::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

void save_screenshot(const std::string& path, const RgbaImage& image, std::atomic<bool>& done) {
    if (write_screenshot(path, image)) {
        std::fprintf(stderr, "Screenshot saved to %s\n", path.c_str());
        std::fflush(stderr);
    }
    done.store(true);
}

void exit_watchdog(std::shared_ptr<std::atomic<bool>> done) {
    for (int attempt = 0; attempt < 150 && !done->load(); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::fflush(stdout);
    std::fflush(stderr);
    // Ends the process without running destructors under the UI thread's feet.
    std::_Exit(0);
}

void screenshot_step(EditorApp& app) {
    if (!app.screenshot_path) return;
    if (app.frame_counter < kScreenshotFrame) {
        request_repaint(0.0);
        return;
    }
    if (app.screenshot_requested) return;
    app.screenshot_requested = true;

    auto done = std::make_shared<std::atomic<bool>>(false);
    auto request = std::make_shared<CaptureRequest>();
    request->callback = [path = *app.screenshot_path, done](const RgbaImage& image) {
        save_screenshot(path, image, *done);
    };
    WindowContext& context = window_context();
    context.capture_request = request;
    request_repaint(0.0);
    if (context.start_exit_watchdog) {
        context.start_exit_watchdog(done);
    } else {
        std::thread(exit_watchdog, done).detach();
    }
}

}  // namespace tavorline
