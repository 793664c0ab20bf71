/*
 * Drives the editor's dock panels through real Dear ImGui frames and checks what clicks do to the
 * document, the selection, the undo stack and the draw lists. The fixture builds one app state
 * with three rectangles and draws a panel body into a fixed window. A test then finds a window by
 * part of its name, computes an item's id from its id path, sweeps the pointer until that id is
 * hovered and clicks there. Windows and hover results exist only after a frame has been drawn, so
 * state set by hand needs a frame before it is looked up on screen.
 */
#include <gtest/gtest.h>

#include <imgui_internal.h>

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "app/edit/history.h"
#include "app/editor_app.h"
#include "app/panels/style_library.h"
#include "app/panels/styles_panel.h"
#include "doc/document.h"
#include "panels/panel_bodies.h"
#include "platform/theme_probe.h"
#include "ui/painter_colors.h"
#include "ui_harness.h"
#include "../support/states.h"

using namespace tavorline;

namespace {

// Builds a ten-by-ten opaque rectangle whose left edge is at x. Callers that leave x out stack
// their rectangles on the same spot, which is fine where only the list rows matter.
Obj named_rect(std::string name, float x = 0.0f) {
    Obj object = new_object(Rect{{x, 0.0f}, {x + 10.0f, 10.0f}, 0.0f, true}, opaque(200, 0, 0), std::nullopt);
    object.name = std::move(name);
    return object;
}

// Draws one panel body into a plain window and finds its items by id.
class DocumentPanels : public ::testing::Test {
protected:
    void SetUp() override {
        app = test_app_state();
        Page& page = current_page_mut(app.doc);
        // Layer 1 holds three rectangles that share a name; the web layer is on top.
        for (int i = 0; i < 3; ++i) page.layers[0].objects.push_back(named_rect("Rectangle", 20.0f * i));
        sync_current_state(page);
        app.active_layer = 0;
        // Undo steps and the dirty flag start from nothing, so later counts and flags come from
        // the test's own clicks.
        app.undo_stack.clear();
        app.doc.dirty = false;
        // The first frame creates the windows, so a test may call window() straight away.
        frame();
    }
    // The probe answer is set through a free function and is not part of app, so rebuilding the
    // fixture would not reset it.
    void TearDown() override { set_theme_probe_answer_for_testing(std::nullopt); }

    // Draws one whole frame. Position and size are forced each time, so a changed height or kind
    // takes effect on the next call and the pointer coordinates stay predictable.
    void frame() {
        ui.frame([&] {
            ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
            ImGui::SetNextWindowSize(ImVec2(320.0f, height));
            ImGui::Begin("panel", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
            // A set shape replaces the dock panel with the object row menu alone; kind is then
            // ignored.
            if (row_menu_shape) {
                object_row_menu(app, *row_menu_shape, BlendMode::Normal, app.palette.text_dim);
            } else {
                dock_panel_body(app, kind);
            }
            ImGui::End();
        });
    }

    // Returns the first active window whose name contains the fragment, or null. ImGui keeps
    // windows that are no longer drawn, so the Active test is what makes a closed list or popup
    // count as gone. A child window's name includes its parent's, so "panel" fits the lists too;
    // the parent is met first because it sorts before its children.
    ImGuiWindow* window(std::string_view fragment) {
        for (ImGuiWindow* candidate : GImGui->Windows) {
            if (candidate->Active && std::string_view(candidate->Name).find(fragment) != std::string_view::npos) {
                return candidate;
            }
        }
        return nullptr;
    }

    // Repeats ImGui's own id hashing: each part is hashed with the previous result as seed,
    // starting from the window's id. An int stands for PushID(int) and a string for PushID or a
    // label, so {3, "##object_label"} is that label inside row 3. Order and types must match the
    // panel code exactly, or the id is never found.
    static ImGuiID item_id(ImGuiWindow* window, std::initializer_list<std::variant<int, const char*>> path) {
        ImGuiID id = window->ID;
        for (const auto& part : path) {
            if (const int* number = std::get_if<int>(&part)) id = ImHashData(number, sizeof(int), id);
            else id = ImHashStr(std::get<const char*>(part), 0, id);
        }
        return id;
    }

    // Moves the pointer over the window until the item is under it: down the
    // columns where the rows' eyes, locks and labels sit, then across the rest.
    std::optional<ImVec2> find_item(ImGuiWindow* in, ImGuiID id) {
        if (!in) return std::nullopt;
        // Likely columns come first to save frames, as each probe draws one. The 3-pixel vertical
        // step could jump over an item thinner than that.
        std::vector<float> xs = {8.0f, 27.0f, 120.0f};
        for (float x = 4.0f; x < in->Size.x; x += 6.0f) xs.push_back(x);
        for (float x : xs) {
            for (float y = in->Pos.y + 1.0f; y < in->Pos.y + in->Size.y; y += 3.0f) {
                ui.move_mouse(ImVec2(in->Pos.x + x, y));
                frame();
                // Returns while the pointer still rests on the item, in screen coordinates that
                // click() can use directly.
                if (GImGui->HoveredId == id) return ImVec2(in->Pos.x + x, y);
            }
        }
        return std::nullopt;
    }

    // Press and release get a frame each because ImGui compares button state between frames. The
    // modifiers stay set until the release has been handled, then are cleared so that the next
    // click is plain.
    void click(ImVec2 at, bool ctrl = false, bool shift = false) {
        ui.move_mouse(at);
        ui.io().KeyCtrl = ctrl;
        ui.io().KeyShift = shift;
        frame();
        ui.set_mouse_button(0, true);
        frame();
        ui.set_mouse_button(0, false);
        frame();
        ui.io().KeyCtrl = false;
        ui.io().KeyShift = false;
    }

    // Returns false without pressing anything if the item is not found, so callers assert on it.
    bool click_item(ImGuiWindow* in, ImGuiID id, bool ctrl = false, bool shift = false) {
        std::optional<ImVec2> at = find_item(in, id);
        if (!at) return false;
        click(*at, ctrl, shift);
        return true;
    }

    // Looks the page up afresh on each call, so tests can add pages or rebuild app without keeping
    // a stale reference.
    Page& page() { return current_page_mut(app.doc); }

    EditorApp app;
    ui_test::UiHarness ui;
    PanelKind kind = PanelKind::Layers;
    // Empty for the ordinary panel tests; when set, frame() draws the row menu for this shape.
    std::optional<Shape> row_menu_shape;
    float height = 420.0f;
};

}  // namespace

// Rows: Web Layer (0), Layer 1 (1), then its objects 2, 1, 0 (rows 2, 3, 4).
TEST_F(DocumentPanels, LayersRowsThatShareANameSelectTheirOwnObject) {
    ImGuiWindow* list = window("##layer_list");
    ASSERT_NE(list, nullptr);
    // With three objects, the object index is 4 minus the row, so row 3 is object 1. The shared
    // name plays no part in the id.
    ASSERT_TRUE(click_item(list, item_id(list, {3, "##object_label"})));
    EXPECT_EQ(app.primary_selection, 1u);
    EXPECT_EQ(app.selection, (std::vector<std::size_t>{1}));

    // Ctrl adds, Shift toggles off again.
    ASSERT_TRUE(click_item(list, item_id(list, {4, "##object_label"}), true));
    EXPECT_EQ(app.selection, (std::vector<std::size_t>{1, 0}));
    EXPECT_EQ(app.primary_selection, 0u);
    ASSERT_TRUE(click_item(list, item_id(list, {3, "##object_label"}), false, true));
    EXPECT_EQ(app.selection, (std::vector<std::size_t>{0}));
    EXPECT_EQ(app.primary_selection, 0u);

    // A plain click replaces the list.
    ASSERT_TRUE(click_item(list, item_id(list, {2, "##object_label"})));
    EXPECT_EQ(app.selection, (std::vector<std::size_t>{2}));

    // The web layer's label makes it active and clears the primary.
    ASSERT_TRUE(click_item(list, item_id(list, {0, "##layer_label"})));
    EXPECT_EQ(app.active_layer, 1u);
    EXPECT_FALSE(app.primary_selection);
    EXPECT_TRUE(app.undo_stack.empty());
}

TEST_F(DocumentPanels, LayersTogglesAndNamesThatLookLikeFormats) {
    // ImGui hides label text after "##", and printf-style text calls would read "%s" as an
    // argument. The rows take their ids from the row number and a fixed label, so neither affects
    // them.
    page().layers[0].objects.write(0).name = "100% ##hidden %s";
    frame();
    ImGuiWindow* list = window("##layer_list");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(click_item(list, item_id(list, {1, "##layer_eye"})));
    EXPECT_FALSE(page().layers[0].visible);
    ASSERT_TRUE(click_item(list, item_id(list, {1, "##layer_lock"})));
    EXPECT_TRUE(page().layers[0].locked);
    // Layer 1 is hidden and locked by now, yet its object's eye and label still respond.
    ASSERT_TRUE(click_item(list, item_id(list, {4, "##object_eye"})));
    EXPECT_FALSE(page().layers[0].objects[0].visible);
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_EQ(app.undo_stack.size(), 3u);  // a step for each click
    // The odd name's row is still its own item.
    ASSERT_TRUE(click_item(list, item_id(list, {4, "##object_label"})));
    EXPECT_EQ(app.primary_selection, 0u);
}

TEST_F(DocumentPanels, LayersBlendComboWritesTheActiveLayer) {
    ImGuiWindow* body = window("panel");
    ASSERT_TRUE(click_item(body, item_id(body, {"##layer_blend_mode"}), false, false));
    ImGuiWindow* popup = window("##Combo_");
    ASSERT_NE(popup, nullptr);
    // Combo entries are keyed by their index and then their label, so both must match the menu's
    // order and wording.
    ASSERT_TRUE(click_item(popup, item_id(popup, {3, "Overlay"}), false, false));
    EXPECT_EQ(page().layers[0].blend_mode, BlendMode::Overlay);
    EXPECT_TRUE(app.doc.dirty);
}

TEST_F(DocumentPanels, LayersDeleteButtonDeletesTheLayerAsOneStep) {
    Layer extra;
    extra.name = "Layer 2";
    // Goes in between Layer 1 and the web layer, which moves up to index 2. Deleting index 1
    // leaves the original two.
    page().layers.insert(page().layers.begin() + 1, extra);
    app.active_layer = 1;
    frame();
    ImGuiWindow* body = window("panel");
    ASSERT_TRUE(click_item(body, item_id(body, {"##delete_layer_item"}), false, false));
    EXPECT_EQ(page().layers.size(), 2u);
    ASSERT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.undo_stack.back().label, "Delete Layer");
}

TEST_F(DocumentPanels, StyleTileAppliesAndPaintsStoredColoursOnce) {
    kind = PanelKind::Styles;
    app.style_library = 3;  // Glass & Gel: the last tile is the translucent Frosted Smoke
    frame();
    ImGuiWindow* tiles = window("##style_tiles");
    ASSERT_NE(tiles, nullptr);
    const StylePreset smoke = built_in_style_presets(3)[5];
    const ImU32 band = to_im_color(style_tile_band(smoke, 0));
    // Premultiplying the stored colour again would paint this instead.
    const Rgba stored = style_tile_band(smoke, 0);
    const ImU32 twice = to_im_color(scale_color(Rgba{stored.r, stored.g, stored.b, 255}, stored.a / 255.0f));
    bool painted = false, painted_twice = false;
    for (const ImDrawVert& vertex : tiles->DrawList->VtxBuffer) {
        painted |= vertex.col == band;
        // If the stored colour is opaque both values are equal, and without the inequality a
        // correct band would count as painted twice.
        painted_twice |= vertex.col == twice && twice != band;
    }
    EXPECT_TRUE(painted);
    EXPECT_FALSE(painted_twice);

    app.primary_selection = 2;
    app.selection = {2};
    ASSERT_TRUE(click_item(tiles, item_id(tiles, {1, "##style_tile"})));
    EXPECT_EQ(app.status, "Applied style: Aqua Cyan Gel");
    EXPECT_EQ(app.selected_style, 1u);
    EXPECT_EQ(page().layers[0].objects[2].fill, opaque(0x6E, 0xE0, 0xFC));
    ASSERT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.undo_stack.back().label, "Apply Style");
}

TEST_F(DocumentPanels, HistoryRowUndoesItAndEveryLaterStep) {
    kind = PanelKind::History;
    for (int i = 0; i < 5; ++i) {
        // The step is pushed before the edit, so undoing it takes away the rectangle added right
        // after.
        push_history(app, "Step " + std::to_string(i + 1));
        page().layers[0].objects.push_back(named_rect("Added"));
    }
    frame();
    EXPECT_EQ(window("##history_list") != nullptr, true);
    ImGuiWindow* list = window("##history_list");
    // Row 1 is Step 2, counting from the oldest at 0. Steps 5, 4, 3 and 2 are undone, leaving one
    // undo step, four redo steps and 3 + 1 = 4 objects; the status names the last step undone.
    ASSERT_TRUE(click_item(list, item_id(list, {1, "##history_row"})));
    EXPECT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.redo_stack.size(), 4u);
    EXPECT_EQ(page().layers[0].objects.size(), 4u);
    EXPECT_EQ(app.status, "Undo: Step 2");

    ImGuiWindow* body = window("panel");
    ASSERT_TRUE(click_item(body, item_id(body, {"Clear"}), false, false));
    EXPECT_TRUE(app.undo_stack.empty());
    EXPECT_TRUE(app.redo_stack.empty());
    EXPECT_EQ(app.status, "History cleared");
    // Another frame lets the list go inactive now that both stacks are empty.
    frame();
    EXPECT_EQ(window("##history_list"), nullptr);
}

TEST_F(DocumentPanels, KindRowBlendReachesEverySelectedObject) {
    Ellipse ellipse;
    row_menu_shape = Shape{ellipse};
    app.selection = {0, 1};
    app.primary_selection = 1;
    // Object 2 of layer 0 is reached only through this cross-layer list, while 0 and 1 come from
    // the plain selection. All three are rectangles although the menu is drawn for an ellipse.
    app.cross_layer_selection = {{0, 2}};
    frame();
    ImGuiWindow* body = window("panel");
    ASSERT_TRUE(click_item(body, item_id(body, {"object_row_menu", "##object_blend_mode_choices"}), false, false));
    ImGuiWindow* popup = window("##Combo_");
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(click_item(popup, item_id(popup, {1, "Multiply"}), false, false));
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(page().layers[0].objects[i].blend_mode, BlendMode::Multiply) << i;
    EXPECT_TRUE(app.doc.dirty);
}

// In a short panel the lists and tiles give way, so the buttons under them
// stay in view instead of scrolling off the body.
TEST_F(DocumentPanels, ButtonRowsStayInViewInAShortBody) {
    for (int i = 0; i < 40; ++i) {
        page().layers[0].objects.push_back(named_rect("Rectangle"));
        page().states.push_back(page().states.front());
        app.doc.pages.push_back(app.doc.pages.front());
    }
    height = 140.0f;
    for (PanelKind each : {PanelKind::Pages, PanelKind::States, PanelKind::Layers, PanelKind::Styles}) {
        kind = each;
        frame();
        // ImGui works out the scroll range from the previous frame's content size, so the second
        // frame is the one that reflects the new kind.
        frame();
        ImGuiWindow* body = window("panel");
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->ScrollMax.y, 0.0f) << panel_title(each);
    }
}

// A page read from outside may hold no layers or states: every body still
// lays out its rows and buttons, and drawing it changes nothing.
TEST_F(DocumentPanels, EveryBodyDrawsOnAPageWithoutLayersOrStates) {
    for (PanelKind each : {PanelKind::Pages, PanelKind::States, PanelKind::Layers, PanelKind::Styles,
                           PanelKind::History, PanelKind::Info}) {
        SCOPED_TRACE(panel_title(each));
        kind = each;
        frame();
        // active_layer stays 0, which now points at no layer, so the bodies must cope with an
        // index out of range.
        page().layers.clear();
        page().states.clear();
        const Document before = app.doc;
        frame();
        frame();
        ImGuiWindow* body = window("panel");
        ASSERT_NE(body, nullptr);
        EXPECT_GE(body->ContentSize.y, 20.0f) << "the body drew nothing";
        EXPECT_GT(body->DrawList->VtxBuffer.Size, 0);
        EXPECT_EQ(app.doc, before);
        EXPECT_TRUE(app.undo_stack.empty());
        // Rebuilds app with its layers and states for the next kind.
        SetUp();
    }
}

// Ten thousand rows: only those in view are drawn, and the row under the
// pointer after scrolling is the one at that place in the list.
TEST_F(DocumentPanels, LayersListDrawsOnlyTheRowsInView) {
    for (int i = 0; i < 10000; ++i) page().layers[0].objects.push_back(named_rect("Rectangle"));
    frame();
    frame();
    ImGuiWindow* list = window("##layer_list");
    ASSERT_NE(list, nullptr);
    const float row = 17.0f;
    // 10,003 objects and two layer rows at 17 pixels make 170,085. The bound of 169,800 leaves 285
    // pixels for the visible height of the list.
    EXPECT_GT(list->ScrollMax.y, 10000.0f * row - 200.0f);
    // Scrolls by 85,000 pixels, which puts row 5000 at the top edge; the pointer half a row down
    // then lands in its middle.
    ImGui::SetScrollY(list, 5000.0f * row);
    frame();
    frame();
    // A list under 285 pixels high shows about 18 rows at most, so the limit leaves over a
    // thousand vertices for each.
    EXPECT_LT(list->DrawList->VtxBuffer.Size, 20000) << "rows out of view were drawn";
    ui.move_mouse(ImVec2(list->Pos.x + 120.0f, list->Pos.y + row * 0.5f));
    frame();
    // Flat row 5000: object 10003 − 5000 + 1 of Layer 1's 10,003 (the web layer's row comes first).
    EXPECT_EQ(GImGui->HoveredId, item_id(list, {5000, "##object_label"}));
}
