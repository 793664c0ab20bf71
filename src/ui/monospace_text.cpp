#include "ui/monospace_text.h"

#include <imgui_internal.h>

#include <algorithm>

#include "ui/capped_text.h"
#include "ui/painter_colors.h"
#include "ui/window_context.h"

namespace tavorline {

void monospace_text_label(const Palette& palette, std::string_view text) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) return;
    ImDrawList* painter = window->DrawList;
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const float width = std::max(ImGui::GetContentRegionAvail().x, 2.0f * kMonospacePadding + 1.0f);

    // The background goes under text whose height is known only once it is
    // laid out: the text is drawn on a second channel, the block on the first.
    ImDrawListSplitter splitter;
    splitter.Split(painter, 2);
    splitter.SetCurrentChannel(painter, 1);
    ImGui::SetCursorScreenPos(ImVec2(start.x + kMonospacePadding, start.y + kMonospacePadding));
    ImGui::BeginGroup();
    CappedTextStyle style;
    style.font = window_context().fonts.monospace;
    style.color = to_im_vec4(palette.text);
    style.right_margin = kMonospacePadding;
    capped_text(text, style);
    ImGui::EndGroup();
    const float bottom = ImGui::GetItemRectMax().y + kMonospacePadding;
    splitter.SetCurrentChannel(painter, 0);
    painter->AddRectFilled(start, ImVec2(start.x + width, bottom), to_im_color(palette.well));
    splitter.Merge(painter);

    // The block is one item, so the next one starts below its padding.
    ImGui::SetCursorScreenPos(start);
    ImGui::Dummy(ImVec2(width, bottom - start.y));
}

}  // namespace tavorline
