#include "app/commands.h"

#include <algorithm>
#include <fmt/format.h>

#include "app/edit/history.h"
#include "app/edit/selection.h"
#include "app/editor_app.h"
#include "app/theme.h"
#include "app/view.h"
#include "doc/demo.h"
#include "doc/document.h"

namespace tavorline {

namespace {

using Run = std::string (*)(EditorApp&);

struct CommandHandler {
    std::string_view id;
    Run run;
};

std::string_view flag_text(bool value) { return value ? "true" : "false"; }

// One handler per catalogue row; "status" rows answer with the message the
// operation left, the others with their own reply and an unchanged status.
const CommandHandler kHandlers[] = {
    {"document.demoShowcase",
     [](EditorApp& app) -> std::string {
         build_demo_showcase(app);
         return "Loaded Lanternix RV8 Demo Showcase";
     }},
    {"document.toggleTransparent",
     [](EditorApp& app) {
         Page& page = current_page_mut(app.doc);
         page.transparent_bg = !page.transparent_bg;
         return fmt::format("Transparent canvas: {}", flag_text(page.transparent_bg));
     }},
    {"edit.undo",
     [](EditorApp& app) {
         undo(app);
         return app.status;
     }},
    {"edit.redo",
     [](EditorApp& app) {
         redo(app);
         return app.status;
     }},
    {"edit.selectAll",
     [](EditorApp& app) {
         select_all(app);
         return app.status;
     }},
    {"edit.deselect",
     [](EditorApp& app) -> std::string {
         clear_selection(app);
         return "Deselected";
     }},
    {"view.fitInWindow",
     [](EditorApp& app) {
         fit_in_window(app);
         return app.status;
     }},
    {"view.zoom100",
     [](EditorApp& app) {
         set_zoom(app, 1.0f);
         return app.status;
     }},
    {"view.toggleGrid",
     [](EditorApp& app) {
         app.show_grid = !app.show_grid;
         return fmt::format("Grid: {}", flag_text(app.show_grid));
     }},
    {"view.toggleGuides",
     [](EditorApp& app) {
         app.show_guides = !app.show_guides;
         return fmt::format("Guides: {}", flag_text(app.show_guides));
     }},
    {"view.toggleRulers",
     [](EditorApp& app) {
         app.show_rulers = !app.show_rulers;
         return fmt::format("Rulers: {}", flag_text(app.show_rulers));
     }},
    {"theme.dark",
     [](EditorApp& app) {
         set_theme_mode(app, ThemeMode::Dark);
         return app.status;
     }},
    {"theme.light",
     [](EditorApp& app) {
         set_theme_mode(app, ThemeMode::Light);
         return app.status;
     }},
    {"theme.system",
     [](EditorApp& app) {
         set_theme_mode(app, ThemeMode::System);
         return app.status;
     }},
};

}  // namespace

Result<std::string> run_command(EditorApp& app, std::string_view id) {
    auto row = std::find_if(COMMAND_CATALOG.begin(), COMMAND_CATALOG.end(),
                            [id](const CommandEntry& entry) { return entry.id == id; });
    if (row == COMMAND_CATALOG.end()) return make_error(fmt::format("Unknown command: {}", id));
    auto handler = std::find_if(std::begin(kHandlers), std::end(kHandlers),
                                [id](const CommandHandler& entry) { return entry.id == id; });
    if (handler == std::end(kHandlers)) return make_error(fmt::format("Command not available yet: {}", id));
    return handler->run(app);
}

}  // namespace tavorline
