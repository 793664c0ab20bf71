#include "app/workspace/panel_groups.h"

#include <array>

namespace tavorline {

namespace {

struct PanelKindInfo {
    std::string_view variant;
    std::string_view title;
    float body_height;
};

constexpr std::array<PanelKindInfo, kPanelKindCount> kPanelKinds = {{
    {"Optimize", "Optimize", 220}, {"History", "History", 148}, {"Align", "Align", 152},
    {"Path", "Path", 220}, {"Pages", "Pages", 188}, {"States", "States", 188},
    {"Layers", "Layers", 188}, {"Styles", "Styles", 118},
    {"ColorPalette", "Color Palette", 186}, {"ColorMixer", "Color Mixer", 186},
    {"Swatches", "Swatches", 134}, {"Info", "Info", 118},
    {"SpecialChars", "Special Characters", 118}, {"ImageEditing", "Image Editing", 118},
    {"AutoShapes", "Auto Shapes", 118}, {"AutoShapeProps", "Auto Shape Properties", 118},
    {"DocumentLibrary", "Document Library", 118}, {"CommonLibrary", "Common Library", 118},
    {"CssProperties", "CSS Properties", 118}, {"Url", "URL", 118},
    {"Behaviors", "Behaviors", 118},
}};

const PanelKindInfo& info(PanelKind kind) { return kPanelKinds[static_cast<std::size_t>(kind)]; }

PanelGroup make_group(std::uint64_t id, DockZone zone, std::vector<PanelKind> tabs,
                      std::size_t active, Vec2f pos, float body_height, float width) {
    PanelGroup group;
    group.id = id;
    group.tabs = std::move(tabs);
    group.active_tab = active;
    group.zone = zone;
    group.floating_pos = pos;
    group.body_height = body_height;
    group.floating_width = width;
    return group;
}

}  // namespace

std::string_view panel_title(PanelKind kind) { return info(kind).title; }
std::string_view panel_variant_name(PanelKind kind) { return info(kind).variant; }
float panel_default_body_height(PanelKind kind) { return info(kind).body_height; }

std::vector<PanelGroup> expanded_panel_groups() {
    using K = PanelKind;
    const DockZone zone = DockZone::RightOuter;
    return {
        make_group(1, zone, {K::Optimize, K::History, K::Align, K::Path}, 0, {740, 62}, 182, 286),
        make_group(2, zone, {K::Pages, K::States, K::Layers, K::Behaviors}, 2, {740, 270}, 140, 286),
        make_group(3, zone, {K::Styles, K::ColorPalette, K::ColorMixer, K::Swatches}, 1, {740, 440}, 176, 286),
        make_group(4, zone, {K::Info, K::SpecialChars, K::ImageEditing, K::AutoShapes, K::AutoShapeProps},
                   3, {740, 600}, 104, 286),
        make_group(5, zone, {K::DocumentLibrary, K::CommonLibrary, K::CssProperties, K::Url}, 0,
                   {740, 720}, 96, 286),
    };
}

}  // namespace tavorline
