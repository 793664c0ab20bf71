/*
 * Runs catalogue commands by id and compares the reply text of each with a table. Every row gets a
 * new page with two selected squares, so the numbers in the replies depend only on this setup and
 * not on the rows before it.
 */
#include <gtest/gtest.h>

#include "app/commands.h"
#include "arrange_fixture.h"

using namespace tavorline;
using namespace tavorline::testing;

// The catalogue ids of the arrange, align, page and insert operations reply
// with the status their operation left.
TEST(ArrangeCommands, RepliesOnASmallPage) {
    struct Row {
        const char* id;
        const char* reply;
    };
    // The numbers follow from the setup: the squares together span 0 to 100 on both axes, which
    // gives the 100 × 100 canvas. The page starts with two layers and one state, so the next ones
    // are Layer 3 and State 2.
    const Row rows[] = {
        {"align.left", "Aligned 2 object(s) (left, Relative to Object)"},
        {"align.centerHorizontal", "Aligned 2 object(s) (center_x, Relative to Object)"},
        {"align.bottom", "Aligned 2 object(s) (bottom, Relative to Object)"},
        {"object.flipHorizontal", "Flipped horizontally"},
        {"object.flipVertical", "Flipped vertically"},
        {"object.rotate90", "Rotated 90°"},
        {"object.scale125", "Scaled selection by 125%"},
        {"object.scale80", "Scaled selection by 80%"},
        {"object.bringToFront", "Brought to front"},
        {"object.sendToBack", "Sent to back"},
        {"autoshape.gear", "Inserted Auto Shape: Cog / Gear"},
        {"autoshape.spiral", "Inserted Auto Shape: Spiral"},
        {"autoshape.callout", "Inserted Auto Shape: Talk Bubble"},
        {"web.insertHotspot", "Web Hotspot created on Web Layer"},
        {"document.fitCanvas", "Fit canvas to 100 × 100 px"},
        {"document.rotateCanvas90", "Rotated canvas 90°"},
        {"document.addThirdsGuides", "Added 3×3 rule-of-thirds guides"},
        {"page.add", "Added Page 2"},
        {"layer.add", "Added Layer 3"},
        {"state.add", "Added Animation State 2"},
        {"state.duplicate", "Duplicated current animation state"},
        {"state.tween3x", "Generated 3 motion-tween animation states"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EditorApp app = page_app();
        layer_objects(app) = {rect_object(0, 0, 40, 40), rect_object(60, 60, 100, 100)};
        app.selection = {0, 1};
        // The tween row depends on this, since tweening is refused without a selected object.
        app.primary_selection = 1;
        Result<std::string> reply = run_command(app, row.id);
        // Stops the test before value() is read from a failed reply, and prints the error.
        ASSERT_TRUE(reply.ok()) << reply.error();
        EXPECT_EQ(reply.value(), row.reply);
    }
}
