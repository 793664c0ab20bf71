// Whole frames as the window draws them, rendering included: the main
// layout is built and rendered with the toolkit's OpenGL 3 renderer into an
// offscreen framebuffer of the window's size, and every frame ends with
// glFinish, so the time is what a user waits for. The demo and a
// 10,000-object page, at rest and while one object is dragged, then with
// every object selected (Select All) at rest and dragged, and the objects a
// marquee over the page's left half selects (about half of them, scattered
// through the stacking order) dragged, each with the canvas's cached
// pictures (cache:1) and without them (cache:0, every object painted in
// every frame). BM_GlDragResume times the first frame of a held drag that
// moves on after the pointer rested.
//
// Needs a display for its OpenGL context (Xvfb in CI: xvfb-run -a); without
// one it says so in one line and runs nothing.

#include <benchmark/benchmark.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/demo.h"
#include "app/edit/selection.h"
#include "app/tools/marquee.h"
#include "big_page.h"
#include "layout/main_layout.h"
#include "shell/offscreen_canvas.h"
#include "ui/fonts.h"
#include "ui/frame_events.h"
#include "ui/window_context.h"

using namespace tavorline;

namespace {

constexpr int kWidth = 1360;
constexpr int kHeight = 860;

// A hidden window for the OpenGL context, a toolkit context with the
// editor's fonts and the OpenGL renderer, and the framebuffer frames go to.
class GlFrames {
public:
    explicit GlFrames(bool cache) {
        if (!glfwInit()) {
            error_ = "no display for an OpenGL context (run under xvfb-run)";
            return;
        }
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
        window_ = glfwCreateWindow(kWidth, kHeight, "bench", nullptr, nullptr);
        if (!window_) {
            error_ = "no OpenGL 3 context";
            return;
        }
        glfwMakeContextCurrent(window_);
        glfwSwapInterval(0);
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(static_cast<float>(kWidth), static_cast<float>(kHeight));
        io.DeltaTime = 1.0f / 60.0f;
        install_glfw_key_map(io);
        set_window_context(io, &context_);
        context_.fonts = install_fonts(*io.Fonts);
        ImGui_ImplOpenGL3_Init("#version 130");
        context_.upload_texture = [this](const RgbaImage& image, const std::string&) -> std::optional<std::uint64_t> {
            if (image.width == 0 || image.height == 0) return std::nullopt;
            textures_.push_back(upload_rgba_texture(image));
            return textures_.back();
        };
        context_.release_texture = [this](std::uint64_t handle) {
            auto texture = static_cast<GLuint>(handle);
            std::erase(textures_, texture);
            glDeleteTextures(1, &texture);
        };
        if (cache) install_offscreen_pictures(context_);

        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(1, &colour_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) error_ = "no offscreen framebuffer";
    }

    ~GlFrames() {
        if (!window_) return;
        release_offscreen_pictures(context_);
        ImGui_ImplOpenGL3_Shutdown();
        ImGui::DestroyContext();
        if (!textures_.empty()) glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteRenderbuffers(1, &colour_);
        glfwDestroyWindow(window_);
    }

    GlFrames(const GlFrames&) = delete;
    GlFrames& operator=(const GlFrames&) = delete;

    const std::string& error() const { return error_; }
    ImGuiIO& io() { return ImGui::GetIO(); }
    // The vertices the last frame sent to OpenGL, the pictures' not counted.
    int vertices() const { return vertices_; }

    // One frame of the main layout, rendered and finished.
    void frame(EditorApp& app) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui::NewFrame();
        main_layout(app);
        ImGui::Render();
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        glFinish();
        vertices_ = ImGui::GetDrawData()->TotalVtxCount;
        context_.events.clear();
    }

private:
    GLFWwindow* window_ = nullptr;
    WindowContext context_;
    std::vector<GLuint> textures_;
    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    std::string error_;
    int vertices_ = 0;
};

EditorApp document(int which) {
    EditorApp app = which == 0 ? test_app_state() : app_with_mixed_objects(10000);
    if (which == 0) build_demo_showcase(app);
    app.splash_dismissed = true;
    app.status.clear();
    return app;
}

// Where a page point is on screen: the canvas reports the page point under
// two pointer positions.
std::optional<ImVec2> screen_of(GlFrames& gl, EditorApp& app, Vec2f page_point) {
    ImVec2 a(400, 300), b(700, 500);
    gl.io().MousePos = a;
    gl.frame(app);
    std::optional<Vec2f> da = app.pointer_doc_pos;
    gl.io().MousePos = b;
    gl.frame(app);
    std::optional<Vec2f> db = app.pointer_doc_pos;
    if (!da || !db || da->x == db->x || da->y == db->y) return std::nullopt;
    const float sx = (b.x - a.x) / (db->x - da->x), sy = (b.y - a.y) / (db->y - da->y);
    return ImVec2(a.x + (page_point.x - da->x) * sx, a.y + (page_point.y - da->y) * sy);
}

// Selects what a marquee from above the page's top left corner to the
// bottom of its middle takes; false when that is not about half the page.
bool select_left_half(EditorApp& app) {
    marquee_release(app, Vec2f{-10, -10}, Vec2f{960, 1090}, Vec2f{960, 1090}, false);
    const std::size_t count = app.selection.size();
    return count > 4000 && count < 6000;
}

// Presses on `page_point` and moves past the drag threshold.
std::optional<ImVec2> start_drag(GlFrames& gl, EditorApp& app, Vec2f page_point) {
    std::optional<ImVec2> grip = screen_of(gl, app, page_point);
    if (!grip) return std::nullopt;
    gl.io().MousePos = *grip;
    gl.frame(app);
    gl.io().MouseDown[0] = true;
    gl.frame(app);  // the press
    gl.io().MousePos = ImVec2(grip->x + 12, grip->y + 8);
    gl.frame(app);  // past the drag threshold
    gl.frame(app);
    return grip;
}

// Releases the drag; false when it did not make exactly one undo step.
bool end_drag(GlFrames& gl, EditorApp& app, std::size_t steps_before) {
    gl.io().MouseDown[0] = false;
    gl.frame(app);
    return app.undo_stack.size() == steps_before + 1;
}

// state.range(0): 0 the demo, 1 the 10,000-object page; range(1): 0 at
// rest, 1 dragging one object, 2 at rest with every object selected, 3
// dragging every object, 4 dragging what a marquee over the left half
// selects; range(2): 1 with cached pictures.
void BM_GlFrame(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const bool dragging = state.range(1) == 1 || state.range(1) >= 3;
    const bool everything = state.range(1) == 2 || state.range(1) == 3;
    GlFrames gl(state.range(2) != 0);
    if (!gl.error().empty()) return state.SkipWithError(gl.error().c_str());
    EditorApp app = document(which);
    gl.io().MousePos = ImVec2(-100, -100);
    if (everything) {
        select_all(app);
        if (app.selection.size() < (which == 0 ? 2u : 10000u)) return state.SkipWithError("Select All left objects out");
    }
    if (state.range(1) == 4 && !select_left_half(app)) return state.SkipWithError("the marquee did not take half the page");
    for (int i = 0; i < 3; ++i) gl.frame(app);  // fits the page, makes the textures

    std::optional<ImVec2> grip;
    const std::size_t steps_before = app.undo_stack.size();
    if (dragging) {
        // The demo's flame; the big page's rectangle from the middle of the stack.
        grip = start_drag(gl, app, which == 0 ? Vec2f{274, 300} : Vec2f{350, 350});
        if (!grip) return state.SkipWithError("the canvas was not found");
    }
    float step = 0;
    for (auto _ : state) {
        if (grip) {
            step = step >= 30 ? 0 : step + 1;
            gl.io().MousePos = ImVec2(grip->x + 12 + step, grip->y + 8 + step / 2);
        }
        gl.frame(app);
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["vertices"] = gl.vertices();
    if (grip && !end_drag(gl, app, steps_before)) state.SkipWithError("the drag did not move the objects in one undo step");
}

// A held drag on the 10,000-object page that rests for a third of a second
// (frames of a sixtieth) between moves: the time is that of the first frame
// after each rest. state.range(0): 0 every object selected, 1 the marquee's
// left half; range(1): 1 with cached pictures.
void BM_GlDragResume(benchmark::State& state) {
    GlFrames gl(state.range(1) != 0);
    if (!gl.error().empty()) return state.SkipWithError(gl.error().c_str());
    EditorApp app = document(1);
    gl.io().MousePos = ImVec2(-100, -100);
    if (state.range(0) == 0) select_all(app);
    else if (!select_left_half(app)) return state.SkipWithError("the marquee did not take half the page");
    for (int i = 0; i < 3; ++i) gl.frame(app);
    const std::size_t steps_before = app.undo_stack.size();
    const std::optional<ImVec2> grip = start_drag(gl, app, Vec2f{350, 350});
    if (!grip) return state.SkipWithError("the canvas was not found");
    float step = 0;
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i) gl.frame(app);
        step = step >= 30 ? 0 : step + 1;
        gl.io().MousePos = ImVec2(grip->x + 12 + step, grip->y + 8 + step / 2);
        const auto start = std::chrono::steady_clock::now();
        gl.frame(app);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (!end_drag(gl, app, steps_before)) state.SkipWithError("the drag did not move the objects in one undo step");
}

// The heap bytes in use, in MiB.
double heap_mib() {
    struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

EditorApp scene(int which) {
    EditorApp app;
    switch (which) {
        case 0: app = app_with_page_sized(1000, PageSized::FlatRect, false); break;
        case 1: app = app_with_page_sized(1000, PageSized::RadialGradient, false); break;
        case 2: app = app_with_page_sized(1000, PageSized::FlatRect, true); break;
        case 3: app = app_with_page_sized(1000, PageSized::RadialGradient, true); break;
        case 4: app = app_with_guides(0); break;
        default: app = app_with_guides(10000); break;
    }
    app.splash_dismissed = true;
    app.status.clear();
    return app;
}

// Frames that paint the whole page afresh, as the first one does (the zoom
// moves by a hair in each, so no cached picture can be drawn), with cached
// pictures. state.range(0): 0 a thousand page-sized flat rectangles, 1 as
// many page-sized radial gradients, 2 and 3 the same staggered so that none
// hides the others, 4 a page of 200 shapes, 5 the same with 10,000 guides.
// The counter `kept_mib` is what the window holds after the frames over
// what it held before the first one: draw lists, pictures, textures.
void BM_GlSceneFrame(benchmark::State& state) {
    GlFrames gl(true);
    if (!gl.error().empty()) return state.SkipWithError(gl.error().c_str());
    EditorApp app = scene(static_cast<int>(state.range(0)));
    gl.io().MousePos = ImVec2(-100, -100);
    const double before = heap_mib();
    for (int i = 0; i < 3; ++i) gl.frame(app);  // fits the page
    const float zoom = app.doc.zoom;
    bool nudged = false;
    for (auto _ : state) {
        nudged = !nudged;
        app.doc.zoom = nudged ? zoom * 1.0001f : zoom;
        gl.frame(app);
    }
    state.counters["kept_mib"] = heap_mib() - before;
    state.counters["vertices"] = gl.vertices();
}

}  // namespace

BENCHMARK(BM_GlFrame)
    ->ArgNames({"page", "drag", "cache"})
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3}, {0, 1}})
    ->Args({1, 4, 0})
    ->Args({1, 4, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_GlDragResume)
    ->ArgNames({"selection", "cache"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

BENCHMARK(BM_GlSceneFrame)->ArgName("scene")->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    if (!glfwInit()) {
        std::puts("bench_ui_gl_frame: skipped: no display for an OpenGL context (run it under xvfb-run -a)");
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    glfwTerminate();
    return 0;
}
