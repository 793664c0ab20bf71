#include "shell/window_shell.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <GL/gl.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/numeric.h"
#include "shell/hand_cursors.h"
#include "shell/layout_memory.h"
#include "shell/offscreen_canvas.h"
#include "shell/x_errors.h"
#include "shell/xdnd_hover.h"
#include "ui/fonts.h"
#include "ui/frame_events_queue.h"
#include "ui/frame_pacing.h"

namespace tavorline {

namespace {

// What the window keeps between the GLFW callbacks and the frame loop.
struct ShellState {
    WindowContext context;
    // Keys, characters and buttons since they arrived; each frame takes its share.
    std::deque<QueuedInput> pending_input;
    HeldInput held_input;
    std::vector<DroppedItem> pending_drops;  // files released on the window since the last frame
    ImVec2 pointer{-FLT_MAX, -FLT_MAX};     // the pointer's last reported position
    ImVec2 pointer_told{-FLT_MAX, -FLT_MAX};  // where the toolkit has seen it, or will by the last queued click
    // Input the toolkit reads live (pointer moves, scrolling, focus, resizes) came.
    bool input_seen = true;
    // Geometry remembered in the toolkit memory file.
    std::optional<std::array<int, 4>> saved_geometry;  // x, y, width, height
    std::array<int, 4> current_geometry{};
    bool keep_geometry = false;
    std::string layout_memory_file;  // none keeps no layout memory
    std::array<int, 4> windowed_geometry{0, 0, 1360, 860};  // to return to from full screen
};

ShellState* shell_of(GLFWwindow* window) { return static_cast<ShellState*>(glfwGetWindowUserPointer(window)); }

std::string last_glfw_error(const char* fallback) {
    const char* description = nullptr;
    if (glfwGetError(&description) != GLFW_NO_ERROR && description) return description;
    return fallback;
}

// Keys, characters and buttons are ours alone: they are queued for the frames
// and told to the toolkit from there (the backend's own callbacks would tell
// it at once, where a quick press and release cancel out).
ImVec2 pointer_now(GLFWwindow* window, const ShellState& shell) {
    if (shell.pointer.x != -FLT_MAX) return shell.pointer;
    double x = 0.0, y = 0.0;
    glfwGetCursorPos(window, &x, &y);
    return ImVec2(static_cast<float>(x), static_cast<float>(y));
}

void on_key(GLFWwindow* window, int glfw_key, int, int action, int mods) {
    ShellState* shell = shell_of(window);
    QueuedInput key = queued_key(glfw_key, action != GLFW_RELEASE, action == GLFW_REPEAT, mods, [window] {
        const char* text = glfwGetClipboardString(window);
        return std::string(text ? text : "");
    });
    queue_key(shell->pending_input, shell->pointer_told, std::move(key), pointer_now(window, *shell));
}

void on_char(GLFWwindow* window, unsigned int codepoint) {
    shell_of(window)->pending_input.push_back(queued_character(codepoint));
}

void on_button(GLFWwindow* window, int button, int action, int) {
    ShellState* shell = shell_of(window);
    queue_button(shell->pending_input, shell->pointer_told, button, action == GLFW_PRESS, pointer_now(window, *shell),
                 glfwGetTime());
}

// Clicks, or pastes, still to come where the pointer was when they were made.
bool clicks_pending(const ShellState& shell) {
    return std::any_of(shell.pending_input.begin(), shell.pending_input.end(), carries_pointer);
}

void on_input(GLFWwindow* window) { shell_of(window)->input_seen = true; }

// Paths of files dropped on the window, as the platform delivers them.
void on_drop(GLFWwindow* window, int count, const char** paths) {
    ShellState* shell = shell_of(window);
    shell->input_seen = true;
    for (int i = 0; i < count; ++i) {
        if (paths[i]) shell->pending_drops.push_back(DroppedItem{std::string(paths[i]), std::nullopt});
    }
}
void on_cursor(GLFWwindow* window, double x, double y) {
    shell_of(window)->pointer = ImVec2(static_cast<float>(x), static_cast<float>(y));
    on_input(window);
}
void on_scroll(GLFWwindow* window, double, double) { on_input(window); }
void on_focus(GLFWwindow* window, int) { on_input(window); }
void on_enter(GLFWwindow* window, int) { on_input(window); }
void on_size(GLFWwindow* window, int, int) { on_input(window); }
void on_refresh(GLFWwindow* window) { on_input(window); }
void on_close(GLFWwindow* window) { on_input(window); }

// The main window's geometry as a section of the toolkit memory file.
void* geometry_open(ImGuiContext*, ImGuiSettingsHandler* handler, const char* name) {
    return std::strcmp(name, "MainWindow") == 0 ? handler->UserData : nullptr;
}

void geometry_read_line(ImGuiContext*, ImGuiSettingsHandler* handler, void*, const char* line) {
    auto* shell = static_cast<ShellState*>(handler->UserData);
    int x = 0, y = 0, width = 0, height = 0;
    if (std::sscanf(line, "Geometry=%d,%d,%d,%d", &x, &y, &width, &height) == 4 && width > 0 && height > 0) {
        shell->saved_geometry = std::array<int, 4>{x, y, width, height};
    }
}

void geometry_write_all(ImGuiContext*, ImGuiSettingsHandler* handler, ImGuiTextBuffer* out) {
    auto* shell = static_cast<ShellState*>(handler->UserData);
    if (!shell->keep_geometry) return;
    const auto& g = shell->current_geometry;
    out->appendf("[Tavorline][MainWindow]\nGeometry=%d,%d,%d,%d\n\n", g[0], g[1], g[2], g[3]);
}

void register_geometry_handler(ShellState& shell) {
    ImGuiSettingsHandler handler;
    handler.TypeName = "Tavorline";
    handler.TypeHash = ImHashStr("Tavorline");
    handler.ReadOpenFn = geometry_open;
    handler.ReadLineFn = geometry_read_line;
    handler.WriteAllFn = geometry_write_all;
    handler.UserData = &shell;
    ImGui::GetCurrentContext()->SettingsHandlers.push_back(handler);
}

// The backend's font texture, made again from the atlas after a new build.
void recreate_font_texture() {
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
}

// The frame just rendered, top row first, opaque as the window is.
RgbaImage read_back_frame(int width, int height) {
    RgbaImage image;
    auto bytes = rgba_byte_count(static_cast<std::size_t>(std::max(width, 0)), static_cast<std::size_t>(std::max(height, 0)));
    if (!bytes || *bytes == 0) return image;
    image.width = static_cast<std::uint32_t>(width);
    image.height = static_cast<std::uint32_t>(height);
    std::vector<std::uint8_t> bottom_up(*bytes);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
    image.pixels.resize(*bytes);
    std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::memcpy(image.pixels.data() + static_cast<std::size_t>(y) * row,
                    bottom_up.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
    }
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
}

int window_side(float value) { return saturate_cast<int>(std::round(value)); }

void set_fullscreen(GLFWwindow* window, bool fullscreen, ShellState& shell) {
    bool is_fullscreen = glfwGetWindowMonitor(window) != nullptr;
    if (fullscreen == is_fullscreen) return;
    if (fullscreen) {
        GLFWmonitor* monitor = glfwGetPrimaryMonitor();
        const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
        if (!mode) return;
        glfwGetWindowPos(window, &shell.windowed_geometry[0], &shell.windowed_geometry[1]);
        glfwGetWindowSize(window, &shell.windowed_geometry[2], &shell.windowed_geometry[3]);
        glfwSetWindowMonitor(window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    } else {
        const auto& g = shell.windowed_geometry;
        glfwSetWindowMonitor(window, nullptr, g[0], g[1], g[2], g[3], GLFW_DONT_CARE);
    }
}

void install_callbacks(GLFWwindow* window) {
    glfwSetKeyCallback(window, on_key);
    glfwSetCharCallback(window, on_char);
    glfwSetCursorPosCallback(window, on_cursor);
    glfwSetMouseButtonCallback(window, on_button);
    glfwSetScrollCallback(window, on_scroll);
    glfwSetWindowFocusCallback(window, on_focus);
    glfwSetCursorEnterCallback(window, on_enter);
    glfwSetWindowSizeCallback(window, on_size);
    glfwSetWindowRefreshCallback(window, on_refresh);
    glfwSetWindowCloseCallback(window, on_close);
    glfwSetDropCallback(window, on_drop);
}

// The toolkit backend chains the callbacks it finds (ours above, called
// first); for keys, characters and buttons ours replace its own again, as
// the frames feed those to the toolkit (src/ui/frame_events_queue.h).
void take_back_input_callbacks(GLFWwindow* window) {
    glfwSetKeyCallback(window, on_key);
    glfwSetCharCallback(window, on_char);
    glfwSetMouseButtonCallback(window, on_button);
}

// The deadlines the loop waits for between frames, in seconds of glfwGetTime.
struct LoopClock {
    static constexpr double kNever = std::numeric_limits<double>::infinity();
    double frame_deadline = kNever;  // the earliest frame asked for
    double next_save = 0.0;          // the shell's periodic save
    double layout_memory = kNever;   // the toolkit's writing of its layout memory

    void ask_frame_in(double now, double seconds) { frame_deadline = std::min(frame_deadline, now + std::max(seconds, 0.0)); }
};

bool frame_wanted(GLFWwindow* window, const ShellState& shell, const FramePacer& pacer, const LoopClock& clock,
                  double now) {
    return shell.input_seen || !shell.pending_input.empty() || pacer.frames_owed > 0 ||
           clock.frame_deadline <= now || glfwWindowShouldClose(window) || xdnd_messages_waiting();
}

// Takes the platform's events; sleeps until one comes or the earliest
// deadline is reached while no frame is wanted at once. An idle window
// draws nothing.
void wait_for_work(GLFWwindow* window, const ShellState& shell, const FramePacer& pacer, const LoopClock& clock) {
    double now = glfwGetTime();
    if (frame_wanted(window, shell, pacer, clock, now)) {
        glfwPollEvents();
        return;
    }
    double until = std::min({clock.next_save, clock.frame_deadline, clock.layout_memory});
    if (until == LoopClock::kNever) glfwWaitEvents();
    else glfwWaitEventsTimeout(std::max(until - now, 0.0));
}

// The timers that need no frame: the periodic save (a frame follows only
// when it changed what the window shows) and the toolkit's layout memory.
void run_timers_between_frames(ShellState& shell, const ShellHooks& hooks, LoopClock& clock, double now) {
    if (now >= clock.next_save) {
        shell.context.repaint_after.reset();
        hooks.save();
        clock.next_save = now + hooks.save_interval_seconds;
        if (shell.context.repaint_after) clock.ask_frame_in(now, *shell.context.repaint_after);
    }
    if (now >= clock.layout_memory) {
        write_layout_memory();
        clock.layout_memory = LoopClock::kNever;
    }
    save_layout_memory(shell.layout_memory_file);
}

void remember_geometry(GLFWwindow* window, ShellState& shell) {
    if (!shell.keep_geometry || glfwGetWindowMonitor(window) || glfwGetWindowAttrib(window, GLFW_MAXIMIZED)) return;
    std::array<int, 4> geometry{};
    glfwGetWindowPos(window, &geometry[0], &geometry[1]);
    glfwGetWindowSize(window, &geometry[2], &geometry[3]);
    if (geometry != shell.current_geometry) {
        shell.current_geometry = geometry;
        ImGui::MarkIniSettingsDirty();
    }
}

// The pointer shapes the toolkit lacks.
struct PointerShapes {
    GLFWcursor* crosshair = nullptr;
    GLFWcursor* pointing_hand = nullptr;
    GLFWcursor* open_hand = nullptr;
    GLFWcursor* closed_hand = nullptr;
};

PointerShapes create_pointer_shapes() {
    return PointerShapes{glfwCreateStandardCursor(GLFW_CROSSHAIR_CURSOR), glfwCreateStandardCursor(GLFW_HAND_CURSOR),
                         create_open_hand_cursor(), create_closed_hand_cursor()};
}

void destroy_pointer_shapes(PointerShapes& shapes) {
    for (GLFWcursor* shape : {shapes.crosshair, shapes.pointing_hand, shapes.open_hand, shapes.closed_hand}) {
        if (shape) glfwDestroyCursor(shape);
    }
}

// The canvas's pointer shape; while one is set the toolkit backend leaves
// the pointer alone, and it takes over again once none is.
void apply_pointer_shape(GLFWwindow* window, const WindowContext& context, std::optional<PointerCursor> previous,
                         const PointerShapes& shapes) {
    if (context.cursor == previous && !context.cursor) return;
    GLFWcursor* shape = nullptr;
    if (context.cursor == PointerCursor::Crosshair) shape = shapes.crosshair;
    if (context.cursor == PointerCursor::PointingHand) shape = shapes.pointing_hand;
    if (context.cursor == PointerCursor::OpenHand) shape = shapes.open_hand ? shapes.open_hand : shapes.pointing_hand;
    if (context.cursor == PointerCursor::ClosedHand) {
        shape = shapes.closed_hand ? shapes.closed_hand : shapes.pointing_hand;
    }
    if (shape) glfwSetCursor(window, shape);
}

}  // namespace

Result<void> run_window_shell(const WindowOptions& options, const ShellCreator& creator) {
    if (!glfwInit()) return make_error(last_glfw_error("the windowing system is not available"));

    ShellState shell;
    shell.keep_geometry = options.keep_window_geometry && options.toolkit_memory_file.has_value();

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    set_window_context(io, &shell.context);
    // The toolkit gets no file name: the layout memory is read and written
    // by us, through the checked walk.
    io.IniFilename = nullptr;
    register_geometry_handler(shell);
    if (options.toolkit_memory_file) shell.layout_memory_file = open_layout_memory(*options.toolkit_memory_file);

    int width = window_side(options.inner_size.width);
    int height = window_side(options.inner_size.height);
    int min_width = window_side(options.minimum_inner_size.width);
    int min_height = window_side(options.minimum_inner_size.height);
    bool restore_geometry = shell.keep_geometry && shell.saved_geometry && !options.size_given;
    if (restore_geometry) {
        width = std::clamp((*shell.saved_geometry)[2], min_width, window_side(kMaximumWindowSide));
        height = std::clamp((*shell.saved_geometry)[3], min_height, window_side(kMaximumWindowSide));
    }

    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHintString(GLFW_X11_CLASS_NAME, options.application_id.c_str());
    glfwWindowHintString(GLFW_X11_INSTANCE_NAME, options.application_id.c_str());
    if (options.screenshot_mode) {
        // A scripted capture should not take the focus from the user's work.
        glfwWindowHint(GLFW_FOCUS_ON_SHOW, GLFW_FALSE);
        glfwWindowHint(GLFW_FOCUSED, GLFW_FALSE);
    }
    GLFWwindow* window = glfwCreateWindow(width, height, options.title.c_str(), nullptr, nullptr);
    if (!window) {
        std::string reason = last_glfw_error("the window could not be created");
        ImGui::DestroyContext();
        glfwTerminate();
        return make_error(reason);
    }
    glfwSetWindowUserPointer(window, &shell);
    glfwSetWindowSizeLimits(window, min_width, min_height, GLFW_DONT_CARE, GLFW_DONT_CARE);
    if (restore_geometry) glfwSetWindowPos(window, (*shell.saved_geometry)[0], (*shell.saved_geometry)[1]);
    if (options.icon) {
        GLFWimage icon{static_cast<int>(options.icon->width), static_cast<int>(options.icon->height),
                       const_cast<unsigned char*>(options.icon->pixels.data())};
        glfwSetWindowIcon(window, 1, &icon);
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);

    install_callbacks(window);
    ImGui_ImplGlfw_InitForOpenGL(window, true);
    take_back_input_callbacks(window);
    ImGui_ImplOpenGL3_Init("#version 130");

    std::vector<GLuint> textures;
    shell.context.upload_texture = [&textures](const RgbaImage& image, const std::string&) -> std::optional<std::uint64_t> {
        if (image.width == 0 || image.height == 0) return std::nullopt;
        GLuint texture = upload_rgba_texture(image);
        textures.push_back(texture);
        return texture;
    };
    shell.context.release_texture = [&textures](std::uint64_t handle) {
        auto texture = static_cast<GLuint>(handle);
        auto found = std::find(textures.begin(), textures.end(), texture);
        if (found == textures.end()) return;
        textures.erase(found);
        glDeleteTextures(1, &texture);
    };
    GLint max_texture_size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_texture_size);
    if (max_texture_size > 0) shell.context.max_texture_size = max_texture_size;
    install_offscreen_pictures(shell.context);
    PointerShapes cursors = create_pointer_shapes();

    ShellHooks hooks = creator(shell.context);

    FramePacer pacer;
    LoopClock clock;
    clock.next_save = glfwGetTime() + hooks.save_interval_seconds;
    while (true) {
        keep_x_errors_harmless();
        wait_for_work(window, shell, pacer, clock);
        double now = glfwGetTime();
        run_timers_between_frames(shell, hooks, clock, now);
        if (!frame_wanted(window, shell, pacer, clock, now)) continue;

        WindowContext& context = shell.context;
        std::vector<QueuedInput> frame_input = take_frame_input(shell.pending_input);
        const bool had_input = shell.input_seen || !frame_input.empty();
        shell.input_seen = false;
        context.dropped_items = std::move(shell.pending_drops);
        shell.pending_drops.clear();
        context.close_requested = glfwWindowShouldClose(window) != 0;
        glfwSetWindowShouldClose(window, GLFW_FALSE);
        context.cancel_close = false;
        context.repaint_after.reset();
        context.files_hovering = watch_file_hover(window, glfwGetTime(), context.repaint_after);
        std::optional<PointerCursor> previous_cursor = context.cursor;
        context.cursor.reset();

        // The atlas can only grow between frames.
        if (add_noted_glyphs(*ImGui::GetIO().Fonts, context.fonts)) recreate_font_texture();

        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplGlfw_NewFrame();
        context.events = feed_frame_input(io, shell.held_input, std::move(frame_input));
        if (auto pressed_at = pending_paste_pointer(shell.pending_input); pressed_at && io.MousePos.x != -FLT_MAX) {
            io.MousePos = *pressed_at;
        }
        if (!clicks_pending(shell)) shell.pointer_told = io.MousePos;
        ImGui::NewFrame();
        hooks.update();
        ImGui::Render();

        int framebuffer_width = 0, framebuffer_height = 0;
        glfwGetFramebufferSize(window, &framebuffer_width, &framebuffer_height);
        glViewport(0, 0, framebuffer_width, framebuffer_height);
        auto clear = hooks.clear_color();
        glClearColor(clear[0], clear[1], clear[2], clear[3]);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        if (context.capture_request) {
            if (auto callback = context.capture_request->take()) callback(read_back_frame(framebuffer_width, framebuffer_height));
            context.capture_request.reset();
        }
        glfwSwapBuffers(window);

        remember_geometry(window, shell);
        apply_pointer_shape(window, context, previous_cursor, cursors);
        if (context.cursor) io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
        else io.ConfigFlags &= ~ImGuiConfigFlags_NoMouseCursorChange;

        if (context.set_fullscreen) {
            set_fullscreen(window, *context.set_fullscreen, shell);
            context.set_fullscreen.reset();
        }
        if (context.close_window) break;
        if (context.close_requested && !context.cancel_close) break;

        // What comes next: settling frames, the frame the layout asked for,
        // the caret's blink; and between frames, the toolkit's layout memory.
        now = glfwGetTime();
        note_frame(pacer, had_input, summarize_toolkit_frame());
        clock.frame_deadline = LoopClock::kNever;
        if (context.repaint_after) clock.ask_frame_in(now, *context.repaint_after);
        if (auto blink = caret_blink_delay()) clock.ask_frame_in(now, *blink);
        auto memory = layout_memory_delay();
        clock.layout_memory = memory ? now + *memory : LoopClock::kNever;
        // Asked for by the frame when its timer ran out during it.
        save_layout_memory(shell.layout_memory_file);
    }

    hooks.save();
    save_layout_memory(shell.layout_memory_file, true);
    release_offscreen_pictures(shell.context);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    if (!textures.empty()) glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
    glfwDestroyWindow(window);
    destroy_pointer_shapes(cursors);
    glfwTerminate();
    return {};
}

}  // namespace tavorline
