#pragma once

// Option records the state holds for dialogs, panels and the assistant.

#include <cstdint>
#include <string>
#include <vector>

namespace tavorline {

struct HtmlSetup {
    std::string extension = ".html";
    std::uint8_t markup = 0;  // 0 "HTML5 Semantic", 1 "XHTML 1.0 Transitional", 2 "HTML5 + CSS Grid"
    bool include_slices = true;
    bool center_stage = true;
    bool viewport_meta = true;
    bool export_background = true;

    friend bool operator==(const HtmlSetup&, const HtmlSetup&) = default;
};

struct PageSetup {
    std::uint8_t paper = 0;  // 0 Letter
    bool landscape = false;
    float margin_in = 0.5f;
    float scale_percent = 100.0f;
    bool fit_artwork = true;

    friend bool operator==(const PageSetup&, const PageSetup&) = default;
};

enum class BrowserMode : std::uint8_t { Open, Import, Save, Export };

struct BrowserEntry {
    std::string name;
    bool is_folder = false;
    std::uint64_t size = 0;
};

struct Behavior {
    std::string event;
    std::string action;
    std::string argument;

    friend bool operator==(const Behavior&, const Behavior&) = default;
};

enum class ViewMode : std::uint8_t { Original, Preview, TwoUp, FourUp };
enum class RulerUnits : std::uint8_t { Px, In, Cm, Mm };

struct ChatMessage {
    std::string role;  // "user", "assistant" or "error"
    std::string text;
};

enum class AiContextScope : std::uint8_t { Selection, Page, Document };

}  // namespace tavorline
