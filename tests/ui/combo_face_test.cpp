/*
 * Checks the text a closed combo shows against the width left for it. The first test feeds whole
 * and cut texts through the fitting function and measures the results; the second requires the
 * compact strip's presets to come back unchanged. Both lay out the application once first, because
 * the measurements depend on the style and fonts that this sets up.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/canvas/canvas_strip.h"
#include "app/menus/app_bar.h"
#include "app/theme.h"
#include "ui/combo_face.h"
#include "ui_harness.h"
#include "../support/states.h"

using namespace tavorline;

namespace {

// The room a combo of `width` leaves its face.
float face_room(float width, ImGuiComboFlags flags) {
    // The arrow is a square as wide as the frame is high and takes the place of the right padding.
    // With width 100, padding 4 and frame height 20, the room is 76 with the arrow and 92 without
    // it.
    const float padding = ImGui::GetStyle().FramePadding.x;
    return (flags & ImGuiComboFlags_NoArrowButton) ? width - 2 * padding : width - ImGui::GetFrameHeight() - padding;
}

// The ellipsis is three bytes in UTF-8. The size check comes first because a shorter text would
// make the start position wrap round and compare() throw.
bool ends_with_ellipsis(const std::string& text) { return text.size() >= 3 && text.compare(text.size() - 3, 3, "…") == 0; }

}  // namespace

TEST(ComboFace, FacesAreWholeOrCutBeforeAnEllipsisAndAlwaysFit) {
    EditorApp app = test_app_state();
    app.splash_dismissed = true;
    ui_test::UiHarness ui;
    ui.run_layout(app);  // the window's style and fonts
    const AppBarLayout wide = app_bar_layout(1360, 0), narrow = app_bar_layout(899, 899);
    struct Case {
        std::string text;
        float width;
        ImGuiComboFlags flags;
        bool whole;
    };
    const std::vector<Case> cases = {
        {"Expanded Mode", wide.mode_width, 0, true},
        {"Iconic Mode With Panel Names", wide.mode_width, 0, false},
        {std::string(theme_mode_display_name(ThemeMode::System)), wide.theme_width, 0, true},
        // The narrow bar's choosers have no arrow; with no room to spare, both are cut.
        {"Expanded Mode", narrow.mode_width, ImGuiComboFlags_NoArrowButton, false},
        {std::string(theme_mode_display_name(ThemeMode::System)), narrow.theme_width, ImGuiComboFlags_NoArrowButton, false},
        {"Ünïcödé ÄÖÜ wörds", 60, 0, false},
        {"x", 4, 0, false},
    };
    // Text is measured inside a frame, where ImGui has a current font and size.
    ui.frame([&] {
        for (const Case& test : cases) {
            std::string face = fitted_combo_face(test.text, test.width, test.flags);
            EXPECT_EQ(face == test.text, test.whole) << test.text << " → " << face;
            if (!test.whole) {
                EXPECT_TRUE(ends_with_ellipsis(face)) << face;
                // Drops the three bytes of the ellipsis. What remains must be the start of the
                // original text; an empty remainder passes, as when only the ellipsis is left.
                std::string kept = face.substr(0, face.size() - 3);
                EXPECT_EQ(test.text.compare(0, kept.size(), kept), 0) << "a prefix of whole characters: " << face;
            }
            // A bare ellipsis is exempt from the width check. For "x" at width 4 the arrow alone
            // is wider than the combo, so the room is negative and no text could fit.
            if (face != "…") {
                EXPECT_LE(ImGui::CalcTextSize(face.c_str()).x, face_room(test.width, test.flags)) << face;
            }
        }
    });
}

TEST(ComboFace, TheCompactCanvasStripShowsEveryPresetWhole) {
    EditorApp app = test_app_state();
    app.splash_dismissed = true;
    ui_test::UiHarness ui;
    ui.run_layout(app);
    const ChooserWidths compact = chooser_widths(true);
    ui.frame([&] {
        for (std::uint32_t dpi : kDpiPresets) {
            std::string label = resolution_label(dpi);
            EXPECT_EQ(fitted_combo_face(label, compact.resolution, ImGuiComboFlags_NoArrowButton), label);
        }
        for (int percent : kZoomPresets) {
            std::string label = fmt::format("{}%", percent);
            EXPECT_EQ(fitted_combo_face(label, compact.zoom, ImGuiComboFlags_NoArrowButton), label);
        }
        EXPECT_EQ(fitted_combo_face("1920 × 1080", compact.page_size, ImGuiComboFlags_NoArrowButton), "1920 × 1080");
    });
}
