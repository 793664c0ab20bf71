#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "colors/swatch_button.h"
#include "doc/colors.h"
#include "ui/popover.h"
#include "ui/ui_text.h"
#include "ui_harness.h"
#include "../support/states.h"

using namespace tavorline;

namespace {

// One swatch button in a small window; optionally a window under the
// popover's place, drawn after it as the canvas is, whose whole area is a
// button.
class SwatchButton : public ::testing::Test {
protected:
    void frame() {
        ui.frame([&] {
            take_press_closing_popovers();  // as the main layout begins its frames
            ImGui::SetNextWindowPos(host_pos, ImGuiCond_Always);
            ImGui::SetNextWindowSize(ImVec2(120, 40), ImGuiCond_Always);
            ImGui::Begin("host", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
            button_min = ImGui::GetCursorScreenPos();
            changed = swatch_button(requests, "test_swatch", palette, color, with_flag ? &flag : nullptr);
            if (changed) ++changes;
            ImGui::End();
            if (beneath) {
                ImGui::SetNextWindowPos(ImVec2(0, 300), ImGuiCond_Always);
                ImGui::SetNextWindowSize(ImVec2(1360, 560), ImGuiCond_Always);
                ImGui::Begin("beneath", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
                beneath_pressed = ImGui::InvisibleButton("canvas", ImVec2(1340, 540)) || beneath_pressed;
                // As the canvas reads its presses.
                beneath_pressed = beneath_pressed || (ImGui::IsItemHovered() && (ImGui::IsMouseClicked(0) || ImGui::IsMouseClicked(1)));
                beneath_hovered = ImGui::IsItemHovered();
                beneath_active = ImGui::IsItemActive() || beneath_active;
                ImGui::End();
            }
            settle_tooltips();  // as the main layout ends its frames
        });
    }

    void click(ImVec2 at, int button = 0) {
        ui.move_mouse(at);
        frame();
        ui.set_mouse_button(button, true);
        frame();
        ui.set_mouse_button(button, false);
        frame();
    }

    ImVec2 button_centre() const { return ImVec2(button_min.x + 13, button_min.y + 9); }

    void open() {
        frame();
        click(button_centre());
        frame();  // the popover takes its size
        ASSERT_NE(popover(), nullptr);
    }

    ImGuiWindow* popover() {
        for (ImGuiWindow* window : GImGui->Windows) {
            if (window->Active && std::strstr(window->Name, "test_swatch##rv8_swatch_popover")) return window;
        }
        return nullptr;
    }

    // Moves the pointer over the popover until the item is hovered.
    std::optional<ImVec2> find_in_popover(const std::string& label) {
        ImGuiWindow* window = popover();
        if (!window) return std::nullopt;
        const ImGuiID id = ImHashStr(label.c_str(), 0, window->ID);
        const ImRect rect = window->Rect();
        for (float y = rect.Max.y - 3; y > rect.Min.y; y -= 4) {
            for (float x = rect.Min.x + 3; x < rect.Max.x; x += 9) {
                ui.move_mouse(ImVec2(x, y));
                frame();
                if (GImGui->HoveredId == id) return ImVec2(x, y);
            }
        }
        return std::nullopt;
    }

    ImVec2 grid_corner() { return popover()->DC.CursorStartPos; }

    ui_test::UiHarness ui;
    Palette palette = dark_palette();
    WindowRequests requests;
    ImVec2 host_pos{40, 40};
    ImVec2 button_min;
    Rgba color = opaque(26, 43, 60);
    bool flag = true;
    bool with_flag = false;
    bool changed = false;
    int changes = 0;
    bool beneath = false;
    bool beneath_pressed = false;
    bool beneath_hovered = false;
    bool beneath_active = false;
};

}  // namespace

TEST_F(SwatchButton, PickAtColumnZeroRowSevenGivesRedAndCloses) {
    with_flag = true;
    flag = false;
    color = Rgba{0, 0, 0, 0};
    open();
    EXPECT_EQ(changes, 0);
    const ImVec2 corner = grid_corner();
    click(ImVec2(corner.x + 5, corner.y + 7 * 11 + 5));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(color, opaque(255, 0, 0));  // switched off: the opaque swatch
    EXPECT_TRUE(flag);
    frame();
    EXPECT_EQ(popover(), nullptr);
}

TEST_F(SwatchButton, PickKeepsTheAlphaOfATranslucentColour) {
    color = Rgba{64, 0, 0, 128};
    open();
    const ImVec2 corner = grid_corner();
    click(ImVec2(corner.x + 2 * 11 + 5, corner.y + 7 * 11 + 5));  // entry 128: (153, 0, 0)
    EXPECT_EQ(color, (Rgba{77, 0, 0, 128}));
}

// The shortcuts ask before the widgets are drawn: the popover counts as
// open from the frame after its opening click, while it is still measured
// unseen, so keys typed at once never reach the canvas behind it.
TEST_F(SwatchButton, CountsAsOpenFromTheFrameAfterTheOpeningClick) {
    frame();
    ui.move_mouse(button_centre());
    frame();
    ui.set_mouse_button(0, true);
    frame();
    ui.set_mouse_button(0, false);
    frame();
    bool was_open = false;
    ui.frame([&] { was_open = popover_was_open(); });
    EXPECT_TRUE(was_open);
    ui.frame([&] { was_open = popover_was_open(); });
    EXPECT_FALSE(was_open) << "not drawn in the frame before";
}

TEST_F(SwatchButton, ClosesOnOutsidePressSecondClickAndEscapeButNotOnTheOpeningClick) {
    open();
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_NE(popover(), nullptr);  // the opening click is no outside press

    click(ImVec2(900, 700));
    EXPECT_EQ(popover(), nullptr);

    open();
    click(button_centre());
    EXPECT_EQ(popover(), nullptr);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(color, opaque(26, 43, 60));

    open();
    ui.press_key(Key::Escape);
    frame();
    frame();
    EXPECT_EQ(popover(), nullptr);

    // A right-button press outside closes it too.
    open();
    click(ImVec2(900, 700), 1);
    EXPECT_EQ(popover(), nullptr);
}

// Wherever its button sits, with or without the wheel, at both window
// sizes: the popover lies inside the window and off its button, so a second
// click on the button closes it and changes nothing.
TEST_F(SwatchButton, PlacedFromItsMeasuredSizeOffItsButton) {
    with_flag = true;
    for (ImVec2 display : {ImVec2(1360, 860), ImVec2(960, 640)}) {
        ui.io().DisplaySize = display;
        for (bool wheel : {false, true}) {
            for (ImVec2 at : {ImVec2(40, 40), ImVec2(40, display.y / 2 - 20), ImVec2(display.x - 130, display.y - 60)}) {
                SCOPED_TRACE(testing::Message() << display.x << "x" << display.y << " wheel " << wheel << " at "
                                                << at.x << "," << at.y);
                host_pos = at;
                open();
                if (find_in_popover(ui_text("🌈 Wheel")) && (popover()->Size.y > 350.0f) != wheel) {
                    click(*find_in_popover(ui_text("🌈 Wheel")));
                    frame();
                    frame();
                }
                ImGuiWindow* window = popover();
                ASSERT_NE(window, nullptr);
                EXPECT_EQ(window->Size.y > 350.0f, wheel);
                const ImRect rect = window->Rect();
                const ImRect button(button_min, ImVec2(button_min.x + 26, button_min.y + 18));
                EXPECT_FALSE(rect.Overlaps(button));
                EXPECT_GE(rect.Min.x, 0.0f);
                EXPECT_GE(rect.Min.y, 0.0f);
                EXPECT_LE(rect.Max.x, display.x);
                EXPECT_LE(rect.Max.y, display.y);
                // The whole contents are measured, with nothing left to scroll.
                EXPECT_EQ(window->ScrollMax.y, 0.0f);

                click(button_centre());
                EXPECT_EQ(popover(), nullptr);
                EXPECT_EQ(changes, 0);
                EXPECT_TRUE(flag);
                EXPECT_EQ(color, opaque(26, 43, 60));
            }
        }
    }
}

// Below when it fits there, else above; the wheel makes it taller.
TEST_F(SwatchButton, OpensBelowOrAbove) {
    open();
    const float plain_height = popover()->Size.y;
    EXPECT_EQ(popover()->Pos, ImVec2(button_min.x, button_min.y + 18 + 3));
    click(ImVec2(900, 700));

    host_pos = ImVec2(40, 860 - plain_height - 6 - 18 + 1 - 8);  // one pixel short of room below
    open();
    EXPECT_EQ(popover()->Pos.y, button_min.y - plain_height - 4);
    std::optional<ImVec2> wheel = find_in_popover(ui_text("🌈 Wheel"));
    ASSERT_TRUE(wheel);
    click(*wheel);
    frame();
    EXPECT_GT(popover()->Size.y, plain_height + 100.0f);
    EXPECT_EQ(popover()->Pos.y, button_min.y - popover()->Size.y - 4);

    // The wheel setting survives closing and opening again.
    click(ImVec2(900, 700));
    ASSERT_EQ(popover(), nullptr);
    click(button_centre());
    frame();
    ASSERT_NE(popover(), nullptr);
    EXPECT_GT(popover()->Size.y, plain_height + 100.0f);
}

TEST_F(SwatchButton, TransparentOnlyWithAFlag) {
    open();
    EXPECT_FALSE(find_in_popover(ui_text("╱ Transparent")));
    click(ImVec2(900, 700));

    with_flag = true;
    open();
    std::optional<ImVec2> transparent = find_in_popover(ui_text("╱ Transparent"));
    ASSERT_TRUE(transparent);
    click(*transparent);
    EXPECT_FALSE(flag);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(color, opaque(26, 43, 60));  // the value itself stays
    frame();
    EXPECT_EQ(popover(), nullptr);
}

TEST_F(SwatchButton, CopyHexAndTypedHex) {
    open();
    std::optional<ImVec2> copy = find_in_popover(ui_text("📋"));
    ASSERT_TRUE(copy);
    click(*copy);
    EXPECT_EQ(requests.copy_text, std::optional<std::string>("#1A2B3C"));
    EXPECT_NE(popover(), nullptr);

    color = Rgba{64, 0, 0, 128};
    std::optional<ImVec2> field = find_in_popover("##hex");
    ASSERT_TRUE(field);
    click(*field);  // selects the whole text
    ui.io().AddInputCharactersUTF8("#00ff0");
    frame();
    EXPECT_EQ(color, (Rgba{64, 0, 0, 128}));  // five digits do not parse yet
    ui.io().AddInputCharactersUTF8("0");
    frame();
    EXPECT_EQ(color, (Rgba{0, 128, 0, 128}));
    EXPECT_NE(popover(), nullptr);  // edits leave it open
}

TEST_F(SwatchButton, APressOnThePopoverNeverReachesWhatIsBeneath) {
    beneath = true;
    frame();
    click(ImVec2(600, 700));  // the canvas-like window had the focus last
    beneath_pressed = beneath_active = false;
    host_pos = ImVec2(40, 200);
    open();
    ImGuiWindow* window = popover();
    ASSERT_GT(window->Rect().Max.y, 320.0f);  // the popover lies over the window beneath
    const ImVec2 on_popover(window->Pos.x + 120, window->Rect().Max.y - 6);
    ui.move_mouse(on_popover);
    frame();
    EXPECT_FALSE(beneath_hovered);
    ui.set_mouse_button(0, true);
    frame();
    frame();
    ui.set_mouse_button(0, false);
    frame();
    EXPECT_FALSE(beneath_pressed);
    EXPECT_FALSE(beneath_active);
    EXPECT_NE(popover(), nullptr);
}

// The press that closes the popover does only that: the canvas-like
// window beneath never sees it, nor its release.
TEST_F(SwatchButton, ThePressThatClosesThePopoverReachesNothingElse) {
    beneath = true;
    open();
    for (int button : {0, 1}) {
        beneath_pressed = beneath_active = false;
        click(ImVec2(900, 700), button);
        EXPECT_EQ(popover(), nullptr);
        EXPECT_FALSE(beneath_pressed) << button;
        EXPECT_FALSE(beneath_active) << button;
        open();
    }
    beneath_pressed = false;
    click(ImVec2(900, 700));  // closes it
    click(ImVec2(900, 700));
    EXPECT_TRUE(beneath_pressed) << "the next press is the window's again";
}

// Opacity typed as "50" applies once, on Enter, to the straight colour the
// person sees: not alpha 13 from the "5" first, and not a colour rebuilt
// from rounded stored bytes.
TEST_F(SwatchButton, TypedOpacityAppliesOnEnterToTheStraightColour) {
    color = opaque(255, 102, 204);
    open();
    std::optional<ImVec2> slider = find_in_popover("##opacity");
    ASSERT_TRUE(slider);
    auto type_percent = [&](const char* text) {
        ui.io().KeyCtrl = true;
        click(*slider);
        ui.io().KeyCtrl = false;
        ui.io().AddInputCharactersUTF8(text);
        frame();
        frame();
        EXPECT_EQ(changes, 0) << text << " applies before Enter";
        ui.press_key(Key::Enter);
        frame();
        frame();
    };
    type_percent("50");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(color, (Rgba{128, 51, 102, 128}));
    EXPECT_NE(popover(), nullptr);

    changes = 0;
    type_percent("100");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(color, opaque(255, 102, 204));  // not #FF66CB from the stored bytes

    // Escape drops what was typed.
    changes = 0;
    ui.io().KeyCtrl = true;
    click(*slider);
    ui.io().KeyCtrl = false;
    ui.io().AddInputCharactersUTF8("20");
    frame();
    ui.press_key(Key::Escape);
    frame();
    frame();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(color, opaque(255, 102, 204));
}

// Tooltips wait until the pointer rests a moment, and one of the popover's
// own controls shows beside the popover, not over it.
TEST_F(SwatchButton, TooltipsShowAfterADelayBesideThePopover) {
    with_flag = true;
    open();
    // Copy HEX sits in the popover's middle: its tooltip would fall on the rows under it.
    std::optional<ImVec2> copy = find_in_popover(ui_text("📋"));
    ASSERT_TRUE(copy);
    auto tooltip = [] {
        for (ImGuiWindow* window : GImGui->Windows) {
            if ((window->Flags & ImGuiWindowFlags_Tooltip) && window->Active && !window->Hidden) return window;
        }
        return static_cast<ImGuiWindow*>(nullptr);
    };
    ui.move_mouse(ImVec2(copy->x + 1, copy->y));
    frame();
    EXPECT_EQ(tooltip(), nullptr);
    ui.advance(0.3f);
    frame();
    EXPECT_EQ(tooltip(), nullptr);
    ui.advance(0.3f);
    frame();
    ImGuiWindow* shown = tooltip();
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->Rect().Overlaps(popover()->Rect()));
    EXPECT_LE(shown->Rect().Max.x, 1360.0f);
}

// In a window too low for it, the popover is shortened and scrolls.
TEST_F(SwatchButton, ShortenedToScrollInALowWindow) {
    ui.io().DisplaySize = ImVec2(960, 240);
    host_pos = ImVec2(40, 100);
    open();
    ImGuiWindow* window = popover();
    EXPECT_GE(window->Rect().Min.y, 0.0f);
    EXPECT_LE(window->Rect().Max.y, 240.0f);
    EXPECT_FALSE(window->Rect().Overlaps(ImRect(button_min, ImVec2(button_min.x + 26, button_min.y + 18))));
    EXPECT_GT(window->ScrollMax.y, 0.0f);
    // The grid keeps its width beside the scroll bar.
    EXPECT_GE(window->InnerRect.GetWidth(), 224.0f);
}
