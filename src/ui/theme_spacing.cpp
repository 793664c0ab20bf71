#include "ui/theme_spacing.h"

#include <imgui_internal.h>

namespace tavorline {

ImVec2 theme_item_spacing() {
    const ImGuiContext& context = *ImGui::GetCurrentContext();
    // The oldest push of the spacing remembers the value it replaced.
    for (const ImGuiStyleMod& mod : context.StyleVarStack) {
        if (mod.VarIdx == ImGuiStyleVar_ItemSpacing) return ImVec2(mod.BackupFloat[0], mod.BackupFloat[1]);
    }
    return context.Style.ItemSpacing;
}

}  // namespace tavorline
