/*
 * Draws the Filters menu: a repeat row, a block of rows for each live effect, the category
 * submenus and a clear row. A row acts on the app while the body is still being drawn, so the
 * effect list is taken before the first row can run. Counted rows get their keyboard index from
 * `nav` in drawing order; the category buttons are not counted, so the arrow keys skip them.
 */
#include <imgui.h>

#include <vector>

#include "app/editor_app.h"
#include "app/layout/shortcut_keys.h"
#include "app/menus/filters_menu.h"
#include "app/menus/menu_actions.h"
#include "app/menus/menu_rows.h"
#include "app/object/live_filters.h"
#include "menus/menu_contents.h"
#include "menus/submenu_button.h"

namespace tavorline {

namespace {

constexpr float kCategoryPopupMinWidth = 180.0f;

// The five category submenus. A row acts, then closes its submenu and the
// Filters menu with it.
void filters_menu(EditorApp& app, MenuNav& nav, const Palette& palette) {
    std::span<const FilterCategory> categories = filter_categories();
    for (std::size_t c = 0; c < categories.size(); ++c) {
        const FilterCategory& category = categories[c];
        // Each category uses the same id text, so the index is what keeps their popups apart.
        ImGui::PushID(static_cast<int>(c));
        if (begin_submenu("filter_category", category.label, palette, kCategoryPopupMinWidth)) {
            for (std::size_t r = 0; r < category.rows.size(); ++r) {
                const FilterRow& row = category.rows[r];
                // The shortcut goes in as the tooltip, shown while the row is hovered.
                if (submenu_row(r, row.label, false, shortcut_text(row.keys))) {
                    row.action(app);
                    // Submenu rows do not pass through the counted rows, so the close request has
                    // to be set here.
                    nav.close_requested = true;
                    close_submenu();
                }
            }
            end_submenu();
        }
        ImGui::PopID();
    }
}

}  // namespace

void filters_menu_body(EditorApp& app, MenuNav& nav, const Palette& palette) {
    bool selected = something_selected(app);
    // The effect section lists the effects as the frame starts; rows act on
    // their positions.
    std::vector<LiveEffect> effects = primary_effects(app);

    // While this row is disabled it takes no index, and the first effect row below becomes row 0
    // instead of 1.
    if (menu_item(nav, palette, repeat_filter_enabled(app), repeat_filter_label(app), shortcut_text(kRepeatFilterKeys))) {
        repeat_last_filter(app);
    }
    if (!effects.empty()) {
        menu_label(palette, effects_section_caption(effects.size()));
        for (std::size_t j = 0; j < effects.size(); ++j) {
            const LiveEffect& effect = effects[j];
            menu_label(palette, effect_caption(effect));
            // A local copy that the check row inverts: for a ticked effect a click leaves false
            // here, and false is what gets stored.
            bool enabled = effect_enabled(effect);
            if (menu_check_item(nav, palette, enabled, effect_enable_label(effect), "")) {
                set_live_filter_enabled(app, j, enabled);
            }
            if (menu_item(nav, palette, true, effect_remove_label(effect), "")) {
                remove_live_filter(app, j);
                // After a removal the positions in `effects` may no longer match the app's, so the
                // rest of the section waits for the next frame.
                break;
            }
        }
    }
    ImGui::Separator();
    menu_label(palette, "Add live filter (edit values in Properties):");
    ImGui::BeginDisabled(!selected);
    ImGui::BeginGroup();
    filters_menu(app, nav, palette);
    ImGui::EndGroup();
    ImGui::EndDisabled();
    ImGui::Separator();
    if (menu_item(nav, palette, selected, "Clear All Live Filters", "")) clear_live_filters(app);
}

}  // namespace tavorline
