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
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/numeric.h"
#include "shell/hand_cursors.h"
#include "shell/offscreen_canvas.h"
#include "shell/x_errors.h"
#include "shell/xdnd_hover.h"
#include "ui/fonts.h"

namespace tavorline {

namespace {

// What the window keeps between the GLFW callbacks and the frame loop.
struct ShellState {
    WindowContext context;
    std::vector<InputEvent> pending_events;  // arrived since the last frame began
    std::vector<DroppedItem> pending_drops;  // files released on the window since then
    bool input_seen = true;
    // Geometry remembered in the toolkit memory file.
    std::optional<std::array<int, 4>> saved_geometry;  // x, y, width, height
    std::array<int, 4> current_geometry{};
    bool keep_geometry = false;
    std::array<int, 4> windowed_geometry{0, 0, 1360, 860};  // to return to from full screen
};

ShellState* shell_of(GLFWwindow* window) { return static_cast<ShellState*>(glfwGetWindowUserPointer(window)); }

template <class Event>
void push_event(ShellState& shell, Event event) {
    InputEvent entry;
    entry.event.emplace<Event>(std::move(event));
    shell.pending_events.push_back(std::move(entry));
}

std::string last_glfw_error(const char* fallback) {
    const char* description = nullptr;
    if (glfwGetError(&description) != GLFW_NO_ERROR && description) return description;
    return fallback;
}

Modifiers modifiers_of(int mods) {
    return Modifiers{(mods & GLFW_MOD_ALT) != 0, (mods & GLFW_MOD_CONTROL) != 0, (mods & GLFW_MOD_SHIFT) != 0};
}

// Ours, installed before the toolkit backend's, which calls it first.
void on_key(GLFWwindow* window, int glfw_key, int, int action, int mods) {
    ShellState* shell = shell_of(window);
    shell->input_seen = true;
    Key key;
    if (!key_from_glfw(glfw_key, key)) return;
    KeyEvent event{key, action != GLFW_RELEASE, action == GLFW_REPEAT, modifiers_of(mods)};
    push_event(*shell, event);
    if (!event.pressed || !event.modifiers.ctrl || event.modifiers.alt) return;
    // The platform's copy, cut and paste commands.
    if (key == Key::C) push_event(*shell, ClipboardEvent{ClipboardCommand::Copy, {}});
    if (key == Key::X) push_event(*shell, ClipboardEvent{ClipboardCommand::Cut, {}});
    if (key == Key::V) {
        const char* text = glfwGetClipboardString(window);
        push_event(*shell, ClipboardEvent{ClipboardCommand::Paste, text ? text : ""});
    }
}

void on_char(GLFWwindow* window, unsigned int codepoint) {
    ShellState* shell = shell_of(window);
    shell->input_seen = true;
    char utf8[5] = {};
    ImTextCharToUtf8(utf8, codepoint);
    push_event(*shell, TextEvent{utf8});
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
void on_cursor(GLFWwindow* window, double, double) { on_input(window); }
void on_button(GLFWwindow* window, int, int, int) { on_input(window); }
void on_scroll(GLFWwindow* window, double, double) { on_input(window); }
void on_focus(GLFWwindow* window, int) { on_input(window); }
void on_enter(GLFWwindow* window, int) { on_input(window); }
void on_size(GLFWwindow* window, int, int) { on_input(window); }
void on_refresh(GLFWwindow* window) { on_input(window); }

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

GLuint upload_rgba_texture(const RgbaImage& image) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(image.width), static_cast<GLsizei>(image.height), 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    return texture;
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

}  // namespace

Result<void> run_window_shell(const WindowOptions& options, const ShellCreator& creator) {
    if (!glfwInit()) return make_error(last_glfw_error("the windowing system is not available"));

    ShellState shell;
    shell.keep_geometry = options.keep_window_geometry && options.toolkit_memory_file.has_value();

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    set_window_context(io, &shell.context);
    std::string memory_file;
    if (options.toolkit_memory_file) {
        std::error_code error;
        std::filesystem::create_directories(options.toolkit_memory_file->parent_path(), error);
        if (!error) memory_file = options.toolkit_memory_file->string();
    }
    io.IniFilename = memory_file.empty() ? nullptr : memory_file.c_str();
    register_geometry_handler(shell);
    if (io.IniFilename) ImGui::LoadIniSettingsFromDisk(io.IniFilename);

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

    glfwSetKeyCallback(window, on_key);
    glfwSetCharCallback(window, on_char);
    glfwSetCursorPosCallback(window, on_cursor);
    glfwSetMouseButtonCallback(window, on_button);
    glfwSetScrollCallback(window, on_scroll);
    glfwSetWindowFocusCallback(window, on_focus);
    glfwSetCursorEnterCallback(window, on_enter);
    glfwSetWindowSizeCallback(window, on_size);
    glfwSetWindowRefreshCallback(window, on_refresh);
    glfwSetDropCallback(window, on_drop);
    ImGui_ImplGlfw_InitForOpenGL(window, true);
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
    // The pointer shapes the toolkit lacks.
    GLFWcursor* crosshair = glfwCreateStandardCursor(GLFW_CROSSHAIR_CURSOR);
    GLFWcursor* pointing_hand = glfwCreateStandardCursor(GLFW_HAND_CURSOR);
    GLFWcursor* open_hand = create_open_hand_cursor();
    GLFWcursor* closed_hand = create_closed_hand_cursor();

    ShellHooks hooks = creator(shell.context);

    double last_save = glfwGetTime();
    std::optional<double> repaint_after;
    while (true) {
        keep_x_errors_harmless();
        if (shell.input_seen || (repaint_after && *repaint_after <= 0.0)) {
            glfwPollEvents();
        } else if (repaint_after) {
            glfwWaitEventsTimeout(*repaint_after);
        } else {
            glfwWaitEvents();
        }
        bool had_input = shell.input_seen;
        shell.input_seen = false;

        WindowContext& context = shell.context;
        context.events = std::move(shell.pending_events);
        shell.pending_events.clear();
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

        if (shell.keep_geometry && !glfwGetWindowMonitor(window) && !glfwGetWindowAttrib(window, GLFW_MAXIMIZED)) {
            std::array<int, 4> geometry{};
            glfwGetWindowPos(window, &geometry[0], &geometry[1]);
            glfwGetWindowSize(window, &geometry[2], &geometry[3]);
            if (geometry != shell.current_geometry) {
                shell.current_geometry = geometry;
                ImGui::MarkIniSettingsDirty();
            }
        }

        // The canvas's pointer shape; while one is set the toolkit backend
        // leaves the pointer alone, and it takes over again once none is.
        if (context.cursor != previous_cursor || context.cursor) {
            GLFWcursor* shape = nullptr;
            if (context.cursor == PointerCursor::Crosshair) shape = crosshair;
            if (context.cursor == PointerCursor::PointingHand) shape = pointing_hand;
            if (context.cursor == PointerCursor::OpenHand) shape = open_hand ? open_hand : pointing_hand;
            if (context.cursor == PointerCursor::ClosedHand) shape = closed_hand ? closed_hand : pointing_hand;
            if (shape) glfwSetCursor(window, shape);
        }
        if (context.cursor) io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
        else io.ConfigFlags &= ~ImGuiConfigFlags_NoMouseCursorChange;

        if (context.set_fullscreen) {
            set_fullscreen(window, *context.set_fullscreen, shell);
            context.set_fullscreen.reset();
        }
        if (context.close_window) break;
        if (context.close_requested && !context.cancel_close) break;
        double now = glfwGetTime();
        if (now - last_save >= hooks.save_interval_seconds) {
            last_save = now;
            hooks.save();
        }
        repaint_after = context.repaint_after;
        // One more frame after input lets hover and release states settle.
        if (had_input) repaint_after = 0.0;
    }

    hooks.save();
    release_offscreen_pictures(shell.context);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    if (!textures.empty()) glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
    glfwDestroyWindow(window);
    if (crosshair) glfwDestroyCursor(crosshair);
    if (pointing_hand) glfwDestroyCursor(pointing_hand);
    if (open_hand) glfwDestroyCursor(open_hand);
    if (closed_hand) glfwDestroyCursor(closed_hand);
    glfwTerminate();
    return {};
}

}  // namespace tavorline
