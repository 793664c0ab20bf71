/*
 * Draws a monospace label in a 400 by 300 window and checks the block it leaves behind: its size,
 * the background under its text and the place of the next item. draw_label takes all measurements
 * inside the frame, while the label is still the last item, and the tests compare the returned
 * copy.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/theme.h"
#include "ui/monospace_text.h"
#include "ui/painter_colors.h"
#include "ui_harness.h"

using namespace tavorline;
using tavorline::ui_test::UiHarness;

namespace {

struct Drawn {
    ImVec2 block_min, block_max;  // the item the label leaves
    float next_y = 0;
    bool well_under_text = false;  // the first shape drawn is in the well colour
};

Drawn draw_label(UiHarness& harness, const std::string& text) {
    Drawn drawn;
    const Palette& palette = dark_palette();
    harness.frame([&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(400, 300));
        ImGui::Begin("code", nullptr, ImGuiWindowFlags_NoDecoration);
        ImDrawList* painter = ImGui::GetWindowDrawList();
        // Marks where the label's own indices begin, so that shapes the window drew earlier are
        // not mistaken for the well.
        int first_index = painter->IdxBuffer.Size;
        monospace_text_label(palette, text);
        drawn.block_min = ImGui::GetItemRectMin();
        drawn.block_max = ImGui::GetItemRectMax();
        drawn.next_y = ImGui::GetCursorScreenPos().y;
        ImU32 well = to_im_color(palette.well);
        // Drawn first, so the text lies over it (vertices are shared by the
        // channels; the order is the indices').
        drawn.well_under_text = painter->IdxBuffer.Size > first_index + 6 &&
                                painter->VtxBuffer[painter->IdxBuffer[first_index]].col == well;
        ImGui::End();
    });
    return drawn;
}

}  // namespace

TEST(MonospaceText, TheWellLiesUnderTheWholeWrappedText) {
    UiHarness harness;
    Drawn one_line = draw_label(harness, "tavorline info --demo");
    EXPECT_TRUE(one_line.well_under_text);
    // The block spans the content width even for short text; with a padding of 8 that is 400 - 16
    // = 384.
    EXPECT_FLOAT_EQ(one_line.block_max.x - one_line.block_min.x, 400 - 2 * ImGui::GetStyle().WindowPadding.x);
    float line_height = harness.window.fonts.monospace->FontSize;
    EXPECT_NEAR(one_line.block_max.y - one_line.block_min.y, line_height + 2 * kMonospacePadding, 1.0f);

    std::string long_line;
    for (int i = 0; i < 40; ++i) long_line += "word ";
    Drawn wrapped = draw_label(harness, long_line);
    EXPECT_GT(wrapped.block_max.y - wrapped.block_min.y, 2 * line_height + 2 * kMonospacePadding)
        << "wraps at the right edge";
    EXPECT_GE(wrapped.next_y, wrapped.block_max.y) << "the next item starts below the block";
}

TEST(MonospaceText, ATwentyThousandCharacterReplyIsDrawnInPieces) {
    // One wrapped run of that length would overflow the 16-bit vertex index.
    UiHarness harness;
    // This makes 800 copies of 25 characters. Leaving out the spaces, 19,200 glyphs at four
    // vertices each need 76,800, more than the 65,536 a 16-bit index can tell apart.
    std::string reply;
    while (reply.size() < 20000) reply += "{\"jsonrpc\":\"2.0\",\"id\":1} ";
    Drawn drawn = draw_label(harness, reply);
    EXPECT_TRUE(drawn.well_under_text);
    EXPECT_GT(drawn.block_max.y - drawn.block_min.y, 300.0f) << "pieces out of view still count";
}
