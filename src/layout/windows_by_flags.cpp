// The windows step: every window whose flag is set, in one fixed order, each
// framed here (title, first place, size, close box) with its body drawn
// inside, and its flag written back from what happened in it. A window
// opened earlier in the frame appears in this frame; a later window in the
// order is drawn over an earlier one.

#include "layout/windows_by_flags.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <optional>

#include "app/automation/assistant.h"
#include "app/editor_app.h"
#include "app/files/disk_changes.h"
#include "app/files/file_browser.h"
#include "app/layout/window_flags.h"
#include "canvas/floating_canvases.h"
#include "dialogs/automation/automation_windows.h"
#include "dialogs/document_dialogs.h"
#include "dialogs/file_browser/file_browser_window.h"
#include "dialogs/find_replace/find_replace_window.h"
#include "dialogs/unsaved_prompts.h"
#include "layout/chrome/about.h"
#include "layout/chrome/custom_theme.h"
#include "layout/chrome/welcome.h"
#include "menus/context_menu.h"
#include "regions/regions.h"
#include "regions/window_reach.h"
#include "net/ai_request.h"
#include "ui/painter_colors.h"
#include "ui/field_focus.h"
#include "ui/frame_events.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

struct FlagWindow {
    const char* title;
    Vec2f size;         // default size; a height of 0 fits the content every frame
    Vec2f minimum;      // 0: no limit on that axis
    bool resizable;
    Vec2f offset;       // of the default top-left corner from the area's centre
};

UsableArea usable(const LayoutArea& area) {
    return UsableArea{{area.min.x, area.min.y}, {area.max.x, area.max.y}};
}

ImVec2 im(Vec2f value) { return ImVec2(value.x, value.y); }

// An Escape press that no earlier step took (the shortcuts take Escape alone
// and with Shift or Alt; with Ctrl it reaches this step).
bool escape_reached_windows() {
    const std::vector<InputEvent>& events = window_context().events;
    return std::any_of(events.begin(), events.end(),
                       [](const InputEvent& input) { return !input.consumed && is_escape_press(input); });
}

// Begins the window at its default place, kept within reach of the main
// window; `open` is cleared by its close box. Always pair with ImGui::End.
bool begin_flag_window(const FlagWindow& window, const UsableArea& area, bool& open,
                       std::optional<Vec2f> position = std::nullopt) {
    Vec2f first_pos = position.value_or(window_default_position(area, window.offset));
    // The width stays; the height follows the content unless the user sizes it.
    Vec2f first_size{window.size.x, window.resizable ? window.size.y : 0.0f};
    place_next_dialog(window.title, WindowPlace{first_pos, first_size}, window.minimum);
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoCollapse;
    if (!window.resizable) flags |= ImGuiWindowFlags_NoResize;
    const bool visible = ImGui::Begin(window.title, &open, flags);
    mark_dialog_window();
    return visible;
}

// The common pattern: the body gets the palette and a finished fact; the flag
// stays set while the window is open and not finished.
template <typename Body>
void pattern_window(bool& flag, const FlagWindow& window, const UsableArea& area, const Palette& palette,
                    Body body) {
    if (!flag) return;
    bool open = true;
    bool finished = false;
    if (begin_flag_window(window, area, open)) body(palette, finished);
    ImGuiWindow* drawn = ImGui::GetCurrentWindow();
    ImGui::End();
    flag = open && !finished;
    if (!flag) forget_dialog_window(drawn);
}

void unsaved_changes_window(EditorApp& app, const UsableArea& area, const Palette& palette) {
    if (!app.unsaved_changes_visible) return;
    UnsavedChangesPrompt prompt = unsaved_changes_prompt(app);
    bool open = true;
    if (begin_flag_window({"Unsaved Changes", {460, 0}, {420, 0}, false, {-230, -130}}, area, open)) {
        unsaved_changes_body(app, palette, prompt);
    }
    ImGuiWindow* drawn = ImGui::GetCurrentWindow();
    ImGui::End();
    finish_unsaved_changes(app, prompt, open);
    if (!app.unsaved_changes_visible) forget_dialog_window(drawn);
}

void custom_theme_window(EditorApp& app, const UsableArea& area, const Palette& palette) {
    if (!app.custom_theme_visible) {
        app.custom_theme_working.reset();
        return;
    }
    // The first frame after opening takes the copy the window edits.
    if (!app.custom_theme_working) app.custom_theme_working = app.custom_palette;
    pattern_window(app.custom_theme_visible, {"Custom Theme", {430, 480}, {}, true, {-215, -210}}, area, palette,
                   [&app](const Palette& colours, bool& finished) { show_custom_theme(app, colours, finished); });
    if (!app.custom_theme_visible) app.custom_theme_working.reset();
}

void ai_chat_window(EditorApp& app, const UsableArea& area, const Palette& palette) {
    if (!app.ai_chat_visible) return;
    bool ready = ai_configured(app);
    AiChatRequests requests;
    bool open = true;
    // Right of the centre, but kept inside the area so Send stays on screen.
    if (begin_flag_window({"AI Chat", kAiChatSize, {360, 380}, true, kAiChatOffset}, area, open,
                          ai_chat_position(area))) {
        ai_chat_body(app, palette, ready, requests);
    }
    ImGuiWindow* drawn = ImGui::GetCurrentWindow();
    ImGui::End();
    if (!open) forget_dialog_window(drawn);
    if (requests.send) {
        send_ai_request(app);
        app.ai_prompt.clear();
    }
    if (requests.clear_transcript) clear_ai_transcript(app);
    if (requests.open_settings) app.ai_settings_visible = true;
    if (requests.open_console) app.mcp_console_visible = true;
    app.ai_chat_visible = open;
}

void command_palette_window(EditorApp& app, const UsableArea& area, const Palette& palette) {
    if (!app.command_palette_visible) return;
    bool open = true;
    bool finished = false;
    if (begin_flag_window({"Command Palette", {600, 410}, {480, 0}, true, {}}, area, open,
                          command_palette_position(area))) {
        command_palette_body(app, palette, finished);
    }
    ImGuiWindow* drawn = ImGui::GetCurrentWindow();
    ImGui::End();
    app.command_palette_visible = open && !finished && !escape_reached_windows();
    if (!app.command_palette_visible) forget_dialog_window(drawn);
}

void save_changes_window(EditorApp& app, const UsableArea& area, const Palette& palette) {
    if (!app.pending_close_tab) return;
    SaveChangesPrompt prompt = save_changes_prompt(app);
    bool open = true;
    if (begin_flag_window({"Save Changes?", {432, 0}, {400, 0}, false, {-216, -120}}, area, open)) {
        save_changes_body(app, palette, prompt);
    }
    ImGuiWindow* drawn = ImGui::GetCurrentWindow();
    ImGui::End();
    finish_save_changes(app, prompt, open);
    if (!app.pending_close_tab) forget_dialog_window(drawn);
}

void disk_change_window(EditorApp& app, const UsableArea& area, const Palette& palette) {
    if (!app.disk_change_question) return;
    bool open = true;
    bool answered = false;
    if (begin_flag_window({"Changed on Disk", {440, 0}, {400, 0}, false, {-220, -110}}, area, open)) {
        disk_change_body(app, palette, answered);
    }
    ImGuiWindow* drawn = ImGui::GetCurrentWindow();
    ImGui::End();
    // The close box is its Cancel.
    if (!open && !answered) answer_disk_change_cancel(app);
    if (!app.disk_change_question) forget_dialog_window(drawn);
}

void file_browser_window(EditorApp& app, const UsableArea& area, const Palette& palette) {
    if (!app.file_browser_visible) return;
    if (app.browser_address.empty()) app.browser_address = app.browser_folder;
    bool escape = escape_reached_windows();

    FileBrowserGeometry geometry = file_browser_geometry(area, app.browser_mode);
    Vec2f area_size = area.size();
    bool recentre = app.file_browser_recentre || !app.file_browser_area ||
                    app.file_browser_area->x != area_size.x || app.file_browser_area->y != area_size.y;
    ImGui::SetNextWindowSize(im(geometry.size), ImGuiCond_Appearing);
    ImGui::SetNextWindowSizeConstraints(im(geometry.minimum), im(geometry.size));
    ImGui::SetNextWindowPos(im(geometry.position), recentre ? ImGuiCond_Always : ImGuiCond_FirstUseEver);
    if (!recentre) {
        // Moved by the user, it keeps its top row with the close box inside
        // the main window, as every dialog does.
        const char* name = "File Browser###file_browser";
        ToolkitWindowPlace shown = toolkit_window_place(name, WindowPlace{geometry.position, geometry.size});
        const Bounds room = main_window_room();
        WindowPlace kept =
            keep_dialog_in_reach(shown.place, room, dialog_room(), ImGui::GetFrameHeight(), DialogMoment::Shown);
        // One wider than the main window (it keeps its least width) stays
        // where it is across.
        if (shown.place.size.x > room.max.x - room.min.x) kept.pos.x = shown.place.pos.x;
        show_next_window_at(shown.place, kept, false);
    }
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoCollapse;
    if (recentre) flags |= ImGuiWindowFlags_NoMove;
    bool open = true;
    bool close_requested = false;
    // The id stays the same whatever the mode, so the browser keeps one place.
    const bool visible = ImGui::Begin("File Browser###file_browser", &open, flags);
    mark_dialog_window();
    if (visible) {
        app.file_browser_area = area_size;
        file_browser_body(app, palette, close_requested);
    } else {
        app.file_browser_area = area_size;
    }
    ImGuiWindow* drawn = ImGui::GetCurrentWindow();
    ImGui::End();

    app.file_browser_recentre = false;
    // Escape answers the Replace question first, as its Cancel.
    if (escape && app.browser_replace) {
        answer_browser_replace(app, false);
        escape = false;
    }
    if (escape || !open || close_requested) close_file_browser(app);
    // Closed by its own Save, Open or Cancel as well.
    if (!app.file_browser_visible) forget_dialog_window(drawn);
}

void welcome_window(EditorApp& app, const Palette& palette) {
    if (!app.welcome_visible) return;
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(624.0f, 412.0f), ImGuiCond_Always);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(4.0f, 4.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, to_im_color(palette.welcome));
    ImGui::PushStyleColor(ImGuiCol_Border, to_im_color(palette.stroke));
    ImGui::PushStyleColor(ImGuiCol_BorderShadow, IM_COL32(0, 0, 0, 0));
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                                       ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                                       ImGuiWindowFlags_NoSavedSettings;
    if (ImGui::Begin("Welcome to Tavorline", nullptr, flags)) show_welcome_screen(app, palette);
    ImGui::End();
    ImGui::PopStyleColor(3);
    ImGui::PopStyleVar(3);
}

}  // namespace

void windows_by_flags(EditorApp& app) {
    // Bodies get the palette as it stood when the frame began.
    const Palette palette = app.palette;
    const UsableArea area = usable(usable_area());
    auto plain = [&app](void (*body)(EditorApp&, const Palette&, bool&)) {
        return [&app, body](const Palette& colours, bool& finished) { body(app, colours, finished); };
    };
    // The command palette, drawn over the others, keeps the keyboard for its
    // query while it is open; the other windows' fields leave it alone.
    if (app.command_palette_visible) claim_keyboard_for_frame();

    pattern_window(app.new_document_visible, {"New Document", {430, 0}, {}, false, {-215, -190}}, area, palette,
                   plain(new_document_body));
    pattern_window(app.canvas_size_visible, {"Canvas Size & Resolution", {560, 0}, {}, false, {-280, -170}}, area,
                   palette, plain(canvas_size_body));
    pattern_window(app.html_setup_visible, {"HTML Setup", {440, 0}, {}, false, {-220, -180}}, area, palette,
                   plain(html_setup_body));
    pattern_window(app.page_setup_visible, {"Page Setup", {440, 0}, {}, false, {-220, -180}}, area, palette,
                   plain(page_setup_body));
    pattern_window(app.find_replace_visible, {"Find and Replace", {486, 0}, {460, 0}, false, {-243, -190}}, area,
                   palette, plain(show_find_replace));
    pattern_window(app.saved_commands_visible, {"Manage Saved Commands", {470, 330}, {}, true, {-235, -165}}, area,
                   palette, plain(saved_commands_body));
    unsaved_changes_window(app, area, palette);
    custom_theme_window(app, area, palette);
    ai_chat_window(app, area, palette);
    pattern_window(app.ai_settings_visible, {"AI Assistant — Endpoint & Key", {430, 0}, {}, false, {-215, -150}},
                   area, palette, plain(ai_settings_body));
    if (!app.floating_docs.empty()) floating_canvas_windows(app, canvas_context_menu_window);
    command_palette_window(app, area, palette);
    pattern_window(app.mcp_console_visible, {"MCP & Headless CLI Console", {660, 480}, {520, 0}, true, {-330, -240}},
                   area, palette, plain(mcp_console_body));
    pattern_window(app.about_visible, {"About Tavorline", {610, 440}, {520, 360}, true, {-305, -230}}, area, palette,
                   plain(show_about));
    pattern_window(app.update_check_visible, {"Check for Updates", {470, 0}, {}, false, {-235, -130}}, area, palette,
                   plain(update_check_body));
    save_changes_window(app, area, palette);
    file_browser_window(app, area, palette);
    disk_change_window(app, area, palette);
    welcome_window(app, palette);
}

}  // namespace tavorline
