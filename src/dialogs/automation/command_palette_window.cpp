// The Command Palette's body: the query row, the kept entries (arrow keys,
// Enter or a click choose one) and the footer. The list is built anew every
// frame from the state; only the rows in view are drawn.

#include <imgui_internal.h>

#include <algorithm>
#include <string>

#include "app/automation/command_palette.h"
#include "app/editor_app.h"
#include "dialogs/automation/automation_windows.h"
#include "dialogs/dialog_rows.h"
#include "ui/capped_text.h"
#include "ui/fitted_scroll_area.h"
#include "ui/painter_colors.h"
#include "ui/ui_text.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

constexpr float kQueryWidth = 410.0f;
constexpr float kListMaxHeight = 280.0f;
// Names from documents can be of any length; a row shows their start.
constexpr std::size_t kRowTextBytes = 512;

struct PaletteKeys {
    bool down = false;
    bool up = false;
    bool enter = false;
};

// This frame's arrow and Enter presses that no earlier step took; they are
// the palette's from here on.
PaletteKeys take_palette_keys() {
    PaletteKeys keys;
    ImGuiIO& io = ImGui::GetIO();
    for (InputEvent& input : window_context().events) {
        if (input.consumed) continue;
        const auto* key = std::get_if<KeyEvent>(&input.event);
        if (!key || !key->pressed) continue;
        bool* seen = key->key == Key::ArrowDown ? &keys.down
                     : key->key == Key::ArrowUp ? &keys.up
                     : key->key == Key::Enter   ? &keys.enter
                                                : nullptr;
        if (!seen) continue;
        *seen = true;
        consume_event(io, input);
    }
    return keys;
}

bool any_mouse_button_down() {
    for (bool down : ImGui::GetIO().MouseDown) {
        if (down) return true;
    }
    return false;
}

std::string row_text(std::string_view text) {
    std::string_view shown = cut_to_cap(text, kRowTextBytes);
    std::string drawn = ui_text(shown);
    if (shown.size() < text.size()) drawn += "…";
    return drawn;
}

// A text of the row in a font and colour, centred on the row's height.
void row_part(ImFont* font, Rgba color, std::string_view text, float row_height) {
    std::string drawn = row_text(text);
    ImFont* used = font ? font : ImGui::GetFont();
    ImVec2 size = used->CalcTextSizeA(used->FontSize, FLT_MAX, 0.0f, drawn.data(), drawn.data() + drawn.size());
    ImVec2 at = ImGui::GetCursorScreenPos();
    at.y += std::max((row_height - size.y) * 0.5f, 0.0f);
    ImGui::Dummy(ImVec2(std::max(size.x, 1.0f), row_height));
    ImGui::GetWindowDrawList()->AddText(used, used->FontSize, at, to_im_color(color), drawn.data(),
                                        drawn.data() + drawn.size());
}

// One row: tag, label (the clickable part), description. True when clicked.
bool entry_row(const PaletteEntry& entry, bool selected, const Palette& palette, bool scroll_to) {
    const UiFonts& fonts = window_context().fonts;
    ImFont* bold = fonts.bold ? fonts.bold : ImGui::GetFont();
    const float row_height = bold->FontSize;
    row_part(fonts.small, palette.accent, palette_tag_text(entry.tag), row_height);
    ImGui::SameLine();

    std::string label = row_text(entry.label);
    ImVec2 size = bold->CalcTextSizeA(bold->FontSize, FLT_MAX, 0.0f, label.data(), label.data() + label.size());
    ImVec2 at = ImGui::GetCursorScreenPos();
    bool clicked = ImGui::Selectable("##entry", selected, ImGuiSelectableFlags_None,
                                     ImVec2(std::max(size.x, 1.0f), row_height));
    ImGui::GetWindowDrawList()->AddText(bold, bold->FontSize, at, ImGui::GetColorU32(ImGuiCol_Text), label.data(),
                                        label.data() + label.size());
    if (scroll_to) {
        const ImRect& visible = ImGui::GetCurrentWindow()->InnerClipRect;
        ImRect item(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
        if (item.Min.y < visible.Min.y) ImGui::SetScrollHereY(0.0f);
        else if (item.Max.y > visible.Max.y) ImGui::SetScrollHereY(1.0f);
    }
    ImGui::SameLine();
    row_part(fonts.small, palette.text_dim, entry.description, row_height);
    return clicked;
}

}  // namespace

void command_palette_body(EditorApp& app, const Palette& palette, bool& finished) {
    // The query keeps the keyboard focus. It is taken in this very frame
    // and only while nothing is held: a focus request lands a frame later,
    // and landing in the frame a click began it would take that click's
    // active id, so a click on a row, a button or another window would
    // never complete.
    dialog_strong_label(palette.text, "Search:");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(kQueryWidth);
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const ImGuiID refocus_key = ImGui::GetID("palette_refocus");
    const ImGuiID query_id = ImGui::GetID("##palette_query");
    if (!ImGui::IsAnyItemActive() && !any_mouse_button_down()) {
        // The field starts editing as when it is reached from the keyboard.
        GImGui->NavActivateInputId = query_id;
        // That selects the whole query. On opening, typing then replaces the
        // last query; taken back after a click elsewhere, the editing goes
        // on at the query's end instead.
        if (!ImGui::IsWindowAppearing()) storage->SetBool(refocus_key, true);
    }
    CappedFieldResult query = capped_input_text("##palette_query", app.palette_query,
                                                "Panels, filters, objects, find/replace (replace:old->new), commands…");
    if (query.cut) app.status = "The query was cut to 64 KiB";
    if (query.active && storage->GetBool(refocus_key)) {
        if (ImGuiInputTextState* state = ImGui::GetInputTextState(query_id)) {
            state->Stb.cursor = state->CurLenW;
            state->ClearSelection();
        }
        storage->SetBool(refocus_key, false);
    }
    ImGui::SameLine();
    if (ImGui::Button("Clear")) app.palette_query.clear();
    ImGui::Separator();

    // The entries and the keyboard; the selection lives in the window's
    // own storage, so it outlasts the palette being closed.
    const std::vector<PaletteEntry> entries = palette_entries(app, app.palette_query);
    const std::size_t count = entries.size();
    const ImGuiID selection_key = ImGui::GetID("palette_selection");
    const auto stored = static_cast<std::size_t>(std::max(storage->GetInt(selection_key, 0), 0));
    const PaletteKeys keys = take_palette_keys();
    const std::size_t selection = palette_keyboard_step(stored, count, keys.down, keys.up);
    storage->SetInt(selection_key, static_cast<int>(selection));
    std::optional<std::size_t> chosen;
    if (keys.enter && count > 0) chosen = selection;

    // The rows in view.
    if (begin_fitted_scroll_area("palette_results", kListMaxHeight)) {
        ImGuiListClipper clipper;
        clipper.Begin(static_cast<int>(count));
        if (count > 0) clipper.ForceDisplayRangeByIndices(static_cast<int>(selection), static_cast<int>(selection) + 1);
        while (clipper.Step()) {
            for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
                auto index = static_cast<std::size_t>(i);
                ImGui::PushID(i);
                bool scroll_to = index == selection && (keys.down || keys.up);
                // A click wins over Enter in the same frame.
                if (entry_row(entries[index], index == selection, palette, scroll_to)) chosen = index;
                ImGui::PopID();
            }
        }
    }
    end_fitted_scroll_area();

    // At most one entry runs a frame; the palette then closes.
    if (chosen) {
        run_palette_action(app, entries[*chosen].action);
        finished = true;
    }

    // The footer: the keys and the close button.
    ImGui::Separator();
    dialog_small_label(palette.text_dim, "↑/↓ Navigate · Enter Run · find:<text> · replace:old->new");
    align_to_right_for("Close (Esc)");
    if (ImGui::Button("Close (Esc)")) finished = true;
}

}  // namespace tavorline
