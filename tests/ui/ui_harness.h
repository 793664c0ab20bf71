#pragma once

// A toolkit context without a window or renderer, for tests and benchmarks:
// a fixed display size, the real font atlas (built once per process), frames
// run with NewFrame/…/Render, and injected pointer and key input. Textures
// are handed out as numbers; screenshot runs never start the real watchdog.

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "app/editor_app.h"
#include "doc/document.h"
#include "layout/main_layout.h"
#include "ui/fonts.h"
#include "ui/frame_events.h"
#include "shell/screenshot.h"
#include "ui/window_context.h"
#include "../support/states.h"

// Comparisons and printing for the toolkit's geometry in assertions.
inline bool operator==(const ImVec2& a, const ImVec2& b) { return a.x == b.x && a.y == b.y; }
inline bool operator==(const ImRect& a, const ImRect& b) { return a.Min == b.Min && a.Max == b.Max; }
inline void PrintTo(const ImVec2& v, std::ostream* out) { *out << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const ImRect& r, std::ostream* out) {
    *out << "(" << r.Min.x << ", " << r.Min.y << ")-(" << r.Max.x << ", " << r.Max.y << ")";
}

namespace tavorline::ui_test {

struct SharedFonts {
    ImFontAtlas atlas;
    UiFonts fonts;
};

inline SharedFonts& shared_fonts() {
    static SharedFonts* shared = [] {
        auto* built = new SharedFonts;
        built->fonts = install_fonts(built->atlas);
        built->atlas.TexID = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(1));
        return built;
    }();
    return *shared;
}

// A state whose 400 × 300 grey page is shown at zoom 1, centred, with the
// splash gone, no rulers and nothing fitted on start.
inline EditorApp grey_page_state() {
    EditorApp app = test_app_state();
    app.splash_dismissed = true;
    app.fit_view_requested = false;
    app.show_rulers = false;
    Page& page = current_page_mut(app.doc);
    page.width = 400;
    page.height = 300;
    page.bg_color = opaque(90, 90, 90);
    app.doc.zoom = 1.0f;
    app.doc.pan = {0, 0};
    return app;
}

class UiHarness {
public:
    explicit UiHarness(ImVec2 display_size = ImVec2(1360.0f, 860.0f)) {
        previous_ = ImGui::GetCurrentContext();
        context_ = ImGui::CreateContext(&shared_fonts().atlas);
        ImGui::SetCurrentContext(context_);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = display_size;
        io.DeltaTime = 1.0f / 60.0f;
        // As the OpenGL 3 backend does: large draw lists split by vertex offset.
        io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
        install_glfw_key_map(io);
        window.fonts = shared_fonts().fonts;
        window.upload_texture = [this](const RgbaImage& image, const std::string& name) -> std::optional<std::uint64_t> {
            uploaded_names.push_back(name);
            if (image.width == 0) return std::nullopt;
            return next_texture_++;
        };
        window.release_texture = [this](std::uint64_t handle) { released_textures.push_back(handle); };
        window.start_exit_watchdog = [this](std::shared_ptr<ScreenshotRun> run) { watchdog_flags.push_back(run); };
        set_window_context(io, &window);
    }

    ~UiHarness() {
        ImGui::DestroyContext(context_);
        ImGui::SetCurrentContext(previous_);
    }

    UiHarness(const UiHarness&) = delete;
    UiHarness& operator=(const UiHarness&) = delete;

    ImGuiIO& io() { return ImGui::GetIO(); }

    // One frame: queued events are delivered, `body` draws, the frame is rendered.
    void frame(const std::function<void()>& body) {
        ImGui::SetCurrentContext(context_);
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = next_delta_;
        next_delta_ = 1.0f / 60.0f;
        window.events = std::move(queued_events_);
        queued_events_.clear();
        window.repaint_after.reset();
        window.cursor.reset();
        window.cancel_close = false;
        window.close_requested = std::exchange(close_next_frame_, false);
        for (int code : keys_to_release_) io.KeysDown[code] = false;
        keys_to_release_.clear();
        for (int code : keys_to_press_) {
            io.KeysDown[code] = true;
            keys_to_release_.push_back(code);
        }
        keys_to_press_.clear();
        ImGui::NewFrame();
        body();
        ImGui::Render();
    }

    void run_layout(EditorApp& app, int frames = 1) {
        for (int i = 0; i < frames; ++i) frame([&app] { main_layout(app); });
    }

    // The next frame starts `seconds` after this one.
    void advance(float seconds) { next_delta_ = seconds; }

    void move_mouse(ImVec2 position) { io().MousePos = position; }
    void set_mouse_button(int button, bool down) { io().MouseDown[button] = down; }

    // A key press (with its event) in the next frame, released in the one after.
    void press_key(Key key, Modifiers modifiers = {}) {
        InputEvent event;
        event.event = KeyEvent{key, true, false, modifiers};
        queued_events_.push_back(std::move(event));
        keys_to_press_.push_back(glfw_key_code(key));
        io().KeyCtrl = modifiers.ctrl;
        io().KeyShift = modifiers.shift;
        io().KeyAlt = modifiers.alt;
    }

    // Any other event (a clipboard command, typed text) in the next frame.
    void queue_event(InputEvent event) { queued_events_.push_back(std::move(event)); }

    void request_close() { close_next_frame_ = true; }

    // The region window drawn under this id in the last frame, if it was drawn.
    ImGuiWindow* drawn_window(const char* name) {
        ImGuiWindow* found = ImGui::FindWindowByName(name);
        return found && found->Active ? found : nullptr;
    }

    // A point where the pointer hovers item `id` inside `area` (at most
    // `width` from its left edge), found by sweeping the area while the whole
    // layout runs.
    std::optional<ImVec2> find_in_layout(EditorApp& app, const ImGuiWindow& area, ImGuiID id, float step_x = 8.0f,
                                         float width = FLT_MAX) {
        const float right = area.Pos.x + std::min(area.Size.x, width);
        for (float y = area.Pos.y + 2; y < area.Pos.y + area.Size.y; y += 4) {
            for (float x = area.Pos.x + 2; x < right; x += step_x) {
                move_mouse(ImVec2(x, y));
                run_layout(app);
                if (GImGui->HoveredId == id) return ImVec2(x, y);
            }
        }
        return std::nullopt;
    }

    WindowContext window;
    std::vector<std::string> uploaded_names;
    std::vector<std::uint64_t> released_textures;
    std::vector<std::shared_ptr<ScreenshotRun>> watchdog_flags;

private:
    ImGuiContext* previous_ = nullptr;
    ImGuiContext* context_ = nullptr;
    std::vector<InputEvent> queued_events_;
    std::vector<int> keys_to_press_;
    std::vector<int> keys_to_release_;
    float next_delta_ = 1.0f / 60.0f;
    bool close_next_frame_ = false;
    std::uint64_t next_texture_ = 100;
};

}  // namespace tavorline::ui_test
