#include "ui/text_frame.h"

#include <imgui_internal.h>

#include <algorithm>

#include "ui/capped_text.h"
#include "ui/painter_colors.h"

namespace tavorline {

void text_frame(std::string_view text, const TextFrameStyle& style) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) return;
    ImDrawList* painter = window->DrawList;
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const float width = std::max(ImGui::GetContentRegionAvail().x, 2.0f * style.padding + 1.0f);

    // The block goes under text whose height is known only once it is laid
    // out: the text is drawn on a second channel, the block on the first.
    ImDrawListSplitter splitter;
    splitter.Split(painter, 2);
    splitter.SetCurrentChannel(painter, 1);
    ImGui::SetCursorScreenPos(ImVec2(start.x + style.padding, start.y + style.padding));
    ImGui::BeginGroup();
    CappedTextStyle capped;
    capped.font = style.font;
    capped.color = to_im_vec4(style.text);
    capped.right_margin = style.padding;
    capped_text(text, capped);
    ImGui::EndGroup();
    const ImVec2 end(start.x + width, ImGui::GetItemRectMax().y + style.padding);
    splitter.SetCurrentChannel(painter, 0);
    painter->AddRectFilled(start, end, to_im_color(style.fill));
    if (style.outline) painter->AddRect(start, end, to_im_color(*style.outline), 0.0f, 0, 1.0f);
    splitter.Merge(painter);

    ImGui::SetCursorScreenPos(start);
    ImGui::Dummy(ImVec2(width, end.y - start.y));
}

}  // namespace tavorline
