/*
 * Fades a logo in and out over the centre of the main viewport. Each call of the overlay handles
 * dismissal first, then turns the time since its start into an alpha byte, then draws the texture
 * at that alpha. The start time, the dismissed flag and the uploaded texture live in `EditorApp`,
 * so they carry over from frame to frame.
 */
#include "dialogs/splash/splash.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/editor_app.h"
#include "ui/embedded_images.h"
#include "ui/frame_events.h"
#include "ui/painter_colors.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

// A button let go this frame counts unless the pointer strayed too far while it was down. Both
// distances are squared, which spares a square root.
bool pointer_clicked() {
    const ImGuiIO& io = ImGui::GetIO();
    float threshold = io.MouseDragThreshold * io.MouseDragThreshold;
    for (int button = 0; button < IM_ARRAYSIZE(io.MouseReleased); ++button) {
        if (io.MouseReleased[button] && io.MouseDragMaxDistanceSqr[button] < threshold) return true;
    }
    return false;
}

std::optional<std::uint64_t> splash_texture(EditorApp& app) {
    if (app.splash_texture) return app.splash_texture;
    auto image = decode_png(splash_png());
    if (!image) {
        std::fprintf(stderr, "valid splash logo\n");
        std::abort();
    }
    WindowContext& context = window_context();
    // Without an upload function the texture stays empty: nothing is drawn, and the next frame
    // decodes the image again.
    if (context.upload_texture) app.splash_texture = context.upload_texture(*image, "tavorline_splash_tex");
    return app.splash_texture;
}

}  // namespace

std::optional<std::uint8_t> splash_alpha(float elapsed) {
    elapsed = std::max(elapsed, 0.0f);
    if (elapsed >= kSplashDuration) return std::nullopt;
    float opacity = 1.0f;
    if (elapsed < kSplashFadeIn) {
        opacity = std::min(elapsed * 4.0f, 1.0f);
    } else if (elapsed > kSplashFadeOutStart) {
        // At 2.275 s, 0.125 s remain: opacity 0.25, and 63.75 truncates to byte 63.
        opacity = std::clamp((kSplashDuration - elapsed) * 2.0f, 0.0f, 1.0f);
    }
    return static_cast<std::uint8_t>(std::clamp(opacity * 255.0f, 0.0f, 255.0f));
}

void splash_overlay(EditorApp& app) {
    WindowContext& context = window_context();
    if (pointer_clicked() || escape_pressed(context.events)) {
        app.splash_dismissed = true;
        return;
    }
    if (app.screenshot_path || app.splash_dismissed) return;

    double now = ImGui::GetTime();
    // The clock starts at the first frame that gets this far, not at time 0.
    if (!app.splash_start) app.splash_start = now;
    auto alpha = splash_alpha(static_cast<float>(std::max(now - *app.splash_start, 0.0)));
    if (!alpha) return;

    auto texture = splash_texture(app);
    if (texture) {
        ImVec2 center = ImGui::GetMainViewport()->GetCenter();
        ImVec2 min(center.x - kSplashWidth * 0.5f, center.y - kSplashHeight * 0.5f);
        ImVec2 max(min.x + kSplashWidth, min.y + kSplashHeight);
        // White at the alpha byte, premultiplied as the state keeps colours.
        Rgba tint{*alpha, *alpha, *alpha, *alpha};
        ImGui::GetForegroundDrawList()->AddImage(texture_id(*texture), min, max, ImVec2(0, 0), ImVec2(1, 1),
                                                 to_im_color(tint));
    }
    // Asks for the next frame so the fade moves without input; the early returns above skip this,
    // which ends the requests.
    request_repaint(kSplashRepaintDelay);
}

}  // namespace tavorline
