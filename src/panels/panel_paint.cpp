/*
 * Measures and draws text in a font picked by size, and holds small helpers for ids, sizes and the
 * window rectangle. The text helpers share font_for, so a width from text_extent matches what is
 * drawn at that size.
 */
#include "panels/panel_paint.h"

#include <algorithm>
#include <cfloat>

#include "ui/window_context.h"

namespace tavorline {

namespace {

// The smallest baked text font not smaller than `size`: glyphs drawn
// smaller than they were baked lose less than ones drawn larger.
ImFont* font_for(float size) {
    // A font that is not loaded is passed over: size 9.5 takes small, or else button, or else the
    // current font; size 13 goes straight to the current font.
    const UiFonts& fonts = window_context().fonts;
    if (size <= 10.5f && fonts.small) return fonts.small;
    if (size <= 12.0f && fonts.button) return fonts.button;
    return ImGui::GetFont();
}

}  // namespace

void paint_centred_text(ImDrawList* painter, float size, ImVec2 min, ImVec2 max, ImU32 colour, std::string_view text,
                        const ImVec4* clip) {
    ImFont* font = font_for(size);
    ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
    // In a box from 0 to 100 a text 40 wide starts at 30. A wider text sticks out evenly on both
    // sides unless clipped.
    ImVec2 at((min.x + max.x - extent.x) * 0.5f, (min.y + max.y - extent.y) * 0.5f);
    painter->AddText(font, size, at, colour, text.data(), text.data() + text.size(), 0.0f, clip);
}

void paint_text_at_left(ImDrawList* painter, float size, float x, float middle_y, ImU32 colour, std::string_view text,
                        const ImVec4* clip) {
    ImFont* font = font_for(size);
    ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
    painter->AddText(font, size, ImVec2(x, middle_y - extent.y * 0.5f), colour, text.data(), text.data() + text.size(),
                     0.0f, clip);
}

float text_extent(float size, std::string_view text) {
    return font_for(size)->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
}

Bounds main_window_rect() {
    ImVec2 size = ImGui::GetIO().DisplaySize;
    return Bounds{{0.0f, 0.0f}, {size.x, size.y}};
}

void push_id_u64(std::uint64_t value) {
    // The number is hashed as a pointer value, not read as an address. The caller must match it
    // with PopID.
    ImGui::PushID(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(value)));
}

// Written so that NaN fails the test; std::max(value, 1.0f) would hand NaN back.
float toolkit_size(float value) { return value >= 1.0f ? value : 1.0f; }

ImVec2 toolkit_size(ImVec2 value) { return ImVec2(toolkit_size(value.x), toolkit_size(value.y)); }

}  // namespace tavorline
