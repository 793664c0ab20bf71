/*
 * Drives two number fields with simulated mouse and keyboard input and checks when an edit reaches
 * the bound variable. frame() draws both fields, counts reported changes and records their
 * positions, which click() and start_typing() then aim at. A frame must therefore run before the
 * first click. Typed text has to wait for a commit, while dragging changes the value at once.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/inspector/canvas_options.h"
#include "ui/number_fields.h"
#include "ui_harness.h"

using namespace tavorline;

namespace {

// Two number fields in a window: a drag over 0..100 (or without limits) and
// a whole-number drag after it, so Tab has somewhere to go.
class NumberFields : public ::testing::Test {
protected:
    void frame() {
        ui.frame([&] {
            ImGui::SetNextWindowPos(ImVec2(40, 40), ImGuiCond_Always);
            ImGui::SetNextWindowSize(ImVec2(300, 200), ImGuiCond_Always);
            ImGui::Begin("host", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
            ImGui::SetNextItemWidth(120);
            // Both variants use the id "##value" and the same variable, so the helpers work on
            // either. The slider's text is the fixed "40%", whatever the value is.
            if (percent_reader) {
                if (slider_number("##value", value, 0.0f, 1.0f, "40%%", 0, percent_parser)) ++changes;
            } else if (drag_number("##value", value, 1.0f, lo, hi, "%.1f")) {
                ++changes;
            }
            // This reads the last item drawn, so it has to stay directly behind the first field.
            field_min = ImGui::GetItemRectMin();
            ImGui::SetNextItemWidth(120);
            if (drag_whole_number("##whole", whole, 1.0f, 0, 255)) ++changes;
            whole_min = ImGui::GetItemRectMin();
            ImGui::End();
        });
    }

    void click(ImVec2 at, bool ctrl = false) {
        // The pointer gets a frame of its own so the field is already hovered when the press
        // arrives; press and release are also seen in separate frames.
        ui.move_mouse(at);
        frame();
        ui.io().KeyCtrl = ctrl;
        ui.set_mouse_button(0, true);
        frame();
        ui.set_mouse_button(0, false);
        frame();
        ui.io().KeyCtrl = false;
    }

    void start_typing(ImVec2 field, const char* text) {
        // Ctrl+click turns a drag or slider field into a text input. The typed text then replaces
        // the old value: "42" gives 42, not digits added to 12.5.
        click(ImVec2(field.x + 10, field.y + 5), true);
        ui.io().AddInputCharactersUTF8(text);
        frame();
        frame();
    }

    ui_test::UiHarness ui;
    float value = 12.5f;
    float lo = 0.0f;
    float hi = 100.0f;
    bool percent_reader = false;
    int whole = 7;
    int changes = 0;
    ImVec2 field_min;
    ImVec2 whole_min;
};

}  // namespace

TEST_F(NumberFields, ATypedValueAppliesOnceWhenCommitted) {
    enum class Commit { Enter, ClickElsewhere, Tab, Escape };
    struct Case {
        const char* typed;
        Commit commit;
        float lo, hi;
        float expected;
    };
    // Equal limits of 0 and 0 mean no limits, which is why "1e3" may reach 1000. An expected 12.5
    // stands for "unchanged" and also demands zero reported changes, so no case should type 12.5
    // itself.
    const Case cases[] = {
        {"1e3", Commit::Enter, 0, 0, 1000.0f},
        {"1e39", Commit::Enter, 0, 0, 12.5f},   // infinity as a float: the field stays
        {"250", Commit::Enter, 0, 100, 100.0f},  // held to the range
        {"-4", Commit::Enter, 0, 100, 0.0f},
        {"42", Commit::ClickElsewhere, 0, 100, 42.0f},
        {"43", Commit::Tab, 0, 100, 43.0f},
        {"44", Commit::Escape, 0, 100, 12.5f},
        {"1e", Commit::Enter, 0, 0, 12.5f},      // no number
        // Read whole or not at all: no character is dropped to make a number.
        {"1,5", Commit::Enter, 0, 0, 12.5f},
        {"0x10", Commit::Enter, 0, 0, 12.5f},
        {"12px", Commit::Tab, 0, 0, 12.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        value = 12.5f;
        lo = c.lo;
        hi = c.hi;
        changes = 0;
        frame();
        start_typing(field_min, c.typed);
        EXPECT_EQ(value, 12.5f) << "nothing applies while typing";
        EXPECT_EQ(changes, 0);
        switch (c.commit) {
            case Commit::Enter: ui.press_key(Key::Enter); break;
            case Commit::Tab: ui.press_key(Key::Tab); break;
            case Commit::Escape: ui.press_key(Key::Escape); break;
            case Commit::ClickElsewhere: click(ImVec2(200, 200)); break;
        }
        for (int i = 0; i < 3; ++i) frame();
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(changes, c.expected == 12.5f ? 0 : 1);
        click(ImVec2(200, 200));  // whatever still types ends
    }
}

TEST_F(NumberFields, WholeNumbersRoundAndPercentFieldsReadWhatTheyShow) {
    frame();
    // Rounded to 13; cutting off the fraction would give 12.
    start_typing(whole_min, "12.6");
    ui.press_key(Key::Enter);
    frame();
    frame();
    EXPECT_EQ(whole, 13);

    // The Feather field shows "40%" for 0.4: "40", "40%" and "40 %" all mean 40 %.
    percent_reader = true;
    for (const char* typed : {"40", "25", "30%", "35 %"}) {
        // The start value differs from every expected result, so a text that was ignored cannot
        // pass.
        value = 0.9f;
        frame();
        start_typing(field_min, typed);
        EXPECT_EQ(value, 0.9f);
        ui.press_key(Key::Enter);
        frame();
        frame();
        // stof stops at the first character that is no part of the number, so "35 %" is expected
        // to give 35 / 100 = 0.35.
        EXPECT_FLOAT_EQ(value, std::stof(typed) / 100.0f) << typed;
    }
}

TEST_F(NumberFields, DraggingStaysLive) {
    frame();
    const ImVec2 start(field_min.x + 10, field_min.y + 5);
    ui.move_mouse(start);
    frame();
    ui.set_mouse_button(0, true);
    frame();
    for (int step = 1; step <= 3; ++step) {
        ui.move_mouse(ImVec2(start.x + 10.0f * step, start.y));
        frame();
        // The button is still down here, so the value must have moved before any release.
        EXPECT_GT(value, 12.5f) << "step " << step;
    }
    ui.set_mouse_button(0, false);
    frame();
    // At least one change for each of the three moves.
    EXPECT_GE(changes, 3);
}
