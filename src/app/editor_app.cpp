/*
 * Builds the state a process starts with: one blank document in one tab, default panels and texts,
 * and settings taken from the environment. Members not set here keep the initial values given in
 * EditorApp. It opens no window and leaves the services at forms that work without one.
 */
#include "app/editor_app.h"

#include <filesystem>

#include "app/workspace/presets.h"
#include "doc/colors.h"
#include "doc/document.h"
#include "platform/environment.h"

namespace tavorline {

namespace {

// Empty when the folder is gone or cannot be read.
std::string working_directory() {
    std::error_code error;
    // The overload with an error code reports a failure through it instead of throwing, so a
    // missing folder cannot stop the start.
    std::filesystem::path path = std::filesystem::current_path(error);
    if (error) return {};
    return path.string();
}

}  // namespace

SymbolDef default_symbol() {
    SymbolDef symbol;
    // unused_symbol_id counts up from the largest id, so the first symbol made beside this one
    // gets 1.
    symbol.id = 0;
    symbol.name = "Primary CTA Button";
    symbol.kind = "Button";
    symbol.objects.push_back(new_object(Rect{{0, 0}, {120, 40}, 8.0f, true}, opaque(232, 163, 61),
                                        opaque(30, 30, 36)));
    return symbol;
}

EditorApp new_app_state(std::optional<std::string> screenshot_path) {
    EditorApp app;

    // The desktop's theme is asked by the window alone (create_editor_state):
    // a headless role starts no helper process for it.
    app.palette = dark_palette();
    app.custom_palette = dark_palette();
    app.theme_mode = ThemeMode::System;

    Document first = new_default_document(1920.0f, 1080.0f);
    // The clone has to come before the move on the next line, which empties first. doc is the
    // working copy, and documents holds the tab's own.
    app.doc = clone_document(first);
    app.documents = {std::move(first)};
    app.active_document = 0;
    // Matches active_document: both name index 0, the single tab.
    app.tab_history = {0};

    app.swatches = swatch_palette();
    app.mcp_request = kSampleMcpRequest;
    app.status = kReadyStatus;

    app.panel_groups = expanded_panel_groups();
    app.workspace_preset = "Expanded Mode";
    app.next_panel_group_id = 100;

    app.behaviors = {{"onMouseOver", "Simple Rollover", "Swap to State 2"},
                     {"onClick", "Set Nav Bar Image", "Target: _blank"}};
    app.url_input = kRepositoryUrl;
    app.spacing_mode = "Evenly";
    app.releases_url = kReleasesUrl;
    app.latest_release_url = kReleasesUrl;
    app.saved_commands = {"Add Drop Shadow Card", "Add Picture Frame", "Distribute 3×3 Guides",
                          "Convert Selection to Grayscale", "Create Slice from Selection"};
    app.texture_cache = new_texture_cache();

    app.start_folder = working_directory();
    // The browser needs some folder to list, so "." stands in when the start folder is unknown,
    // while start_folder itself stays empty to say so.
    app.browser_folder = app.start_folder.empty() ? "." : app.start_folder;

    // The built-in address is used only when the environment gives no value.
    app.ai_base_url = unicode_environment("TAVORLINE_AI_BASE_URL").value_or(kDefaultAiBaseUrl);
    app.ai_model = unicode_environment("TAVORLINE_AI_MODEL").value_or("");

    app.file_service = default_file_service();
    app.system_clipboard = std::make_shared<MemoryClipboard>();
    app.screenshot_path = std::move(screenshot_path);

    // A document that already brings symbols keeps just those.
    if (app.doc.symbols.empty()) app.doc.symbols.push_back(default_symbol());
    return app;
}

}  // namespace tavorline
