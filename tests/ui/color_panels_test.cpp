#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "app/edit/history.h"
#include "app/inspector/edit_gestures.h"
#include "app/theme.h"
#include "doc/color_models.h"
#include "layout/chrome/theme_style.h"
#include "doc/colors.h"
#include "doc/document.h"
#include "panels/panel_bodies.h"
#include "panels/tabs/color_wells.h"
#include "ui/painter_colors.h"
#include "ui/ui_text.h"
#include "ui_harness.h"
#include "../support/states.h"

using namespace tavorline;

namespace {

std::vector<std::string> undo_labels(const EditorApp& app) {
    std::vector<std::string> labels;
    for (const UndoSnapshot& step : app.undo_stack) labels.push_back(step.label);
    return labels;
}

}  // namespace

namespace {

const ImVec2 kBodyPos(20, 30);
const ImVec2 kBodySize(280, 200);

// A panel body drawn into a window as a panel group's body area would be,
// on a page with two rectangles, the first selected.
class ColorPanels : public ::testing::Test {
protected:
    void SetUp() override {
        app = test_app_state();
        app.doc = new_default_document(800, 600);
        Page& page = current_page_mut(app.doc);
        for (float x : {10.0f, 100.0f}) {
            page.layers[0].objects.push_back(
                new_object(Rect{{x, 10}, {x + 50, 60}, 0.0f, true}, opaque(200, 0, 0), std::nullopt));
        }
        sync_current_state(page);
        app.active_layer = 0;
        app.selection = {0};
    }

    void frame() {
        ui.frame([&] {
            // As the main layout does each frame: a hold that ended ends its gesture.
            release_edit_gesture(app, ImGui::GetActiveID(), static_cast<std::uint64_t>(ImGui::GetFrameCount()));
            ImGui::SetNextWindowPos(kBodyPos, ImGuiCond_Always);
            ImGui::SetNextWindowSize(kBodySize, ImGuiCond_Always);
            ImGui::Begin("body", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
            body();
            ImGui::End();
        });
    }

    ImGuiWindow* body_window() { return ui.drawn_window("body"); }

    // The item's id under the ids pushed before it in the body window.
    ImGuiID item_id(std::initializer_list<const char*> path) {
        ImGuiID id = body_window()->ID;
        for (const char* part : path) id = ImHashStr(part, 0, id);
        return id;
    }

    // The item's rectangle, found by moving the pointer over the body.
    std::optional<ImRect> find(ImGuiID id) {
        std::optional<ImVec2> first;
        for (float y = kBodyPos.y + 2; y < kBodyPos.y + kBodySize.y && !first; y += 3) {
            for (float x = kBodyPos.x + 2; x < kBodyPos.x + kBodySize.x; x += 3) {
                ui.move_mouse(ImVec2(x, y));
                frame();
                if (GImGui->HoveredId == id) {
                    first = ImVec2(x, y);
                    break;
                }
            }
        }
        if (!first) return std::nullopt;
        auto hovered_at = [&](float x, float y) {
            ui.move_mouse(ImVec2(x, y));
            frame();
            return GImGui->HoveredId == id;
        };
        // Exact edges, a pixel at a time from the point found.
        ImVec2 min = *first;
        while (hovered_at(min.x - 1, first->y)) min.x -= 1;
        while (hovered_at(first->x, min.y - 1)) min.y -= 1;
        ImVec2 last = *first;
        while (hovered_at(last.x + 1, first->y)) last.x += 1;
        while (hovered_at(first->x, last.y + 1)) last.y += 1;
        first = min;
        return ImRect(*first, last);
    }

    void press(ImVec2 at, int button = 0) {
        ui.move_mouse(at);
        frame();
        ui.set_mouse_button(button, true);
        frame();
    }
    void release(int button = 0) {
        ui.set_mouse_button(button, false);
        frame();
    }
    void click(ImVec2 at, int button = 0) {
        press(at, button);
        release(button);
    }
    void drag_to(ImVec2 at) {
        ui.move_mouse(at);
        frame();
    }

    const Obj& object(std::size_t i) { return current_page_ref(app.doc).layers[0].objects[i]; }

    EditorApp app;
    ui_test::UiHarness ui;
    std::function<void()> body;
};

}  // namespace

// A drag picks every frame and is one undo step, which gives back the
// colour from before the drag.
TEST_F(ColorPanels, FieldAndStripDragsPickEveryFrameAsOneStep) {
    body = [&] { colors_panel(app); };
    app.fill_color = opaque(255, 0, 0);  // hue 0, S and V 100 %
    frame();
    std::optional<ImRect> field = find(item_id({"color_palette", "sv_field"}));
    ASSERT_TRUE(field);
    // The field's top-right corner is the pure hue, its left edge white to black.
    const float left = field->Min.x;
    const float top = field->Min.y;
    press(ImVec2(left + 46, top + 17));  // half saturation, three quarters value
    DerivedChannels picked = derive_channels(app.fill_color);
    EXPECT_NEAR(picked.hsv_saturation, 0.5f, 0.03f);
    EXPECT_NEAR(picked.value, 0.75f, 0.03f);
    EXPECT_EQ(object(0).fill, app.fill_color);
    drag_to(ImVec2(left + 92 + 30, top - 10));  // beyond the corner: clamped
    EXPECT_EQ(app.fill_color, opaque(255, 0, 0));
    drag_to(ImVec2(left, top + 68));
    EXPECT_EQ(app.fill_color, opaque(0, 0, 0));
    release();
    EXPECT_EQ(object(0).fill, opaque(0, 0, 0));
    EXPECT_FALSE(object(1).fill != opaque(200, 0, 0));
    ASSERT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.undo_stack.back().label, "Fill Color");
    EXPECT_TRUE(app.doc.dirty);

    app.fill_color = opaque(255, 0, 0);
    frame();
    std::optional<ImRect> strip = find(item_id({"color_palette", "hue_strip"}));
    ASSERT_TRUE(strip);
    press(ImVec2(strip->Min.x + 5, strip->Min.y + 34));  // halfway: hue 180
    EXPECT_NEAR(derive_channels(app.fill_color).hue, 180.0f, 6.0f);
    EXPECT_EQ(derive_channels(app.fill_color).value, 1.0f);
    drag_to(ImVec2(strip->Min.x + 5, strip->Min.y + 68.0f * 2 / 3));
    EXPECT_NEAR(derive_channels(app.fill_color).hue, 240.0f, 6.0f);
    drag_to(ImVec2(strip->Min.x + 5, strip->Min.y + 200));  // below the strip: 360, red again
    EXPECT_EQ(app.fill_color, opaque(255, 0, 0));
    release();
    EXPECT_EQ(object(0).fill, opaque(255, 0, 0));
    EXPECT_EQ(app.undo_stack.size(), 2u);
    undo(app);
    EXPECT_EQ(object(0).fill, opaque(0, 0, 0));
    undo(app);
    EXPECT_EQ(object(0).fill, opaque(200, 0, 0));
}

TEST_F(ColorPanels, BlenderRampPicksFillAndStroke) {
    body = [&] { colors_panel(app); };
    app.color_panel_tab = 2;
    app.stroke_color = opaque(0, 0, 0);
    app.fill_color = opaque(255, 255, 255);
    frame();
    const int six = 6;
    std::optional<ImRect> cell = find(ImHashStr("ramp_cell", 0, ImHashData(&six, sizeof(int), item_id({"color_palette"}))));
    ASSERT_TRUE(cell);
    click(ImVec2(cell->Min.x + 5, cell->Min.y + 5));
    EXPECT_EQ(app.fill_color, opaque(139, 139, 139));
    EXPECT_EQ(object(0).fill, opaque(139, 139, 139));
    click(ImVec2(cell->Min.x + 5, cell->Min.y + 5), 1);
    // The ramp now runs from black to grey 139: cell 6 is 75.
    EXPECT_EQ(app.stroke_color, blend_ramp_cell(opaque(0, 0, 0), opaque(139, 139, 139), 6));
    EXPECT_EQ(object(0).stroke, app.stroke_color);
    EXPECT_EQ(undo_labels(app), (std::vector<std::string>{"Fill Color", "Stroke Color"}));
}

TEST_F(ColorPanels, ModelSliderAndSwapAndNoFill) {
    body = [&] { colors_panel(app); };
    app.color_model = 2;  // CMYK: four sliders
    frame();
    const ImGuiID k_slider = ImHashStr("##channel", 0, item_id({"color_palette", "K"}));
    std::optional<ImRect> k = find(k_slider);
    ASSERT_TRUE(k);
    press(ImVec2(k->Min.x + 1, k->Min.y + 3));  // K near 0 %
    drag_to(ImVec2(k->Max.x + 40, k->Min.y + 3));  // K 100 %: black
    release();
    EXPECT_EQ(app.fill_color, opaque(0, 0, 0));
    EXPECT_EQ(object(0).fill, opaque(0, 0, 0));

    const Rgba fill = app.fill_color;
    const Rgba stroke = app.stroke_color;
    std::optional<ImRect> swap = find(item_id({"color_palette", "⇄"}));
    ASSERT_TRUE(swap);
    click(swap->GetCenter());
    EXPECT_EQ(app.fill_color, stroke);
    EXPECT_EQ(app.stroke_color, fill);
    EXPECT_EQ(object(0).fill, opaque(0, 0, 0));  // the selection is left alone

    std::optional<ImRect> none = find(item_id({"color_palette", "⊘"}));
    ASSERT_TRUE(none);
    click(none->GetCenter());
    EXPECT_FALSE(object(0).fill);
    // The slider drag and No Fill: one step each.
    EXPECT_EQ(undo_labels(app), (std::vector<std::string>{"Fill Color", "No Fill"}));
}

TEST_F(ColorPanels, TypedHexAppliesOpaqueAndNothingSelectedStaysUnmodified) {
    body = [&] { colors_panel(app); };
    app.selection.clear();
    app.fill_color = Rgba{64, 0, 0, 128};
    frame();
    std::optional<ImRect> field = find(item_id({"color_palette", "##fill_hex"}));
    ASSERT_TRUE(field);
    click(field->GetCenter());
    ui.io().AddInputCharactersUTF8("#0f0");
    frame();
    EXPECT_EQ(app.fill_color, opaque(0, 255, 0));  // parsed as typed, opaque
    EXPECT_FALSE(app.doc.dirty);                    // nothing selected: nothing modified
    EXPECT_EQ(object(0).fill, opaque(200, 0, 0));
}

TEST_F(ColorPanels, MixerSpectrumAndSliders) {
    body = [&] { color_mixer_panel(app); };
    app.fill_color = Rgba{64, 0, 0, 128};
    frame();
    std::optional<ImRect> bar = find(item_id({"color_mixer", "spectrum"}));
    ASSERT_TRUE(bar);
    const float w = bar->GetWidth() + 1;
    press(ImVec2(bar->Min.x + w * 8.5f / 24.0f, bar->Min.y + 4));  // segment 8: green
    EXPECT_NEAR(derive_channels(app.fill_color).hue, 8.5f / 24.0f * 360.0f, 6.0f);
    EXPECT_EQ(app.fill_color.a, 255);
    drag_to(ImVec2(bar->Max.x + 50, bar->Min.y + 4));  // past the right edge: t = 1
    EXPECT_EQ(app.fill_color, opaque(249, 87, 87));
    release();
    EXPECT_EQ(object(0).fill, opaque(249, 87, 87));

    app.fill_color = Rgba{64, 0, 0, 128};  // straight red 128
    frame();
    const int second = 1;
    const ImGuiID green = ImHashStr("##channel", 0, ImHashData(&second, sizeof(int), item_id({"color_mixer"})));
    std::optional<ImRect> slider = find(green);
    ASSERT_TRUE(slider);
    press(ImVec2(slider->Max.x - 1, slider->Min.y + 3));
    drag_to(ImVec2(slider->Max.x + 40, slider->Min.y + 3));
    release();
    EXPECT_EQ(app.fill_color, opaque(128, 255, 0));  // opaque after a slider change
    EXPECT_EQ(app.undo_stack.size(), 2u);  // the spectrum drag and the slider drag
}

TEST_F(ColorPanels, MixerFillSwatchHasNoTransparentButton) {
    body = [&] { color_mixer_panel(app); };
    frame();
    std::optional<ImRect> swatch = find(ImHashStr("swatch", 0, item_id({"color_mixer", "mixer_fill_swatch"})));
    ASSERT_TRUE(swatch);
    click(swatch->GetCenter());
    frame();
    ImGuiWindow* popover = nullptr;
    for (ImGuiWindow* window : GImGui->Windows) {
        if (window->Active && std::strstr(window->Name, "mixer_fill_swatch##rv8_swatch_popover")) popover = window;
    }
    ASSERT_NE(popover, nullptr);
    // No "╱ Transparent" anywhere on it.
    const ImGuiID transparent = ImHashStr(ui_text("╱ Transparent").c_str(), 0, popover->ID);
    const ImRect rect = popover->Rect();
    bool transparent_drawn = false;
    for (float y = rect.Min.y + 170; y < rect.Max.y && !transparent_drawn; y += 4) {
        for (float x = rect.Min.x + 3; x < rect.Max.x; x += 9) {
            ui.move_mouse(ImVec2(x, y));
            frame();
            transparent_drawn = transparent_drawn || GImGui->HoveredId == transparent;
        }
    }
    EXPECT_FALSE(transparent_drawn);
    // A pick from the popover's grid (entry 128): the fill and the selection take it.
    const ImVec2 corner = popover->DC.CursorStartPos;
    click(ImVec2(corner.x + 2 * 11 + 5, corner.y + 7 * 11 + 5));
    EXPECT_EQ(app.fill_color, opaque(153, 0, 0));
    EXPECT_EQ(object(0).fill, opaque(153, 0, 0));
}

TEST_F(ColorPanels, SwatchGridRightClickSetsTheStroke) {
    body = [&] { swatch_grid(app); };
    frame();
    const ImVec2 corner(kBodyPos.x + 8, kBodyPos.y + 8);  // the window's padding
    click(ImVec2(corner.x + 5, corner.y + 6 * 11 + 5), 1);  // first cell of the seventh row
    EXPECT_EQ(app.stroke_color, opaque(255, 0, 0));
    EXPECT_EQ(object(0).stroke, opaque(255, 0, 0));
    click(ImVec2(corner.x + 20 * 11 + 5, corner.y + 5));  // white
    EXPECT_EQ(app.fill_color, opaque(255, 255, 255));
    EXPECT_EQ(object(0).fill, opaque(255, 255, 255));
    // Past the last row nothing happens.
    click(ImVec2(corner.x + 5, corner.y + 12 * 11 + 5));
    EXPECT_EQ(app.fill_color, opaque(255, 255, 255));

    app.swatches.clear();
    frame();
    EXPECT_EQ(body_window()->DC.CursorMaxPos.y, corner.y);  // an empty list: height 0
}

TEST_F(ColorPanels, WellsApplyTheCurrentColoursAndChangeNeither) {
    body = [&] { fill_stroke_wells(app, 16.0f, app.palette); };
    current_page_mut(app.doc).layers[0].objects.write(0).fill = std::nullopt;
    sync_current_state(current_page_mut(app.doc));
    const Rgba fill = app.fill_color;
    const Rgba stroke = app.stroke_color;
    const ImVec2 corner(kBodyPos.x + 8, kBodyPos.y + 8);
    click(ImVec2(corner.x + 4, corner.y + 4));  // the fill well alone
    EXPECT_EQ(object(0).fill, fill);
    EXPECT_FALSE(object(0).stroke);
    click(ImVec2(corner.x + 12, corner.y + 12));  // the overlap belongs to the stroke well on top
    EXPECT_EQ(object(0).stroke, stroke);
    EXPECT_EQ(app.fill_color, fill);
    EXPECT_EQ(app.stroke_color, stroke);
    EXPECT_EQ(undo_labels(app), (std::vector<std::string>{"Fill Color", "Stroke Color"}));
    undo(app);
    undo(app);
    EXPECT_FALSE(object(0).fill);
}

// Ctrl+click types into a slider: past its range the value is held to it,
// and a text that is no finite number changes nothing.
TEST_F(ColorPanels, TypedSliderValuesAreClampedAndNonFiniteOnesIgnored) {
    body = [&] { colors_panel(app); };
    app.color_model = 2;  // CMYK
    app.fill_color = opaque(10, 200, 30);
    frame();
    std::optional<ImRect> k = find(ImHashStr("##channel", 0, item_id({"color_palette", "K"})));
    ASSERT_TRUE(k);
    auto type_into_k = [&](const char* text) {
        ui.io().KeyCtrl = true;
        click(k->GetCenter());
        ui.io().KeyCtrl = false;
        ui.io().AddInputCharactersUTF8(text);
        frame();
        ui.press_key(Key::Enter);
        frame();
        frame();
    };
    for (const char* text : {"nan", "1e39", "-inf"}) {
        type_into_k(text);
        EXPECT_EQ(app.fill_color, opaque(10, 200, 30)) << text;
    }
    type_into_k("250");
    EXPECT_EQ(app.fill_color, opaque(0, 0, 0));  // K held to 100 %
    EXPECT_EQ(object(0).fill, opaque(0, 0, 0));
}

TEST(ColorPanelWidths, EveryColourBodyFitsTheDockColumnsItIsDockedIn) {
    // 224: a 240 px column's body; 209: the same with the column's scrollbar.
    EditorApp app = test_app_state();
    app.splash_dismissed = true;
    ui_test::UiHarness ui;
    ui.run_layout(app);  // the window's style
    struct Body {
        const char* name;
        void (*draw)(EditorApp&);
    };
    for (Body body : {Body{"Color Palette", colors_panel}, Body{"Color Mixer", color_mixer_panel}, Body{"Swatches", swatch_grid}}) {
        for (float width : {224.0f, 209.0f}) {
            for (int i = 0; i < 3; ++i) {
                ui.frame([&] {
                    ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_Always);
                    ImGui::SetNextWindowSize(ImVec2(width + 16.0f, 300), ImGuiCond_Always);  // 8 px padding a side
                    ImGui::Begin("column", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
                    body.draw(app);
                    ImGui::End();
                });
            }
            ImGuiWindow* column = ui.drawn_window("column");
            ASSERT_NE(column, nullptr);
            if (body.draw == swatch_grid) {
                // The grid keeps its 11 px cells, 21 to a row, and is scrolled
                // sideways in a narrower body rather than shrunk.
                EXPECT_EQ(column->ContentSize, ImVec2(231.0f, 132.0f)) << width;
                continue;
            }
            EXPECT_EQ(column->ScrollMax.x, 0.0f) << body.name << " is clipped at " << width;
        }
    }
}

TEST_F(ColorPanels, CurrentModeChipsUseTheAccentTextColour) {
    // Light palette: dark text on the accent fill would be hard to read.
    app.palette = light_palette();
    ui.frame([] {});
    ImGui::GetStyle() = style_from_palette(app.palette);
    body = [&] { colors_panel(app); };
    frame();
    for (const char* chip : {"Selector", "HLS"}) {
        std::optional<ImRect> rect = find(item_id({"color_palette", chip}));
        ASSERT_TRUE(rect) << chip;
        ui.move_mouse(ImVec2(0, 0));
        frame();
        int accent_text = 0, dark_text = 0;
        for (const ImDrawVert& vertex : body_window()->DrawList->VtxBuffer) {
            if (!rect->Contains(vertex.pos)) continue;
            if (vertex.col == to_im_color(app.palette.accent_text)) ++accent_text;
            if (vertex.col == to_im_color(app.palette.text)) ++dark_text;
        }
        EXPECT_GT(accent_text, 0) << chip;
        EXPECT_EQ(dark_text, 0) << chip;
    }
}
