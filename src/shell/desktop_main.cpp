/*
 * Starts the desktop editor: parses the arguments, describes the window, and hands the window
 * shell a callback that builds the editor and its hooks. The hooks share one `EditorApp`. The
 * update hook lays out a frame, then passes the editor's window requests to the `WindowContext`
 * and applies the autosave rule; the save hook runs the saving step apart from drawing.
 */
#include "shell/desktop_main.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cstdio>
#include <memory>
#include <new>
#include <string>


#include "app/edit/guarded_edit.h"
#include "app/files/document_files.h"
#include "app/shell/frame_hooks.h"
#include "app/workspace/workspace_hooks.h"
#include "base/utf8.h"
#include "layout/main_layout.h"
#include "platform/config_folder.h"
#include "platform/jump_list.h"
#include "shell/screenshot.h"
#include "shell/toolkit_clipboard.h"
#include "ui/embedded_images.h"
#include "ui/fonts.h"

namespace tavorline {

namespace {

// Supplies the file and workspace functions that `create_editor_state` is given for the start.
StartServices desktop_start_services() {
    return StartServices{open_document_path, restore_saved_workspace, apply_workspace_preset, claim_workspace,
                         keep_last_session};
}

ShellHooks create_editor(const LaunchOptions& options, WindowContext& context) {
    context.fonts = install_fonts(*ImGui::GetIO().Fonts);
    // Each hook holds its own shared pointer, so the editor lives until the last hook is
    // destroyed.
    auto app = std::make_shared<EditorApp>(create_editor_state(options, desktop_start_services()));
    app->system_clipboard = std::make_shared<ToolkitClipboard>();
    WorkspaceSaver saver{workspace_signature, workspace_documents_change, autosave_workspace};

    ShellHooks hooks;
    // `context` is captured by reference and must outlive the hooks; `saver` is copied into them.
    hooks.update = [app, saver, &context] {
        try {
            main_layout(*app);
            // Runs after the layout and inside the same `try`, so running out of memory during a
            // capture is also reported in the status line.
            screenshot_step(*app);
        } catch (const std::bad_alloc&) {
            // The frame is given up, its windows closed properly; the open
            // documents and their unsaved changes stay.
            ImGui::ErrorCheckEndFrameRecover(nullptr);
            app->status = not_enough_memory("the last action");
        }
        // Requests are taken out as they are carried out, so each acts once; left in place, a
        // close or copy request would repeat every frame. This also runs after a frame that was
        // given up.
        WindowRequests& requests = app->window_requests;
        if (requests.fullscreen) context.set_fullscreen = std::exchange(requests.fullscreen, std::nullopt);
        if (std::exchange(requests.close, false)) context.close_window = true;
        if (auto text = std::exchange(requests.copy_text, std::nullopt)) ImGui::SetClipboardText(text->c_str());
        // The status line was drawn before the save: a message the save left
        // shows in the next frame.
        std::string status_before = app->status;
        if (auto delay = run_autosave_rule(*app, ImGui::GetTime(), saver)) request_repaint(*delay);
        if (app->status != status_before) request_repaint(0.0);
    };
    // Runs between frames; a frame follows only for a new message.
    hooks.save = [app, saver] {
        std::string status_before = app->status;
        run_save_hook(*app, saver);
        if (app->status != status_before) request_repaint(0.0);
    };
    hooks.clear_color = [app] { return clear_color(*app); };
    hooks.save_interval_seconds = kSaveHookInterval;
    return hooks;
}

}  // namespace

WindowOptions desktop_window_options(const LaunchOptions& options) {
    WindowOptions window;
    window.title = kWindowTitle;
    window.application_id = kApplicationId;
    window.inner_size = options.inner_size;
    window.size_given = options.size_given;
    window.screenshot_mode = options.screenshot.has_value();
    // Screenshot runs turn this off and also leave `toolkit_memory_file` unset, as does a normal
    // run for which no configuration folder is found.
    window.keep_window_geometry = !window.screenshot_mode;
    if (!window.screenshot_mode) {
        if (auto folder = program_config_folder()) window.toolkit_memory_file = *folder / "imgui.ini";
    }
    window.icon = decode_png(logo_png());
    return window;
}

int run_desktop(const std::vector<std::string>& args) {
    // Bad options end here with exit code 1, before the jump list is touched or a window is
    // opened.
    Result<LaunchOptions> parsed = parse_launch_options(args);
    if (!parsed) {
        std::fprintf(stderr, "tavorline: %s\n%s\n", terminal_safe(parsed.error()).c_str(), launch_usage_line().c_str());
        return 1;
    }
    // Refers into `parsed`, and the callback below captures it by reference, so `parsed` must stay
    // alive until `run_window_shell` returns.
    const LaunchOptions& options = *parsed;
    // The taskbar identity on this platform is the window's X11 class,
    // given with the window options; the jump list starts empty.
    update_jump_list({});
    WindowOptions window = desktop_window_options(options);
    auto result = run_window_shell(window, [&options](WindowContext& context) { return create_editor(options, context); });
    if (!result) {
        std::fprintf(stderr, "Tavorline could not start: %s\n", terminal_safe(result.error()).c_str());
        return 1;
    }
    return 0;
}

}  // namespace tavorline
