/*
 * Each test builds an EditorApp from the shared fixture, sets selection, history or view fields on
 * it directly, and compares the complete set of greyed or ticked menu rows with an expected set.
 * Rows are identified by a "Menu/Label" text, gathered by walking the menus through menu_rows and
 * asking row_enabled or row_ticked about them. Most comparisons are for set equality, so a row
 * that is wrongly on fails just like one that is wrongly off. The expected sets are built from a
 * few shared groups, which means that a new or renamed menu row usually needs an entry here.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/edit/history.h"
#include "app/editor_app.h"
#include "app/menus/menu_rows.h"
#include "doc/document.h"
#include "edit_fixture.h"

using namespace tavorline;
using tavorline::testing::app_with_rects;
using tavorline::testing::rect_at;

namespace {

// The menu title is part of the name so that equal labels in two menus stay apart, as in
// "Edit/Copy". The label is taken over unchanged, so expected names must match its ellipses and
// leading spaces exactly.
std::string row_name(std::size_t menu, const MenuRow& row) {
    return std::string(MENU_TITLES[menu].title) + "/" + std::string(row.label);
}

std::set<std::string> disabled_rows(const EditorApp& app) {
    std::set<std::string> names;
    for (std::size_t menu = 0; menu < kMenuCount; ++menu) {
        for (const MenuRow& row : menu_rows(menu)) {
            // Separators are skipped before row_enabled is asked, so its answer for them cannot
            // leak into the expected sets.
            if (row.kind != MenuRowKind::Separator && !row_enabled(row, app)) names.insert(row_name(menu, row));
        }
    }
    return names;
}

std::set<std::string> ticked_rows(const EditorApp& app) {
    std::set<std::string> names;
    for (std::size_t menu = 0; menu < kMenuCount; ++menu) {
        for (const MenuRow& row : menu_rows(menu)) {
            // No row kind is filtered out here, so a tick on a row that should not carry one shows
            // up as an extra name.
            if (row_ticked(row, app)) names.insert(row_name(menu, row));
        }
    }
    return names;
}

// Rows that need a selection of some kind.
const std::set<std::string> kSelectionRows = {
    "Edit/Insert New Symbol…", "Edit/Cut", "Edit/Copy", "Edit/Copy HTML / CSS Code…", "Edit/Clear",
    "Edit/Duplicate", "Edit/Clone", "Edit/Crop Document to Selection",
    "Select/Deselect", "Select/Select Similar", "Select/Feather Edge…", "Select/Expand Marquee (+4 px)…",
    "Select/Contract Marquee (-4 px)…", "Select/Convert Marquee to Path",
    "Modify/Animate Selection (3-Step Tween)…", "Modify/Convert to Symbol…", "Modify/Lock / Unlock Selection",
    "Modify/Flatten Selection", "Modify/Merge Down", "Modify/Bring to Front", "Modify/Bring Forward",
    "Modify/Send Backward", "Modify/Send to Back", "Modify/Rotate 90° CW", "Modify/Rotate 90° CCW",
    "Modify/Flip Horizontal", "Modify/Flip Vertical", "Modify/Convert to Path", "Modify/Join Paths",
    "Modify/Split Paths", "Modify/Snap To Pixel",
};
// One selected object leaves these disabled; the selection list {0, 1} enables them.
const std::set<std::string> kTwoInListRows = {"Modify/Union Paths", "Modify/Intersect Paths", "Modify/Punch Paths",
                                              "Modify/Crop Paths", "Modify/Group"};
// These depend on something other than the selection, and "always" holds just for the untouched
// fixture. The one-rectangle test later enables five of the seven by adding history, a clipboard,
// a second tab and a path.
const std::set<std::string> kAlwaysDisabledHere = {
    "File/Browse in Pierwalk… (not available)", "File/Close All", "File/Revert", "Edit/Undo", "Edit/Redo",
    "Edit/Paste Attributes", "Modify/Ungroup"};

// Taking an initializer list lets a call mix the named sets with a braced literal. A name present
// in two parts is kept once.
std::set<std::string> joined(std::initializer_list<std::set<std::string>> parts) {
    std::set<std::string> all;
    for (const auto& part : parts) all.insert(part.begin(), part.end());
    return all;
}

}  // namespace

TEST(MenuEnabledRows, EmptyDocumentDisablesWhatNeedsASelectionOrHistory) {
    EditorApp app = app_with_rects(0);
    EXPECT_EQ(disabled_rows(app), joined({kSelectionRows, kTwoInListRows, kAlwaysDisabledHere}));
}

TEST(MenuEnabledRows, OneRectangleEnablesTheSelectionRowsButNotTheTwoObjectRows) {
    EditorApp app = app_with_rects(1);
    app.primary_selection = 0;
    // The primary index and the selection list are separate fields, so a test that wants an
    // ordinary selection has to set both.
    app.selection = {0};
    EXPECT_EQ(disabled_rows(app), joined({kTwoInListRows, kAlwaysDisabledHere}));

    // With a history step, a clipboard, a second tab and a file, the rest follow.
    push_history(app, "Step");
    // The redo entry is a copy of the step just pushed. push_history must come first, because
    // back() on an empty stack is undefined.
    app.redo_stack.push_back(app.undo_stack.back());
    app.clipboard = {rect_at(0, 0)};
    app.documents.push_back(new_default_document(100, 100));
    app.current_file_path = "/tmp/a.lx.png";
    EXPECT_EQ(disabled_rows(app), joined({kTwoInListRows, {"File/Browse in Pierwalk… (not available)", "Modify/Ungroup"}}));
}

TEST(MenuEnabledRows, TwoObjectsWithAGroupPrimaryEnableGroupingBothWays) {
    EditorApp app = app_with_rects(1);
    Obj group = new_object(Group{{rect_at(50, 50), rect_at(70, 50)}}, std::nullopt, std::nullopt);
    // The group lands at index 1, behind the fixture's single rectangle at index 0. The indices in
    // the selection below rely on that order.
    tavorline::testing::layer_objects(app).push_back(group);
    app.selection = {0, 1};
    app.primary_selection = 1;
    std::set<std::string> expected = kAlwaysDisabledHere;
    // With two objects in the list, neither the selection rows nor the two-object rows are
    // expected, and the group as primary takes Ungroup out as well.
    expected.erase("Modify/Ungroup");
    EXPECT_EQ(disabled_rows(app), expected);

    // Ungroup follows the primary, not a group elsewhere in the list.
    app.primary_selection = 0;
    EXPECT_TRUE(disabled_rows(app).count("Modify/Ungroup"));
}

TEST(MenuEnabledRows, OnlyTheCrossLayerSelectionCountsAsNothingSelected) {
    EditorApp app = app_with_rects(1);
    // The ordinary selection list and the primary index keep their fixture values, so this field
    // alone is put to the test.
    app.cross_layer_selection = {{1, 0}};
    std::set<std::string> disabled = disabled_rows(app);
    for (const char* row : {"Edit/Copy", "Edit/Cut", "Edit/Clear", "Edit/Duplicate", "Edit/Clone"}) {
        EXPECT_TRUE(disabled.count(row)) << row;
    }
    // A stale primary index still counts as a selection.
    app.primary_selection = 40;
    EXPECT_FALSE(disabled_rows(app).count("Edit/Copy"));
}

TEST(MenuTickedRows, FollowTheViewWindowAndThemeState) {
    EditorApp app = app_with_rects(1);
    std::set<std::string> ticked = ticked_rows(app);
    std::set<std::string> expected = {
        "View/Original View", "View/Rulers", "View/  Unit: Pixels (px)", "View/Snap to Guides & Canvas",
        "View/Snap to Objects (Smart Guides)", "View/Guides", "View/Slice Guides & Overlay",
        "Window/Main Toolbar", "Window/Tools", "Window/Properties", "Window/System Theme"};
    // The expected panel ticks are derived from the app's own panel groups, so a different default
    // arrangement of panels does not break this test. A panel without a matching Check row adds
    // nothing.
    for (const PanelGroup& group : app.panel_groups) {
        for (PanelKind kind : group.tabs) {
            // The Window menu names panels as their titles read.
            for (const MenuRow& row : menu_rows(8)) {
                if (row.kind == MenuRowKind::Check && row.label == panel_title(kind)) {
                    expected.insert("Window/" + std::string(row.label));
                }
            }
        }
    }
    EXPECT_EQ(ticked, expected);

    // Full-screen canvas mode hides the right dock: no panel row is ticked.
    app.panels_hidden = true;
    app.show_right_dock = app.show_tools = app.show_inspector = app.show_main_toolbar = false;
    app.view_mode = ViewMode::FourUp;
    app.ruler_units = RulerUnits::Mm;
    app.theme_mode = ThemeMode::Custom;
    app.snap_to_guides = app.snap_to_objects = app.show_guides = app.show_web_layers = app.show_rulers = false;
    // View mode, ruler unit and theme each move their tick to the newly chosen row, while the
    // toggles switched off above drop out of the set.
    EXPECT_EQ(ticked_rows(app), (std::set<std::string>{"View/4-Up Compare View", "View/  Unit: Millimeters (Metric)",
                                                         "Window/Hide Panels", "Window/Custom"}));
}
