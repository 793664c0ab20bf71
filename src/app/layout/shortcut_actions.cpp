/*
 * Carries out one shortcut value on the editor state. run_shortcut_action hands the variant to a
 * set of lambdas, which either change fields of EditorApp directly or call the editing, view and
 * file functions. Escape and the letter keys need more than one step, so they go through
 * escape_duties and tool_for_letter. What these functions change lives in the EditorApp passed in,
 * and the one result handed back is the request to close a floating window. Escape works in
 * layers: a press that closes a window or the welcome screen returns before it reaches the gesture
 * and the tool.
 */
#include "app/layout/shortcut_actions.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "app/arrange/arrange.h"
#include "app/edit/clipboard.h"
#include "app/edit/history.h"
#include "app/edit/object_ops.h"
#include "app/edit/selection.h"
#include "app/editor_app.h"
#include "app/files/disk_changes.h"
#include "app/files/document_files.h"
#include "app/files/file_browser.h"
#include "app/files/file_browser_request.h"
#include "app/files/new_documents.h"
#include "app/files/print_preview.h"
#include "app/files/unsaved_prompts.h"
#include "app/layout/window_flags.h"
#include "app/menus/menu_actions.h"
#include "app/object/combine_paths.h"
#include "app/object/live_filters.h"
#include "app/object/pages.h"
#include "app/panels/object_kind_row.h"
#include "app/pen.h"
#include "app/properties.h"
#include "app/tools/inline_text.h"
#include "app/tools/tool_input.h"
#include "app/view.h"
#include "doc/document.h"

namespace tavorline {

namespace {

// Four fields hold the selection between them, so they are emptied together; leaving one filled
// would keep points or objects of another layer selected after the main selection is gone. Both
// the jump to another animation state and deselect_all rely on this.
void clear_object_selection(EditorApp& app) {
    app.primary_selection.reset();
    app.selection.clear();
    app.selected_points.clear();
    app.cross_layer_selection.clear();
}

// The dock's flyout was drawn in the frame before this one.
bool iconic_flyout_shown(const EditorApp& app) {
    // A set kind alone is not enough, because the flyout must also have been drawn in the previous
    // frame. Drawn in frame 41 with the counter at 42, it counts as shown; drawn in frame 40, it
    // is stale and Escape ignores it. The two optionals are tested before the dereference.
    return app.iconic_flyout_kind && app.iconic_flyout_drawn_frame &&
           *app.iconic_flyout_drawn_frame + 1 == app.frame_counter;
}

// Every window, prompt and flyout of the editor that Escape closes: with any
// of them open, closing is the whole duty and the tool stays.
bool escape_closes_something(const EditorApp& app) {
    // Keep this list in step with the resets in escape_duties. A flag tested here but not cleared
    // there would make each Escape stop in that branch, and the tool would no longer return to the
    // Pointer. The welcome screen is left out because escape_duties tests it separately, after
    // this.
    return app.open_top_menu || app.context_menu_at || app.command_palette_visible || app.find_replace_visible ||
           app.new_document_visible || app.canvas_size_visible || app.html_setup_visible ||
           app.page_setup_visible || app.custom_theme_visible || app.saved_commands_visible ||
           app.mcp_console_visible || app.about_visible || app.update_check_visible || app.ai_chat_visible ||
           app.ai_settings_visible || app.unsaved_changes_visible || app.pending_close_tab ||
           app.disk_change_question ||
           app.file_browser_visible || app.tool_flyout || iconic_flyout_shown(app);
}

// Backs both Home and End: `last` picks the end of the current page's state list. The object
// selection is dropped afterwards, since it was made before the jump.
void select_animation_state(EditorApp& app, bool last) {
    // The page is looked up only when the document has one; with no pages the count stays 0 and no
    // state is selected.
    std::size_t count = app.doc.pages.empty() ? 0 : current_page_ref(app.doc).states.size();
    if (!app.doc.pages.empty()) {
        // The index is zero-based while the status text counts from one: with 5 states, End
        // selects index 4 and reports "5 of 5". The test for count > 0 keeps the unsigned
        // subtraction from wrapping round on an empty list.
        select_state(current_page_mut(app.doc), last && count > 0 ? count - 1 : 0);
    }
    clear_object_selection(app);
    app.status = last ? fmt::format("Last Animation State ({} of {})", count, count)
                      : fmt::format("First Animation State (1 of {})", count);
}

// Turns the (slot, mode) pair of a panel key into the field that holds that slot's mode. The pair
// {3, 4}, for example, sets quick_action_section to 4 and leaves the other two fields alone.
void store_panel_mode(EditorApp& app, std::size_t slot, std::size_t mode) {
    // Slot 2 has no reader, so it has no field either.
    if (slot == 0) app.panel_mode_tab = mode;
    if (slot == 1) app.layers_panel_mode = mode;
    if (slot == 3) app.quick_action_section = mode;
}

// Joins several lambdas into one callable by inheriting from each and bringing their call
// operators into one overload set. std::visit then picks the lambda by the type held in the
// variant. As no lambda here takes just any type, a new alternative in ShortcutAction without its
// own lambda fails to compile.
template <class... Cases>
struct Overloaded : Cases... {
    using Cases::operator()...;
};
// Lets the template arguments be deduced from the lambdas, whose types cannot be written out.
template <class... Cases>
Overloaded(Cases...) -> Overloaded<Cases...>;

}  // namespace

// The result depends only on the two arguments, so the caller passes the tool in use before the
// switch. The cases test the tool bound to the letter, not the current one.
Tool tool_for_letter(Tool letter_tool, Tool current) {
    // The order here is the order in which repeated presses step through the shapes.
    static constexpr std::array<Tool, 5> kShapeCycle = {Tool::Rectangle, Tool::RoundedRectangle, Tool::Ellipse,
                                                         Tool::Polygon, Tool::Star};
    switch (letter_tool) {
        case Tool::MarqueeSelect:
            // Pressing M again and again alternates: Marquee gives Lasso, and from Lasso the test
            // fails, so Marquee comes back. The Brush and Gradient cases work the same way.
            return current == Tool::MarqueeSelect ? Tool::LassoSelect : Tool::MarqueeSelect;
        case Tool::Brush:
            return current == Tool::Brush ? Tool::Pencil : Tool::Brush;
        case Tool::Gradient:
            return current == Tool::Gradient ? Tool::PaintBucket : Tool::Gradient;
        case Tool::Rectangle: {
            auto at = std::find(kShapeCycle.begin(), kShapeCycle.end(), current);
            // Coming from a tool outside the cycle starts it at the beginning instead of resuming
            // at the last shape used.
            if (at == kShapeCycle.end()) return Tool::Rectangle;
            // The remainder wraps the end to the start: Star is at position 4, so 5 % 5 gives 0
            // and the Rectangle follows.
            return kShapeCycle[static_cast<std::size_t>(at - kShapeCycle.begin() + 1) % kShapeCycle.size()];
        }
        default:
            return letter_tool;
    }
}

// The order of the blocks decides how much one press does, as each of the first three returns once
// it has acted.
void escape_duties(EditorApp& app) {
    // The AI endpoint window, opened over AI Chat from it, closes alone, as
    // an open list closes before its dialog; a menu open over it goes first.
    if (app.ai_settings_visible && !app.open_top_menu && !app.context_menu_at && !app.tool_flyout) {
        // With AI Chat open beneath and no menu or flyout showing, the first press closes this
        // window and the second closes the chat.
        app.ai_settings_visible = false;
        return;
    }
    // Everything in this group closes in one press. Plain windows just lose their flag, while
    // prompts with pending work go through their own cancel functions, so that what they hold is
    // dropped too.
    if (escape_closes_something(app)) {
        app.open_top_menu.reset();
        app.context_menu_at.reset();
        // An open tool flyout closes without a tool being chosen.
        app.tool_flyout.reset();
        app.command_palette_visible = false;
        app.find_replace_visible = false;
        app.new_document_visible = false;
        app.canvas_size_visible = false;
        app.html_setup_visible = false;
        app.page_setup_visible = false;
        // As its Cancel: the edited copy of the colours is dropped.
        app.custom_theme_visible = false;
        app.custom_theme_working.reset();
        app.saved_commands_visible = false;
        app.mcp_console_visible = false;
        app.about_visible = false;
        app.update_check_visible = false;
        app.ai_chat_visible = false;
        app.ai_settings_visible = false;
        // The kind is cleared only for a flyout really on screen; one that is set but was not
        // drawn last frame is left as it is.
        if (iconic_flyout_shown(app)) app.iconic_flyout_kind.reset();
        // As the quit prompt's Cancel: no quit, and every document stays as it is.
        if (app.unsaved_changes_visible) quit_prompt_cancel(app);
        // As the prompt's Cancel: the tab stays, and so do the ones queued behind it.
        if (app.pending_close_tab) cancel_tab_close(app);
        // As the question's Cancel: nothing is written over the file.
        if (app.disk_change_question) answer_disk_change_cancel(app);
        // As the browser's Cancel, so what waited for its confirmation is
        // abandoned; with the Replace question open, as its Cancel.
        if (app.browser_replace) answer_browser_replace(app, false);
        else if (app.file_browser_visible) close_file_browser(app);
        // The welcome screen cannot bring control into this branch, but it goes along with the
        // windows closed here, so no second press is needed for it.
        app.welcome_visible = false;
        return;
    }
    if (app.welcome_visible) {
        app.welcome_visible = false;
        return;
    }
    // Reached only when nothing was open. From here on the press acts on the canvas and the tool.
    abandon_gesture(app);
    app.alt_pan_latched = false;
    // The old tool must be saved before app.tool is overwritten below. With the Pointer already
    // active both lines are skipped, so a repeated Escape does not replace the remembered tool
    // with the Pointer itself.
    if (app.tool != Tool::Pointer) {
        app.status = "Pointer tool (Esc)";
        app.previous_tool = app.tool;
    }
    // A path in progress is finished while app.tool still holds the old tool; an empty point list
    // means there is none to finish.
    if (!app.pen_points.empty()) finish_pen_path(app, false);
    app.tool = Tool::Pointer;
    // Ends the in-place editing as the editor itself does: an emptied text goes.
    if (app.inline_edit_object) finish_inline_text_edit(app);
}

// Unlike Escape, this leaves the tool, the gesture and the status text untouched.
void deselect_all(EditorApp& app) {
    clear_object_selection(app);
    app.context_menu_at.reset();
    app.welcome_visible = false;
}

// The action is read by const reference and runs at once, so its payload needs to live only as
// long as this call.
bool run_shortcut_action(EditorApp& app, const ShortcutAction& action, bool from_floating_window) {
    using namespace shortcut;
    // The lambdas return nothing, as std::visit needs one result type for all of them, so the
    // close-tab lambda reports through this captured variable.
    bool close_floating = false;
    std::visit(
        Overloaded{
            [&](const Nudge& a) { nudge_selection(app, a.dx, a.dy); },
            [&](const SelectNext& a) { select_next_object(app, a.forward); },
            [&](const ReorderOneLevel& a) { reorder_one_level(app, a.up); },
            [&](const ReorderToEnd& a) { reorder_to_front_or_back(app, a.front); },
            [&](const DeleteSelection&) { delete_selection(app); },
            [&](const FitInWindow&) { fit_in_window(app); },
            [&](const FirstState&) { select_animation_state(app, false); },
            [&](const LastState&) { select_animation_state(app, true); },
            [&](const SwitchPage& a) { switch_page(app, a.step); },
            [&](const SwitchState& a) { switch_state(app, a.step); },
            [&](const BrushSize& a) {
                // The size stays within 1 to 128: at 1 a step of -1 gives 0, which is raised back
                // to 1, and at 128 a step of +1 changes nothing.
                app.brush_size = std::clamp(app.brush_size + a.delta, 1.0f, 128.0f);
                app.status = fmt::format("Brush size: {:.0f} px", app.brush_size);
            },
            [&](const ZoomBy& a) { zoom_by(app, a.factor); },
            [&](const SetZoom& a) { set_zoom(app, a.zoom); },
            [&](const ToggleGuides&) { app.show_guides = !app.show_guides; },
            [&](const ToggleGrid&) { toggle_grid(app); },
            [&](const ToggleRulers&) { app.show_rulers = !app.show_rulers; },
            [&](const SelectAll&) { select_all(app); },
            [&](const Deselect&) { deselect_all(app); },
            [&](const InvertSelection&) { invert_selection(app); },
            [&](const ToggleBold&) { toggle_primary_text_bold(app); },
            [&](const ToggleItalic&) { toggle_primary_text_italic(app); },
            [&](const Copy&) { copy_selection(app); },
            [&](const Cut&) { cut_selection(app); },
            [&](const Paste& a) {
                // The view points into the action's own string, which outlives the call. Without a
                // text the other overload is used.
                if (a.text) paste_from_clipboard(app, std::string_view(*a.text));
                else paste_from_clipboard(app);
            },
            [&](const CopyCss&) { copy_css_rules(app); },
            [&](const Duplicate&) { duplicate_selection(app); },
            [&](const CloneInPlace&) { clone_in_place(app); },
            [&](const Flatten&) { flatten_selection(app); },
            [&](const OpenFindReplace&) { app.find_replace_visible = true; },
            [&](const ToggleInfiniteCanvas&) {
                // Flipped first, so the status below describes the new setting.
                app.infinite_canvas = !app.infinite_canvas;
                app.status = app.infinite_canvas ? "Infinite canvas ON — flat exports crop to page bounds"
                                                 : "Infinite canvas OFF";
            },
            [&](const FitCanvas&) { fit_canvas(app); },
            [&](const GroupSelection&) { group_selection(app); },
            [&](const UngroupSelection&) { ungroup_selection(app); },
            [&](const IntelligenceInspector&) {
                // Sets the fields instead of toggling them, so pressing the keys again keeps the
                // inspector open on the same tab.
                app.show_inspector = true;
                app.bottom_collapsed = false;
                app.bottom_tab = 2;
                app.status = "Opened Intelligence inspector";
            },
            [&](const CombinePaths& a) { combine_paths(app, a.operation); },
            [&](const ToggleCommandPalette&) { app.command_palette_visible = !app.command_palette_visible; },
            [&](const ToggleLock&) { toggle_lock(app); },
            [&](const NewDocument&) { new_document_from_clipboard_size(app); },
            [&](const OpenBrowser& a) { open_file_browser(app, a.mode); },
            [&](const Quit&) { run_file_action(app, QuitAction{}); },
            [&](const Save&) { run_file_action(app, SaveFileAction{}); },
            [&](const CloseTab&) {
                // Nothing is closed here for a floating window; the true result leaves that to the
                // caller, and the tab action is not run.
                if (from_floating_window) close_floating = true;
                else run_file_action(app, CloseTabAction{});
            },
            [&](const ToggleTwoUp&) {
                // Leaving the two-up view goes to Original, whatever mode was in use before it.
                app.view_mode = app.view_mode == ViewMode::TwoUp ? ViewMode::Original : ViewMode::TwoUp;
            },
            [&](const Redo&) { redo(app); },
            [&](const Undo&) { undo(app); },
            [&](const TopMenu& a) {
                // The same menu's key closes it, and another menu's key moves straight over with
                // its first row chosen. With no menu open the empty optional equals no index, so
                // the menu opens.
                if (app.open_top_menu == a.index) {
                    app.open_top_menu.reset();
                } else {
                    app.open_top_menu = a.index;
                    app.open_top_menu_row = 0;
                }
            },
            [&](const DefaultColors&) {
                app.fill_color = opaque(255, 255, 255);
                app.stroke_color = opaque(0, 0, 0);
                app.status = "Reset default Stroke (Black) & Fill (White) colors (D)";
            },
            [&](const SwapColors&) { std::swap(app.fill_color, app.stroke_color); },
            [&](const PreviousTool&) { swap_to_previous_tool(app); },
            [&](const ToolByLetter& a) {
                // The current tool is read before set_tool changes it. The status then names
                // app.tool rather than the letter's tool, since a cycling letter may have given
                // another one.
                set_tool(app, tool_for_letter(a.tool, app.tool));
                app.status = fmt::format("{} selected", tool_name(app.tool));
            },
            [&](const ToggleAbout&) { app.about_visible = !app.about_visible; },
            [&](const ShowPanels& a) {
                // The dock has two flags, and both are set so that the panel comes into view even
                // when the panels were hidden.
                app.show_right_dock = true;
                app.panels_hidden = false;
                store_panel_mode(app, a.slot, a.mode);
            },
            [&](const ToggleToolPalette&) { app.show_tools = !app.show_tools; },
            [&](const ToggleInspector&) { app.show_inspector = !app.show_inspector; },
            [&](const FullScreenCanvas&) { toggle_full_screen_canvas(app); },
            [&](const ConvertToSymbol&) { convert_to_symbol(app); },
            [&](const TweenStates&) { tween_three_states(app); },
            [&](const WindowFullscreen&) { toggle_window_fullscreen(app); },
            [&](const RotateSelection& a) { a.clockwise ? rotate_selection_cw(app) : rotate_selection_ccw(app); },
            [&](const FeatherEdge&) { add_live_filter(app, live_filter_presets::kFeatherEdge); },
            [&](const PasteAttributes&) { paste_attributes(app); },
            [&](const ToggleSnapToGrid&) { app.snap_to_grid = !app.snap_to_grid; },
            [&](const CheckSpelling&) { check_spelling(app); },
            [&](const PreviewInBrowser&) { preview_in_browser(app); },
            [&](const RepeatFilter&) { repeat_last_filter(app); },
            [&](const InvertColors&) { adjust_color(app, "invert"); },
            [&](const OpenPanel& a) { open_panel_from_menu(app, a.kind); },
            [&](const PenEscape&) { finish_pen_path(app, false); },
            [&](const Escape&) { escape_duties(app); },
            [&](const PenEnter&) { finish_pen_path(app, false); },
            [&](const TogglePanels&) { app.show_right_dock = !app.show_right_dock; },
        },
        action);
    // False for every action except the close-tab one in a floating window.
    return close_floating;
}

}  // namespace tavorline
