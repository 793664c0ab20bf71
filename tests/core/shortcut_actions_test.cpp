/*
 * Drives keyboard shortcuts against plain editor state: the tests build a state, hand it shortcut
 * actions or call escape_duties, then read tool, status text, window flags and document back from
 * the same object. No key events or frames are involved, so a condition such as "the flyout is on
 * screen" is set up by writing the fields it depends on. Within a test the state carries over from
 * step to step, so moving a step changes what the later expectations see. Status texts are
 * compared in full, and a reworded message has to be changed here too.
 */
#include <gtest/gtest.h>

#include "app/layout/shortcut_actions.h"
#include "app/menus/menu_actions.h"
#include "geometry/geometry.h"
#include "edit_fixture.h"

using namespace tavorline;
using namespace tavorline::testing;
namespace sc = tavorline::shortcut;

namespace {

// Passes false, the main window case, and drops the result; the floating window test calls
// run_shortcut_action itself because it needs both.
void run(EditorApp& app, const ShortcutAction& action) { run_shortcut_action(app, action, false); }

// A letter is named by the tool its group starts with, not by a character.
void press_letter(EditorApp& app, Tool letter) { run(app, sc::ToolByLetter{letter}); }

}  // namespace

TEST(ToolLetters, TheFourCyclingLetters) {
    EditorApp app = test_app_state();
    struct Case {
        Tool letter;
        std::vector<Tool> sequence;
    };
    // The sequences list the tool after successive presses, starting from Pointer, and end where
    // the group wraps. For Rectangle, five presses reach Star and the sixth is back at Rectangle.
    // Pen is a group of one, so a second press stays on it.
    const Case cases[] = {
        {Tool::MarqueeSelect, {Tool::MarqueeSelect, Tool::LassoSelect, Tool::MarqueeSelect}},
        {Tool::Rectangle,
         {Tool::Rectangle, Tool::RoundedRectangle, Tool::Ellipse, Tool::Polygon, Tool::Star, Tool::Rectangle}},
        {Tool::Brush, {Tool::Brush, Tool::Pencil, Tool::Brush}},
        {Tool::Gradient, {Tool::Gradient, Tool::PaintBucket, Tool::Gradient}},
        {Tool::Pen, {Tool::Pen, Tool::Pen}},
    };
    for (const Case& test : cases) {
        // Starting outside the groups makes the first press enter at the group's first tool
        // instead of stepping on from the previous row.
        app.tool = Tool::Pointer;
        for (Tool expected : test.sequence) {
            press_letter(app, test.letter);
            EXPECT_EQ(app.tool, expected) << tool_name(test.letter);
        }
    }
    // This reads what the last row left behind, so the Pen row has to stay last.
    EXPECT_EQ(app.status, "Pen selected");
    // The second argument is the current tool. From outside the group the letter gives the group's
    // first tool, and from its last member it wraps round to the first.
    EXPECT_EQ(tool_for_letter(Tool::Rectangle, Tool::Brush), Tool::Rectangle);
    EXPECT_EQ(tool_for_letter(Tool::MarqueeSelect, Tool::LassoSelect), Tool::MarqueeSelect);
    EXPECT_EQ(tool_for_letter(Tool::Brush, Tool::Pencil), Tool::Brush);
}

TEST(EscapeDuties, ClosesEveryWindowItClosesAndTheWelcomeWithThem) {
    EditorApp app = test_app_state();
    app.tool = Tool::Brush;
    app.command_palette_visible = app.welcome_visible = true;
    // A marker text: had Escape gone on to select the Pointer, it would have been replaced by
    // "Pointer tool (Esc)".
    app.status = "before";
    escape_duties(app);
    EXPECT_FALSE(app.command_palette_visible);
    EXPECT_FALSE(app.welcome_visible);
    EXPECT_EQ(app.tool, Tool::Brush) << "closing windows is the whole duty";
    EXPECT_EQ(app.status, "before");

    // Each window alone is enough, those that also close on Escape by
    // their own code included: one Escape closes it and leaves the tool.
    for (bool EditorApp::*flag :
         {&EditorApp::find_replace_visible, &EditorApp::new_document_visible, &EditorApp::canvas_size_visible,
          &EditorApp::html_setup_visible, &EditorApp::page_setup_visible, &EditorApp::custom_theme_visible,
          &EditorApp::saved_commands_visible, &EditorApp::mcp_console_visible, &EditorApp::about_visible,
          &EditorApp::update_check_visible, &EditorApp::ai_chat_visible, &EditorApp::ai_settings_visible,
          &EditorApp::unsaved_changes_visible, &EditorApp::file_browser_visible}) {
        // The previous pass closed its own window, so this flag is the one thing open. If the
        // window did not count as something to close, Escape would fall through to the Pointer and
        // the tool check would fail.
        app.*flag = true;
        escape_duties(app);
        EXPECT_FALSE(app.*flag);
        EXPECT_EQ(app.tool, Tool::Brush);
        EXPECT_EQ(app.status, "before");
    }
    app.open_top_menu = 3;
    app.context_menu_at = Vec2f{5, 5};
    escape_duties(app);
    EXPECT_FALSE(app.open_top_menu);
    EXPECT_FALSE(app.context_menu_at);
    EXPECT_EQ(app.tool, Tool::Brush);
}

TEST(EscapeDuties, ClosesAsTheWindowsCancelDoes) {
    EditorApp app = test_app_state();
    app.tool = Tool::Brush;
    // Quit with unsaved documents: the quit waits no more, nothing is discarded.
    app.doc.dirty = true;
    app.unsaved_changes_visible = true;
    app.save_all_pending = true;
    escape_duties(app);
    EXPECT_FALSE(app.unsaved_changes_visible);
    EXPECT_FALSE(app.save_all_pending);
    // Cancelling must neither confirm the quit nor ask the window to close, and the document stays
    // dirty.
    EXPECT_FALSE(app.quit_confirmed);
    EXPECT_FALSE(app.window_requests.close);
    EXPECT_TRUE(app.doc.dirty);

    // Custom Theme: the edited copy goes, the theme in use stays.
    const Palette in_use = app.custom_palette;
    app.custom_theme_visible = true;
    // The working copy gets a changed accent, so that copying it into use on Escape would show up
    // in the comparison with in_use.
    app.custom_theme_working = light_palette();
    app.custom_theme_working->accent = opaque(1, 2, 3);
    escape_duties(app);
    EXPECT_FALSE(app.custom_theme_working);
    EXPECT_EQ(app.custom_palette, in_use);
    EXPECT_EQ(app.tool, Tool::Brush);
}

TEST(EscapeDuties, TheAiEndpointWindowOverAiChatClosesAlone) {
    EditorApp app = test_app_state();
    app.tool = Tool::Brush;
    // Find and Replace is opened as well, to show that the first Escape spares whatever else is
    // open, not just the chat. The second one then closes both together.
    app.ai_chat_visible = app.ai_settings_visible = app.find_replace_visible = true;
    escape_duties(app);
    EXPECT_FALSE(app.ai_settings_visible);
    EXPECT_TRUE(app.ai_chat_visible);
    EXPECT_TRUE(app.find_replace_visible);
    escape_duties(app);
    EXPECT_FALSE(app.ai_chat_visible) << "the next Escape closes the rest";
    EXPECT_FALSE(app.find_replace_visible);
    EXPECT_EQ(app.tool, Tool::Brush);

    // A menu open over it is what Escape closes first.
    app.ai_chat_visible = app.ai_settings_visible = true;
    app.open_top_menu = 2;
    escape_duties(app);
    EXPECT_FALSE(app.open_top_menu);
}

TEST(EscapeDuties, TheDockFlyoutOnlyWhileItIsDrawn) {
    EditorApp app = test_app_state();
    app.tool = Tool::Brush;
    app.frame_counter = 40;
    app.iconic_flyout_kind = PanelKind::Layers;
    // Drawn in frame 39 with the counter at 40, the flyout still counts as on screen.
    app.iconic_flyout_drawn_frame = 39;
    escape_duties(app);
    EXPECT_FALSE(app.iconic_flyout_kind);
    EXPECT_EQ(app.tool, Tool::Brush);

    // Kept for when the strip is iconic again, it is not what Escape closes.
    app.iconic_flyout_kind = PanelKind::Layers;
    // Now it was last drawn 20 frames ago and counts as hidden. Escape moves on to its last duty,
    // the Pointer, and the remembered kind survives.
    app.iconic_flyout_drawn_frame = 20;
    escape_duties(app);
    EXPECT_EQ(app.iconic_flyout_kind, PanelKind::Layers);
    EXPECT_EQ(app.tool, Tool::Pointer);
}

TEST(EscapeDuties, ThenTheWelcomeAloneThenThePointer) {
    EditorApp app = test_app_state();
    app.tool = Tool::Brush;
    app.welcome_visible = true;
    escape_duties(app);
    EXPECT_FALSE(app.welcome_visible);
    EXPECT_EQ(app.tool, Tool::Brush);

    // Three unfinished interactions are set up at once, because falling back to the Pointer has to
    // end them all.
    app.drag = CanvasDrag{};
    app.inline_edit_object = 2;
    app.alt_pan_latched = true;
    escape_duties(app);
    EXPECT_EQ(app.tool, Tool::Pointer);
    // The tool being left is recorded, which is what lets PreviousTool return to Brush below.
    EXPECT_EQ(app.previous_tool, Tool::Brush);
    EXPECT_EQ(app.status, "Pointer tool (Esc)");
    EXPECT_FALSE(app.drag);
    EXPECT_FALSE(app.inline_edit_object);
    EXPECT_FALSE(app.alt_pan_latched);
    run(app, sc::PreviousTool{});
    EXPECT_EQ(app.tool, Tool::Brush);

    // With nothing open and the Pointer already chosen, Escape has nothing to do and must not
    // write its status again.
    app.tool = Tool::Pointer;
    app.status = "unchanged";
    escape_duties(app);
    EXPECT_EQ(app.status, "unchanged");
}

TEST(EscapeDuties, SaveChangesPromptForgetsTheQueuedTabs) {
    EditorApp app = test_app_state();
    // Index 0 is a real tab, so the check below asks whether the field is empty, not whether it is
    // zero.
    app.pending_close_tab = 0;
    app.tab_close_queue = {1, 2};
    escape_duties(app);
    EXPECT_FALSE(app.pending_close_tab);
    EXPECT_TRUE(app.tab_close_queue.empty()) << "a later answer must not close the tabs the user kept";
}

TEST(EscapeDuties, FileBrowserAbandonsWhatWaitedForItsConfirmation) {
    EditorApp app = test_app_state();
    app.file_browser_visible = true;
    // Lowered first, so that the true expected at the end must come from closing the browser.
    app.file_browser_recentre = false;
    app.save_all_pending = true;
    app.close_after_save = 0;
    escape_duties(app);
    EXPECT_FALSE(app.file_browser_visible);
    EXPECT_FALSE(app.save_all_pending);
    EXPECT_FALSE(app.close_after_save);
    EXPECT_TRUE(app.file_browser_recentre);
}

TEST(ShortcutActions, RowsWithTextsOfTheirOwn) {
    EditorApp app = app_with_rects(2);
    struct Case {
        ShortcutAction action;
        const char* status;
    };
    // The rows share one state and run in order: the first infinite canvas row switches it on and
    // the second switches it off again.
    const Case cases[] = {
        {sc::IntelligenceInspector{}, "Opened Intelligence inspector"},
        {sc::DefaultColors{}, "Reset default Stroke (Black) & Fill (White) colors (D)"},
        {sc::ToggleInfiniteCanvas{}, "Infinite canvas ON — flat exports crop to page bounds"},
        {sc::ToggleInfiniteCanvas{}, "Infinite canvas OFF"},
        {sc::FirstState{}, "First Animation State (1 of 1)"},
        {sc::LastState{}, "Last Animation State (1 of 1)"},
    };
    for (const Case& test : cases) {
        run(app, test.action);
        EXPECT_EQ(app.status, test.status);
    }
    // Checked after all the rows, so these effects of the first two must also survive the later
    // ones.
    EXPECT_EQ(app.fill_color, opaque(255, 255, 255));
    EXPECT_EQ(app.stroke_color, opaque(0, 0, 0));
    EXPECT_TRUE(app.show_inspector);
    EXPECT_EQ(app.bottom_tab, 2u);

    app.status = "kept";
    // The reset above left white fill and black stroke, so the exchange makes the fill black.
    run(app, sc::SwapColors{});
    EXPECT_EQ(app.fill_color, opaque(0, 0, 0));
    EXPECT_EQ(app.status, "kept") << "the exchange reports nothing";
}

// Ctrl+Alt+G flips the grid and says nothing; the command of the same
// name answers with a reply of its own instead.
TEST(ShortcutActions, TheGridKeyFlipsTheGridAndLeavesTheStatus) {
    EditorApp app = test_app_state();
    app.status = "kept";
    // The grid starts off here. The second press shows that the key toggles and does not just
    // switch on.
    run(app, sc::ToggleGrid{});
    EXPECT_TRUE(app.show_grid);
    run(app, sc::ToggleGrid{});
    EXPECT_FALSE(app.show_grid);
    EXPECT_EQ(app.status, "kept");
}

TEST(ShortcutActions, BrushSizeStaysWithinOneTo128AndAlwaysReports) {
    EditorApp app = test_app_state();
    struct Case {
        float before;
        float delta;
        const char* status;
    };
    // The sum is clamped, not the step: 128 + 1 gives 128, 1 - 1 gives 1, and 300 - 1 = 299 is
    // brought back to 128. A press at the limit still writes the status.
    for (Case test : {Case{128, 1, "Brush size: 128 px"}, Case{1, -1, "Brush size: 1 px"},
                      Case{5, 1, "Brush size: 6 px"}, Case{300, -1, "Brush size: 128 px"}}) {
        app.brush_size = test.before;
        run(app, sc::BrushSize{test.delta});
        EXPECT_EQ(app.status, test.status);
    }
}

TEST(ShortcutActions, DeselectAndTheAnimationStateKeys) {
    EditorApp app = app_with_rects(3);
    Page& page = current_page_mut(app.doc);
    // Two copies of the first state make three, so the last has index 2 and is reported as 3 of 3.
    page.states.push_back(page.states[0]);
    page.states.push_back(page.states[0]);
    app.selection = {0, 1};
    app.primary_selection = 1;
    app.context_menu_at = Vec2f{1, 1};
    app.welcome_visible = true;
    run(app, sc::LastState{});
    EXPECT_EQ(current_page_ref(app.doc).current_state, 2u);
    EXPECT_EQ(app.status, "Last Animation State (3 of 3)");
    EXPECT_TRUE(app.selection.empty());
    EXPECT_TRUE(app.context_menu_at) << "the state keys leave the context menu";
    EXPECT_TRUE(app.welcome_visible);

    app.selection = {0};
    app.cross_layer_selection = {{0, 1}};
    // The context menu and welcome window opened earlier are still up at this point, and Deselect
    // has to close both as well as empty the two selections.
    run(app, sc::Deselect{});
    EXPECT_TRUE(app.selection.empty());
    EXPECT_TRUE(app.cross_layer_selection.empty());
    EXPECT_FALSE(app.context_menu_at);
    EXPECT_FALSE(app.welcome_visible);
}

TEST(ShortcutActions, ChromeKeys) {
    EditorApp app = test_app_state();
    run(app, sc::TogglePanels{});
    EXPECT_FALSE(app.show_right_dock);
    EXPECT_TRUE(app.show_tools && app.show_inspector && app.show_main_toolbar) << "Shift+Tab moves only the dock";
    // Brings the dock back, so that the full screen step starts with it shown.
    run(app, sc::TogglePanels{});

    run(app, sc::FullScreenCanvas{});
    EXPECT_TRUE(app.panels_hidden);
    // Showing the dock also clears panels_hidden while the tools stay hidden. With the flag
    // cleared, the next full screen press hides again instead of restoring.
    run(app, sc::ShowPanels{0, 0});
    EXPECT_TRUE(app.show_right_dock);
    EXPECT_FALSE(app.panels_hidden);
    EXPECT_FALSE(app.show_tools) << "only the dock returns";
    run(app, sc::FullScreenCanvas{});
    EXPECT_FALSE(app.show_right_dock) << "the next Tab hides it again";

    // The section is the second number: {3, 4} stores 4 in quick_action_section, while {1, 1} sets
    // layers_panel_mode.
    run(app, sc::ShowPanels{3, 4});
    EXPECT_EQ(app.quick_action_section, 4u);
    run(app, sc::ShowPanels{1, 1});
    EXPECT_EQ(app.layers_panel_mode, 1u);

    run(app, sc::TopMenu{0});
    EXPECT_EQ(app.open_top_menu, 0u);
    // A highlighted row must not carry over to another menu: opening menu 7 later starts at row 0.
    app.open_top_menu_row = 4;
    run(app, sc::TopMenu{0});
    EXPECT_FALSE(app.open_top_menu) << "the same Alt+letter closes it";
    run(app, sc::TopMenu{7});
    EXPECT_EQ(app.open_top_menu, 7u);
    EXPECT_EQ(app.open_top_menu_row, 0u);

    run(app, sc::ToggleTwoUp{});
    EXPECT_EQ(app.view_mode, ViewMode::TwoUp);
    run(app, sc::ToggleTwoUp{});
    EXPECT_EQ(app.view_mode, ViewMode::Original);
}

TEST(ShortcutActions, CloseTabInAFloatingWindowClosesNoTab) {
    EditorApp app = test_app_state();
    // Unsaved changes make the main window hold tab 0 for the save prompt, which gives the last
    // check something to see.
    app.doc.dirty = true;
    EXPECT_TRUE(run_shortcut_action(app, sc::CloseTab{}, true));
    EXPECT_FALSE(app.pending_close_tab);
    EXPECT_FALSE(run_shortcut_action(app, sc::CloseTab{}, false));
    EXPECT_EQ(app.pending_close_tab, 0u) << "in the main window it asks to save first";
}

TEST(ShortcutActions, PenEscapeFinishesThePathAndNothingElse) {
    EditorApp app = app_with_rects(1);
    app.tool = Tool::Pen;
    // The three points become one object, added after the existing rectangle, hence two objects.
    // The path is left open, since Escape does not join its ends.
    app.pen_points = {{0, 0}, {10, 0}, {10, 10}};
    app.command_palette_visible = true;
    run(app, sc::PenEscape{});
    EXPECT_TRUE(app.pen_points.empty());
    EXPECT_EQ(current_page_ref(app.doc).layers[0].objects.size(), 2u);
    EXPECT_FALSE(std::get<Path>(current_page_ref(app.doc).layers[0].objects.back().kind).closed);
    EXPECT_TRUE(app.command_palette_visible) << "open windows wait for the next Escape";
    EXPECT_EQ(app.tool, Tool::Pen);
}

TEST(ShortcutActions, KeysTheMenusNameRunTheirRows) {
    EditorApp app = app_with_rects(1);
    Obj& wide = layer_objects(app).write(0);
    // Unequal sides make a quarter turn visible: 40 by 10 becomes 10 by 40, whereas a square would
    // look unchanged.
    wide.kind = Rect{{0.0f, 0.0f}, {40.0f, 10.0f}, 0.0f, true};
    // The current animation state holds its own copy of the layers, which has to follow this
    // direct edit.
    sync_current_state(current_page_mut(app.doc));
    // Fetches the object anew at each call, so that it measures the shape as the last key left it.
    auto size = [&] {
        Bounds box = *object_bounds(layer_objects(app)[0]);
        return Vec2f{box.max.x - box.min.x, box.max.y - box.min.y};
    };

    // Nothing selected: the rotation keys change nothing and leave no step.
    run(app, sc::RotateSelection{true});
    EXPECT_TRUE(app.undo_stack.empty());
    EXPECT_FALSE(app.doc.dirty);

    // Setting the primary selection is enough for the keys below; the selection list is not
    // filled.
    app.primary_selection = 0;
    for (bool clockwise : {true, false}) {
        std::size_t steps = app.undo_stack.size();
        Vec2f before = size();
        run(app, sc::RotateSelection{clockwise});
        EXPECT_EQ(app.undo_stack.size(), steps + 1) << "one step per press";
        EXPECT_FLOAT_EQ(size().x, before.y);
        EXPECT_FLOAT_EQ(size().y, before.x);
    }
    EXPECT_TRUE(app.doc.dirty);

    run(app, sc::FeatherEdge{});
    run(app, sc::RepeatFilter{});
    // An assertion that stops the test, because the next line reads index 1 and needs both effects
    // to exist.
    ASSERT_EQ(layer_objects(app)[0].effects.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<GaussianBlur>(layer_objects(app)[0].effects[1]));

    // Copied by value, as the key changes the object's own fill.
    Rgba fill = *layer_objects(app)[0].fill;
    run(app, sc::InvertColors{});
    EXPECT_NE(*layer_objects(app)[0].fill, fill);

    bool snap = app.snap_to_grid;
    run(app, sc::ToggleSnapToGrid{});
    EXPECT_NE(app.snap_to_grid, snap);

    // Hidden panels would keep the opened one out of sight, so OpenPanel has to clear this flag
    // too.
    app.panels_hidden = true;
    run(app, sc::OpenPanel{PanelKind::Url});
    EXPECT_TRUE(panel_shown_in_menu(app, PanelKind::Url));
    EXPECT_FALSE(app.panels_hidden);

    // The page holds just a rectangle, hence zero text objects in the reply.
    run(app, sc::CheckSpelling{});
    EXPECT_EQ(app.status, "Spell checking is not available (0 text object(s) on this page)");
    run(app, sc::PasteAttributes{});
    EXPECT_EQ(app.status, "Copy an object first to Paste Attributes");
}
