/*
 * Runs an editor command by its catalogue id and answers with a text or an error. An id found in
 * the catalogue is run inside the guarded edit, where one of two tables supplies the function.
 * Functions of the first table return nothing, so their outcome is judged by comparing editor
 * state before and after the call: the count of recorded undo steps, the number of pages and
 * states, or the text waiting for the clipboard. Functions of the second table build their own
 * reply and count as successful. A status command judged to have done nothing returns an error
 * whose text is also put in the status.
 */
#include "app/commands.h"

#include <algorithm>
#include <fmt/format.h>
#include <optional>
#include <utility>

#include "app/arrange/align.h"
#include "app/arrange/arrange.h"
#include "app/demo.h"
#include "app/edit/clipboard.h"
#include "app/edit/guarded_edit.h"
#include "app/edit/history.h"
#include "app/edit/object_ops.h"
#include "app/edit/selection.h"
#include "app/editor_app.h"
#include "app/files/new_documents.h"
#include "app/object/insert_shapes.h"
#include "app/object/live_filters.h"
#include "app/object/pages.h"
#include "app/theme.h"
#include "app/view.h"
#include "doc/document.h"

namespace tavorline {

namespace {

using Operation = void (*)(EditorApp&);
using ReplyOperation = std::string (*)(EditorApp&);

std::string_view flag_text(bool value) { return value ? "true" : "false"; }

namespace presets = live_filter_presets;

// Rows whose reply is the status message the operation left.
constexpr std::pair<std::string_view, Operation> kStatusCommands[] = {
    {"document.fitCanvas", fit_canvas},
    {"document.rotateCanvas90", rotate_canvas_90},
    {"document.addThirdsGuides", add_thirds_guides},
    {"page.add", add_page},
    {"layer.add", add_layer},
    {"state.add", add_state},
    {"state.duplicate", duplicate_state},
    {"state.tween3x", tween_three_states},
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
    {"object.bringToFront", [](EditorApp& app) { reorder_to_front_or_back(app, true); }},
    {"object.sendToBack", [](EditorApp& app) { reorder_to_front_or_back(app, false); }},
    {"object.flipHorizontal", [](EditorApp& app) { flip_selection(app, true); }},
    {"object.flipVertical", [](EditorApp& app) { flip_selection(app, false); }},
    {"object.rotate90", rotate_selection_cw},
    {"object.scale125", [](EditorApp& app) { scale_selection(app, 1.25f); }},
    {"object.scale80", [](EditorApp& app) { scale_selection(app, 0.8f); }},
    {"object.convertToPath", convert_to_path},
    {"object.convertToSymbol", convert_to_symbol},
    {"object.flattenToBitmap", flatten_selection},
    {"align.left", [](EditorApp& app) { align_selection(app, "left"); }},
    {"align.centerHorizontal", [](EditorApp& app) { align_selection(app, "center_x"); }},
    {"align.right", [](EditorApp& app) { align_selection(app, "right"); }},
    {"align.top", [](EditorApp& app) { align_selection(app, "top"); }},
    {"align.centerVertical", [](EditorApp& app) { align_selection(app, "center_y"); }},
    {"align.bottom", [](EditorApp& app) { align_selection(app, "bottom"); }},
    {"autoshape.roundedRect", [](EditorApp& app) { insert_auto_shape(app, AutoShapeKind::RoundedRectangle); }},
    {"autoshape.star", [](EditorApp& app) { insert_auto_shape(app, AutoShapeKind::Star); }},
    {"autoshape.polygon", [](EditorApp& app) { insert_auto_shape(app, AutoShapeKind::SmartPolygon); }},
    {"autoshape.arrow", [](EditorApp& app) { insert_auto_shape(app, AutoShapeKind::Arrow); }},
    {"autoshape.callout", [](EditorApp& app) { insert_auto_shape(app, AutoShapeKind::TalkBubble); }},
    {"autoshape.gear", [](EditorApp& app) { insert_auto_shape(app, AutoShapeKind::CogGear); }},
    {"autoshape.spiral", [](EditorApp& app) { insert_auto_shape(app, AutoShapeKind::Spiral); }},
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
    {"web.insertSlice", [](EditorApp& app) { add_web_slice(app, false); }},
    {"web.insertHotspot", [](EditorApp& app) { add_web_slice(app, true); }},
    {"web.copyCss", copy_css_rules},
    {"view.fitInWindow", fit_in_window},
    {"view.zoom100", [](EditorApp& app) { set_zoom(app, 1.0f); }},
    {"theme.dark", [](EditorApp& app) { set_theme_mode(app, ThemeMode::Dark); }},
    {"theme.light", [](EditorApp& app) { set_theme_mode(app, ThemeMode::Light); }},
    {"theme.system", [](EditorApp& app) { set_theme_mode(app, ThemeMode::System); }},
};

// Rows with a reply of their own; they leave the status as it was (the two
// document rows keep the status their operation set).
constexpr std::pair<std::string_view, ReplyOperation> kReplyCommands[] = {
    {"document.new",
     [](EditorApp& app) -> std::string {
         new_document_tab(app, 800.0f, 600.0f, 144, opaque(255, 255, 255), false);
         return "Created 800×600 document";
     }},
    {"document.demoShowcase",
     [](EditorApp& app) -> std::string {
         build_demo_showcase(app);
         return "Loaded Lanternix RV8 Demo Showcase";
     }},
    {"document.toggleTransparent",
     [](EditorApp& app) {
         // The page background changes without an undo step, but the
         // document is modified: the change is saved, or asked about on close.
         Page& page = current_page_mut(app.doc);
         page.transparent_bg = !page.transparent_bg;
         app.doc.dirty = true;
         return fmt::format("Transparent canvas: {}", flag_text(page.transparent_bg));
     }},
    {"edit.deselect",
     [](EditorApp& app) -> std::string {
         clear_selection(app);
         return "Deselected";
     }},
    {"view.toggleGrid",
     [](EditorApp& app) {
         toggle_grid(app);
         return fmt::format("Grid: {}", flag_text(app.show_grid));
     }},
    {"view.toggleGuides",
     [](EditorApp& app) {
         // The reply is built after the flip, so it names the new setting: turning hidden guides
         // on answers "Guides: true".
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
constexpr auto find_row(const Rows& rows, std::string_view id) {
    // Gives the end of the table when no row has the id. Being constexpr, the same lookup serves
    // the compile-time check and the running command.
    return std::find_if(std::begin(rows), std::end(rows), [id](const auto& row) { return row.first == id; });
}

// Each catalogue id is handled by exactly one row, and no row is outside the catalogue.
constexpr bool every_id_has_one_row() {
    for (const CommandEntry& entry : COMMAND_CATALOG) {
        bool as_status = find_row(kStatusCommands, entry.id) != std::end(kStatusCommands);
        bool as_reply = find_row(kReplyCommands, entry.id) != std::end(kReplyCommands);
        // Equal flags mean that the id is in both tables or in neither.
        if (as_status == as_reply) return false;
    }
    // The loop looks up catalogue ids only, so it cannot notice a row with an unknown id or a
    // second row for the same id within one table. With distinct catalogue ids, either one makes
    // the tables longer in total than the catalogue.
    return std::size(kStatusCommands) + std::size(kReplyCommands) == COMMAND_CATALOG.size();
}
// Adding a catalogue entry without a row here, or a row without an entry, stops the build.
static_assert(every_id_has_one_row());

// How a status command shows that it found nothing to act on.
enum class Effect {
    // Judged by whether the step counter moved, so a command of this kind that changes something
    // without recording a step is answered as a refusal.
    Edit,     // records an undo step
    Undo,     // needs a step to undo
    Redo,     // needs a step to redo
    Copy,     // hands text to the clipboard
    Pages,    // adds pages or animation states
    // Skips the before and after comparison and counts as done.
    Setting,  // always does what it says
};

// Anything not matched here is taken for an edit. A new status command that records no undo step
// therefore needs a line of its own, or it is reported as refused even when it worked.
Effect effect_of(std::string_view id) {
    if (id == "edit.undo") return Effect::Undo;
    if (id == "edit.redo") return Effect::Redo;
    if (id == "edit.copy" || id == "web.copyCss") return Effect::Copy;
    // The page list and the animation states change without an undo step.
    if (id == "page.add" || id.starts_with("state.")) return Effect::Pages;
    // These two are matched by their full ids because other commands with the same prefixes, such
    // as "edit.paste" and "document.fitCanvas", are judged by their undo steps.
    if (id == "edit.selectAll" || id == "document.addThirdsGuides") return Effect::Setting;
    if (id.starts_with("view.") || id.starts_with("theme.")) return Effect::Setting;
    return Effect::Edit;
}

Result<std::string> refused(EditorApp& app, std::string text) {
    // The status takes a copy first, because the text is moved into the error on the next line.
    app.status = text;
    return make_error(std::move(text));
}

Result<std::string> run_status_command(EditorApp& app, std::string_view id, Operation operation) {
    const Effect effect = effect_of(id);
    // An empty stack is answered here, before the operation is called, so undo and redo count as
    // done once they get past these two lines.
    if (effect == Effect::Undo && app.undo_stack.empty()) return refused(app, "Nothing to undo");
    if (effect == Effect::Redo && app.redo_stack.empty()) return refused(app, "Nothing to redo");
    const std::uint64_t steps_before = app.steps_recorded;
    // Pages and the states of all pages go into one total: two pages with 3 and 0 states give 5,
    // and adding either a page or a state makes it differ. The count is taken only for commands of
    // that kind.
    auto page_count = [&app] {
        std::size_t count = app.doc.pages.size();
        for (const Page& page : app.doc.pages) count += page.states.size();
        return count;
    };
    const std::size_t pages_before = effect == Effect::Pages ? page_count() : 0;
    // The status is emptied for the call, so any text found afterwards was left by this operation
    // and not by an earlier one.
    std::string status_before = std::exchange(app.status, std::string());
    std::optional<std::string> copied_before;
    // A clipboard request still waiting from before is set aside for the same reason; otherwise it
    // would make a copy with nothing selected look successful.
    if (effect == Effect::Copy) copied_before = std::exchange(app.window_requests.copy_text, std::nullopt);
    operation(app);
    bool acted = true;
    if (effect == Effect::Edit) acted = app.steps_recorded != steps_before;
    if (effect == Effect::Pages) acted = page_count() != pages_before;
    if (effect == Effect::Copy) {
        acted = app.window_requests.copy_text.has_value();
        // Puts the earlier request back, so a copy that found nothing does not discard it.
        if (!acted) app.window_requests.copy_text = std::move(copied_before);
    }
    const bool said_something = !app.status.empty();
    // An operation that said nothing leaves the earlier status in place, and if it acted, that
    // earlier text is also the reply.
    if (!said_something) app.status = std::move(status_before);
    if (acted) return app.status;
    // The operation's own word for why, where it gave one.
    return refused(app, said_something ? app.status : fmt::format("{} refused: nothing to act on", id));
}

}  // namespace

Result<std::string> run_command(EditorApp& app, std::string_view id) {
    auto entry = std::find_if(COMMAND_CATALOG.begin(), COMMAND_CATALOG.end(),
                              [id](const CommandEntry& row) { return row.id == id; });
    // An unknown id returns before the guarded edit starts and leaves the status alone. This test
    // also supports the unchecked lookup at the end, which relies on the id being in the
    // catalogue.
    if (entry == COMMAND_CATALOG.end()) return make_error(fmt::format("Unknown command: {}", id));
    return run_guarded_edit(app, id, [&app, id]() -> Result<std::string> {
        // The end test matters here, since ids that belong to the reply table are missing from
        // this one.
        if (auto row = find_row(kStatusCommands, id); row != std::end(kStatusCommands)) {
            return run_status_command(app, id, row->second);
        }
        // Every other catalogue id has a reply row (checked at compile time above).
        return find_row(kReplyCommands, id)->second(app);
    });
}

}  // namespace tavorline
