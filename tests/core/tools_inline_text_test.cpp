/*
 * Checks the editing of a text directly on the canvas. `begin_inline_text_edit` marks an object by
 * its index in `inline_edit_object`, `apply_inline_text` writes each new content into it, and
 * finishing clears the mark and removes a text left empty. An undo step is recorded at the first
 * real change of an existing text, while a new text relies on the step of the tool that created
 * it.
 */
#include <gtest/gtest.h>

#include "app/edit/history.h"
#include "app/edit/selection.h"
#include "app/layout/shortcut_actions.h"
#include "app/tools/inline_text.h"
#include "tools_fixture.h"

using namespace tavorline;
using namespace tavorline::testing;

namespace {

// The text is the only object, at index 0, and is already selected.
EditorApp app_with_text(std::string content) {
    EditorApp app = app_with_rects(0);
    Text text;
    text.at = {10, 40};
    text.text = std::move(content);
    place(app, new_object(std::move(text), opaque(0, 0, 0), std::nullopt));
    select_only(app, 0);
    return app;
}

// Needs a layer that is not empty, so it must not be called after an emptied text was removed.
const Obj& edited(EditorApp& app) { return layer_objects(app)[0]; }

}  // namespace

TEST(InlineText, FontSizeAndFinishingPress) {
    // The font size is multiplied by the zoom and held between 11 and 72: 24 × 0.25 = 6 becomes
    // 11, 24 × 4 = 96 becomes 72, and 24 × 1.5 = 36 stays.
    EXPECT_EQ(inline_editor_font_size(24.0f, 0.25f), 11.0f);
    EXPECT_EQ(inline_editor_font_size(24.0f, 4.0f), 72.0f);
    EXPECT_EQ(inline_editor_font_size(24.0f, 1.5f), 36.0f);
    const Bounds field{{100, 100}, {360, 130}};
    EXPECT_FALSE(press_finishes_inline_edit(field, {95, 110}));   // 5 px outside
    EXPECT_TRUE(press_finishes_inline_edit(field, {93, 110}));    // 7 px outside
    // The lower edge is at 130, so 136 is 6 px outside and still belongs to the field; 137 is 7 px
    // outside and finishes.
    EXPECT_FALSE(press_finishes_inline_edit(field, {200, 136}));
    EXPECT_TRUE(press_finishes_inline_edit(field, {200, 137}));
}

TEST(InlineText, TypingRenamesUnlessBlank) {
    EditorApp app = app_with_text("");
    ASSERT_TRUE(begin_inline_text_edit(app, 0, true));
    // A copy, so that a later rename cannot change the value compared against.
    const std::string name = edited(app).name;
    apply_inline_text(app, "   ");
    EXPECT_EQ(std::get<Text>(edited(app).kind).text, "   ");
    EXPECT_EQ(edited(app).name, name);
    apply_inline_text(app, "Hello");
    EXPECT_EQ(edited(app).name, "Hello");
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_TRUE(state_in_sync(app));
    EXPECT_TRUE(app.undo_stack.empty());  // the creating tool's step covers new texts
}

TEST(InlineText, AnExistingTextGetsOneEditStepAtItsFirstChange) {
    EditorApp app = app_with_text("Title");
    // Cleared after the setup, so the flag below can only come from the typing.
    app.doc.dirty = false;
    ASSERT_TRUE(begin_inline_text_edit(app, 0, false));
    apply_inline_text(app, "Title");  // no real change
    EXPECT_TRUE(app.undo_stack.empty());
    EXPECT_FALSE(app.doc.dirty);
    apply_inline_text(app, "Titl");
    apply_inline_text(app, "");
    // Two changes, one step: the step is recorded before the first change and covers the whole
    // editing.
    ASSERT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.undo_stack.back().label, "Edit Text");
    // Finishing is expected to leave the Text tool, so it has to be the active one first.
    app.tool = Tool::Text;
    finish_inline_text_edit(app);  // emptied: removed
    EXPECT_TRUE(layer_objects(app).empty());
    EXPECT_FALSE(app.primary_selection);
    EXPECT_EQ(app.tool, Tool::Pointer);
    EXPECT_EQ(app.previous_tool, Tool::Text);
    EXPECT_FALSE(app.inline_edit_object);
    EXPECT_TRUE(state_in_sync(app));
    undo(app);  // the deleted text comes back as it was
    ASSERT_EQ(layer_objects(app).size(), 1u);
    EXPECT_EQ(std::get<Text>(edited(app).kind).text, "Title");

    // A second editing of the same object records its own step.
    ASSERT_TRUE(begin_inline_text_edit(app, 0, false));
    apply_inline_text(app, "Title 2");
    // The undo took the first step off the stack, so this single entry is the new one.
    EXPECT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.undo_stack.back().label, "Edit Text");
}

TEST(InlineText, TextsBeyondSixteenBitsAreNotOpened) {
    EXPECT_TRUE(text_fits_inline_editor("Grüße — ★"));
    // A four-byte UTF-8 sequence stands for a character above U+FFFF, which the editor does not
    // take. The next text ends in the middle of a sequence and is refused as well.
    EXPECT_FALSE(text_fits_inline_editor("Party \xF0\x9F\x8E\x89"));
    EXPECT_FALSE(text_fits_inline_editor("bad \xC3"));
    EditorApp app = app_with_text("Party \xF0\x9F\x8E\x89");
    EXPECT_FALSE(begin_inline_text_edit(app, 0, false));
    EXPECT_FALSE(app.inline_edit_object);
    EXPECT_NE(app.status.find("U+FFFF"), std::string::npos);
    // Opened some other way, the editor drops it before anything is written.
    app.inline_edit_object = 0;
    EXPECT_EQ(inline_edited_object(app), nullptr);
    EXPECT_FALSE(app.inline_edit_object);
    EXPECT_EQ(std::get<Text>(edited(app).kind).text, "Party \xF0\x9F\x8E\x89");
}

TEST(InlineText, EditingEndsOnAnObjectThatIsNoLongerText) {
    EditorApp app = app_with_text("x");
    // The layer has a single object, so index 5 points past its end; the lookup has to return null
    // and clear the mark.
    app.inline_edit_object = 5;
    EXPECT_EQ(inline_edited_object(app), nullptr);
    EXPECT_FALSE(app.inline_edit_object);
}

TEST(InlineText, EscapeShortcutFinishesTheEditing) {
    EditorApp app = app_with_rects(0);
    app.tool = Tool::Text;
    click(app, {40, 50});  // a new, empty text being edited
    ASSERT_TRUE(app.inline_edit_object);
    escape_duties(app);
    EXPECT_TRUE(layer_objects(app).empty());  // emptied texts go
    EXPECT_FALSE(app.inline_edit_object);
    EXPECT_FALSE(app.inline_edit_recorded_for);
    EXPECT_EQ(app.tool, Tool::Pointer);
    // The creating step stays on the stack although the empty text is gone.
    EXPECT_EQ(app.undo_stack.back().label, "Add Text");
}
