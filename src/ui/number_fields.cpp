#include "ui/number_fields.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "base/numeric.h"
#include "base/typed_number.h"
#include "ui/capped_text.h"
#include "ui/frame_events.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

// A field being typed into in the last frame and its text then: when the
// field loses the keyboard to a control drawn before it (a click there, Tab
// to the previous field or from the last to the first), the toolkit's text
// state may already belong to that other field, and this is the text the
// person typed. Each field keeps its own, so the field the keyboard went to
// leaves the one it came from as it was.
struct TypingRecord {
    ImGuiContext* context = nullptr;
    ImGuiID id = 0;
    int frame = -1;
    std::string text;
    std::string initial_text;
};

std::string utf8_of(const ImWchar* begin, const ImWchar* end) {
    std::string text;
    for (const ImWchar* c = begin; c < end; ++c) {
        char bytes[8] = {};
        const int length = ImTextStrToUtf8(bytes, sizeof bytes, c, c + 1);
        text.append(bytes, static_cast<std::size_t>(length));
    }
    return text;
}

std::vector<TypingRecord>& typing_records() {
    static std::vector<TypingRecord> records;
    return records;
}

// The field's record of the last frame, if it was typed into then.
TypingRecord* last_frame_record(ImGuiContext& g, ImGuiID id) {
    for (TypingRecord& record : typing_records()) {
        if (record.context == &g && record.id == id && record.frame == g.FrameCount - 1) return &record;
    }
    return nullptr;
}

// Notes the field's text in this frame; records older than the last frame go.
void note_typing(ImGuiContext& g, ImGuiID id, const ImGuiInputTextState& state) {
    std::vector<TypingRecord>& records = typing_records();
    std::erase_if(records, [&](const TypingRecord& r) { return r.context == &g && r.frame < g.FrameCount - 1; });
    auto found = std::find_if(records.begin(), records.end(),
                              [&](const TypingRecord& r) { return r.context == &g && r.id == id; });
    if (found == records.end()) {
        // The text shown when typing began, kept from its first frame.
        found = records.insert(records.end(),
                               TypingRecord{&g, id, -1, {}, state.InitialTextA.Data ? state.InitialTextA.Data : ""});
    }
    found->frame = g.FrameCount;
    found->text = utf8_of(state.TextW.Data, state.TextW.Data + state.CurLenW);
}

void forget_typing(ImGuiContext& g, ImGuiID id) {
    std::erase_if(typing_records(), [&](const TypingRecord& r) { return r.context == &g && r.id == id; });
}

bool escape_pressed_this_frame() {
    return escape_pressed(window_context().events) || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false);
}

// Once a drag or slider has turned into its text field, the field is drawn
// here in its place: the toolkit's own drops every character that is not
// part of a number as it is typed, so "1,5" would read as 15 and "12px" as
// 12. Here the text is kept as typed and read whole when it is committed.
// `starting` is the value's text as the field begins typing (the toolkit's
// own copy may still hold the text of an earlier typing).
void typed_text_field(const char* id, ImGuiID item, const char* starting = nullptr) {
    ImGuiContext& g = *GImGui;
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) return;
    // The frame and label as the drags and sliders lay them out.
    const ImGuiStyle& style = g.Style;
    const float width = ImGui::CalcItemWidth();
    const ImVec2 label = ImGui::CalcTextSize(id, nullptr, true);
    const ImVec2 corner = window->DC.CursorPos;
    const ImRect frame(corner, ImVec2(corner.x + width, corner.y + label.y + 2.0f * style.FramePadding.y));
    const ImRect whole(frame.Min, ImVec2(frame.Max.x + (label.x > 0.0f ? style.ItemInnerSpacing.x + label.x : 0.0f),
                                         frame.Max.y));
    ImGui::ItemSize(whole, style.FramePadding.y);
    if (!ImGui::ItemAdd(whole, item, &frame, ImGuiItemFlags_Inputable)) return;
    // The toolkit edits its own copy of the text; the buffer starts as that copy.
    char buffer[64] = {};
    if (starting) {
        ImStrncpy(buffer, starting, sizeof buffer);
    } else if (const ImGuiInputTextState* state = ImGui::GetInputTextState(item)) {
        const std::string text = utf8_of(state->TextW.Data, state->TextW.Data + state->CurLenW);
        text.copy(buffer, sizeof buffer - 1);
    }
    const ImGuiInputTextFlags flags =
        static_cast<ImGuiInputTextFlags>(ImGuiInputTextFlags_AutoSelectAll) | ImGuiInputTextFlags_NoMarkEdited;
    ImGui::TempInputText(frame, item, id, buffer, static_cast<int>(sizeof buffer), flags);
}

// The value as the toolkit's drags show it when their typing begins: the
// number alone, without the format's unit or spaces.
template <class T>
std::string starting_text(T value, const char* format) {
    char trimmed[32] = {};
    char text[64] = {};
    const char* number_format = ImParseFormatTrimDecorations(format ? format : "%.3f", trimmed, sizeof trimmed);
    ImGuiDataType type = ImGuiDataType_Float;
    if constexpr (std::is_same_v<T, int>) type = ImGuiDataType_S32;
    if constexpr (std::is_same_v<T, std::uint32_t>) type = ImGuiDataType_U32;
    ImGui::DataTypeFormatString(text, static_cast<int>(sizeof text), type, &value, number_format);
    ImStrTrimBlanks(text);
    return text;
}

// The typed value as the field's type: held to the range, whole numbers
// rounded; nothing when it does not fit the type.
template <class T>
std::optional<T> typed_as(double typed, T lo, T hi) {
    T value{};
    if constexpr (std::is_floating_point_v<T>) {
        value = static_cast<T>(typed);
        if (!std::isfinite(value)) return std::nullopt;
    } else {
        value = saturate_cast<T>(std::round(typed));
    }
    if (lo < hi) value = clamp_value(value, lo, hi);
    return value;
}

template <class T>
std::optional<T> dragged_as(T edited, T lo, T hi) {
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(edited)) return std::nullopt;
    }
    if (lo < hi) edited = clamp_value(edited, lo, hi);
    return edited;
}

// Runs the toolkit's widget on a copy of the value and decides what of its
// answer to keep (see the header).
template <class T, class Widget>
bool committed_field(const char* id, T& value, T lo, T hi, const char* format, TypedNumberReader reader,
                     Widget widget) {
    ImGuiContext& g = *GImGui;
    const ImGuiID item = ImGui::GetID(id);
    const TypingRecord* recorded = last_frame_record(g, item);
    const bool typing_before = ImGui::TempInputIsActive(item) || recorded;

    T edited = value;
    bool changed = false;
    // The keyboard sent to the field (by Tab, or as its dialog opens): the
    // typing starts in the field below, which keeps what is typed as typed,
    // and the characters of this frame reach it in the next.
    const bool starts_typing = !ImGui::TempInputIsActive(item) && g.NavActivateInputId == item;
    pass_on_characters_of_the_taking_frame(item);
    if (ImGui::TempInputIsActive(item)) typed_text_field(id, item);
    else if (starts_typing) typed_text_field(id, item, starting_text(value, format).c_str());
    else changed = widget(&edited);

    if (ImGui::TempInputIsActive(item)) {
        if (const ImGuiInputTextState* state = ImGui::GetInputTextState(item)) note_typing(g, item, *state);
        return false;  // nothing applies while the text is typed
    }
    if (typing_before) {
        std::string text = recorded ? recorded->text : std::string();
        std::string initial = recorded ? recorded->initial_text : std::string();
        if (const ImGuiInputTextState* state = ImGui::GetInputTextState(item)) {
            text = utf8_of(state->TextW.Data, state->TextW.Data + state->CurLenW);
            if (!recorded) initial = state->InitialTextA.Data ? state->InitialTextA.Data : "";
        }
        forget_typing(g, item);
        if (escape_pressed_this_frame() || text == initial) return false;
        const std::string unit = format_unit(format ? format : "");
        const std::optional<double> typed = reader ? reader(text) : read_typed_number(text, unit);
        if (!typed) return false;
        const std::optional<T> stored = typed_as<T>(*typed, lo, hi);
        if (!stored || *stored == value) return false;
        value = *stored;
        return true;
    }
    if (!changed) return false;
    const std::optional<T> stored = dragged_as<T>(edited, lo, hi);
    if (!stored || *stored == value) return false;
    value = *stored;
    return true;
}

}  // namespace

bool drag_number(const char* id, float& value, float speed, float lo, float hi, const char* format,
                 ImGuiSliderFlags flags, TypedNumberReader reader) {
    return committed_field<float>(id, value, lo, hi, format, reader, [&](float* edited) {
        return ImGui::DragFloat(id, edited, speed, lo, hi, format, flags);
    });
}

bool slider_number(const char* id, float& value, float lo, float hi, const char* format, ImGuiSliderFlags flags,
                   TypedNumberReader reader) {
    return committed_field<float>(id, value, lo, hi, format, reader, [&](float* edited) {
        return ImGui::SliderFloat(id, edited, lo, hi, format, flags);
    });
}

bool drag_whole_number(const char* id, int& value, float speed, int lo, int hi, const char* format,
                       ImGuiSliderFlags flags) {
    return committed_field<int>(id, value, lo, hi, format, nullptr, [&](int* edited) {
        return ImGui::DragInt(id, edited, speed, lo, hi, format, flags);
    });
}

bool slider_whole_number(const char* id, int& value, int lo, int hi, const char* format, ImGuiSliderFlags flags) {
    return committed_field<int>(id, value, lo, hi, format, nullptr, [&](int* edited) {
        return ImGui::SliderInt(id, edited, lo, hi, format, flags);
    });
}

bool drag_count(const char* id, std::uint32_t& value, float speed, std::uint32_t lo, std::uint32_t hi,
                const char* format, ImGuiSliderFlags flags) {
    static_assert(sizeof(std::uint32_t) == sizeof(ImU32));
    return committed_field<std::uint32_t>(id, value, lo, hi, format, nullptr, [&](std::uint32_t* edited) {
        return ImGui::DragScalar(id, ImGuiDataType_U32, edited, speed, &lo, &hi, format, flags);
    });
}

}  // namespace tavorline
