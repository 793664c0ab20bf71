/*
 * Walks through every tool number below kToolCount and checks that just the five listed tools get
 * raw positions, so an unlisted addition fails too.
 */
#include <gtest/gtest.h>

#include "app/tools/tool_input.h"

using namespace tavorline;

TEST(ToolInput, ExactlyTheFreehandToolsWorkWithRawPositions) {
    for (std::size_t i = 0; i < kToolCount; ++i) {
        auto tool = static_cast<Tool>(i);
        bool raw = tool == Tool::LassoSelect || tool == Tool::Brush || tool == Tool::Pencil ||
                   tool == Tool::Eraser || tool == Tool::FreeformPath;
        EXPECT_EQ(tool_uses_raw_position(tool), raw) << tool_name(tool);
    }
}
