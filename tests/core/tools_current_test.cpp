/*
 * Checks tool names and the state changes around switching tools. `set_tool` stores the tool being
 * left as the previous one and finishes a Pen path in progress; `swap_to_previous_tool` exchanges
 * the two and also writes the status message. The tests fill the pen's points and handles directly
 * instead of drawing.
 */
#include <gtest/gtest.h>

#include "app/tools.h"
#include "app/tools/tool_input.h"
#include "edit_fixture.h"

using namespace tavorline;
using namespace tavorline::testing;

TEST(ToolNames, DisplayNamesAndRawTools) {
    EXPECT_EQ(tool_name(Tool::ScaleTransform), "Scale / Transform");
    EXPECT_EQ(tool_name(static_cast<Tool>(20)), "Red Eye Removal");
    EXPECT_EQ(tool_name(Tool::Gradient), "Gradient");
    std::size_t raw = 0;
    // Each true result adds one, so the sum is the number of raw tools.
    for (std::size_t i = 0; i < kToolCount; ++i) raw += tool_uses_raw_position(static_cast<Tool>(i));
    EXPECT_EQ(raw, 5u);
    EXPECT_TRUE(tool_uses_raw_position(Tool::FreeformPath));
    EXPECT_FALSE(tool_uses_raw_position(Tool::Pen));
}

TEST(SetTool, RemembersThePreviousToolAndSwapsBack) {
    EditorApp app = app_with_rects(0);
    app.status = "before";
    swap_to_previous_tool(app);  // fresh start: nothing to swap to
    EXPECT_EQ(app.tool, Tool::Pointer);
    EXPECT_EQ(app.status, "before");

    set_tool(app, Tool::Brush);
    EXPECT_EQ(app.status, "before");  // set_tool leaves the message to its caller
    set_tool(app, Tool::Brush);       // the same tool again keeps the previous one
    // Had the second call stored the Brush as its own predecessor, swapping back would lead
    // nowhere.
    EXPECT_EQ(app.previous_tool, Tool::Pointer);

    swap_to_previous_tool(app);
    EXPECT_EQ(app.tool, Tool::Pointer);
    EXPECT_EQ(app.previous_tool, Tool::Brush);
    EXPECT_EQ(app.status, "Pointer selected");
    swap_to_previous_tool(app);
    EXPECT_EQ(app.tool, Tool::Brush);
    EXPECT_EQ(app.status, "Brush selected");
}

TEST(SetTool, LeavingThePenFinishesItsPath) {
    {
        EditorApp app = app_with_rects(0);
        set_tool(app, Tool::Pen);
        app.pen_points = {{0, 0}, {10, 0}, {10, 10}};
        // Handles run parallel to the points, so both lists get the same length.
        app.pen_handles.resize(3);
        set_tool(app, Tool::Rectangle);
        EXPECT_EQ(app.tool, Tool::Rectangle);
        ASSERT_EQ(layer_objects(app).size(), 1u);
        const Path& path = std::get<Path>(layer_objects(app)[0].kind);
        EXPECT_EQ(path.points.size(), 3u);
        EXPECT_FALSE(path.closed);
        EXPECT_EQ(app.status, "Open vector path created — use Subselection (A) to edit nodes");
    }
    {
        EditorApp app = app_with_rects(0);
        set_tool(app, Tool::Pen);
        app.pen_points = {{0, 0}};
        app.pen_handles.resize(1);
        set_tool(app, Tool::Pointer);
        // A single point makes no path: it is dropped, and neither an object nor an undo step
        // remains.
        EXPECT_TRUE(app.pen_points.empty());
        EXPECT_TRUE(layer_objects(app).empty());
        EXPECT_TRUE(app.undo_stack.empty());
    }
    {
        // Swapping back to the Pen keeps the path in progress.
        EditorApp app = app_with_rects(0);
        set_tool(app, Tool::Pen);
        set_tool(app, Tool::Rectangle);
        // The points are set while Rectangle is active and Pen is the previous tool, so this
        // checks the swap alone: entering the Pen must neither finish nor clear them.
        app.pen_points = {{0, 0}, {5, 5}};
        app.pen_handles.resize(2);
        swap_to_previous_tool(app);
        EXPECT_EQ(app.tool, Tool::Pen);
        EXPECT_EQ(app.pen_points.size(), 2u);
        EXPECT_TRUE(layer_objects(app).empty());
    }
}
