#include "ui/frame_pacing.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tavorline {

namespace {

// FNV-1a over the bytes of plain values.
struct Hasher {
    std::uint64_t value = 1469598103934665603ull;

    template <class T>
    void add(const T& item) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &item, sizeof(T));
        for (unsigned char byte : bytes) value = (value ^ byte) * 1099511628211ull;
    }
    void add(ImVec2 v) {
        add(v.x);
        add(v.y);
    }
};

ImGuiID id_of(const ImGuiWindow* window) { return window ? window->ID : 0; }

}  // namespace

ToolkitSummary summarize_toolkit_frame() {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    ToolkitSummary summary;
    Hasher h;
    h.add(g.HoveredId);
    h.add(g.ActiveId);
    h.add(id_of(g.HoveredWindow));
    h.add(id_of(g.NavWindow));
    h.add(id_of(g.MovingWindow));
    h.add(g.MouseCursor);
    h.add(g.DragDropActive);
    h.add(g.WantTextInputNextFrame);
    h.add(g.OpenPopupStack.Size);
    for (const ImGuiPopupData& popup : g.OpenPopupStack) h.add(popup.PopupId);
    for (const ImGuiWindow* window : g.Windows) {
        if (!window->Active) continue;
        h.add(window->ID);
        h.add(window->Pos);
        h.add(window->Size);
        h.add(window->ContentSize);
        h.add(window->Scroll);
        // A window that appears is hidden for its first frame while it is
        // measured. Child windows also count hidden frames while clipped
        // away, for as long as they are, so only top windows are asked.
        // (Auto-fitting shows in the size; its counters are set again by
        // every frame that asks for a fitted height.)
        if (window->Flags & ImGuiWindowFlags_ChildWindow) continue;
        if (window->HiddenFramesCanSkipItems > 0 || window->HiddenFramesCannotSkipItems > 0 ||
            window->HiddenFramesForRenderOnly > 0) {
            summary.pending = true;
        }
    }
    // A table shown for the first time lays its columns out from what the
    // frame put in them: until they are fitted it is drawn with slivers.
    for (int n = 0; n < g.Tables.GetMapSize(); ++n) {
        const ImGuiTable* table = g.Tables.TryGetMapData(n);
        if (!table || table->LastFrameActive != g.FrameCount) continue;
        for (int c = 0; c < table->ColumnsCount; ++c) {
            if (table->Columns[c].AutoFitQueue != 0) summary.pending = true;
        }
    }
    // A focus or activation request is carried out in the next frame.
    if (g.NavMoveSubmitted || g.NavMoveForwardToNextFrame || g.NavNextActivateId != 0) summary.pending = true;
    summary.hash = h.value;
    return summary;
}

std::optional<double> caret_blink_delay() {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    if (!g.IO.ConfigInputTextCursorBlink || g.ActiveId == 0 || g.InputTextState.ID != g.ActiveId) return std::nullopt;
    // Over a selection the caret is not drawn (ui/capped_text.h): nothing blinks.
    if (g.InputTextState.HasSelection()) return std::nullopt;
    // The toolkit shows the caret while its timer is at most 0 (just after
    // typing) and for the first 0.8 s of every 1.2 s after that.
    const double timer = g.InputTextState.CursorAnim;
    constexpr double kPeriod = 1.2, kShown = 0.8;
    double delay = 0.0;
    if (timer <= 0.0) {
        delay = -timer + kShown;
    } else {
        double phase = std::fmod(timer, kPeriod);
        delay = phase <= kShown ? kShown - phase : kPeriod - phase;
    }
    // Just past the change, so that the frame drawn then shows it.
    return delay + 0.01;
}

std::optional<double> layout_memory_delay() {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    if (g.SettingsDirtyTimer <= 0.0f) return std::nullopt;
    return static_cast<double>(g.SettingsDirtyTimer);
}

void write_layout_memory() {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    if (g.SettingsDirtyTimer <= 0.0f) return;
    g.SettingsDirtyTimer = 0.0f;
    if (g.IO.IniFilename) ImGui::SaveIniSettingsToDisk(g.IO.IniFilename);
    else g.IO.WantSaveIniSettings = true;
}

void note_frame(FramePacer& pacer, bool had_input, const ToolkitSummary& summary) {
    const bool changed = summary.pending || summary.hash != pacer.last_hash;
    pacer.last_hash = summary.hash;
    if (pacer.frames_owed > 0) --pacer.frames_owed;
    if (had_input) {
        pacer.frames_owed = kFramesAfterInput;
        pacer.settling_run = 0;
        return;
    }
    if (!changed) {
        pacer.settling_run = 0;
        return;
    }
    if (pacer.settling_run < kMostSettlingFrames) {
        ++pacer.settling_run;
        pacer.frames_owed = std::max(pacer.frames_owed, 1);
    }
}

}  // namespace tavorline
