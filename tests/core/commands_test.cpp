/*
 * Runs commands by their text id through run_command and checks what comes back and what changed
 * in the app. The result carries either a reply or an error, and it is separate from app.status: a
 * refusal puts the same text in both, while a success may leave a different status or none. The
 * catalogue tests walk COMMAND_CATALOG itself, so new entries are covered without edits here; the
 * tables pin exact texts for chosen starting states. Table rows start from a newly built app, so
 * no row depends on the one before it.
 */
#include <gtest/gtest.h>

#include <set>

#include <fmt/format.h>

#include "app/commands.h"
#include "app/demo.h"
#include "test_support.h"

using namespace tavorline;

namespace {

// Building the showcase records an undo step of its own, as the edit.undo row below shows. Tests
// on this state therefore compare the number of steps before and after instead of expecting an
// empty stack.
EditorApp demo_state() {
    EditorApp app = test_app_state();
    build_demo_showcase(app);
    return app;
}

}  // namespace

TEST(CommandCatalog, IdsAreUniqueAndDottedUnderKnownGroups) {
    // A command under a new prefix fails this test until the prefix is added here.
    const std::set<std::string_view> groups = {"document", "page", "layer", "state", "edit", "object",
                                               "align", "autoshape", "filter", "web", "view", "theme"};
    std::set<std::string_view> seen;
    for (const CommandEntry& entry : COMMAND_CATALOG) {
        // insert reports false in second when the id was already there, which is how a duplicate
        // is caught.
        EXPECT_TRUE(seen.insert(entry.id).second) << entry.id;
        auto dot = entry.id.find('.');
        // Without a dot there is no group to look up, so the test stops here. With one, the text
        // before the first dot is the group: "object.group" gives "object".
        ASSERT_NE(dot, std::string_view::npos) << entry.id;
        EXPECT_TRUE(groups.count(entry.id.substr(0, dot))) << entry.id;
        EXPECT_FALSE(entry.description.empty()) << entry.id;
    }
}

TEST(RunCommand, EveryIdRunsOnTheDemoAndOnAnEmptyDocument) {
    // The demo offers plenty of content to work on, while the plain test state exercises the paths
    // where little or nothing is there.
    for (bool demo : {true, false}) {
        EditorApp app = demo ? demo_state() : test_app_state();
        // All ids in one state, in catalogue order, so that each runs after
        // the others changed the document; then each again on a fresh state.
        // A command that finds nothing to act on fails with its refusal,
        // which it also leaves in the status.
        auto check = [](EditorApp& state, std::string_view id) {
            Result<std::string> reply = run_command(state, id);
            // A success is not compared with the status, because some commands reply without
            // touching it.
            if (reply.ok()) return;
            // This error would mean that the catalogue lists an id which run_command does not
            // handle.
            EXPECT_FALSE(reply.error().starts_with("Unknown command")) << id;
            EXPECT_FALSE(reply.error().empty()) << id;
            EXPECT_EQ(state.status, reply.error()) << id;
        };
        for (const CommandEntry& entry : COMMAND_CATALOG) check(app, entry.id);
        for (const CommandEntry& entry : COMMAND_CATALOG) {
            // A new app for each id, so a failure here cannot be blamed on an earlier command.
            EditorApp single = demo ? demo_state() : test_app_state();
            check(single, entry.id);
        }
    }
}

TEST(RunCommand, RepliesOnTheDemoState) {
    // done defaults to true, so a row with two values expects success. Rows made by refused set it
    // to false and expect the text as an error.
    struct Row {
        const char* id;
        std::string reply;
        bool done = true;
    };
    // The demo leaves nothing selected, so most object commands refuse: the
    // reply is then an error, with the operation's own text where it has one.
    auto refused = [](const char* id, std::string text = "") {
        // Without a text of its own the refusal is built from the id: "edit.duplicate" gives
        // "edit.duplicate refused: nothing to act on".
        return Row{id, text.empty() ? fmt::format("{} refused: nothing to act on", id) : text, false};
    };
    const std::string no_filter_target = "Select an object first to attach a Live Filter";
    const std::string no_copy = "Select one or more objects first to Copy (Ctrl+C)";
    // Many replies depend on what the showcase holds, such as the 22 objects of edit.selectAll or
    // the number in "Added Page 2", so changing the demo means updating these rows. Toggle replies
    // give the value after the switch: "Guides: false" means that guides were on at the start.
    const Row rows[] = {
        {"document.new", "Created 800×600 document"},
        {"document.demoShowcase", "Loaded Lanternix RV8 Demo Showcase"},
        {"document.fitCanvas", "Fit canvas to 1920 × 1080 px"},
        {"document.rotateCanvas90", "Rotated canvas 90°"},
        {"document.toggleTransparent", "Transparent canvas: true"},
        {"document.addThirdsGuides", "Added 3×3 rule-of-thirds guides"},
        {"page.add", "Added Page 2"},
        {"layer.add", "Added Layer 3"},
        {"state.add", "Added Animation State 2"},
        {"state.duplicate", "Duplicated current animation state"},
        refused("state.tween3x", "Select an object to tween across 3 animation states"),
        {"edit.undo", "Undo: Load Demo Showcase"},
        refused("edit.redo", "Nothing to redo"),
        refused("edit.cut", no_copy),
        refused("edit.copy", no_copy),
        refused("edit.paste", "Clipboard is empty — select an object and press Ctrl+C (or copy an image/text) first"),
        refused("edit.duplicate"),
        refused("edit.clone"),
        refused("edit.delete"),
        {"edit.selectAll", "Selected 22 object(s) across all visible layers"},
        {"edit.deselect", "Deselected"},
        refused("object.group", "Select 2 or more objects (Shift-click or Marquee) to Group"),
        refused("object.ungroup", "Selected object is not a Group"),
        refused("object.bringToFront"),
        refused("object.sendToBack"),
        refused("object.flipHorizontal"),
        refused("object.flipVertical"),
        refused("object.rotate90"),
        refused("object.scale125"),
        refused("object.scale80"),
        refused("object.convertToPath"),
        refused("object.convertToSymbol", "Select an object to convert to a Symbol"),
        refused("object.flattenToBitmap"),
        refused("align.left"),
        refused("align.centerHorizontal"),
        refused("align.right"),
        refused("align.top"),
        refused("align.centerVertical"),
        refused("align.bottom"),
        {"autoshape.roundedRect", "Inserted Auto Shape: Rounded Rectangle"},
        {"autoshape.star", "Inserted Auto Shape: Star"},
        {"autoshape.polygon", "Inserted Auto Shape: Smart Polygon"},
        {"autoshape.arrow", "Inserted Auto Shape: Arrow"},
        {"autoshape.callout", "Inserted Auto Shape: Talk Bubble"},
        {"autoshape.gear", "Inserted Auto Shape: Cog / Gear"},
        {"autoshape.spiral", "Inserted Auto Shape: Spiral"},
        refused("filter.dropShadow", no_filter_target),
        refused("filter.innerShadow", no_filter_target),
        refused("filter.outerGlow", no_filter_target),
        refused("filter.innerBevel", no_filter_target),
        refused("filter.gaussianBlur", no_filter_target),
        refused("filter.brighten", "Select an object first"),
        refused("filter.darken", "Select an object first"),
        refused("filter.invert", "Select an object first"),
        refused("filter.grayscale", "Select an object first"),
        refused("filter.sepia", "Select an object first"),
        refused("filter.clearAll", "Select an object first"),
        {"web.insertSlice", "Web Slice created on Web Layer"},
        {"web.insertHotspot", "Web Hotspot created on Web Layer"},
        refused("web.copyCss"),
        {"view.fitInWindow", "Fit in window"},
        {"view.zoom100", "Zoom: 100%"},
        {"view.toggleGrid", "Grid: true"},
        {"view.toggleGuides", "Guides: false"},
        {"view.toggleRulers", "Rulers: false"},
        {"theme.dark", "Theme: Dark (RV8 Charcoal)"},
        {"theme.light", "Theme: Light (RV8 Classic)"},
        {"theme.system", "Theme: System Theme"},
    };
    for (const Row& row : rows) {
        // Built anew for each row, since commands such as document.new or view.toggleGrid would
        // change what later rows see.
        EditorApp app = demo_state();
        Result<std::string> reply = run_command(app, row.id);
        // Asserted before the text is read, because the next line takes the value or the error
        // according to row.done. The message picks whichever side the result really holds.
        ASSERT_EQ(reply.ok(), row.done) << row.id << ": " << (reply.ok() ? reply.value() : reply.error());
        EXPECT_EQ(row.done ? reply.value() : reply.error(), row.reply) << row.id;
        if (!row.done) {
            // Checked for refusals alone: a successful command may set a status that differs from
            // its reply, as document.new does.
            EXPECT_EQ(app.status, row.reply) << row.id;
        }
    }
}

TEST(RunCommand, ComparesIdsExactly) {
    EditorApp app = test_app_state();
    // Near misses of real ids: different case, a space at either end, a group without a command,
    // nothing at all, and a valid id with a letter added. None is trimmed, completed or matched by
    // prefix.
    for (const char* id : {"Object.Group", "object.group ", " object.group", "object", "object.", "", "edit.undoX"}) {
        app.status = "before";
        Result<std::string> reply = run_command(app, id);
        ASSERT_FALSE(reply.ok()) << id;
        EXPECT_EQ(reply.error(), std::string("Unknown command: ") + id);
        // Unlike a refusal, an unknown id leaves the status as it was.
        EXPECT_EQ(app.status, "before");
    }
}

TEST(RunCommand, DocumentRowsKeepTheStatusTheirOperationSet) {
    EditorApp app = test_app_state();
    EXPECT_EQ(run_command(app, "document.new").value(), "Created 800×600 document");
    // The reply is a fixed short text, while the status comes from the operation and adds the
    // resolution. Both are pinned, so copying one over the other would fail.
    EXPECT_EQ(app.status, "New document: 800 × 600 px @ 144 dpi");
    EXPECT_EQ(app.documents.size(), 2u);
    EXPECT_EQ(app.doc.width, 800.0f);
    EXPECT_EQ(run_command(app, "document.demoShowcase").value(), "Loaded Lanternix RV8 Demo Showcase");
    EXPECT_EQ(app.status, "Loaded Tavorline 1920×1080 Brand & Feature Showcase");
}

TEST(RunCommand, FlagRowsReplyWithTheNewValueAndKeepTheStatus) {
    EditorApp app = test_app_state();
    // No command in this test may write to the status, so this text must survive to the last
    // check.
    app.status = "kept";
    EXPECT_EQ(run_command(app, "view.toggleGrid").value(), "Grid: true");
    // The second call returns to the starting value, which shows that the command flips the flag
    // rather than setting it.
    EXPECT_EQ(run_command(app, "view.toggleGrid").value(), "Grid: false");
    EXPECT_EQ(run_command(app, "view.toggleRulers").value(), "Rulers: false");
    // The view toggles so far must not have marked the document as changed. Checking it here also
    // ensures that the dirty flag seen below comes from the transparency toggle.
    ASSERT_FALSE(app.doc.dirty);
    EXPECT_EQ(run_command(app, "document.toggleTransparent").value(), "Transparent canvas: true");
    EXPECT_TRUE(current_page_ref(app.doc).transparent_bg);
    EXPECT_TRUE(app.doc.dirty) << "the page changed: closing asks, Save keeps it";
    EXPECT_EQ(run_command(app, "document.toggleTransparent").value(), "Transparent canvas: false");
    // The transparency toggles changed the page twice, yet neither left anything to undo.
    EXPECT_TRUE(app.undo_stack.empty());

    // Fills the four selection fields so that a deselect which forgets one of them is noticed.
    app.primary_selection = 0;
    app.selection = {0};
    app.selected_points = {1};
    app.cross_layer_selection = {{1, 0}};
    EXPECT_EQ(run_command(app, "edit.deselect").value(), "Deselected");
    EXPECT_FALSE(app.primary_selection);
    EXPECT_TRUE(app.selection.empty() && app.selected_points.empty() && app.cross_layer_selection.empty());
    EXPECT_EQ(app.status, "kept");
}

TEST(RunCommand, ObjectCommandsActOnTheSelectedObject) {
    struct Row {
        const char* id;
        const char* reply;
    };
    // These commands find something to act on once an object is selected. The symbol reply
    // contains the object's name, so it follows the demo's naming.
    const Row rows[] = {
        {"edit.cut", "Cut 1 object(s) to clipboard"},
        {"edit.copy", "Copied 1 object(s) to clipboard"},
        {"edit.duplicate", "Duplicated 1 object(s)"},
        {"edit.clone", "Cloned object in place"},
        {"edit.delete", "Deleted 1 object(s)"},
        {"object.convertToPath", "Converted selection to editable Vector Path (Subselect nodes)"},
        {"object.convertToSymbol", "Converted to symbol: Hero Brand Card Symbol"},
        {"filter.brighten", "Applied color filter: brighten"},
        {"filter.darken", "Applied color filter: darken"},
        {"filter.invert", "Applied color filter: invert"},
        {"filter.grayscale", "Applied color filter: grayscale"},
        {"filter.sepia", "Applied color filter: sepia"},
        {"filter.clearAll", "Cleared live filters on selection"},
        {"web.copyCss", "Copied CSS3 rules to clipboard"},
    };
    for (const Row& row : rows) {
        EditorApp app = demo_state();
        // The primary and the selection list are set to the same object, an index into the first
        // layer, as the effect check below reads it.
        app.primary_selection = 1;  // the hero card, a rectangle
        app.selection = {1};
        EXPECT_EQ(run_command(app, row.id).value(), row.reply) << row.id;
    }

    // Carries the complete effect expected, so a change to any default setting of a filter has to
    // be repeated in this table.
    struct FilterRow {
        const char* id;
        const char* reply;
        LiveEffect effect;
    };
    const FilterRow filters[] = {
        {"filter.dropShadow", "Added Live Filter: Drop Shadow", DropShadow{5, 45, 5, Rgba{0, 0, 0, 150}, true}},
        {"filter.innerShadow", "Added Live Filter: Inner Shadow", InnerShadow{3, 4, Rgba{0, 0, 0, 140}, true}},
        {"filter.outerGlow", "Added Live Filter: Outer Glow", Glow{6, Rgba{164, 115, 43, 180}, false, true}},
        {"filter.innerBevel", "Added Live Filter: Inner Bevel",
         Bevel{2, Rgba{190, 190, 190, 190}, Rgba{0, 0, 0, 160}, true}},
        {"filter.gaussianBlur", "Added Live Filter: Gaussian Blur", GaussianBlur{4, true}},
    };
    for (const FilterRow& row : filters) {
        EditorApp app = demo_state();
        app.primary_selection = 1;
        app.selection = {1};
        EXPECT_EQ(run_command(app, row.id).value(), row.reply) << row.id;
        // A new filter goes to the end of the object's effects, so back() finds it even if the
        // object already had some.
        EXPECT_EQ(current_page_ref(app.doc).layers[0].objects[1].effects.back(), row.effect) << row.id;
    }
}

// A filter that would change nothing on the selection is refused with why:
// white cannot be brightened, and an object without filters has none to clear.
TEST(RunCommand, FiltersThatChangeNothingAreRefusedWithWhy) {
    const std::pair<const char*, const char*> rows[] = {
        {"filter.brighten", "Color filter brighten changes nothing: the selection's colors stay as they are"},
        {"filter.clearAll", "The selection has no live filters to clear"},
    };
    for (const auto& [id, why] : rows) {
        EditorApp app = test_app_state();
        // Its channels are already at the maximum of 255, and without a stroke there is no second
        // colour that brightening could change. It also has no effects for filter.clearAll to
        // remove.
        Obj white = new_object(Rect{{10, 10}, {50, 40}}, opaque(255, 255, 255), std::nullopt);
        current_page_mut(app.doc).layers[0].objects.push_back(white);
        // The object was pushed into the layer directly, so the current state must be brought in
        // line before the command runs.
        sync_current_state(current_page_mut(app.doc));
        // Reset after the setup, so that a set flag below could come from the command alone.
        app.doc.dirty = false;
        app.primary_selection = 0;
        app.selection = {0};
        Result<std::string> reply = run_command(app, id);
        ASSERT_FALSE(reply.ok()) << id;
        EXPECT_EQ(reply.error(), why);
        // The reason reaches the caller as the error and the user through the status, in the same
        // words.
        EXPECT_EQ(app.status, why);
        EXPECT_TRUE(app.undo_stack.empty()) << id;
        EXPECT_FALSE(app.doc.dirty) << id;
    }
}

// With nothing selected these commands refuse or have nothing to act on: they
// fail, and must leave no undo step, no dirty flag and no changed object behind.
TEST(RunCommand, RefusalsOnTheDemoChangeNothing) {
    // edit.deselect is the exception in this list: it succeeds with nothing selected, but must
    // leave the document just as untouched as the refusals do.
    const char* ids[] = {"state.tween3x", "edit.cut", "edit.copy", "edit.paste", "edit.duplicate", "edit.clone",
                         "edit.delete", "edit.deselect", "object.group", "object.ungroup", "object.bringToFront",
                         "object.sendToBack", "object.flipHorizontal", "object.flipVertical", "object.rotate90",
                         "object.scale125", "object.scale80", "object.convertToPath", "object.convertToSymbol",
                         "object.flattenToBitmap", "align.left", "align.bottom", "filter.dropShadow",
                         "filter.sepia", "filter.clearAll", "web.copyCss"};
    for (const char* id : ids) {
        EditorApp app = demo_state();
        // Cleared after the demo is built, so the check at the end sees what the command did and
        // not what loading did.
        app.doc.dirty = false;
        // A full copy compared by value, so a change anywhere in the pages is noticed, not just
        // one in the selected layer.
        const std::vector<Page> pages = app.doc.pages;
        // The demo already has a step on its stack, so the count is remembered instead of being
        // expected to be zero.
        const std::size_t steps = app.undo_stack.size();
        Result<std::string> reply = run_command(app, id);
        EXPECT_EQ(reply.ok(), std::string_view(id) == "edit.deselect") << id;
        EXPECT_EQ(app.doc.pages, pages) << id;
        EXPECT_EQ(app.undo_stack.size(), steps) << id;
        EXPECT_FALSE(app.doc.dirty) << id;
    }
}
