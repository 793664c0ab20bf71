/*
 * Builds the list of entries the command palette offers for a query and carries out the one
 * chosen. Entries that do not change are made once, on first use, and kept with lower-cased texts;
 * the objects of the current page and a replace request are worked out anew for each query.
 * palette_entries joins them in a set order: replace, leading entries, objects, catalogue. An
 * entry carries its action as a variant, and run_palette_action picks the work to do from the type
 * it holds.
 */
#include "app/automation/command_palette.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "app/commands.h"
#include "app/layout/shortcut_keys.h"
#include "app/edit/selection.h"
#include "app/editor_app.h"
#include "app/find_replace/find_replace.h"
#include "app/object/insert_shapes.h"
#include "app/object/live_filters.h"
#include "app/tools/retouch.h"
#include "app/view.h"
#include "app/workspace/presets.h"
#include "base/utf8.h"
#include "doc/document.h"

namespace tavorline {

namespace {

using namespace chord;

struct PanelShortcut {
    PanelKind kind;
    ShortcutKeys shortcut;  // empty: none
};

// Row order is the order shown. Each panel kind needs its row: a missing one would be filled with
// zeros at the end and appear as another entry for the kind whose value is 0.
constexpr std::array<PanelShortcut, kPanelKindCount> kPanelShortcuts = {{
    {PanelKind::Optimize, plain(Key::F6)},
    {PanelKind::History, shift(Key::F10)},
    {PanelKind::Align, {}},
    {PanelKind::Path, {}},
    {PanelKind::Pages, plain(Key::F5)},
    {PanelKind::States, shift(Key::F2)},
    {PanelKind::Layers, plain(Key::F2)},
    {PanelKind::Styles, ctrl(Key::F11)},
    {PanelKind::ColorPalette, {}},
    {PanelKind::ColorMixer, shift(Key::F9)},
    {PanelKind::Swatches, ctrl(Key::F9)},
    {PanelKind::Info, alt_shift(Key::F12)},
    {PanelKind::SpecialChars, {}},
    {PanelKind::ImageEditing, {}},
    {PanelKind::AutoShapes, {}},
    {PanelKind::AutoShapeProps, {}},
    {PanelKind::DocumentLibrary, {}},  // F11 is the application's full-screen key
    {PanelKind::CommonLibrary, plain(Key::F7)},
    {PanelKind::CssProperties, ctrl(Key::F7)},
    {PanelKind::Url, alt_shift(Key::F10)},
    {PanelKind::Behaviors, shift(Key::F3)},
}};

// label_name is shown and searched, while preset is what apply_workspace_preset receives, so a
// label can be reworded freely: "RV8 Dual-Column" selects "Dual-Column".
struct Layout {
    std::string_view label_name;
    std::string_view preset;
};

constexpr std::array<Layout, 3> kLayouts = {{
    {"Expanded Mode", "Expanded Mode"},
    {"RV8 Dual-Column", "Dual-Column"},
    {"All Panels Floating", "All Panels Floating"},
}};

struct Filter {
    std::string_view key;
    std::string_view name;
    std::string_view description;
};

// A key must be known to palette_filter_effect or have its own branch in run_palette_action. The
// last branch there clears the live filters, and a new key that neither place knows would end up
// in it.
constexpr std::array<Filter, 11> kFilters = {{
    {"drop_shadow", "Drop Shadow", "Add non-destructive Live Drop Shadow"},
    {"inner_shadow", "Inner Shadow", "Add non-destructive Live Inner Shadow"},
    {"outer_glow", "Outer Glow", "Add non-destructive Live Outer Glow"},
    {"inner_glow", "Inner Glow", "Add non-destructive Live Inner Glow"},
    {"inner_bevel", "Inner Bevel", "Add non-destructive Live Inner Bevel"},
    {"gaussian_blur", "Gaussian Blur", "Add non-destructive Gaussian Blur"},
    {"brightness", "Brightness / Contrast", "Add Live Brightness/Contrast filter"},
    {"sharpen", "Sharpen", "Apply Sharpen bitmap filter"},
    {"dodge", "Dodge (Brighten)", "Apply Dodge filter"},
    {"burn", "Burn (Darken)", "Apply Burn filter"},
    {"clear", "Clear All Live Filters", "Remove all live effects from selection"},
}};

constexpr std::array<std::string_view, 10> kWidgets = {
    "Primary Button", "Checkbox (Checked)", "Radio Button", "Text Input Field", "Dropdown ComboBox",
    "Toggle Switch",  "Modal Card",         "Progress Bar", "Navigation Bar",   "Badge Pill",
};

// An entry of the fixed tables with its texts lower-cased once.
struct FixedEntry {
    PaletteEntry entry;
    std::string label_lower;
    std::string description_lower;
};

FixedEntry fixed(std::string label, std::string description, PaletteAction action, PaletteTag tag) {
    FixedEntry fixed{PaletteEntry{std::move(label), std::move(description), std::move(action), tag}, {}, {}};
    // The lower-cased texts are read from the stored entry, because the parameters have already
    // been moved from.
    lower_for_search(fixed.entry.label, fixed.label_lower);
    lower_for_search(fixed.entry.description, fixed.description_lower);
    return fixed;
}

// Every entry that comes before the objects.
const std::vector<FixedEntry>& leading_entries() {
    // Built on the first call and then shared, so nothing in it may depend on the document or on
    // settings that change while the program runs. With a blank query the entries appear in the
    // order they are pushed.
    static const std::vector<FixedEntry> entries = [] {
        std::vector<FixedEntry> list;
        list.push_back(fixed(fmt::format("Find & Replace… ({})", shortcut_text(ctrl(Key::F))),
                             "Open Find & Replace dialog for text and object names", PaletteFindReplace{},
                             PaletteTag::Action));
        // F11 is the application's full screen, not the canvas's.
        list.push_back(fixed(fmt::format("Full Screen Canvas ({})", shortcut_text({plain(Key::Tab), plain(Key::F4)})),
                             "Toggle full-screen distraction-free canvas mode", PaletteFullScreen{}, PaletteTag::View));
        list.push_back(fixed("Reset Workspace Layout", "Restore all RV8 docks, toolbars, and default panel groups",
                             PaletteResetWorkspace{}, PaletteTag::View));
        for (const Layout& layout : kLayouts) {
            list.push_back(fixed(fmt::format("Workspace: {}", layout.label_name), "Switch panel docking preset",
                                 PaletteLayout{layout.preset}, PaletteTag::Layout));
        }
        for (const PanelShortcut& panel : kPanelShortcuts) {
            std::string description = panel.shortcut.empty()
                                          ? std::string("Open or focus panel")
                                          : fmt::format("Open or focus panel ({})", shortcut_text(panel.shortcut));
            list.push_back(fixed(fmt::format("Open / Focus {}", panel_title(panel.kind)), std::move(description),
                                 PalettePanel{panel.kind}, PaletteTag::Panel));
        }
        for (const Filter& filter : kFilters) {
            list.push_back(fixed(fmt::format("Filter: {}", filter.name), std::string(filter.description),
                                 PaletteFilter{filter.key}, PaletteTag::Filter));
        }
        for (std::string_view widget : kWidgets) {
            list.push_back(fixed(fmt::format("Insert {}", widget), "Insert Common Library UI component onto canvas",
                                 PaletteWidget{widget}, PaletteTag::Widget));
        }
        return list;
    }();
    return entries;
}

const std::vector<FixedEntry>& catalogue_entries() {
    // Kept apart from the leading entries because palette_entries puts the objects between the
    // two.
    static const std::vector<FixedEntry> entries = [] {
        std::vector<FixedEntry> list;
        for (const CommandEntry& command : COMMAND_CATALOG) {
            list.push_back(fixed(std::string(command.id), std::string(command.description), PaletteCmd{command.id},
                                 PaletteTag::Cmd));
        }
        return list;
    }();
    return entries;
}

const std::array<std::string, 9>& lowered_tags() {
    static const std::array<std::string, 9> tags = [] {
        std::array<std::string, 9> lowered;
        // The array is indexed by the value of PaletteTag, which has to run from 0 without gaps. A
        // tenth tag needs a longer array, or the lookup in keeps would read past the end.
        for (std::size_t i = 0; i < lowered.size(); ++i) {
            lower_for_search(palette_tag_text(static_cast<PaletteTag>(i)), lowered[i]);
        }
        return lowered;
    }();
    return tags;
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool keeps(const FixedEntry& fixed, std::string_view q) {
    // q must already be trimmed and lower-cased, as the comparison is exact. The tag counts as
    // text too: "widget" occurs in no widget's label or description, yet keeps all ten through
    // "[widget]".
    return q.empty() || contains(fixed.label_lower, q) || contains(fixed.description_lower, q) ||
           contains(lowered_tags()[static_cast<std::size_t>(fixed.entry.tag)], q);
}

// "replace:" or "Replace:" then "find -> replacement"; only these two
// spellings of the prefix.
std::optional<PaletteReplace> replace_request(std::string_view query) {
    // Works on the query before lower-casing, so the case of both texts survives: "replace: Foo ->
    // Bar" gives find "Foo" and replacement "Bar".
    if (!query.starts_with("replace:") && !query.starts_with("Replace:")) return std::nullopt;
    std::string_view rest = query.substr(8);
    // The first arrow splits, so "a->b->c" finds "a" and puts "b->c" in its place. Nothing after
    // the arrow gives an empty replacement; nothing before it yields no entry.
    std::size_t arrow = rest.find("->");
    if (arrow == std::string_view::npos) return std::nullopt;
    std::string find(trim_white_space(rest.substr(0, arrow)));
    if (find.empty()) return std::nullopt;
    return PaletteReplace{std::move(find), std::string(trim_white_space(rest.substr(arrow + 2)))};
}

// The objects of the current page whose name or text holds the term, as
// entries, kept by the same filter as the others unless `always` (a "find:"
// query keeps every object it found).
void append_objects(const EditorApp& app, std::string_view term, std::string_view q, bool always,
                    std::vector<PaletteEntry>& out) {
    // An empty term is contained in every string, so a bare "find:" would otherwise list every
    // object.
    if (app.doc.pages.empty() || term.empty()) return;
    const Page& page = current_page_ref(app.doc);
    const std::string& object_tag = lowered_tags()[static_cast<std::size_t>(PaletteTag::Object)];
    const bool tag_keeps = contains(object_tag, q);
    std::string name_lower, text_lower, layer_lower, label_lower, description_lower;
    for (std::size_t l = 0; l < page.layers.size(); ++l) {
        const Layer& layer = page.layers[l];
        std::string description = fmt::format("Layer: {} · Jump & select on canvas", layer.name);
        lower_for_search(description, description_lower);
        const bool description_keeps = contains(description_lower, q);
        for (std::size_t o = 0; o < layer.objects.size(); ++o) {
            const Obj& object = layer.objects[o];
            lower_for_search(object.name, name_lower);
            bool found = contains(name_lower, term);
            if (!found) {
                if (const Text* text = std::get_if<Text>(&object.kind)) {
                    lower_for_search(text->text, text_lower);
                    found = contains(text_lower, term);
                }
            }
            if (!found) continue;
            // For a plain query a match in the object's text alone is not enough. With the text
            // "Hello" in an object named "Caption" on a layer named "Base", "hello" is found but
            // then dropped, as neither tag, description nor label holds it; "find:hello" sets
            // always and keeps the object.
            if (!always && !tag_keeps && !description_keeps) {
                // Spells out in lower case the label built below, so the two wordings have to be
                // changed together. For a plain query a name match passes here, because the label
                // contains the name.
                label_lower.assign("select \"").append(name_lower).append("\"");
                if (!contains(label_lower, q)) continue;
            }
            // The indexes are positions at the time of the query, so the list has to be built
            // again after layers or objects are added, moved or deleted.
            out.push_back(PaletteEntry{fmt::format("Select \"{}\"", object.name), description, PaletteObject{l, o},
                                       PaletteTag::Object});
        }
    }
}

bool is_ascii(std::string_view text) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the comparison without
    // the cast.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::string_view palette_tag_text(PaletteTag tag) {
    switch (tag) {
        case PaletteTag::Replace: return "[Replace]";
        case PaletteTag::Action: return "[Action]";
        case PaletteTag::View: return "[View]";
        case PaletteTag::Layout: return "[Layout]";
        case PaletteTag::Panel: return "[Panel]";
        case PaletteTag::Filter: return "[Filter]";
        case PaletteTag::Widget: return "[Widget]";
        case PaletteTag::Object: return "[Object]";
        case PaletteTag::Cmd: return "[Cmd]";
    }
    return "[Cmd]";
}

// Plain ASCII is folded directly into out, reusing its storage; anything else goes to
// unicode_lower. Query and entry texts must both pass through here so that their folding agrees.
void lower_for_search(std::string_view text, std::string& out) {
    if (!is_ascii(text)) {
        out = unicode_lower(text);
        return;
    }
    out.resize(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        out[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
}

// The replace entry and the objects are not counted, so this equals the length of the list for a
// blank query, whatever the document holds.
std::size_t palette_fixed_entry_count() { return leading_entries().size() + catalogue_entries().size(); }

std::vector<PaletteEntry> palette_entries(const EditorApp& app, std::string_view query) {
    const std::string_view trimmed = trim_white_space(query);
    std::string q;
    lower_for_search(trimmed, q);
    std::vector<PaletteEntry> out;

    if (std::optional<PaletteReplace> replace = replace_request(trimmed)) {
        std::string label = fmt::format("Replace \"{}\" -> \"{}\"", replace->find, replace->replacement);
        out.push_back(PaletteEntry{std::move(label), "Replace across all object names and text on page",
                                   std::move(*replace), PaletteTag::Replace});
    }
    for (const FixedEntry& fixed : leading_entries()) {
        if (keeps(fixed, q)) out.push_back(fixed.entry);
    }
    if (!q.empty()) {
        // Tested on the lower-cased query, so "Find:" and "FIND:" work too, unlike the replace
        // prefix. q keeps the prefix; only term loses it, and term is a view into q, which must
        // not change while it is in use.
        const bool find_prefix = q.starts_with("find:");
        std::string_view term = q;
        if (find_prefix) term = trim_white_space(term.substr(5));
        append_objects(app, term, q, find_prefix, out);
    }
    for (const FixedEntry& fixed : catalogue_entries()) {
        if (keeps(fixed, q)) out.push_back(fixed.entry);
    }
    return out;
}

// Stops at both ends without wrapping. With five entries, down at 4 stays at 4; a selection of 9
// left over from a longer list becomes 2 when only three remain, and an empty list gives 0.
std::size_t palette_keyboard_step(std::size_t selection, std::size_t count, bool arrow_down, bool arrow_up) {
    if (arrow_down && count > 0) selection = std::min(selection + 1, count - 1);
    if (arrow_up && selection > 0) selection -= 1;
    return count == 0 ? 0 : std::min(selection, count - 1);
}

// Gives nothing for sharpen, dodge, burn and clear, which run_palette_action carries out through
// other calls, so an empty result is not an error.
std::optional<LiveEffect> palette_filter_effect(std::string_view key) {
    // Colours as given, stored premultiplied like every colour.
    if (key == "drop_shadow") return DropShadow{6.0f, 45.0f, 8.0f, premultiplied(0, 0, 0, 128), true};
    if (key == "inner_shadow") return InnerShadow{4.0f, 6.0f, premultiplied(0, 0, 0, 110), true};
    if (key == "outer_glow") return Glow{8.0f, opaque(244, 185, 66), false, true};
    if (key == "inner_glow") return Glow{6.0f, opaque(255, 224, 140), true, true};
    if (key == "inner_bevel") {
        // White at alpha 180 is stored as 180 in all four channels, since each colour is scaled by
        // 180/255.
        return Bevel{4.0f, premultiplied(255, 255, 255, 180), premultiplied(0, 0, 0, 140), true};
    }
    if (key == "gaussian_blur") return GaussianBlur{4.0f, true};
    if (key == "brightness") return ColorAdjust{0.12f, 0.1f, 1.0f, true};
    return std::nullopt;
}

void run_palette_action(EditorApp& app, const PaletteAction& action) {
    // The branch is chosen at compile time from the type of the action. There is no final else, so
    // an action type added without a branch still compiles and does nothing when chosen.
    std::visit(
        [&app](const auto& chosen) {
            using Chosen = std::decay_t<decltype(chosen)>;
            if constexpr (std::is_same_v<Chosen, PaletteCmd>) {
                if (Result<std::string> reply = run_command(app, chosen.id)) app.status = *reply;
            } else if constexpr (std::is_same_v<Chosen, PalettePanel>) {
                app.panels_hidden = false;
                app.show_right_dock = true;
                open_or_focus_panel(app, chosen.kind);
            } else if constexpr (std::is_same_v<Chosen, PaletteLayout>) {
                apply_workspace_preset(app, std::string(chosen.preset));
            } else if constexpr (std::is_same_v<Chosen, PaletteFullScreen>) {
                toggle_full_screen_canvas(app);
            } else if constexpr (std::is_same_v<Chosen, PaletteResetWorkspace>) {
                app.panels_hidden = false;
                // These flags are what sets the reset apart from the layout entry for the same
                // preset, which applies the preset alone.
                app.show_tools = app.show_right_dock = app.show_inspector = app.show_main_toolbar = true;
                apply_workspace_preset(app, "Expanded Mode");
            } else if constexpr (std::is_same_v<Chosen, PaletteFindReplace>) {
                app.find_replace_visible = true;
            } else if constexpr (std::is_same_v<Chosen, PaletteObject>) {
                // The selection is an index into the active layer, so the layer is set first; the
                // other way round the index would meet the layer that was active before.
                app.active_layer = chosen.layer;
                select_only(app, chosen.object);
                app.status = "Selected object from search";
            } else if constexpr (std::is_same_v<Chosen, PaletteReplace>) {
                // The entry promises text and names: a colour scope left chosen
                // in Find and Replace would recolour objects instead.
                app.find_text = chosen.find;
                // replace_all_matches receives only the app, so the request has to be written into
                // the find fields first. They keep these values afterwards.
                app.replace_text = chosen.replacement;
                app.find_scope = kFindScopeText;
                replace_all_matches(app);
            } else if constexpr (std::is_same_v<Chosen, PaletteFilter>) {
                if (std::optional<LiveEffect> effect = palette_filter_effect(chosen.key)) {
                    add_live_filter(app, *effect);
                } else if (chosen.key == "sharpen") {
                    retouch_with_tool(app, Tool::Sharpen);
                } else if (chosen.key == "dodge") {
                    retouch_with_tool(app, Tool::Dodge);
                } else if (chosen.key == "burn") {
                    retouch_with_tool(app, Tool::Burn);
                } else {
                    clear_live_filters(app);
                }
            } else if constexpr (std::is_same_v<Chosen, PaletteWidget>) {
                insert_common_widget(app, chosen.name);
            }
        },
        action);
}

}  // namespace tavorline
