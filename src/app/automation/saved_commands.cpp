/*
 * Resolves a command name to one built-in step by a chain of exact comparisons, and collects typed
 * names in a list. Saving stores only the text, unchecked, so what a name does is decided at each
 * run.
 */
#include "app/automation/saved_commands.h"

#include <fmt/format.h>

#include "app/editor_app.h"
#include "app/object/insert_shapes.h"
#include "app/object/live_filters.h"
#include "app/object/pages.h"
#include "base/utf8.h"

namespace tavorline {

void run_saved_command(EditorApp& app, std::string_view name) {
    if (name == "Add Drop Shadow Card") add_shadow_card(app);
    else if (name == "Add Picture Frame") add_picture_frame(app);
    else if (name == "Distribute 3×3 Guides") add_thirds_guides(app);
    else if (name == "Convert Selection to Grayscale") adjust_color(app, "grayscale");
    else if (name == "Create Slice from Selection") add_web_slice(app, false);
    else replay_last_step(app);
}

void save_saved_command(EditorApp& app) {
    std::string name(trim_white_space(app.saved_command_name));
    if (name.empty()) return;
    // Formatted before the next line moves `name` away, which leaves its content unspecified.
    app.status = fmt::format("Saved command: {}", name);
    app.saved_commands.push_back(std::move(name));
    app.saved_command_name.clear();
}

}  // namespace tavorline
