#pragma once

// The native window and its event loop: GLFW with OpenGL 3 and the toolkit's
// backends. It opens the window, calls a creator once with the window
// context, then runs the frame, save and clear-colour hooks until the window
// closes. Frames are drawn for input (keys and buttons fed to the toolkit a
// transition a frame), until the toolkit has settled after it, and when a
// repaint asked for is due; in between the loop sleeps in the event wait,
// whose timeout is the earliest deadline (src/ui/frame_pacing.h).

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/shell/launch.h"
#include "base/result.h"
#include "formats/rasterize.h"
#include "ui/window_context.h"

namespace tavorline {

struct WindowOptions {
    std::string title;
    std::string application_id;  // the X11 window class
    WindowSize inner_size = kDefaultWindowSize;
    WindowSize minimum_inner_size = kMinimumWindowSize;
    bool size_given = false;  // an explicit size wins over the remembered one
    // Where the toolkit keeps its UI memory between runs; none keeps nothing.
    std::optional<std::filesystem::path> toolkit_memory_file;
    bool keep_window_geometry = true;
    bool screenshot_mode = false;
    std::optional<RgbaImage> icon;
};

struct ShellHooks {
    std::function<void()> update;                     // draws one frame
    std::function<void()> save;                       // periodic (between frames) and final save
    std::function<std::array<float, 4>()> clear_color;
    double save_interval_seconds = 30.0;
};

using ShellCreator = std::function<ShellHooks(WindowContext&)>;

// Returns when the window has closed, or the reason it could not open.
Result<void> run_window_shell(const WindowOptions& options, const ShellCreator& creator);

}  // namespace tavorline
