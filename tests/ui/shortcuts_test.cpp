/*
 * Shortcuts are tested at three levels: looking up a key with its modifiers in the table, deciding
 * what one frame's events amount to, and handling keys in a running ImGui window. The first two
 * work on plain values: decide_shortcuts takes the events and a ShortcutFrame describing focus,
 * menus and dialogs, and returns an optional action with the indices of the events it used. The
 * window tests queue input in the harness, run frames, and read the outcome from EditorApp. There
 * the number of frames between inputs matters, because a release, a popup or a focus change can
 * take a frame to arrive.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "app/edit/selection.h"
#include "app/files/file_browser.h"
#include "app/files/file_browser_request.h"
#include "app/workspace/presets.h"
#include "doc/document.h"
#include "layout/shortcuts.h"
#include "ui_harness.h"
#include "../core/files_fixture.h"
#include "../support/states.h"

using namespace tavorline;
namespace sc = tavorline::shortcut;

namespace {

using namespace modifier_sets;

// The defaults give an unmodified press, so a case spells out just what differs; passing false for
// pressed makes the release instead.
InputEvent key_event(Key key, Modifiers modifiers = {}, bool pressed = true) {
    InputEvent event;
    event.event = KeyEvent{key, pressed, false, modifiers};
    return event;
}

// Pasted text travels in an event of its own, apart from the Ctrl+V press, so a test can queue the
// two in either order or leave one out.
InputEvent paste_event(std::string text) {
    InputEvent event;
    event.event = ClipboardEvent{ClipboardCommand::Paste, std::move(text)};
    return event;
}

}  // namespace

// Modifiers must match in full, with an empty optional for no row. D alone shows it: Ctrl
// duplicates, Ctrl+Shift clones in place, no modifier resets the colors, and Shift finds nothing.
TEST(ShortcutTable, RowsMatchTheirExactModifiers) {
    struct Case {
        Key key;
        Modifiers modifiers;
        std::optional<ShortcutAction> action;
    };
    // The values inside an action are compared too, so a nudge by -10 or the tool group behind a
    // letter is pinned down, not just the kind of action.
    const Case cases[] = {
        {Key::D, kCtrl, sc::Duplicate{}},
        {Key::D, kCtrlAlt, sc::Duplicate{}},
        {Key::D, kCtrlShift, sc::CloneInPlace{}},
        {Key::A, kCtrlShift, sc::Deselect{}},
        {Key::D, kNone, sc::DefaultColors{}},
        {Key::Q, kShift, sc::PreviousTool{}},
        {Key::ArrowLeft, kShift, sc::Nudge{-10, 0}},
        {Key::ArrowUp, kCtrlShift, sc::ReorderToEnd{true}},
        {Key::Minus, kCtrlShift, sc::ZoomBy{0.8f}},
        {Key::Equals, kNone, sc::ZoomBy{1.25f}},
        {Key::Num5, kCtrl, sc::SetZoom{0.5f}},
        {Key::L, kAlt, sc::TopMenu{7}},
        {Key::H, kAlt, sc::TopMenu{9}},
        {Key::F12, kAltShift, sc::ShowPanels{2, 3}},
        {Key::F7, kCtrl, sc::ShowPanels{3, 4}},
        {Key::F8, kAltShift, sc::TweenStates{}},
        {Key::Z, kCtrlShift, sc::Redo{}},
        {Key::Z, {.alt = true, .ctrl = true, .shift = true}, sc::Flatten{}},
        {Key::J, kCtrlShift, sc::CombinePaths{"split"}},
        {Key::R, kCtrlShift, sc::OpenBrowser{BrowserMode::Export}},
        {Key::U, kNone, sc::ToolByLetter{Tool::Rectangle}},
        // Combinations the table does not list.
        {Key::V, kShift, std::nullopt},
        {Key::F, kAltShift, std::nullopt},
        {Key::F12, kCtrl, std::nullopt},
        {Key::Escape, kCtrl, std::nullopt},
        {Key::Tab, kCtrl, std::nullopt},
        {Key::Enter, kNone, std::nullopt},
        {Key::Space, kNone, std::nullopt},
        {Key::Num3, kCtrl, std::nullopt},
        {Key::D, kShift, std::nullopt},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(table_action(test.key, test.modifiers), test.action) << shortcut_text(test.key, test.modifiers);
    }
    // Each combination has one row.
    const auto& table = shortcut_table();
    // Starting j at i + 1 compares each pair once and keeps a row from meeting itself, which would
    // count as a duplicate. Two rows may still share an action, as Ctrl+D and Ctrl+Alt+D do.
    for (std::size_t i = 0; i < table.size(); ++i) {
        for (std::size_t j = i + 1; j < table.size(); ++j) {
            EXPECT_FALSE(table[i].key == table[j].key && table[i].modifiers == table[j].modifiers)
                << shortcut_text(table[i].key, table[i].modifiers);
        }
    }
}

// The reverse lookup goes from an action, with its values, to one text. Duplicate has two rows and
// is labelled by Ctrl+D, not Ctrl+Alt+D, so the choice among several rows is part of what labels
// rely on.
TEST(ShortcutTable, TextsForLabelsElsewhere) {
    EXPECT_EQ(shortcut_text_for(sc::Duplicate{}), "Ctrl+D");
    EXPECT_EQ(shortcut_text_for(sc::CloneInPlace{}), "Ctrl+Shift+D");
    EXPECT_EQ(shortcut_text_for(sc::Deselect{}), "Ctrl+Shift+A");
    EXPECT_EQ(shortcut_text_for(sc::ReorderToEnd{true}), "Ctrl+Shift+Up");
    EXPECT_EQ(shortcut_text_for(sc::TweenStates{}), "Alt+Shift+F8");
    EXPECT_EQ(shortcut_text_for(sc::OpenBrowser{BrowserMode::Export}), "Ctrl+Shift+R");
    EXPECT_EQ(shortcut_text_for(sc::BrushSize{-1}), "[");
    EXPECT_EQ(shortcut_text_for(sc::Escape{}), std::nullopt) << "fixed tests have no row";
}

// One call gives at most one action. The consumed list holds positions in the event vector, so {1}
// means the second event was taken and the first is left for whoever reads the queue next.
TEST(DecideShortcuts, FocusOpenMenuAndTheFirstMatchingEvent) {
    using Events = std::vector<InputEvent>;
    ShortcutFrame idle;
    // These three frames differ from idle in a single flag, so a changed result can be put down to
    // that flag.
    ShortcutFrame focused{.text_focus = true};
    ShortcutFrame menu{.top_menu_open = true};
    ShortcutFrame pen{.pen_in_progress = true};
    struct Case {
        const char* name;
        Events events;
        ShortcutFrame frame;
        std::optional<ShortcutAction> action;
        std::vector<std::size_t> consumed;
    };
    // Table keys go by order of arrival: K then B gives the Slice tool and {0}. The fixed
    // combinations are looked for first, so B followed by Ctrl+Alt+A gives SelectAll and {1}, and
    // Tab followed by Shift+Tab gives TogglePanels and {1}. One action can use up several events:
    // two Escapes give {0, 1}, and so do a Ctrl+V press and its Paste event, which keeps one
    // keystroke from pasting twice.
    const Case cases[] = {
        {"first matching event alone", {key_event(Key::K), key_event(Key::B)}, idle, sc::ToolByLetter{Tool::Slice}, {0}},
        {"releases are no presses", {key_event(Key::K, {}, false), key_event(Key::B)}, idle,
         sc::ToolByLetter{Tool::Brush}, {1}},
        {"unlisted keys are passed over", {key_event(Key::V, kShift), key_event(Key::X)}, idle, sc::SwapColors{}, {1}},
        {"focus keeps the table from the keys", {key_event(Key::B), key_event(Key::Delete)}, focused, std::nullopt, {}},
        {"focus keeps Tab and Ctrl+A in the field", {key_event(Key::Tab), key_event(Key::A, kCtrl)}, focused,
         std::nullopt, {}},
        {"Ctrl+Escape is not Escape", {key_event(Key::Escape, kCtrl)}, idle, std::nullopt, {}},
        {"Pen Escape alone", {key_event(Key::Escape), key_event(Key::Escape)}, pen, sc::PenEscape{}, {0, 1}},
        {"Enter finishes the pen", {key_event(Key::Enter, kShift)}, pen, sc::PenEnter{}, {0}},
        {"Enter with focus does nothing", {key_event(Key::Enter)}, ShortcutFrame{.text_focus = true, .pen_in_progress = true},
         std::nullopt, {}},
        {"Shift+Tab before Tab", {key_event(Key::Tab), key_event(Key::Tab, kShift)}, idle, sc::TogglePanels{}, {1}},
        {"Tab with Alt", {key_event(Key::Tab, kAlt)}, idle, sc::FullScreenCanvas{}, {0}},
        {"Ctrl+A comes before earlier events", {key_event(Key::B), key_event(Key::A, kCtrlAlt)}, idle,
         sc::SelectAll{}, {1}},
        {"an open menu keeps its arrows, Enter and Space",
         {key_event(Key::ArrowDown), key_event(Key::Enter), key_event(Key::Space), key_event(Key::ArrowLeft, kShift)},
         menu, std::nullopt, {}},
        {"an open menu leaves other keys", {key_event(Key::ArrowDown), key_event(Key::F, kAlt)}, menu, sc::TopMenu{0},
         {1}},
        {"Ctrl+V press and its Paste event paste once, with its text",
         {key_event(Key::V, kCtrl), paste_event("text")}, idle, sc::Paste{"text"}, {0, 1}},
        {"a Paste event before its press", {paste_event("text"), key_event(Key::V, kCtrlShift)}, idle,
         sc::Paste{"text"}, {0, 1}},
        {"Ctrl+V without a Paste event pastes without text", {key_event(Key::V, kCtrl)}, idle, sc::Paste{}, {0}},
    };
    // The indices are checked along with the action, since a right action with a wrong index would
    // leave its key to act again elsewhere.
    for (const Case& test : cases) {
        ShortcutDecision decision = decide_shortcuts(test.events, test.frame);
        EXPECT_EQ(decision.action, test.action) << test.name;
        EXPECT_EQ(decision.consume, test.consumed) << test.name;
    }

    // The flag is set by hand to stand for a handler that ran earlier in the frame. Without the
    // skip, B would win as the first match and select the Brush; instead the search moves on to E.
    Events consumed = {key_event(Key::B), key_event(Key::E)};
    consumed[0].consumed = true;
    EXPECT_EQ(decide_shortcuts(consumed, idle).action, ShortcutAction(sc::ToolByLetter{Tool::Eraser}))
        << "a press another handler took is skipped";
}

// Popups and dialogs hold back different keys. A popup keeps Escape but lets the file and window
// actions through, such as Save and Quit; a dialog hands Escape on as the action that closes it,
// yet holds Ctrl+S. With both open the dialog's rule decides, as the last case shows.
TEST(DecideShortcuts, PopupsAndDialogsHoldTheWindowsShortcutsBack) {
    using Events = std::vector<InputEvent>;
    const ShortcutFrame popup{.popup_open = true};
    const ShortcutFrame dialog{.dialog_has_keyboard = true};
    const ShortcutFrame dialog_pen{.pen_in_progress = true, .dialog_has_keyboard = true};
    // Text focus with the pointer over the canvas would normally send Ctrl+V to the canvas, so
    // both are set here to show that the dialog flag outranks that exception.
    const ShortcutFrame dialog_field{.text_focus = true, .pointer_over_canvas = true, .dialog_has_keyboard = true};
    struct Case {
        const char* name;
        Events events;
        ShortcutFrame frame;
        std::optional<ShortcutAction> action;
    };
    // A held-back key does not end the search: with a dialog in front, B is passed over and the F1
    // after it still toggles About. The same goes for B before Ctrl+S over a popup.
    const Case cases[] = {
        {"a popup takes Escape", {key_event(Key::Escape)}, popup, std::nullopt},
        {"letters typed over a popup are no tools", {key_event(Key::B), key_event(Key::A, kCtrl)}, popup, std::nullopt},
        {"a dialog keeps Tab for its fields", {key_event(Key::Tab)}, dialog, std::nullopt},
        {"and Shift+Tab", {key_event(Key::Tab, kShift)}, dialog, std::nullopt},
        {"Ctrl+A selects nothing behind a dialog", {key_event(Key::A, kCtrl)}, dialog, std::nullopt},
        {"nor do letters, Delete or Ctrl+Z act", {key_event(Key::V), key_event(Key::Delete), key_event(Key::Z, kCtrl)},
         dialog, std::nullopt},
        {"Escape closes the dialog", {key_event(Key::Escape)}, dialog, sc::Escape{}},
        {"also while a Pen path waits", {key_event(Key::Escape)}, dialog_pen, sc::Escape{}},
        {"a row that opens or closes a window acts", {key_event(Key::B), key_event(Key::F1)}, dialog,
         sc::ToggleAbout{}},
        {"a dialog's field keeps Ctrl+V over the canvas", {key_event(Key::V, kCtrl), paste_event("x")}, dialog_field,
         std::nullopt},
        // The files and the window are not the popup's.
        {"Ctrl+S saves with a popover open", {key_event(Key::B), key_event(Key::S, kCtrl)}, popup, sc::Save{}},
        {"Ctrl+Shift+S saves as", {key_event(Key::S, kCtrlShift)}, popup, sc::OpenBrowser{BrowserMode::Save}},
        {"Ctrl+Shift+R exports", {key_event(Key::R, kCtrlShift)}, popup, sc::OpenBrowser{BrowserMode::Export}},
        {"Ctrl+O opens", {key_event(Key::O, kCtrl)}, popup, sc::OpenBrowser{BrowserMode::Open}},
        {"Ctrl+N makes a new document", {key_event(Key::N, kCtrl)}, popup, sc::NewDocument{}},
        {"Ctrl+W closes", {key_event(Key::W, kCtrl)}, popup, sc::CloseTab{}},
        {"Ctrl+Q quits", {key_event(Key::Q, kCtrl)}, popup, sc::Quit{}},
        {"F1 shows About", {key_event(Key::F1)}, popup, sc::ToggleAbout{}},
        {"but Ctrl+Z, Ctrl+V and Delete stay behind the popup",
         {key_event(Key::Z, kCtrl), key_event(Key::V, kCtrl), paste_event("x"), key_event(Key::Delete)}, popup,
         std::nullopt},
        {"a field typed in over a popup keeps Ctrl+S", {key_event(Key::S, kCtrl)},
         ShortcutFrame{.text_focus = true, .popup_open = true}, std::nullopt},
        {"so does a dialog asking for input", {key_event(Key::S, kCtrl)},
         ShortcutFrame{.popup_open = true, .dialog_has_keyboard = true}, std::nullopt},
    };
    for (const Case& test : cases) EXPECT_EQ(decide_shortcuts(test.events, test.frame).action, test.action) << test.name;
}

// A focused field normally keeps its keys, but Ctrl+V goes to the canvas when the pointer is over
// it. The later checks each break one condition: Alt is added, the pointer is elsewhere, or text
// is being edited in place on the canvas.
TEST(DecideShortcuts, CanvasPasteWhileAFieldHasFocus) {
    // Two Paste events follow one press. The first supplies the text, yet both are consumed;
    // otherwise "second" would still be delivered to the field.
    std::vector<InputEvent> events = {key_event(Key::V, kCtrlShift), paste_event("first"), paste_event("second")};
    ShortcutFrame over_canvas{.text_focus = true, .pointer_over_canvas = true};
    ShortcutDecision decision = decide_shortcuts(events, over_canvas);
    EXPECT_EQ(decision.action, ShortcutAction(sc::Paste{"first"}));
    EXPECT_EQ(decision.consume, (std::vector<std::size_t>{0, 1, 2})) << "the field gets neither press nor text";

    std::vector<InputEvent> with_alt = {key_event(Key::V, kCtrlAlt), paste_event("x")};
    EXPECT_FALSE(decide_shortcuts(with_alt, over_canvas).action);
    ShortcutFrame elsewhere{.text_focus = true};
    EXPECT_FALSE(decide_shortcuts(events, elsewhere).action);
    ShortcutFrame editing{.text_focus = true, .inline_text_editing = true, .pointer_over_canvas = true};
    EXPECT_FALSE(decide_shortcuts(events, editing).action);
}

// A field being typed in keeps Escape, which gives back what it held; in a
// dialog's field Escape closes the dialog, and the canvas's in-place text
// ends with it.
TEST(DecideShortcuts, EscapeInAFieldStaysInTheField) {
    // Shift does not stop Escape from counting as Escape, unlike Ctrl, so both presses are
    // expected to share the same fate in each case.
    const std::vector<InputEvent> escapes = {key_event(Key::Escape), key_event(Key::Escape, kShift)};
    struct Case {
        const char* name;
        ShortcutFrame frame;
        std::optional<ShortcutAction> action;
        // In these cases the two lists split the presses between them: an index is either consumed
        // by the action or reported as kept for the field. The second list lets the caller tell an
        // Escape the field should handle from a key that simply matched nothing.
        std::vector<std::size_t> consumed, kept;
    };
    const Case cases[] = {
        {"no field", {}, sc::Escape{}, {0, 1}, {}},
        {"a panel's field", {.text_focus = true}, std::nullopt, {}, {0, 1}},
        {"also while a Pen path waits", {.text_focus = true, .pen_in_progress = true}, std::nullopt, {}, {0, 1}},
        {"a dialog's field", {.text_focus = true, .dialog_has_keyboard = true}, sc::Escape{}, {0, 1}, {}},
        {"the canvas's in-place text", {.text_focus = true, .inline_text_editing = true}, sc::Escape{}, {0, 1}, {}},
    };
    for (const Case& test : cases) {
        ShortcutDecision decision = decide_shortcuts(escapes, test.frame);
        EXPECT_EQ(decision.action, test.action) << test.name;
        EXPECT_EQ(decision.consume, test.consumed) << test.name;
        EXPECT_EQ(decision.keep_for_field, test.kept) << test.name;
    }

    // Over the canvas, a paste in the same frame is still the canvas's.
    std::vector<InputEvent> paste_and_escape = {key_event(Key::V, kCtrl), paste_event("x"), key_event(Key::Escape)};
    ShortcutDecision decision =
        decide_shortcuts(paste_and_escape, ShortcutFrame{.text_focus = true, .pointer_over_canvas = true});
    EXPECT_EQ(decision.action, ShortcutAction(sc::Paste{"x"}));
    EXPECT_EQ(decision.keep_for_field, (std::vector<std::size_t>{2}));
}

namespace {

// GoogleTest builds a new fixture object for each test, so the app state and the harness start
// afresh and no test depends on the order of the others.
class ShortcutsInTheWindow : public ::testing::Test {
protected:
    void SetUp() override {
        app = test_app_state();
        app.splash_dismissed = true;  // it asks for frames of its own
    }

    // The first frame sees the key go down and the second sees it go up, so a later press of the
    // same key counts as new. State that lasts a single frame, such as a repaint request, must be
    // read between the two; tests that need it call press_key and run_layout themselves.
    void press(Key key, Modifiers modifiers = {}) {
        ui.press_key(key, modifiers);
        ui.run_layout(app);
        ui.run_layout(app);  // the release
    }

    EditorApp app;
    ui_test::UiHarness ui;
};

}  // namespace

TEST_F(ShortcutsInTheWindow, HandledKeysAskForAnotherFrameAndAreTakenFromTheWidgets) {
    ui.press_key(Key::B);
    ui.run_layout(app);
    EXPECT_EQ(app.tool, Tool::Brush);
    EXPECT_EQ(app.status, "Brush selected");
    // Zero asks for the next frame at once, while an empty optional, as after the second frame
    // below, asks for none.
    EXPECT_EQ(ui.window.repaint_after, 0.0);
    // The release comes with the next frame, so a cleared key here is the work of the shortcut
    // handling and not of the key going up.
    EXPECT_FALSE(ImGui::GetIO().KeysDown[glfw_key_code(Key::B)]);

    ui.run_layout(app);
    EXPECT_FALSE(ui.window.repaint_after) << "nothing matched, no repaint";
}

// Escape works in stages. While windows are open, one press closes all three set here and leaves
// the tool alone; with nothing left to close, the next press returns to the Pointer.
TEST_F(ShortcutsInTheWindow, EscapeClosesPaletteAndWelcomeThenReturnsToThePointer) {
    app.tool = Tool::Brush;
    app.command_palette_visible = app.welcome_visible = true;
    app.html_setup_visible = true;
    press(Key::Escape);
    EXPECT_FALSE(app.command_palette_visible);
    EXPECT_FALSE(app.welcome_visible);
    EXPECT_FALSE(app.html_setup_visible) << "closed as by its Cancel";
    EXPECT_EQ(app.tool, Tool::Brush);

    press(Key::Escape);
    EXPECT_EQ(app.tool, Tool::Pointer);
    EXPECT_EQ(app.status, "Pointer tool (Esc)");
    // The switch made by Escape counts as a tool change like others, so Shift+Q finds the Brush as
    // the previous tool.
    press(Key::Q, kShift);
    EXPECT_EQ(app.tool, Tool::Brush);
}

// The dock's flyout is one of the windows Escape closes while it is drawn;
// the kind it keeps while the dock is expanded takes no Escape.
TEST_F(ShortcutsInTheWindow, EscapeClosesTheDockFlyoutAloneWhileItShows) {
    apply_workspace_preset(app, "Iconic Mode");
    app.iconic_flyout_kind = app.panel_groups.front().tabs.front();
    // The flyout has to be drawn before Escape can find it showing, hence the frames ahead of the
    // key press.
    ui.run_layout(app, 2);
    app.tool = Tool::Brush;
    press(Key::Escape);
    EXPECT_FALSE(app.iconic_flyout_kind);
    EXPECT_EQ(app.tool, Tool::Brush);

    // The same kind is set again, but with the dock expanded it is not drawn. Escape must then
    // pass it by and act on the tool, and the Brush left from the first half makes the change to
    // the Pointer visible.
    app.iconic_flyout_kind = app.panel_groups.front().tabs.front();
    app.right_dock_collapsed = false;
    ui.run_layout(app, 2);
    press(Key::Escape);
    EXPECT_TRUE(app.iconic_flyout_kind);
    EXPECT_EQ(app.tool, Tool::Pointer);
}

// Hiding the browser is just part of closing it. The pending save-all is set beforehand so that
// its reset shows, which tells the full closing path from a bare change of the visible flag.
TEST_F(ShortcutsInTheWindow, EscapeClosesTheFileBrowserWithItsResets) {
    app.file_browser_visible = true;
    ui.run_layout(app);
    app.save_all_pending = true;
    press(Key::Escape);
    EXPECT_FALSE(app.file_browser_visible);
    EXPECT_FALSE(app.save_all_pending) << "a later confirm no longer quits";
    EXPECT_TRUE(app.file_browser_recentre);
}

// Escape with the browser's File type list open closes the list alone: the
// typed name and the browser stay.
TEST_F(ShortcutsInTheWindow, EscapeInTheFileTypeListClosesOnlyTheList) {
    app.file_browser_visible = true;
    app.browser_mode = BrowserMode::Save;
    app.browser_file_name = "typed.lx.png";
    ui.run_layout(app, 3);
    ImGuiWindow* browser = ui.drawn_window("File Browser###file_browser");
    ASSERT_NE(browser, nullptr);
    // ImGui derives a widget's ID by hashing its label with the window's ID as seed, so the same
    // hash finds the list without access to the code that draws it. This holds as long as no
    // further ID is pushed around the widget.
    const ImGuiID list = ImHashStr("##browser_kind", 0, browser->ID);
    // No mouse move follows before the click, so the click relies on this search leaving the
    // pointer on the list.
    const std::optional<ImVec2> at = ui.find_in_layout(app, *browser, list, 12.0f);
    ASSERT_TRUE(at) << "no File type list";
    ui.set_mouse_button(0, true);
    ui.run_layout(app);
    ui.set_mouse_button(0, false);
    ui.run_layout(app, 2);
    // Without this check a list that failed to open would let Escape close the browser, and the
    // checks below would fail for a misleading reason.
    ASSERT_EQ(GImGui->OpenPopupStack.Size, 1) << "the list is open";
    press(Key::Escape);
    EXPECT_EQ(GImGui->OpenPopupStack.Size, 0);
    EXPECT_TRUE(app.file_browser_visible);
    EXPECT_EQ(app.browser_file_name, "typed.lx.png");
    press(Key::Escape);
    EXPECT_FALSE(app.file_browser_visible) << "a second Escape closes the browser";
}

// The browser's "Replace …?" question holds the window's keys back, and
// Escape answers it as its Cancel: the browser stays as it was.
TEST_F(ShortcutsInTheWindow, EscapeCancelsTheReplaceQuestionAndKeepsTheBrowser) {
    tavorline::testing::ScratchFolder folder;
    // A file of the same name has to exist on disk, since that is what makes the confirm ask its
    // question.
    tavorline::testing::write_bytes_to(folder.file("shared.lx.png"), {'o', 'l', 'd'});
    app.browser_folder = folder.path.string();
    open_file_browser(app, BrowserMode::Save);
    app.browser_file_name = "shared.lx.png";
    // False here means that nothing was confirmed yet: the call recorded the question in
    // browser_replace and left the browser open for the answer.
    ASSERT_FALSE(confirm_file_browser(app));
    ASSERT_TRUE(app.browser_replace);
    // The question is so far just state in the app; these frames let it become an open popup that
    // can hold keys back.
    ui.run_layout(app, 3);
    press(Key::B);
    EXPECT_EQ(app.tool, Tool::Pointer) << "no tool behind the question";
    press(Key::Escape);
    // One more frame lets the popup leave ImGui's stack, which is checked last.
    ui.run_layout(app);
    EXPECT_FALSE(app.browser_replace);
    EXPECT_TRUE(app.file_browser_visible);
    EXPECT_EQ(app.browser_file_name, "shared.lx.png");
    EXPECT_EQ(GImGui->OpenPopupStack.Size, 0);
}

// The sections share one app and run in order, so each begins with the tool, menu and panels the
// one before it left.
TEST_F(ShortcutsInTheWindow, CyclesCountsAndToggles) {
    // M alternates between two tools; the third press shows the wrap back to the first.
    for (Tool expected : {Tool::MarqueeSelect, Tool::LassoSelect, Tool::MarqueeSelect}) {
        press(Key::M);
        EXPECT_EQ(app.tool, expected);
    }
    // The tool coming in is the marquee, which is outside this group, so the first U enters at
    // Rectangle. Four more presses walk the shapes and the sixth wraps around.
    for (Tool expected : {Tool::Rectangle, Tool::RoundedRectangle, Tool::Ellipse, Tool::Polygon, Tool::Star,
                          Tool::Rectangle}) {
        press(Key::U);
        EXPECT_EQ(app.tool, expected);
    }
    EXPECT_EQ(app.status, "Rectangle selected");

    press(Key::F, kAlt);
    // The menu index is optional, so 0 means that the first menu is open, while closed is the
    // empty value. Down leaves it at 0 because the open menu keeps its arrows, and a second Alt+F
    // closes it.
    EXPECT_EQ(app.open_top_menu, 0u);
    press(Key::ArrowDown);
    EXPECT_EQ(app.open_top_menu, 0u);
    press(Key::F, kAlt);
    EXPECT_FALSE(app.open_top_menu);

    // Shift+Tab hides the right dock and leaves the toolbar, the tools and the inspector showing.
    press(Key::Tab, kShift);
    EXPECT_FALSE(app.show_right_dock);
    EXPECT_TRUE(app.show_main_toolbar && app.show_tools && app.show_inspector);
    press(Key::F1);
    EXPECT_TRUE(app.about_visible);
    press(Key::F1);
    EXPECT_FALSE(app.about_visible);
    press(Key::F, kCtrl);
    EXPECT_TRUE(app.find_replace_visible) << "opened by its flag, drawn later in the same frame";
    EXPECT_NE(ui.drawn_window("Find and Replace"), nullptr);
}

TEST_F(ShortcutsInTheWindow, SelectAllDeselectAndArrowsUnderAnOpenMenu) {
    Layer& layer = current_page_mut(app.doc).layers[0];
    // The three squares start at x = 0, 10 and 20 and are 5 wide, so they do not overlap.
    for (int i = 0; i < 3; ++i) {
        layer.objects.push_back(new_object(Rect{{10.0f * i, 0}, {10.0f * i + 5, 5}, 0, true}, opaque(1, 2, 3), {}));
    }
    // The objects went straight into the layer, so the page's current state is brought in line
    // before a frame runs.
    sync_current_state(current_page_mut(app.doc));
    press(Key::A, kCtrl);
    EXPECT_EQ(app.selection.size(), 3u);

    app.open_top_menu = 1;
    // The position is copied before the key press, while everything is still selected, so an arrow
    // that slipped past the menu would have objects to move. Afterwards it is read afresh through
    // the page instead of the older layer reference.
    float before = std::get<Rect>(layer.objects[0].kind).min.x;
    press(Key::ArrowRight);
    EXPECT_EQ(std::get<Rect>(current_page_ref(app.doc).layers[0].objects[0].kind).min.x, before);
    app.open_top_menu.reset();

    press(Key::A, kCtrlShift);
    EXPECT_TRUE(app.selection.empty());
    EXPECT_FALSE(app.primary_selection);
}

// The New Document dialog in front: Tab goes to its fields, and neither Tab
// nor Ctrl+A reaches the panels or the canvas behind it.
TEST_F(ShortcutsInTheWindow, TabAndCtrlAStayInTheNewDocumentDialog) {
    Layer& layer = current_page_mut(app.doc).layers[0];
    // The object gives Ctrl+A something to select; on an empty layer the selection check at the
    // end would pass even if the key got through.
    layer.objects.push_back(new_object(Rect{{0, 0}, {5, 5}, 0, true}, opaque(1, 2, 3), {}));
    sync_current_state(current_page_mut(app.doc));
    app.new_document_visible = true;
    ui.run_layout(app, 3);
    ImGuiWindow* dialog = ui.drawn_window("New Document");
    ASSERT_NE(dialog, nullptr);
    press(Key::Tab);
    ui.run_layout(app);
    EXPECT_FALSE(app.panels_hidden);
    EXPECT_TRUE(app.show_right_dock && app.show_tools && app.show_inspector);
    ImGuiWindow* active = GImGui->ActiveIdWindow;
    // A field may sit in a child window of the dialog, so its root window is compared, after a
    // null test for the case where no widget is active.
    EXPECT_TRUE(active && active->RootWindow == dialog) << "Tab went to one of the dialog's fields";
    press(Key::A, kCtrl);
    EXPECT_TRUE(app.selection.empty());
    EXPECT_TRUE(app.new_document_visible);
}

// Enter ends the typing: a shortcut pressed in the very next frame is the
// window's again (the toolkit's own flag still says a field has the keys).
TEST_F(ShortcutsInTheWindow, AShortcutRightAfterEnterInAFieldActs) {
    char buffer[64] = "";
    bool focus_field = true;
    // Shortcuts run before the widgets, so they judge focus by what the previous frame left
    // behind. That order is what makes the frame right after Enter worth testing.
    auto body = [&] {
        handle_shortcuts(app, false);
        ImGui::SetNextWindowPos(ImVec2(10, 10));
        ImGui::Begin("field window");
        // Focus is requested once. Asking again each frame would reactivate the field after Enter
        // and undo the state under test.
        if (std::exchange(focus_field, false)) ImGui::SetKeyboardFocusHere();
        ImGui::InputText("field", buffer, sizeof buffer);
        ImGui::End();
    };
    for (int frame = 0; frame < 3; ++frame) ui.frame(body);
    ASSERT_TRUE(ImGui::GetIO().WantTextInput);
    ui.press_key(Key::Enter);
    ui.frame(body);
    ASSERT_EQ(ImGui::GetActiveID(), 0u) << "Enter ended the typing";
    // B is queued with no idle frame in between, as one would let ImGui refresh its text input
    // flag and hide the case.
    ui.press_key(Key::B);
    ui.frame(body);
    EXPECT_EQ(app.tool, Tool::Brush);
}

// A dialog closed by its own button keeps the keyboard no longer: a shortcut
// pressed in the very next frame acts.
TEST_F(ShortcutsInTheWindow, AShortcutRightAfterADialogClosedItselfActs) {
    app.new_document_visible = true;
    ui.run_layout(app, 3);
    ImGuiWindow* dialog = ui.drawn_window("New Document");
    ASSERT_NE(dialog, nullptr);
    const ImGuiID cancel = ImHashStr("Cancel", 0, dialog->ID);
    const std::optional<ImVec2> at = ui.find_in_layout(app, *dialog, cancel);
    ASSERT_TRUE(at) << "no Cancel button";
    // An ImGui button acts when the mouse is released over it, so pressing and releasing take a
    // frame each and the dialog closes during the second.
    ui.set_mouse_button(0, true);
    ui.run_layout(app);
    ui.set_mouse_button(0, false);
    ui.run_layout(app);
    ASSERT_FALSE(app.new_document_visible);
    // No settling frame is run first, so the shortcut meets the window state of the very frame in
    // which the dialog closed.
    press(Key::B);
    EXPECT_EQ(app.tool, Tool::Brush);
}

TEST_F(ShortcutsInTheWindow, FieldFocusKeepsTheTableAndCanvasPasteKeepsTheField) {
    char buffer[64] = "";
    bool focus_field = true;
    auto body = [&] {
        handle_shortcuts(app, false);
        ImGui::SetNextWindowPos(ImVec2(10, 10));
        ImGui::Begin("field window");
        if (focus_field) ImGui::SetKeyboardFocusHere();
        focus_field = false;
        ImGui::InputText("field", buffer, sizeof buffer);
        ImGui::End();
    };
    // ImGui's text fields fetch pasted text through this callback. A fixed answer keeps the test
    // off the real clipboard and marks what arrived by this route.
    ImGui::GetIO().GetClipboardTextFn = [](void*) -> const char* { return "from clipboard"; };
    for (int frame = 0; frame < 3; ++frame) ui.frame(body);
    ASSERT_TRUE(ImGui::GetIO().WantTextInput);

    ui.press_key(Key::B);
    ui.frame(body);
    EXPECT_EQ(app.tool, Tool::Pointer) << "a letter typed into a field is no tool";

    // The pointer elsewhere: the field receives the paste.
    ui.press_key(Key::V, kCtrl);
    ui.frame(body);
    ui.frame(body);
    EXPECT_STREQ(buffer, "from clipboard");

    // Over the canvas: the canvas takes it and the field nothing.
    ImGui::GetIO().GetClipboardTextFn = [](void*) -> const char* { return " and more"; };
    // This body draws no canvas, so the pointer's document position is set by hand; having one is
    // what counts as being over the canvas.
    app.pointer_doc_pos = Vec2f{10, 10};
    app.system_clipboard = std::make_shared<MemoryClipboard>();
    std::size_t objects_before = current_page_ref(app.doc).layers[0].objects.size();
    ui.press_key(Key::V, kCtrl);
    InputEvent paste;
    paste.event = ClipboardEvent{ClipboardCommand::Paste, "pasted words"};
    ui.queue_event(paste);
    ui.frame(body);
    ui.frame(body);
    EXPECT_STREQ(buffer, "from clipboard");
    const auto& objects = current_page_ref(app.doc).layers[0].objects;
    // The assertion also guards the next line, which reads the last object. Its text matches the
    // Paste event and not the callback, so it shows which route was taken.
    ASSERT_EQ(objects.size(), objects_before + 1) << app.status;
    EXPECT_EQ(std::get<Text>(objects.back().kind).text, "pasted words");
}

// Ctrl+V over the canvas while the inspector's name field is typed in: the
// typed name goes to the object the field was opened for, and the paste
// lands on the canvas as an object of its own, named as pastes are.
TEST_F(ShortcutsInTheWindow, ACanvasPasteWhileANameIsTypedRenamesTheObjectTheFieldWasFor) {
    app = ui_test::grey_page_state();
    Layer& layer = current_page_mut(app.doc).layers[0];
    Obj box = new_object(Rect{{20, 20}, {120, 80}, 0, true}, opaque(1, 2, 3), {});
    box.name = "Box";
    layer.objects.push_back(std::move(box));
    sync_current_state(current_page_mut(app.doc));
    // The selection holds indices into the layer's objects. Box is both selected and primary, so
    // the inspector's name field is opened for it.
    app.selection = {0};
    app.primary_selection = 0;
    app.system_clipboard = std::make_shared<MemoryClipboard>();
    ui.run_layout(app, 3);
    ImGuiWindow* inspector = ui.drawn_window("region_inspector");
    ASSERT_NE(inspector, nullptr);
    // The first text field of the inspector, from its top left: the name.
    std::optional<ImVec2> field;
    // The scan goes down in steps of 4 pixels and across in steps of 6, and stops at the first
    // spot showing a text cursor. A frame is run at each spot because the cursor shape follows
    // from what that frame finds under the mouse.
    for (float y = inspector->Pos.y + 2; y < inspector->Pos.y + inspector->Size.y && !field; y += 4) {
        for (float x = inspector->Pos.x + 2; x < inspector->Pos.x + 300 && !field; x += 6) {
            ui.move_mouse(ImVec2(x, y));
            ui.run_layout(app);
            if (ImGui::GetMouseCursor() == ImGuiMouseCursor_TextInput) field = ImVec2(x, y);
        }
    }
    ASSERT_TRUE(field) << "no name field";
    ui.set_mouse_button(0, true);
    ui.run_layout(app);
    ui.set_mouse_button(0, false);
    ui.run_layout(app);
    // In the field, Ctrl+A selects the old name so that typing replaces it; otherwise the result
    // would join "Box" and "Renamed".
    press(Key::A, kCtrl);
    // ImGui's text fields ignore typed characters while Ctrl is held, so the modifier is cleared
    // before the name is entered.
    ui.io().KeyCtrl = false;
    ui.io().AddInputCharactersUTF8("Renamed");
    ui.run_layout(app);
    ui.move_mouse(ImVec2(700, 300));  // over the page, the field still typed in
    ui.run_layout(app, 2);
    // Both conditions for a canvas paste during typing are confirmed first: the pointer is over
    // the page and a field still has text input.
    ASSERT_TRUE(app.pointer_doc_pos);
    ASSERT_TRUE(ImGui::GetIO().WantTextInput);

    ui.press_key(Key::V, kCtrl);
    InputEvent paste;
    paste.event = ClipboardEvent{ClipboardCommand::Paste, "pasted words"};
    ui.queue_event(paste);
    ui.run_layout(app, 3);
    const auto& objects = current_page_ref(app.doc).layers[0].objects;
    ASSERT_EQ(objects.size(), 2u) << app.status;
    // The paste moves the primary selection from 0 to 1 while the typed name is still pending.
    // Writing the name to whatever is primary at that moment would rename the pasted text; it has
    // to reach object 0.
    EXPECT_EQ(objects[0].name, "Renamed");
    EXPECT_EQ(objects[1].name, "Pasted Text");
    EXPECT_EQ(std::get<Text>(objects[1].kind).text, "pasted words");
    EXPECT_EQ(app.primary_selection, std::optional<std::size_t>(1));
}
