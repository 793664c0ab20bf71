/*
 * The test checks colours by reading the vertices ImGui produced for a frame, not by looking at
 * pixels. It lays the interface out, finds the accent-filled rectangles in two windows, then moves
 * the mouse on and off each one and counts the accent, accent-text and plain-text vertices inside
 * it. Draw lists hold only the latest frame, so a layout has to run before each reading.
 */
#include <gtest/gtest.h>

#include <imgui_internal.h>

#include <string_view>
#include <vector>

#include "app/editor_app.h"
#include "app/theme.h"
#include "platform/theme_probe.h"
#include "ui/painter_colors.h"
#include "ui_harness.h"
#include "../support/states.h"

using namespace tavorline;

namespace {

// ImGui keeps windows that are no longer drawn, hence the Active check. The name is matched by
// fragment, and the first match wins.
ImGuiWindow* active_window(std::string_view fragment) {
    for (ImGuiWindow* candidate : GImGui->Windows) {
        if (candidate->Active && std::string_view(candidate->Name).find(fragment) != std::string_view::npos) {
            return candidate;
        }
    }
    return nullptr;
}

// The plain rectangles of one colour in a draw list: four vertices each.
std::vector<ImRect> filled_rects(const ImDrawList& list, ImU32 colour) {
    // The scan slides one vertex at a time until four in a row have the colour, then jumps past
    // them: a match at 5 sets i to 8 and the loop goes on at 9. Rectangles up to 24 wide or 8 high
    // are dropped, so small marks in the same colour are not taken for rows or buttons.
    std::vector<ImRect> rects;
    const ImVector<ImDrawVert>& v = list.VtxBuffer;
    for (int i = 0; i + 3 < v.Size; ++i) {
        if (v[i].col != colour || v[i + 1].col != colour || v[i + 2].col != colour || v[i + 3].col != colour) continue;
        ImRect rect(v[i].pos, v[i].pos);
        for (int k = 1; k < 4; ++k) rect.Add(v[i + k].pos);
        if (rect.GetWidth() > 24.0f && rect.GetHeight() > 8.0f) rects.push_back(rect);
        i += 3;
    }
    return rects;
}

int vertices_inside(const ImDrawList& list, const ImRect& rect, ImU32 colour) {
    int count = 0;
    for (const ImDrawVert& vertex : list.VtxBuffer) {
        // Contains includes the top and left edges but not the bottom and right ones, so a fill
        // measured against its own rectangle still counts through its upper-left corner.
        if (vertex.col == colour && rect.Contains(vertex.pos)) ++count;
    }
    return count;
}

}  // namespace

// In the light theme the text colour is too dark for the accent fill: selected
// rows and toggled-on buttons draw their text in the accent's text colour,
// with or without the mouse over them.
TEST(AccentSelection, SelectedRowsAndOnTogglesDrawTheAccentTextColour) {
    EditorApp app = test_app_state();
    app.splash_dismissed = true;
    app.theme_mode = ThemeMode::Light;
    app.palette = light_palette();
    app.show_rulers = true;
    app.snap_to_guides = true;
    app.active_layer = 0;
    ui_test::UiHarness ui;
    // Parks the mouse outside the window so that nothing is hovered while the rectangles are
    // collected.
    ui.move_mouse(ImVec2(-100, -100));
    ui.run_layout(app, 3);

    const Palette& palette = app.palette;
    const ImU32 accent = to_im_color(palette.accent);
    struct Place {
        const char* window;
        std::size_t selected;  // accent-filled items expected
    };
    for (const Place& place : {Place{"canvas_toggle_strip", 2}, Place{"##layer_list", 1}}) {
        SCOPED_TRACE(place.window);
        ImGuiWindow* window = active_window(place.window);
        ASSERT_NE(window, nullptr);
        // Copied out as plain coordinates, because the layouts run in the loop below rebuild the
        // draw list.
        const std::vector<ImRect> rects = filled_rects(*window->DrawList, accent);
        ASSERT_GE(rects.size(), place.selected);
        for (const ImRect& rect : rects) {
            for (bool hovered : {false, true}) {
                SCOPED_TRACE(hovered ? "hovered" : "not hovered");
                ui.move_mouse(hovered ? rect.GetCenter() : ImVec2(-100, -100));
                ui.run_layout(app, 2);
                ImGuiWindow* drawn = active_window(place.window);
                ASSERT_NE(drawn, nullptr);
                const ImDrawList& list = *drawn->DrawList;
                EXPECT_GT(vertices_inside(list, rect, accent), 0) << "the accent fill stays";
                EXPECT_GT(vertices_inside(list, rect, to_im_color(palette.accent_text)), 0);
                EXPECT_EQ(vertices_inside(list, rect, to_im_color(palette.text)), 0);
            }
        }
    }
}
