/*
 * Drives the editor's tab row, floating canvases, dropped files and dock columns with simulated
 * mouse input and checks the resulting state and window geometry. The fixture opens three
 * documents, D0 to D2, with the first tab loaded; its helpers set the pointer or a button and then
 * run layout frames, since the editor takes in input while a frame is laid out. Results are read
 * from the shared app state and from ImGui's own window list. The pixel positions belong to the
 * harness's window size and the default layout, so changing either moves the expected numbers too.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "app/files/document_tabs.h"
#include "app/workspace/presets.h"
#include "doc/document.h"
#include "formats/image_encode.h"
#include "ui_harness.h"
#include "../support/states.h"

using namespace tavorline;

namespace {

// The tab row of the default layout: tabs from (80, 56), 21 px high.
constexpr float kRowY = 66.0f;

class DocumentTabs : public ::testing::Test {
protected:
    void SetUp() override {
        app = test_app_state();
        app.splash_dismissed = true;
        app.documents.clear();
        for (int i = 0; i < 3; ++i) {
            Document doc = new_default_document(200, 100);
            doc.name = fmt::format("D{}", i);
            app.documents.push_back(std::move(doc));
        }
        app.tab_history = {0};
        load_tab(app, 0);
        ui.run_layout(app, 2);
    }

    // A press at `from`, moves through `path`, the release at the last point.
    void drag(ImVec2 from, std::vector<ImVec2> path) {
        // The pointer rests on the start for a frame before the press, so the tab or handle is
        // already hovered when the button goes down.
        ui.move_mouse(from);
        ui.run_layout(app);
        ui.set_mouse_button(0, true);
        ui.run_layout(app);
        // A frame for each point lets a drag that acts step by step, such as a tab passing two
        // neighbours, see the positions in between and not just the last one.
        for (ImVec2 point : path) {
            ui.move_mouse(point);
            ui.run_layout(app);
        }
        ui.set_mouse_button(0, false);
        ui.run_layout(app, 2);
    }

    void click(ImVec2 at, int button = 0) {
        ui.move_mouse(at);
        ui.run_layout(app);
        ui.set_mouse_button(button, true);
        ui.run_layout(app);
        ui.set_mouse_button(button, false);
        ui.run_layout(app, 2);
    }

    ImGuiWindow* floating_window(std::size_t index) {
        std::string id = fmt::format("###tavorline_embedded_canvas{}", app.documents[index].open_id.value);
        // ImGui restarts its hash at "###", so this id finds the window whatever title stands
        // before it. ImGui also keeps windows that are no longer drawn, so `Active` is checked to
        // report those as null.
        ImGuiWindow* window = ImGui::FindWindowByID(ImHashStr(id.c_str()));
        return window && window->Active ? window : nullptr;
    }

    EditorApp app;
    ui_test::UiHarness ui;
};

// Tabs repeat every 212 px from x = 80, and the default offset lands on a tab's body: slot 2 gives
// 80 + 424 + 100 = 604.
float tab_x(std::size_t slot, float offset = 100.0f) { return 80.0f + 212.0f * static_cast<float>(slot) + offset; }

}  // namespace

TEST_F(DocumentTabs, ClickMiddleClickCloseButtonAndNewTab) {
    click(ImVec2(tab_x(1), kRowY));
    EXPECT_EQ(app.active_document, 1u);
    EXPECT_EQ(app.status, "Switched to D1");

    drag(ImVec2(tab_x(2), kRowY), {ImVec2(tab_x(2) + 6.0f, kRowY)});
    EXPECT_EQ(app.active_document, 2u) << "a drag released within 8 px is a click";

    click(ImVec2(tab_x(0), kRowY), 2);
    ASSERT_EQ(app.documents.size(), 2u) << "a middle click closes the tab";
    EXPECT_EQ(app.documents[0].name, "D1");

    // D0 is gone, so slot 0 now holds D1; closing it at x = 80 + 200 = 280 leaves D2 alone.
    click(ImVec2(tab_x(0, 210.0f - 10.0f), kRowY));  // the first tab's close button
    ASSERT_EQ(app.documents.size(), 1u);
    EXPECT_EQ(app.doc.name, "D2");

    click(ImVec2(tab_x(1, 10.0f), kRowY));  // "+" after the only tab
    ASSERT_EQ(app.documents.size(), 2u);
    EXPECT_EQ(app.doc.name, "Untitled-2.lx.png");
}

TEST_F(DocumentTabs, DraggedTabsReorderFollowTheirDocumentAndFloat) {
    // Dragged right past the next tabs' centres, D0 exchanges places step by
    // step and keeps its drag.
    drag(ImVec2(tab_x(0), kRowY), {ImVec2(420.0f, kRowY), ImVec2(640.0f, kRowY)});
    // The tab centres are near 397 and 609, so the stops at 420 and 640 pass one neighbour each:
    // D0 D1 D2 becomes D1 D0 D2, then D1 D2 D0.
    EXPECT_EQ(app.documents[2].name, "D0") << "the drag followed its document through two exchanges";
    EXPECT_EQ(app.documents[0].name, "D1");
    EXPECT_EQ(app.documents[1].name, "D2");

    // Out of the row: it floats in that frame, before the release.
    ui.move_mouse(ImVec2(tab_x(0), kRowY));
    ui.run_layout(app);
    ui.set_mouse_button(0, true);
    ui.run_layout(app);
    // Slot 0 holds D1 after the reordering, so index 0 must be listed as floating while the button
    // is still down.
    ui.move_mouse(ImVec2(tab_x(0), kRowY + 40.0f));
    ui.run_layout(app);
    EXPECT_EQ(app.floating_docs, (std::vector<std::size_t>{0}));
    ui.set_mouse_button(0, false);
    // This point lies outside the floating window, which covers x 250 to 1110 and y 120 to 740, so
    // the later move to (400, 500) is what brings the pointer over it.
    ui.move_mouse(ImVec2(200.0f, 800.0f));
    ui.run_layout(app, 2);

    ImGuiWindow* window = floating_window(0);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Pos, ImVec2(250.0f, 120.0f));
    EXPECT_EQ(window->Size, ImVec2(860.0f, 620.0f));
    EXPECT_NE(std::string(window->Name).find("D1 — Tavorline Canvas"), std::string::npos);

    ui.move_mouse(ImVec2(400.0f, 500.0f));  // over the floating window: it becomes active
    ui.run_layout(app, 2);
    EXPECT_EQ(app.active_document, 0u);
    EXPECT_EQ(app.doc.name, "D1");
}

TEST_F(DocumentTabs, FloatingWindowEditsStayWithTheirDocument) {
    app.floating_docs = {1};
    ui.move_mouse(ImVec2(700.0f, 500.0f));
    ui.run_layout(app, 3);
    ImGuiWindow* window = floating_window(1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Pos, ImVec2(430.0f, 148.0f));
    EXPECT_EQ(app.active_document, 1u) << "the window under the pointer makes its document active";
    // Switching changes which document `app.doc` holds. These names would show it if one
    // document's content had ended up in the other's slot.
    EXPECT_EQ(app.documents[0].name, "D0");
    EXPECT_EQ(app.documents[1].name, "D1");

    ui.move_mouse(ImVec2(1200.0f, 500.0f));
    ui.run_layout(app, 2);
    EXPECT_EQ(app.active_document, 1u) << "it stays active after the pointer left for the panels";

    // The main canvas area shows the main tab's page; under the pointer, it
    // makes that document active.
    ui.move_mouse(ImVec2(150.0f, 500.0f));
    ui.run_layout(app, 2);
    EXPECT_EQ(app.active_document, 0u);
    EXPECT_EQ(app.doc.name, "D0");
}

TEST_F(DocumentTabs, DroppedItemsAndTheHoverOverlay) {
    std::size_t before = current_page_ref(app.doc).layers[app.active_layer].objects.size();
    RgbaImage image{3, 2, std::vector<std::uint8_t>(24, 255)};
    ui.window.dropped_items = {DroppedItem{std::nullopt, encode_png(image).value()}};
    ui.run_layout(app);
    EXPECT_EQ(app.status, "Imported dropped image (3×2)");
    EXPECT_EQ(current_page_ref(app.doc).layers[app.active_layer].objects.size(), before + 1);
    EXPECT_TRUE(ui.window.dropped_items.empty()) << "taken by the frame";

    // ImGui clears the foreground list when a new frame begins, so a call counts the vertices of
    // one frame. Comparing two counts detects the overlay without depending on its shape.
    auto foreground_vertices = [&] {
        ui.run_layout(app);
        return ImGui::GetForegroundDrawList()->VtxBuffer.Size;
    };
    int without = foreground_vertices();
    ui.window.files_hovering = true;
    EXPECT_GT(foreground_vertices(), without) << "the overlay shows while files hover";
}

TEST_F(DocumentTabs, DockColumnsAndTheFloatingPanelsDock) {
    // A window that is absent or not drawn gives an empty rectangle, so a vanished panel fails the
    // comparison instead of crashing the test.
    auto rect = [](const char* name) {
        ImGuiWindow* window = ImGui::FindWindowByName(name);
        return window && window->Active ? window->Rect() : ImRect();
    };
    EXPECT_EQ(rect("dock_panels_right"), ImRect(1100, 54, 1360, 696));
    ASSERT_TRUE(app.panels_dock_rect);
    EXPECT_EQ(app.panels_dock_rect->min, (Vec2f{1100.0f, 54.0f}));
    EXPECT_FALSE(app.inner_dock_rect);

    // The resize handle on the inner edge: 30 px to the left widens it to 290.
    drag(ImVec2(1102.0f, 300.0f), {ImVec2(1090.0f, 300.0f), ImVec2(1072.0f, 300.0f)});
    EXPECT_EQ(rect("dock_panels_right"), ImRect(1070, 54, 1360, 696));
    // Another 172 px to the left would make the column 290 + 172 = 462 wide; the cap of 300 puts
    // its left edge at 1360 − 300 = 1060.
    drag(ImVec2(1072.0f, 300.0f), {ImVec2(900.0f, 300.0f)});
    EXPECT_EQ(rect("dock_panels_right"), ImRect(1060, 54, 1360, 696)) << "at most 300";

    PanelGroup inner;
    inner.id = 900;
    inner.zone = DockZone::RightInner;
    inner.tabs = {PanelKind::Info};
    app.panel_groups.push_back(inner);
    ui.run_layout(app, 2);
    EXPECT_EQ(rect("dock_inner_right"), ImRect(815, 54, 1060, 696));
    ASSERT_TRUE(app.inner_dock_rect);
    EXPECT_EQ(rect("region_canvas"), ImRect(76, 54, 815, 696));

    app.panels_dock_zone = ToolsZone::Floating;
    ui.run_layout(app, 2);
    // The 3 px border adds 6 to both dimensions: 860 + 250 + 6 = 1116 and 96 + 700 + 6 = 802. The
    // inner group is still in `panel_groups`, yet its column is gone and the canvas reaches 1360.
    EXPECT_EQ(rect("dock_panels_floating"), ImRect(860, 96, 1116, 802)) << "250 × max(860 − 160, 260) inside 3 px";
    EXPECT_FALSE(app.inner_dock_rect) << "no inner right column beside a floating Panels Dock";
    EXPECT_EQ(rect("region_canvas"), ImRect(76, 54, 1360, 696));
}

TEST_F(DocumentTabs, AFloatingCanvasOpensInFrontOfTheFloatingPanels) {
    apply_workspace_preset(app, "All Panels Floating");
    ui.run_layout(app, 3);
    app.floating_docs = {1};
    ui.run_layout(app, 2);
    ImGuiWindow* canvas = floating_window(1);
    ASSERT_NE(canvas, nullptr);
    const int canvas_index = ImGui::FindWindowDisplayIndex(canvas);
    int panels = 0;
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
        if (!window->Active || std::string_view(window->Name).rfind("floating_pg", 0) != 0) continue;
        ++panels;
        EXPECT_LT(ImGui::FindWindowDisplayIndex(window), canvas_index) << window->Name << " covers the canvas";
    }
    // A higher display index is nearer the front. Without this count, the loop above would also
    // pass when it found no floating panel at all.
    EXPECT_GT(panels, 3) << "the preset floats the panel groups";
}
