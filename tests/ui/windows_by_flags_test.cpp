/*
 * Checks how the windows that the application state asks for are placed, sized, stacked and
 * closed, reading the results from the toolkit's own window records. A test sets fields of an
 * EditorApp, runs one or more frames through the harness, and then looks at the drawn window and
 * at what the frame wrote back to the state. State and harness belong together: a change to the
 * state shows only after the next frame. Some tests use the fixture's pair, while those that vary
 * the display or repeat a case build a new pair each time, so that no window place or open list
 * carries over. The last test also goes through a real file in a scratch folder.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/files/disk_changes.h"
#include "app/files/document_files.h"
#include "app/layout/window_flags.h"
#include "doc/document.h"
#include "formats/file_service.h"
#include "layout/windows_by_flags.h"
#include "flag_windows.h"
#include "../core/files_fixture.h"
#include "ui_harness.h"
#include "../support/states.h"

using namespace tavorline;
using tavorline::ui_test::FlagWindow;
using tavorline::ui_test::kFlagWindows;

namespace {

class WindowsByFlags : public ::testing::Test {
protected:
    void SetUp() override { app = test_app_state(); }

    ImGuiWindow* window(const char* title) { return ui.drawn_window(title); }

    // Position in the toolkit's stacking order (later is drawn over earlier).
    int stack_index(const char* title) {
        // This reads the current context and not the fixture's harness, because the first test
        // calls it for windows drawn by a harness of its own.
        ImGuiContext& g = *ImGui::GetCurrentContext();
        for (int i = 0; i < g.Windows.Size; ++i) {
            if (std::string_view(g.Windows[i]->Name) == title) return i;
        }
        // -1 is below every real index, so comparing two results means something only once both
        // windows are known to exist.
        return -1;
    }

    EditorApp app;
    ui_test::UiHarness ui;
};

// The edges count as inside: a window that exactly fills the display passes.
bool inside(ImVec2 pos, ImVec2 size, ImVec2 display) {
    return pos.x >= 0 && pos.y >= 0 && pos.x + size.x <= display.x && pos.y + size.y <= display.y;
}

}  // namespace

// Every window opens at the main window's centre plus its own offset: wholly
// inside, centred across (but the AI Chat), and on a smaller main window at
// the same place from the centre, unless that would leave it partly outside,
// with the same size.
TEST_F(WindowsByFlags, EachWindowOpensAtTheCentrePlusItsOffset) {
    // The larger display comes first; the shift worked out at the end depends on that order.
    const ImVec2 displays[] = {{1360, 860}, {960, 640}};
    std::vector<ImRect> opened[2];
    for (int which = 0; which < 2; ++which) {
        const ImVec2 display = displays[which];
        // A new harness and state for each size, so the toolkit remembers no place from the larger
        // display when it opens the windows on the smaller one.
        ui_test::UiHarness sized(display);
        EditorApp state = test_app_state();
        for (const FlagWindow& entry : kFlagWindows) {
            if (entry.flag) state.*entry.flag = true;
        }
        // An entry in the table may have no flag. The tab waiting to be closed is the other state
        // that opens a window here, and every entry must be drawn below.
        state.pending_close_tab = 0;
        // Several frames, because the toolkit may need more than one to measure a new window
        // before its size and place settle.
        sized.run_layout(state, 3);
        for (const FlagWindow& entry : kFlagWindows) {
            SCOPED_TRACE(::testing::Message() << entry.title << " at " << display.x << " × " << display.y);
            ImGuiWindow* drawn = sized.drawn_window(entry.title);
            // A failed assertion leaves the whole test, so each list of rectangles keeps one item
            // per table entry in table order. The comparison by index at the end needs that.
            ASSERT_NE(drawn, nullptr);
            opened[which].push_back(ImRect(drawn->Pos, ImVec2(drawn->Pos.x + drawn->Size.x, drawn->Pos.y + drawn->Size.y)));
            EXPECT_TRUE(inside(drawn->Pos, drawn->Size, display)) << ::testing::PrintToString(opened[which].back());
            if (entry.centred_across) {
                EXPECT_FLOAT_EQ(drawn->Pos.x + drawn->Size.x / 2, display.x / 2);
            } else {
                // A window that is not centred across must have its middle to the right of the
                // display's middle.
                EXPECT_GT(drawn->Pos.x + drawn->Size.x / 2, display.x / 2);
            }
            if (entry.flag) {
                EXPECT_TRUE(state.*entry.flag) << "stays open";
            }
        }
        // Later windows lie over earlier ones (a window whose field takes the
        // keyboard comes to the front of its own accord).
        EXPECT_LT(stack_index("New Document"), stack_index("Find and Replace"));
        EXPECT_LT(stack_index("Find and Replace"), stack_index("About Tavorline"));
        EXPECT_LT(stack_index("About Tavorline"), stack_index("Save Changes?"));
    }
    // How far the centre moves between the displays: (1360 - 960) / 2 = 200 across and (860 - 640)
    // / 2 = 110 down. A 624 × 412 window at (368, 224) on the large display is therefore expected
    // at (168, 114) on the small one.
    const ImVec2 shift((displays[0].x - displays[1].x) / 2, (displays[0].y - displays[1].y) / 2);
    for (std::size_t i = 0; i < std::size(kFlagWindows); ++i) {
        SCOPED_TRACE(kFlagWindows[i].title);
        const ImRect& large = opened[0][i];
        const ImRect& small = opened[1][i];
        EXPECT_EQ(small.GetSize(), large.GetSize());
        const ImVec2 same_offset(large.Min.x - shift.x, large.Min.y - shift.y);
        // Where the same offset would cross an edge, no exact place is required; the check inside
        // the first loop still holds the window within the display.
        if (inside(same_offset, large.GetSize(), displays[1])) {
            EXPECT_EQ(small.Min, same_offset);
        }
    }
}

TEST_F(WindowsByFlags, AFlagSetEarlierInTheFrameShowsInThatFrame) {
    // The step is called directly, in the same frame that sets the flags and with no frame before
    // it, so a window that appeared a frame late would be missed here.
    ui.frame([&] {
        app.new_document_visible = true;
        app.about_visible = true;
        windows_by_flags(app);
    });
    EXPECT_NE(window("New Document"), nullptr);
    EXPECT_NE(window("About Tavorline"), nullptr);
    EXPECT_LT(stack_index("New Document"), stack_index("About Tavorline"));

    app.new_document_visible = app.about_visible = false;
    ui.run_layout(app);
    // The toolkit keeps its record of a window that is no longer drawn, so null here means not
    // drawn in the last frame.
    EXPECT_EQ(window("New Document"), nullptr) << "a clear flag costs nothing";
}

TEST_F(WindowsByFlags, FileBrowserSizeFollowsTheUsableArea) {
    struct Case {
        ImVec2 display;
        BrowserMode mode;
        ImVec2 size;
        float min_height;
    };
    // The sizes follow the area less 48 each way, held between limits. 800 × 500 gives 752 × 452.
    // The two larger areas reach the upper limits, 780 wide and a height that differs between
    // Export (640) and Save (500). 400 × 300 would give 352 × 252, and is raised to 420 × 300; its
    // minimum height is 300 where the others have 360.
    for (Case test : {Case{{800, 500}, BrowserMode::Open, {752, 452}, 360},
                      Case{{1920, 1080}, BrowserMode::Export, {780, 640}, 360},
                      Case{{1360, 860}, BrowserMode::Save, {780, 500}, 360},
                      Case{{400, 300}, BrowserMode::Open, {420, 300}, 300}}) {
        ui_test::UiHarness sized(test.display);
        EditorApp state = test_app_state();
        state.file_browser_visible = true;
        state.browser_mode = test.mode;
        sized.run_layout(state, 2);
        ImGuiWindow* browser = sized.drawn_window("File Browser###file_browser");
        ASSERT_NE(browser, nullptr);
        EXPECT_EQ(browser->Size, test.size) << test.display.x;
        // The centring holds even when the browser is wider than the display: for 400 across, x is
        // (400 - 420) / 2 = -10, so it overhangs equally on both sides.
        EXPECT_EQ(browser->Pos, ImVec2((test.display.x - test.size.x) / 2, (test.display.y - test.size.y) / 2));
        FileBrowserGeometry geometry = file_browser_geometry({{0, 0}, {test.display.x, test.display.y}}, test.mode);
        EXPECT_EQ(geometry.minimum.y, test.min_height);
        EXPECT_EQ(state.file_browser_area, (Vec2f{test.display.x, test.display.y}));
        // Drawing the browser uses up the request to centre it; left set, it would undo the user's
        // moves.
        EXPECT_FALSE(state.file_browser_recentre);
    }
}

TEST_F(WindowsByFlags, FileBrowserReturnsToTheCentreWhenTheAreaChanges) {
    app.file_browser_visible = true;
    ui.run_layout(app, 2);
    ImGuiWindow* browser = window("File Browser###file_browser");
    ASSERT_NE(browser, nullptr);
    // Stands in for the user dragging the window. The next frame has the same area, so it must
    // leave the place alone.
    ImGui::SetWindowPos(browser, ImVec2(10, 10));
    ui.run_layout(app);
    EXPECT_EQ(browser->Pos, ImVec2(10, 10)) << "the user's place is kept";

    ui.io().DisplaySize = ImVec2(1200, 800);
    ui.run_layout(app);
    // The window is still 780 × 500, so the new centre is (1200 - 780) / 2 = 210 and (800 - 500) /
    // 2 = 150.
    EXPECT_EQ(browser->Pos, ImVec2(210, 150));
    EXPECT_EQ(app.file_browser_area, (Vec2f{1200, 800}));
}

TEST_F(WindowsByFlags, AnEscapeThatReachesTheStepClosesPaletteAndBrowserWithTheirResets) {
    app.command_palette_visible = true;
    app.file_browser_visible = true;
    app.find_replace_visible = true;
    ui.run_layout(app);
    // Set once the windows are open, so the frame that handles the key is the only one that sees
    // this unfinished save and close.
    app.save_all_pending = true;
    app.close_after_save = 2;
    app.tab_close_queue = {1, 2};
    ui.press_key(Key::Escape, {.ctrl = true});
    ui.run_layout(app);
    EXPECT_FALSE(app.command_palette_visible);
    EXPECT_FALSE(app.file_browser_visible);
    EXPECT_TRUE(app.find_replace_visible) << "Ctrl+Escape closes only these two";
    EXPECT_FALSE(app.save_all_pending);
    EXPECT_FALSE(app.close_after_save);
    EXPECT_TRUE(app.tab_close_queue.empty());
    // Closing asks for centring again, so a place the user chose lasts only while the browser
    // stays open.
    EXPECT_TRUE(app.file_browser_recentre);
}

TEST_F(WindowsByFlags, CustomThemeEditsACopyTakenWhenItOpens) {
    app.custom_palette.accent = opaque(1, 2, 3);
    app.custom_theme_visible = true;
    ui.run_layout(app);
    ASSERT_TRUE(app.custom_theme_working);
    EXPECT_EQ(app.custom_theme_working->accent, opaque(1, 2, 3));
    app.custom_theme_working->accent = opaque(9, 9, 9);
    // The stored palette changes while the window is open; a copy taken anew each frame would lose
    // the edit made just above.
    app.custom_palette.accent = opaque(4, 5, 6);
    ui.run_layout(app);
    EXPECT_EQ(app.custom_theme_working->accent, opaque(9, 9, 9)) << "kept while open";

    app.custom_theme_visible = false;
    ui.run_layout(app);
    EXPECT_FALSE(app.custom_theme_working) << "discarded on close";
    app.custom_theme_visible = true;
    ui.run_layout(app);
    EXPECT_EQ(app.custom_theme_working->accent, opaque(4, 5, 6)) << "reopening starts from the stored palette";
}

TEST_F(WindowsByFlags, WelcomeIsExactlyItsSizeAtTheCentre) {
    app.welcome_visible = true;
    ui.run_layout(app, 2);
    ImGuiWindow* welcome = window("Welcome to Tavorline");
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(welcome->Size, ImVec2(624, 412));
    // Half of what the window leaves free on the 1360 × 860 display: (1360 - 624) / 2 = 368 and
    // (860 - 412) / 2 = 224.
    EXPECT_EQ(welcome->Pos, ImVec2(368, 224));
    EXPECT_TRUE(welcome->Flags & ImGuiWindowFlags_NoTitleBar);
    EXPECT_TRUE(app.welcome_visible) << "nothing is written back";
}

// Escape with a dialog's list open closes the list alone; the next Escape
// closes the dialog, as its Cancel.
TEST_F(WindowsByFlags, EscapeWithAListOpenClosesOnlyTheList) {
    struct Case {
        const char* title;
        bool EditorApp::*flag;
        const char* list;
    };
    const Case cases[] = {
        {"Page Setup", &EditorApp::page_setup_visible, "##page_setup_paper"},
        {"HTML Setup", &EditorApp::html_setup_visible, "##html_setup_markup"},
        {"HTML Setup", &EditorApp::html_setup_visible, "##html_setup_extension"},
        {"Canvas Size & Resolution", &EditorApp::canvas_size_visible, "##canvas_unit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.title << " " << c.list);
        EditorApp state = test_app_state();
        ui_test::UiHarness sized;
        state.*c.flag = true;
        sized.run_layout(state, 3);
        ImGuiWindow* dialog = sized.drawn_window(c.title);
        ASSERT_NE(dialog, nullptr);
        // The toolkit derives an item's id from its label and the window's id, so this matches a
        // list drawn directly in the dialog, outside any pushed id.
        const ImGuiID list = ImHashStr(c.list, 0, dialog->ID);
        std::optional<ImVec2> at = sized.find_in_layout(state, *dialog, list);
        ASSERT_TRUE(at) << "the list's box is drawn";
        // No pointer move comes first: the click relies on the search having left the pointer over
        // the list's box. Press and release go in separate frames so the toolkit sees both.
        sized.set_mouse_button(0, true);
        sized.run_layout(state);
        sized.set_mouse_button(0, false);
        sized.run_layout(state, 2);
        // Exactly one, because the dialog itself is not on the popup stack; the count therefore
        // tells whether the list is open.
        ASSERT_EQ(GImGui->OpenPopupStack.Size, 1) << "the click opened the list";

        sized.press_key(Key::Escape);
        sized.run_layout(state, 2);
        EXPECT_EQ(GImGui->OpenPopupStack.Size, 0) << "Escape closed the list";
        EXPECT_TRUE(state.*c.flag) << "and only the list";

        sized.press_key(Key::Escape);
        sized.run_layout(state, 2);
        EXPECT_FALSE(state.*c.flag) << "the next Escape closes the dialog";
    }
}

// The question before a save writes over a file changed on disk: inside the
// window at both sizes, over the others, its Replace writes and its close
// box writes nothing.
TEST(ChangedOnDiskWindow, AsksInReachAndItsButtonsAnswer) {
    tavorline::testing::ScratchFolder files;
    const std::string path = (files.path / "plain.lx.png").string();
    // Reads the file afresh on each call. The number of objects tells who wrote last: one for the
    // application's document, three for the other writer's.
    auto objects_in_file = [&] { return read_document_file(path)->pages[0].layers[0].objects.size(); };
    for (ImVec2 display : {ImVec2(1360, 860), ImVec2(960, 640)}) {
        for (bool replace : {true, false}) {
            SCOPED_TRACE(::testing::Message() << display.x << " × " << display.y << (replace ? " Replace" : " close"));
            // Each round leaves one or three objects in the file, so it is written again before it
            // is opened.
            ASSERT_TRUE(write_document_file(new_default_document(60, 40), path).ok());
            EditorApp app = test_app_state();
            ASSERT_TRUE(open_document_path(app, path).ok());
            app.doc.pages[0].layers[0].objects.push_back(
                new_object(Rect{{1, 1}, {9, 9}, 0.0f, true}, opaque(200, 10, 10), std::nullopt));
            app.doc.dirty = true;
            Document other = new_default_document(60, 40);
            for (int i = 0; i < 3; ++i) other.pages[0].layers[0].objects.push_back(app.doc.pages[0].layers[0].objects[0]);
            // The order matters: the file must change after the application opened it and before
            // it saves, or the save would have nothing to ask about.
            ASSERT_TRUE(write_document_file(other, path).ok());
            save_document(app);
            ASSERT_TRUE(app.disk_change_question);

            ui_test::UiHarness ui(display);
            app.about_visible = true;
            ui.run_layout(app, 3);
            ImGuiWindow* drawn = ui.drawn_window("Changed on Disk");
            ASSERT_NE(drawn, nullptr);
            EXPECT_TRUE(inside(drawn->Pos, drawn->Size, display));
            ImGuiContext& g = *ImGui::GetCurrentContext();
            int about = -1, question = -1;
            for (int i = 0; i < g.Windows.Size; ++i) {
                if (std::string_view(g.Windows[i]->Name) == "About Tavorline") about = i;
                if (std::string_view(g.Windows[i]->Name) == "Changed on Disk") question = i;
            }
            EXPECT_LT(about, question) << "drawn over the other windows";

            // While it asks, the canvas's shortcuts hold back.
            app.about_visible = false;
            ui.run_layout(app);
            // With About closed, only the question is left to hold the key back. The object is
            // selected so that a Delete that got through would remove it and bring the count to 0.
            app.primary_selection = 0;
            app.selection = {0};
            ui.press_key(Key::Delete);
            ui.run_layout(app);
            EXPECT_EQ(app.doc.pages[0].layers[0].objects.size(), 1u) << "Delete held back";

            // The close box in the title bar has no label of its own to hash; "#CLOSE" is the name
            // the toolkit gives it within the window.
            const ImGuiID button = replace ? ImHashStr("Replace", 0, drawn->ID) : drawn->GetID("#CLOSE");
            const std::optional<ImVec2> at = ui.find_in_layout(app, *drawn, button);
            ASSERT_TRUE(at);
            ui.set_mouse_button(0, true);
            ui.run_layout(app);
            ui.set_mouse_button(0, false);
            ui.run_layout(app, 2);
            EXPECT_FALSE(app.disk_change_question);
            EXPECT_EQ(ui.drawn_window("Changed on Disk"), nullptr);
            EXPECT_EQ(objects_in_file(), replace ? 1u : 3u);
            // Closing the question leaves the edits unsaved, so the document must stay marked as
            // changed; only Replace clears the mark.
            EXPECT_EQ(app.doc.dirty, !replace);
        }
    }
}
