/*
 * Builds the demo in a new editor state, with the theme probe's answer fixed before that state is
 * created.
 */
#include <gtest/gtest.h>

#include "app/editor_app.h"
#include "doc/demo.h"
#include "platform/theme_probe.h"

using namespace tavorline;

TEST(Smoke, BuildsStateAndDemo) {
    set_theme_probe_answer_for_testing(false);
    EditorApp app = new_app_state(std::nullopt);
    build_demo_showcase(app);
    EXPECT_EQ(app.doc.pages[0].layers[0].objects.size(), 21u);
}
