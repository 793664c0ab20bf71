#include "app/commands.h"

#include <algorithm>
#include <fmt/format.h>
#include <utility>

#include "app/edit/clipboard.h"
#include "app/edit/history.h"
#include "app/edit/object_ops.h"
#include "app/edit/selection.h"
#include "app/editor_app.h"
#include "app/object/live_filters.h"
#include "app/theme.h"
#include "app/view.h"
#include "doc/demo.h"
#include "doc/document.h"

namespace tavorline {

namespace {

using Operation = void (*)(EditorApp&);
using ReplyOperation = std::string (*)(EditorApp&);

std::string_view flag_text(bool value) { return value ? "true" : "false"; }

namespace presets = live_filter_presets;

// Rows whose reply is the status message the operation left.
const std::pair<std::string_view, Operation> kStatusCommands[] = {
    {"edit.undo", undo},
    {"edit.redo", redo},
    {"edit.cut", cut_selection},
    {"edit.copy", copy_selection},
    {"edit.paste", [](EditorApp& app) { paste_from_clipboard(app, std::nullopt); }},
    {"edit.duplicate", duplicate_selection},
    {"edit.clone", clone_in_place},
    {"edit.delete", delete_selection},
    {"edit.selectAll", select_all},
    {"object.group", group_selection},
    {"object.ungroup", ungroup_selection},
    {"object.convertToPath", convert_to_path},
    {"object.convertToSymbol", convert_to_symbol},
    {"object.flattenToBitmap", flatten_selection},
    {"filter.dropShadow", [](EditorApp& app) { add_live_filter(app, presets::kDropShadow); }},
    {"filter.innerShadow", [](EditorApp& app) { add_live_filter(app, presets::kInnerShadow); }},
    {"filter.outerGlow", [](EditorApp& app) { add_live_filter(app, presets::kOuterGlow); }},
    {"filter.innerBevel", [](EditorApp& app) { add_live_filter(app, presets::kInnerBevel); }},
    {"filter.gaussianBlur", [](EditorApp& app) { add_live_filter(app, presets::kGaussianBlur); }},
    {"filter.brighten", [](EditorApp& app) { adjust_color(app, "brighten"); }},
    {"filter.darken", [](EditorApp& app) { adjust_color(app, "darken"); }},
    {"filter.invert", [](EditorApp& app) { adjust_color(app, "invert"); }},
    {"filter.grayscale", [](EditorApp& app) { adjust_color(app, "grayscale"); }},
    {"filter.sepia", [](EditorApp& app) { adjust_color(app, "sepia"); }},
    {"filter.clearAll", clear_live_filters},
    {"web.copyCss", copy_css_rules},
    {"view.fitInWindow", fit_in_window},
    {"view.zoom100", [](EditorApp& app) { set_zoom(app, 1.0f); }},
    {"theme.dark", [](EditorApp& app) { set_theme_mode(app, ThemeMode::Dark); }},
    {"theme.light", [](EditorApp& app) { set_theme_mode(app, ThemeMode::Light); }},
    {"theme.system", [](EditorApp& app) { set_theme_mode(app, ThemeMode::System); }},
};

// Rows with a reply of their own; they leave the status as it was (the two
// document rows keep the status their operation set).
const std::pair<std::string_view, ReplyOperation> kReplyCommands[] = {
    {"document.demoShowcase",
     [](EditorApp& app) -> std::string {
         build_demo_showcase(app);
         return "Loaded Lanternix RV8 Demo Showcase";
     }},
    {"document.toggleTransparent",
     [](EditorApp& app) {
         // Only the page background changes: no step, no dirty flag.
         Page& page = current_page_mut(app.doc);
         page.transparent_bg = !page.transparent_bg;
         return fmt::format("Transparent canvas: {}", flag_text(page.transparent_bg));
     }},
    {"edit.deselect",
     [](EditorApp& app) -> std::string {
         clear_selection(app);
         return "Deselected";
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
};

template <class Rows>
auto find_row(const Rows& rows, std::string_view id) {
    return std::find_if(std::begin(rows), std::end(rows), [id](const auto& row) { return row.first == id; });
}

}  // namespace

Result<std::string> run_command(EditorApp& app, std::string_view id) {
    auto entry = std::find_if(COMMAND_CATALOG.begin(), COMMAND_CATALOG.end(),
                              [id](const CommandEntry& row) { return row.id == id; });
    if (entry == COMMAND_CATALOG.end()) return make_error(fmt::format("Unknown command: {}", id));
    if (auto row = find_row(kStatusCommands, id); row != std::end(kStatusCommands)) {
        row->second(app);
        return app.status;
    }
    if (auto row = find_row(kReplyCommands, id); row != std::end(kReplyCommands)) return row->second(app);
    return make_error(fmt::format("Command not available yet: {}", id));
}

}  // namespace tavorline
