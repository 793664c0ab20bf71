#include "ui/capped_text.h"

#include <imgui_internal.h>

#include <algorithm>

#include <fmt/format.h>

#include "base/utf8.h"
#include "ui/fonts.h"
#include "ui/ui_text.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

bool is_continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The end of the piece that starts at `start`: after at most `characters`
// characters (a malformed byte counts as one).
std::size_t piece_limit(std::string_view text, std::size_t start, std::size_t characters) {
    std::size_t end = start;
    for (std::size_t count = 0; count < characters && end < text.size(); ++count) {
        std::size_t length = utf8_sequence_length(text, end);
        end += length == 0 ? 1 : length;
    }
    return std::min(end, text.size());
}

bool enter_pressed_this_frame() {
    for (const InputEvent& event : window_context().events) {
        const auto* key = std::get_if<KeyEvent>(&event.event);
        if (key && key->pressed && key->key == Key::Enter && !event.consumed) return true;
    }
    return false;
}

struct FieldContext {
    std::string* text = nullptr;
    std::size_t cap = 0;
    bool cut = false;
};

int field_callback(ImGuiInputTextCallbackData* data) {
    auto* context = static_cast<FieldContext*>(data->UserData);
    if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
        context->text->resize(static_cast<std::size_t>(data->BufTextLen));
        data->Buf = context->text->data();
        return 0;
    }
    if (data->EventFlag != ImGuiInputTextFlags_CallbackEdit) return 0;
    auto length = static_cast<std::size_t>(data->BufTextLen);
    if (length <= context->cap) return 0;
    std::string_view buffer(data->Buf, length);
    // What was just inserted ends at the cursor: drop the end of the insertion.
    std::size_t excess = length - context->cap;
    auto end = static_cast<std::size_t>(data->CursorPos);
    std::size_t start = 0;
    if (end >= excess && end <= length) {
        start = end - excess;
        while (start > 0 && is_continuation_byte(buffer[start])) --start;
    } else {
        start = cut_to_cap(buffer, context->cap).size();
        end = length;
    }
    data->DeleteChars(static_cast<int>(start), static_cast<int>(end - start));
    context->cut = true;
    return 0;
}

// While the field's text is selected (all of it, as a window's field opens)
// the selection shows where typing goes: no caret is drawn beside it, where
// it would read as one more letter ("index.htm" as "index.html"). The
// toolkit draws the caret while its blink timer, advanced by the frame's
// time, lies in the first 0.8 s of each 1.2 s.
void hide_caret_over_selection(ImGuiID field) {
    ImGuiContext& g = *GImGui;
    const bool editing = g.ActiveId == field || g.NavActivateInputId == field;
    if (!editing || g.InputTextState.ID != field || !g.InputTextState.HasSelection()) return;
    g.InputTextState.CursorAnim = 1.0f - g.IO.DeltaTime;
}

// Characters typed in the frame in which a field took the keyboard from
// Tab or from its window's opening: the toolkit drops those (they could be
// the key that moved the focus), so they are held for the field's next
// frame. Tab types no character, so none of them is that key.
struct HeldCharacters {
    ImGuiContext* context = nullptr;
    ImGuiID field = 0;
    int frame = 0;
    std::vector<ImWchar> characters;
};

HeldCharacters& held_characters() {
    static HeldCharacters held;
    return held;
}

}  // namespace

void pass_on_characters_of_the_taking_frame(ImGuiID field) {
    ImGuiContext& g = *GImGui;
    ImGuiIO& io = g.IO;
    HeldCharacters& held = held_characters();
    if (held.context == &g && held.field == field && held.frame + 1 == g.FrameCount && g.ActiveId == field) {
        // They come before this frame's own.
        for (std::size_t i = held.characters.size(); i-- > 0;) {
            io.InputQueueCharacters.push_front(held.characters[i]);
        }
        held = HeldCharacters{};
    } else if (held.context != &g || held.frame + 1 < g.FrameCount) {
        held = HeldCharacters{};
    }
    if (g.ActiveId != field && g.NavActivateInputId == field && io.InputQueueCharacters.Size > 0) {
        held = HeldCharacters{&g, field, g.FrameCount,
                              std::vector<ImWchar>(io.InputQueueCharacters.begin(), io.InputQueueCharacters.end())};
    }
}

std::string_view cut_to_cap(std::string_view text, std::size_t cap) {
    if (text.size() <= cap) return text;
    std::size_t end = cap;
    while (end > 0 && is_continuation_byte(text[end])) --end;
    // A malformed run of continuation bytes has no boundary to find: cut hard.
    if (end == 0 && cap > 0 && is_continuation_byte(text[0])) end = cap;
    return text.substr(0, end);
}

CappedTextPieces capped_text_pieces(std::string_view text, std::size_t shown_bytes, std::size_t piece_characters) {
    CappedTextPieces result;
    std::string_view shown = cut_to_cap(text, shown_bytes);
    if (shown.size() < text.size()) result.hidden_characters = utf8_length(text.substr(shown.size()));
    piece_characters = std::max<std::size_t>(piece_characters, 1);
    std::size_t start = 0;
    while (start < shown.size()) {
        std::size_t end = piece_limit(shown, start, piece_characters);
        if (end < shown.size()) {
            std::string_view piece = shown.substr(start, end - start);
            std::size_t half = piece.size() / 2;
            std::size_t cut = piece.rfind('\n');
            if (cut == std::string_view::npos || cut < half) cut = piece.rfind(' ');
            if (cut != std::string_view::npos && cut >= half) end = start + cut + 1;
        }
        result.pieces.push_back(shown.substr(start, end - start));
        start = end;
    }
    return result;
}

std::string capped_text_rest_label(std::size_t hidden_characters) {
    return fmt::format("… ({} more characters)", hidden_characters);
}

void capped_text(std::string_view text, const CappedTextStyle& style) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) return;
    ImFont* font = style.font ? style.font : ImGui::GetFont();
    float font_size = style.font ? style.font->FontSize : ImGui::GetFontSize();
    ImU32 color = ImGui::GetColorU32(style.color ? *style.color : ImGui::GetStyleColorVec4(ImGuiCol_Text));
    CappedTextPieces cut = capped_text_pieces(text);
    bool hovered = false;
    for (std::string_view piece : cut.pieces) {
        ImVec2 position = ImGui::GetCursorScreenPos();
        float wrap_width = style.wrap ? std::max(ImGui::GetContentRegionAvail().x - style.right_margin, 1.0f) : 0.0f;
        ImVec2 size = font->CalcTextSizeA(font_size, FLT_MAX, wrap_width, piece.data(), piece.data() + piece.size());
        ImRect bounds(position, ImVec2(position.x + size.x, position.y + size.y));
        ImGui::ItemSize(size, 0.0f);
        if (!ImGui::ItemAdd(bounds, 0)) continue;  // out of view: only its height counts
        hovered = hovered || ImGui::IsItemHovered();
        std::string drawn = ui_text(piece);
        window->DrawList->AddText(font, font_size, position, color, drawn.data(), drawn.data() + drawn.size(),
                                  wrap_width);
    }
    if (cut.hidden_characters > 0) {
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
        ImGui::TextUnformatted(capped_text_rest_label(cut.hidden_characters).c_str());
        ImGui::PopStyleColor();
        hovered = hovered || ImGui::IsItemHovered();
    }
    if (!style.copy_menu_id) return;
    if (hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Right)) ImGui::OpenPopup(style.copy_menu_id);
    if (ImGui::BeginPopup(style.copy_menu_id)) {
        if (ImGui::MenuItem("Copy")) ImGui::SetClipboardText(std::string(text).c_str());
        ImGui::EndPopup();
    }
}

CappedFieldResult capped_input_text(const char* id, std::string& text, const char* hint, ImGuiInputTextFlags flags,
                                    std::optional<ImVec2> multiline_size, std::size_t cap) {
    CappedFieldResult result;
    note_drawn_glyphs(text);
    FieldContext context{&text, cap, false};
    if (text.size() > cap) {
        text.resize(cut_to_cap(text, cap).size());
        context.cut = true;
    }
    flags |= ImGuiInputTextFlags_CallbackResize | ImGuiInputTextFlags_CallbackEdit;
    flags &= ~ImGuiInputTextFlags_EnterReturnsTrue;
    hide_caret_over_selection(ImGui::GetID(id));
    pass_on_characters_of_the_taking_frame(ImGui::GetID(id));
    if (multiline_size) {
        result.edited = ImGui::InputTextMultiline(id, text.data(), text.capacity() + 1, *multiline_size, flags,
                                                  field_callback, &context);
    } else if (hint) {
        result.edited =
            ImGui::InputTextWithHint(id, hint, text.data(), text.capacity() + 1, flags, field_callback, &context);
    } else {
        result.edited = ImGui::InputText(id, text.data(), text.capacity() + 1, flags, field_callback, &context);
    }
    result.active = ImGui::IsItemActive();
    result.entered = !multiline_size && ImGui::IsItemDeactivated() && enter_pressed_this_frame();
    result.cut = context.cut;
    result.edited = result.edited || context.cut;
    return result;
}

namespace {

// Past this many bytes a text is wider than any place it is fitted to.
constexpr std::size_t kFittedMeasuredBytes = 4096;
constexpr float kFittedTooltipWrap = 420.0f;

}  // namespace

std::string fitted_text(std::string_view text, float width, ImFont* font, float size) {
    if (!font) font = ImGui::GetFont();
    if (!(size > 0.0f)) size = ImGui::GetFontSize();
    auto measure = [&](std::string_view shown) {
        return font->CalcTextSizeA(size, FLT_MAX, 0.0f, shown.data(), shown.data() + shown.size()).x;
    };
    const std::string_view measured = cut_to_cap(text, kFittedMeasuredBytes);
    if (measured.size() == text.size() && measure(text) <= width) return std::string(text);
    // The longest prefix that fits with the ellipsis after it.
    std::size_t fits = 0;
    std::size_t too_many = utf8_length(measured) + 1;
    std::string candidate;
    while (too_many - fits > 1) {
        const std::size_t count = fits + (too_many - fits) / 2;
        candidate.assign(utf8_prefix(measured, count));
        candidate += "\u2026";
        if (measure(candidate) <= width) fits = count;
        else too_many = count;
    }
    std::string result(utf8_prefix(measured, fits));
    // A cut at a space leaves the ellipsis after the word.
    while (!result.empty() && result.back() == ' ') result.pop_back();
    return result + "\u2026";
}

bool fitted_label(std::string_view text, float width, std::optional<ImVec4> colour) {
    if (!(width > 0.0f)) width = ImGui::GetContentRegionAvail().x;
    const std::string whole = ui_text(cut_to_cap(text, kFittedMeasuredBytes));
    const std::string shown = fitted_text(whole, width);
    const bool cut = shown != whole || whole.size() < text.size();
    if (colour) ImGui::PushStyleColor(ImGuiCol_Text, *colour);
    ImGui::TextUnformatted(shown.data(), shown.data() + shown.size());
    if (colour) ImGui::PopStyleColor();
    if (cut && ImGui::IsItemHovered()) {
        ImGui::BeginTooltip();
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + kFittedTooltipWrap);
        capped_text(text, {});
        ImGui::PopTextWrapPos();
        ImGui::EndTooltip();
    }
    return cut;
}

}  // namespace tavorline
