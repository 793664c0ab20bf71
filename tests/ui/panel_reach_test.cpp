#include <gtest/gtest.h>

#include <fmt/format.h>

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/edit/selection.h"
#include "doc/document.h"
#include "app/inspector/behaviors.h"
#include "app/workspace/panel_groups.h"
#include "app/workspace/presets.h"
#include "ui/scroll_wheel.h"
#include "ui_harness.h"
#include "../support/states.h"

using namespace tavorline;

namespace {

struct Extent {
    ImVec2 min{FLT_MAX, FLT_MAX};
    ImVec2 max{-FLT_MAX, -FLT_MAX};
};

// What a window and the windows inside it drew, leaving out its scroll bars.
// A child scroll area scrolls its own content, so what it drew counts only
// as far as its own rectangle.
void add_window(const ImGuiWindow* window, Extent& extent, const ImRect* clip) {
    ImRect bars[2];
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? window->ScrollbarX : window->ScrollbarY) {
            bars[axis] = ImGui::GetWindowScrollbarRect(const_cast<ImGuiWindow*>(window), static_cast<ImGuiAxis>(axis));
            bars[axis].Expand(1.0f);
        }
    }
    for (const ImDrawVert& vertex : window->DrawList->VtxBuffer) {
        if (bars[0].Contains(vertex.pos) || bars[1].Contains(vertex.pos)) continue;
        ImVec2 at = vertex.pos;
        if (clip) at = ImClamp(at, clip->Min, clip->Max);
        extent.min = ImMin(extent.min, at);
        extent.max = ImMax(extent.max, at);
    }
    for (const ImGuiWindow* child : window->DC.ChildWindows) {
        if (!child->Active) continue;
        const ImRect own = child->Rect();
        add_window(child, extent, &own);
    }
}

// The scroll areas of the panel group bodies drawn in the last frame.
std::vector<ImGuiWindow*> drawn_bodies() {
    std::vector<ImGuiWindow*> found;
    for (ImGuiWindow* window : GImGui->Windows) {
        const std::string_view name(window->Name);
        const std::size_t at = name.rfind("/pg_scroll_");
        // The toolkit names a child "parent/label_XXXXXXXX".
        if (window->Active && at != std::string_view::npos && at + 19 == name.size()) found.push_back(window);
    }
    return found;
}

// The active panel of the group whose header lies right above the body.
std::optional<PanelKind> kind_of_body(const EditorApp& app, const ImGuiWindow* body) {
    for (const TabBarRect& header : app.tab_bar_rects) {
        if (body->Pos.y < header.max.y || body->Pos.y > header.max.y + 10.0f) continue;
        if (body->Pos.x < header.min.x || body->Pos.x > header.max.x) continue;
        if (const PanelGroup* group = find_panel_group(app.panel_groups, header.group_id)) {
            return group->tabs[std::min(group->active_tab, group->tabs.size() - 1)];
        }
    }
    return std::nullopt;
}

// Only rows of fixed cells and the Image Editing tool row, which do not
// wrap, may be wider than a narrow body (the Color Palette's Blender ramp is
// such a row); texts are wrapped or cut.
bool may_scroll_sideways(PanelKind kind, const EditorApp& app) {
    if (kind == PanelKind::ColorPalette) return app.color_panel_tab == 2;
    return kind == PanelKind::SpecialChars || kind == PanelKind::Swatches || kind == PanelKind::AutoShapes ||
           kind == PanelKind::ImageEditing;
}

void expect_within_scroll_range(ImGuiWindow* body, const std::string& where) {
    Extent drawn;
    add_window(body, drawn, nullptr);
    if (drawn.max.x < drawn.min.x) return;  // nothing in view
    // Content coordinates: 0 is the start of the scroll range.
    const ImVec2 origin(body->Pos.x - body->Scroll.x, body->Pos.y - body->Scroll.y);
    // Without a scroll bar nothing past the view can be brought in.
    const float reach_x = body->InnerRect.GetWidth() + (body->ScrollbarX ? body->ScrollMax.x : 0.0f);
    const float reach_y = body->InnerRect.GetHeight() + (body->ScrollbarY ? body->ScrollMax.y : 0.0f);
    // Borders and anti-aliased edges spill a little.
    constexpr float kSpill = 2.5f;
    EXPECT_GE(drawn.min.x - origin.x, -kSpill) << where;
    EXPECT_GE(drawn.min.y - origin.y, -kSpill) << where;
    EXPECT_LE(drawn.max.x - origin.x, reach_x + kSpill) << where;
    EXPECT_LE(drawn.max.y - origin.y, reach_y + kSpill) << where;
}

EditorApp panel_state(const char* preset, bool alone) {
    EditorApp app = test_app_state();
    app.welcome_visible = false;
    apply_workspace_preset(app, preset);
    for (const Behavior& behavior : behavior_templates()) add_behavior(app, behavior);
    // Alone, an object is selected: CSS Properties shows its rules, the Path
    // panel is live. Among the others nothing is.
    if (alone && !current_page_ref(app.doc).layers.empty() && !current_page_ref(app.doc).layers[0].objects.empty()) {
        app.active_layer = 0;
        select_only(app, 0);
    }
    if (alone) {
        for (PanelGroup& group : app.panel_groups) group.collapsed = true;
    } else {
        app.color_panel_tab = 2;  // the Blender ramp, a row of fixed cells
    }
    return app;
}

}  // namespace

// Every panel, shown in each workspace at both window sizes, alone (the
// other groups collapsed) and among the others: no body draws anything
// outside what its scroll area reaches, so no control is cut where scrolling
// cannot bring it.
TEST(PanelReach, EveryBodyDrawsWithinItsScrollRange) {
    for (const char* preset : {"Expanded Mode", "Dual-Column", "All Panels Floating", "Netbook Mode"}) {
        for (ImVec2 size : {ImVec2(1360.0f, 860.0f), ImVec2(960.0f, 640.0f)}) {
            for (bool alone : {true, false}) {
                for (std::size_t k = 0; k < kPanelKindCount; ++k) {
                    const auto kind = static_cast<PanelKind>(k);
                    const std::string where = fmt::format("{} at {}x{}{}: {}", preset, size.x, size.y,
                                                          alone ? ", alone" : "", panel_title(kind));
                    ui_test::UiHarness ui(size);
                    EditorApp app = panel_state(preset, alone);
                    open_or_focus_panel(app, kind);
                    ui.run_layout(app, 5);
                    const std::vector<ImGuiWindow*> bodies = drawn_bodies();
                    EXPECT_FALSE(bodies.empty()) << where;
                    if (alone) {
                        EXPECT_EQ(bodies.size(), 1u) << where;
                    }
                    for (ImGuiWindow* body : bodies) {
                        // A body whose header is scrolled out of the column is
                        // not told by its header.
                        const std::optional<PanelKind> shown = kind_of_body(app, body);
                        const std::string what =
                            fmt::format("{} (showing {})", where, shown ? panel_title(*shown) : "?");
                        expect_within_scroll_range(body, what);
                        if (shown && !may_scroll_sideways(*shown, app)) {
                            EXPECT_EQ(body->ScrollMax.x, 0.0f) << what;
                        }
                    }
                }
            }
        }
    }
}

// A wheel over a scroll area nested in another moves the inner one until it
// reaches its end in the wheel's direction, then the one around it, both
// ways; an area that can still move keeps the wheel.
TEST(PanelReach, NestedAreaAtItsEndHandsTheWheelOn) {
    ui_test::UiHarness ui(ImVec2(400.0f, 400.0f));
    ImGuiWindow* outer = nullptr;
    ImGuiWindow* inner = nullptr;
    auto frame = [&](float wheel) {
        // The pointer stays over the inner area as the outer one moves it.
        if (inner) ui.move_mouse(ImVec2(50.0f, inner->Pos.y + 30.0f));
        ui.io().MouseWheel = wheel;
        ui.frame([&] {
            hand_wheel_to_enclosing_area();
            ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
            ImGui::SetNextWindowSize(ImVec2(300.0f, 200.0f));
            ImGui::Begin("outer", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
            ImGui::BeginChild("outer_body", ImVec2(0.0f, 150.0f));
            outer = ImGui::GetCurrentWindow();
            ImGui::Dummy(ImVec2(10.0f, 100.0f));
            ImGui::BeginChild("inner", ImVec2(0.0f, 60.0f));
            inner = ImGui::GetCurrentWindow();
            for (int i = 0; i < 12; ++i) ImGui::Text("line %d", i);
            ImGui::EndChild();
            for (int i = 0; i < 20; ++i) ImGui::Text("row %d", i);
            ImGui::EndChild();
            ImGui::End();
        });
        ui.io().MouseWheel = 0.0f;
    };
    frame(0.0f);
    frame(0.0f);
    ASSERT_GT(inner->ScrollMax.y, 0.0f);
    ASSERT_GT(outer->ScrollMax.y, 0.0f);
    frame(-1.0f);
    frame(0.0f);
    EXPECT_GT(inner->Scroll.y, 0.0f);
    EXPECT_EQ(outer->Scroll.y, 0.0f);  // the inner area could still move
    for (int i = 0; i < 10 && inner->Scroll.y < inner->ScrollMax.y; ++i) {
        frame(-1.0f);
        frame(0.0f);
    }
    ASSERT_EQ(inner->Scroll.y, inner->ScrollMax.y);
    EXPECT_EQ(outer->Scroll.y, 0.0f);
    frame(-1.0f);
    frame(0.0f);
    EXPECT_GT(outer->Scroll.y, 0.0f);
    // Upwards: the inner area back at its top hands the wheel to the outer one.
    for (int i = 0; i < 10 && inner->Scroll.y > 0.0f; ++i) {
        frame(1.0f);
        frame(0.0f);
    }
    EXPECT_EQ(inner->Scroll.y, 0.0f);
    const float outer_scroll = outer->Scroll.y;
    ASSERT_GT(outer_scroll, 0.0f);
    ASSERT_TRUE(GImGui->HoveredWindow == inner);
    frame(1.0f);
    frame(0.0f);
    EXPECT_LT(outer->Scroll.y, outer_scroll);
}

// A panel chosen from the Window menu whose group lies below the visible
// part of the Panels Dock: the column scrolls until the whole group shows,
// and the request ends there.
TEST(PanelReach, ChosenPanelIsScrolledIntoView) {
    for (ImVec2 size : {ImVec2(1360.0f, 860.0f), ImVec2(960.0f, 640.0f)}) {
        for (PanelKind kind : {PanelKind::CssProperties, PanelKind::AutoShapeProps, PanelKind::Optimize}) {
            const std::string where = fmt::format("{}x{}: {}", size.x, size.y, panel_title(kind));
            ui_test::UiHarness ui(size);
            EditorApp app = panel_state("Expanded Mode", false);
            ui.run_layout(app, 3);
            if (kind == PanelKind::Optimize) {
                // From the foot of the column back up to the first group.
                open_or_focus_panel(app, PanelKind::Url);
                ui.run_layout(app, 6);
            }
            open_or_focus_panel(app, kind);
            ui.run_layout(app, 6);
            EXPECT_FALSE(app.reveal_panel) << where;
            const PanelGroup* group = find_group_with_panel(app.panel_groups, kind);
            ASSERT_NE(group, nullptr);
            // The header is registered as a drop target as far as it shows.
            const TabBarRect* header = nullptr;
            for (const TabBarRect& rect : app.tab_bar_rects) {
                if (rect.group_id == group->id) header = &rect;
            }
            ASSERT_NE(header, nullptr) << where;
            EXPECT_GE(header->max.y - header->min.y, 21.5f) << where;
            // And the body right under it shows to its foot.
            ImGuiWindow* body = nullptr;
            for (ImGuiWindow* window : drawn_bodies()) {
                if (window->Pos.y >= header->max.y && window->Pos.y <= header->max.y + 10.0f) body = window;
            }
            ASSERT_NE(body, nullptr) << where;
            ImGuiWindow* column = body->ParentWindow->ParentWindow;
            EXPECT_LE(body->Rect().Max.y, column->InnerRect.Max.y + 0.5f) << where;
            EXPECT_GE(body->Rect().Min.y, column->InnerRect.Min.y - 0.5f) << where;
        }
    }
}

// The Layers list takes the room its group has: about four rows when the
// Panels Dock is full, its largest height (128) once the groups around it
// are collapsed and the column has room to spare, if its rows need it.
TEST(PanelReach, LayersListGrowsIntoTheRoomOfItsColumn) {
    auto list_height = [] {
        for (ImGuiWindow* window : GImGui->Windows) {
            if (window->Active && std::string_view(window->Name).find("##layer_list") != std::string_view::npos) {
                return window->Size.y;
            }
        }
        return 0.0f;
    };
    for (ImVec2 size : {ImVec2(1360.0f, 860.0f), ImVec2(960.0f, 640.0f)}) {
        ui_test::UiHarness ui(size);
        EditorApp app = panel_state("Expanded Mode", false);
        // Rows enough for more than the list's largest height.
        Page& page = current_page_mut(app.doc);
        for (int i = 0; i < 12; ++i) {
            page.layers[0].objects.push_back(
                new_object(Rect{{10.0f, 10.0f}, {50.0f, 40.0f}, 0.0f, true}, opaque(200, 0, 0), std::nullopt));
        }
        sync_current_state(page);
        open_or_focus_panel(app, PanelKind::Layers);
        ui.run_layout(app, 3);
        const float full = list_height();
        EXPECT_GT(full, 40.0f) << size.x;
        EXPECT_LT(full, 100.0f) << size.x;
        for (PanelGroup& group : app.panel_groups) group.collapsed = group.tabs[group.active_tab] != PanelKind::Layers;
        ui.run_layout(app, 3);
        EXPECT_EQ(list_height(), 128.0f) << size.x;
        // With a row or two the list asks no more than they need.
        page.layers[0].objects.clear();
        sync_current_state(page);
        ui.run_layout(app, 3);
        EXPECT_LT(list_height(), 100.0f) << size.x;
        // Expanded again, the others take their room back.
        for (PanelGroup& group : app.panel_groups) group.collapsed = false;
        ui.run_layout(app, 3);
        EXPECT_LT(list_height(), 100.0f) << size.x;
    }
}
