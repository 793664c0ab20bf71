#include "shell/layout_memory.h"

#include <imgui.h>

#include <cstdint>
#include <span>

#include "platform/atomic_file.h"
#include "platform/path_walk.h"

namespace tavorline {

std::string open_layout_memory(const std::filesystem::path& file) {
    if (!make_folders(file.parent_path().string())) return {};
    std::string path = file.string();
    // A missing or unreadable file is a first start.
    if (Result<std::string> text = read_whole_file(path)) ImGui::LoadIniSettingsFromMemory(text->data(), text->size());
    return path;
}

void save_layout_memory(const std::string& path, bool now) {
    ImGuiIO& io = ImGui::GetIO();
    if (path.empty() || (!now && !io.WantSaveIniSettings)) return;
    io.WantSaveIniSettings = false;
    std::size_t size = 0;
    const char* text = ImGui::SaveIniSettingsToMemory(&size);
    // Rewritten a few seconds after each change: not forced to the disk,
    // which would stall the frame. A refused write keeps the old file.
    (void)write_file_atomically(path, std::span(reinterpret_cast<const std::uint8_t*>(text), size), false);
}

}  // namespace tavorline
