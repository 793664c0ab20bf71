/*
 * Builds the stock panel layouts and switches the workspace to one of them by name.
 * `apply_workspace_preset` records the name, fills a `PresetFlags` for most presets, lets
 * `apply_flags` copy it into the app, and then replaces `app.panel_groups` where the preset has a
 * list of its own. Replacing the list drops whatever groups the user had arranged. The builders
 * use fixed ids below 100, so these never meet ids from `take_panel_group_id`.
 */
#include "app/workspace/presets.h"

#include "app/editor_app.h"
#include "app/view.h"

namespace tavorline {

namespace {

using K = PanelKind;

// `active` counts from 0 within `tabs` and is not checked here. The group starts expanded and
// hangs below nothing, as `PanelGroup` defaults.
PanelGroup make_group(std::uint64_t id, DockZone zone, std::vector<PanelKind> tabs, std::size_t active, Vec2f pos,
                      float body_height, float width) {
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

struct FloatingPresetPanel {
    std::uint64_t id;
    PanelKind kind;
    Vec2f pos;
    float body_height;
};

// The panels "All Panels Floating" pulls out, in order; each window is 236 wide.
constexpr FloatingPresetPanel kFloatingPresetPanels[] = {
    {21, K::ColorMixer, {290, 68}, 128},    {22, K::Info, {290, 224}, 96},
    {23, K::Url, {290, 348}, 110},          {24, K::Behaviors, {290, 486}, 110},
    {25, K::ImageEditing, {536, 68}, 152},  {26, K::SpecialChars, {536, 248}, 134},
    {27, K::CommonLibrary, {536, 410}, 118}, {28, K::AutoShapeProps, {74, 540}, 108},
};
constexpr float kFloatingPresetWidth = 236.0f;

// Which fields a preset sets; nothing means "left as it was".
struct PresetFlags {
    std::optional<bool> tools_collapsed;
    std::optional<ToolsZone> tools_zone;
    // This and `inspector_visible` are copied whether true or false, while `dock_zone_right`,
    // `inspector_expanded` and `closes_welcome` act only when true and otherwise leave the app as
    // it was.
    bool dock_visible = true;
    std::optional<bool> dock_collapsed;
    bool dock_zone_right = true;
    bool inspector_visible = true;
    bool inspector_expanded = true;
    bool closes_welcome = false;
};

void apply_flags(EditorApp& app, const PresetFlags& flags) {
    app.show_main_toolbar = true;
    app.show_tools = true;
    if (flags.tools_collapsed) app.tools_collapsed = *flags.tools_collapsed;
    if (flags.tools_zone) app.tools_zone = *flags.tools_zone;
    app.show_right_dock = flags.dock_visible;
    if (flags.dock_collapsed) app.right_dock_collapsed = *flags.dock_collapsed;
    if (flags.dock_zone_right) app.panels_dock_zone = ToolsZone::Right;
    // A flyout kind set under an earlier Iconic Mode would otherwise stay set after the switch.
    app.iconic_flyout_kind.reset();
    app.show_inspector = flags.inspector_visible;
    if (flags.inspector_expanded) app.bottom_collapsed = false;
    app.panels_hidden = false;
    if (flags.closes_welcome) app.welcome_visible = false;
}

}  // namespace

// Places each of the 21 kinds exactly once, so switching to this layout leaves no panel closed.
// Index 3 in the fourth group is `AutoShapes`.
std::vector<PanelGroup> expanded_panel_groups() {
    const DockZone outer = DockZone::RightOuter;
    return {
        make_group(1, outer, {K::Optimize, K::History, K::Align, K::Path}, 0, {740, 62}, 182, 286),
        make_group(2, outer, {K::Pages, K::States, K::Layers, K::Behaviors}, 2, {740, 270}, 140, 286),
        make_group(3, outer, {K::Styles, K::ColorPalette, K::ColorMixer, K::Swatches}, 1, {740, 440}, 176, 286),
        make_group(4, outer, {K::Info, K::SpecialChars, K::ImageEditing, K::AutoShapes, K::AutoShapeProps}, 3,
                   {740, 600}, 104, 286),
        make_group(5, outer, {K::DocumentLibrary, K::CommonLibrary, K::CssProperties, K::Url}, 0, {740, 720}, 96,
                   286),
    };
}

std::vector<PanelGroup> dual_column_panel_groups() {
    const DockZone inner = DockZone::RightInner;
    const DockZone outer = DockZone::RightOuter;
    return {
        make_group(11, inner, {K::Swatches}, 0, {680, 62}, 142, 268),
        make_group(12, inner, {K::ColorPalette, K::ColorMixer, K::Info}, 0, {680, 232}, 175, 268),
        make_group(13, inner, {K::Align}, 0, {680, 434}, 158, 268),
        make_group(14, outer, {K::Optimize, K::History, K::Path}, 2, {960, 62}, 186, 286),
        make_group(15, outer, {K::Pages, K::States, K::Layers}, 2, {960, 274}, 140, 286),
        make_group(16, outer, {K::Styles}, 0, {960, 440}, 98, 286),
        make_group(17, outer,
                   {K::SpecialChars, K::ImageEditing, K::AutoShapes, K::AutoShapeProps, K::DocumentLibrary,
                    K::CommonLibrary, K::Url, K::Behaviors, K::CssProperties},
                   2, {960, 564}, 112, 286),
    };
}

std::vector<PanelGroup> all_panels_floating_groups() {
    std::vector<PanelGroup> groups = dual_column_panel_groups();
    for (const FloatingPresetPanel& row : kFloatingPresetPanels) {
        for (PanelGroup& group : groups) {
            // Each call removes one occurrence, so it repeats until the kind is gone. The active
            // index is not shifted to follow its tab: group 17 starts on `AutoShapes` at index 2
            // and ends with `AutoShapes`, `DocumentLibrary` and `CssProperties`, showing the last.
            while (remove_panel_from_group(group, row.kind)) {
            }
        }
        remove_empty_panel_groups(groups);
        // Appended after the removal, so a row does not strip its own new window. The eight rows
        // give eight floating windows behind the seven dual-column groups, which stay docked.
        groups.push_back(make_group(row.id, DockZone::Floating, {row.kind}, 0, row.pos, row.body_height,
                                    kFloatingPresetWidth));
    }
    return groups;
}

void apply_workspace_preset(EditorApp& app, const std::string& name) {
    // Stored before the name is tested, so an unknown name is recorded too while nothing else
    // changes. `request_panel_reveal` compares this text with "Iconic Mode".
    app.workspace_preset = name;
    PresetFlags flags;
    if (name == "Expanded Mode" || name == "Dual-Column" || name == "RV8 Dual-Column") {
        flags.tools_collapsed = false;
        flags.dock_collapsed = false;
        apply_flags(app, flags);
        if (name == "Expanded Mode") {
            app.panel_groups = expanded_panel_groups();
            app.status = "Workspace set to Expanded Mode (Single Right Dock)";
        } else {
            app.panel_groups = dual_column_panel_groups();
            app.status = "Workspace set to Dual-Column Dock (Swatches/Color/Align + Optimize/Path/Layers)";
        }
    } else if (name == "Iconic Mode" || name == "Iconic Mode With Panel Names") {
        flags.tools_collapsed = false;
        flags.tools_zone = ToolsZone::Left;
        flags.dock_collapsed = true;
        apply_flags(app, flags);
        app.panel_groups = expanded_panel_groups();
        app.status = name == "Iconic Mode"
                         ? "Workspace set to Iconic Mode (click any dock icon to open flyout, or << to expand)"
                         : "Workspace set to Iconic Mode With Panel Names (click any row or << to expand)";
    } else if (name == "Netbook Mode") {
        // No group list is assigned in this branch: the hidden dock keeps its panels, and
        // `open_or_focus_panel` turns it back on with them.
        flags.tools_collapsed = true;
        flags.dock_visible = false;
        flags.dock_zone_right = false;
        flags.inspector_visible = false;
        flags.inspector_expanded = false;
        apply_flags(app, flags);
        app.status = "Workspace set to Netbook Mode";
    } else if (name == "All Panels Floating") {
        flags.dock_collapsed = false;
        // Keeps the dock on whichever side it was.
        flags.dock_zone_right = false;
        flags.inspector_expanded = false;
        flags.closes_welcome = true;
        apply_flags(app, flags);
        app.panel_groups = all_panels_floating_groups();
        app.status = "Opened all Window Panels (drag headers to snap, drag tabs to group, or click 📌 to dock)";
    } else if (name == "Full Screen") {
        // This preset uses neither the flags nor a group list. Clearing `panels_hidden` first
        // gives the toggle the same starting value whatever was active before.
        app.panels_hidden = false;
        toggle_full_screen_canvas(app);
    }
}

}  // namespace tavorline
