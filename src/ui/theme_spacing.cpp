#include "ui/theme_spacing.h"

#include <imgui_internal.h>

namespace tavorline {

namespace {

ImVec2 theme_value(ImGuiStyleVar variable, ImVec2 current) {
    const ImGuiContext& context = *ImGui::GetCurrentContext();
    // The oldest push of the variable remembers the value it replaced.
    for (const ImGuiStyleMod& mod : context.StyleVarStack) {
        if (mod.VarIdx == variable) return ImVec2(mod.BackupFloat[0], mod.BackupFloat[1]);
    }
    return current;
}

}  // namespace

ImVec2 theme_item_spacing() { return theme_value(ImGuiStyleVar_ItemSpacing, ImGui::GetStyle().ItemSpacing); }

ImVec2 theme_window_padding() { return theme_value(ImGuiStyleVar_WindowPadding, ImGui::GetStyle().WindowPadding); }

}  // namespace tavorline
