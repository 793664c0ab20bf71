#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// The toolkit draws a field's, slider's or chooser's label beside its frame
// unless the label starts its hidden part with "##". None of these in the
// window shows a label that way (their captions are drawn as labels of their
// own), so a literal label without "##" is text that shows by mistake, as
// the on-canvas text editor's "inline_text_edit" once did after every typed
// character.
TEST(WidgetLabels, FieldsSlidersAndChoosersHideTheirIds) {
    const std::regex call(
        R"re(\b(?:ImGui::(?:InputText|InputTextMultiline|InputTextWithHint|InputFloat[234]?|InputInt[234]?|InputDouble|)re"
        R"re(InputScalar|DragFloat[234]?|DragInt[234]?|DragFloatRange2|SliderFloat[234]?|SliderInt[234]?|SliderAngle|)re"
        R"re(VSliderFloat|VSliderInt|Combo|BeginCombo|ColorEdit[34]|ColorPicker[34]|ListBox|BeginListBox)|)re"
        R"re(capped_input_text|checked_drag_float|checked_slider_float|dialog_drag_float|color_edit_button|)re"
        R"re(rgb_color_button|preset_combo|begin_chooser)\s*\(\s*"([^"]*)")re");
    std::vector<std::string> shown;
    std::size_t calls = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TAVORLINE_SOURCE_DIR)) {
        if (entry.path().extension() != ".cpp") continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        const std::string source = text.str();
        for (auto it = std::sregex_iterator(source.begin(), source.end(), call); it != std::sregex_iterator(); ++it) {
            ++calls;
            const std::string label = (*it)[1];
            if (label.find("##") == std::string::npos) shown.push_back(entry.path().filename().string() + ": " + label);
        }
    }
    EXPECT_GT(calls, 10u) << "the pattern no longer finds the widget calls";
    EXPECT_TRUE(shown.empty()) << ::testing::PrintToString(shown);
}
