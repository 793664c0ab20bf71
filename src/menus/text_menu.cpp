/*
 * Draws the text menu afresh on each call: a caption, a font submenu, a size submenu, then the
 * table rows for `kTextMenuIndex` below a separator. The current text and the lists of choices are
 * read from the editor first and handed to both submenus, whose clicked rows apply the choice to
 * the editor and ask `nav` to close the menu.
 */
#include <imgui.h>

#include "app/editor_app.h"
#include "app/menus/menu_actions.h"
#include "app/menus/menu_rows.h"
#include "app/menus/text_menu.h"
#include "app/panels/object_kind_row.h"
#include "app/properties.h"
#include "menus/menu_contents.h"
#include "menus/submenu_button.h"

namespace tavorline {

namespace {

// A chosen row closes the whole menu, as every menu row does.
void font_family_submenu(EditorApp& app, const TextChoices& choices, const std::optional<CurrentText>& current,
                         MenuNav& nav) {
    for (std::size_t i = 0; i < choices.families.size(); ++i) {
        const std::string& family = choices.families[i];
        // With no current text the test is false for each row, so none is drawn selected.
        if (submenu_row(i, family, current && current->family == family)) {
            set_primary_font_family(app, family);
            nav.close_requested = true;
            close_submenu();
        }
    }
}

void font_size_submenu(EditorApp& app, const TextChoices& choices, const std::optional<CurrentText>& current,
                       MenuNav& nav) {
    for (std::size_t i = 0; i < choices.sizes.size(); ++i) {
        float size = choices.sizes[i];
        if (submenu_row(i, text_size_label(size), current && same_text_size(current->size, size))) {
            apply_menu_text_size(app, size);
            nav.close_requested = true;
            // `close_submenu` closes just the popup holding this row; the menu around it is closed
            // through `nav.close_requested`.
            close_submenu();
        }
    }
}

}  // namespace

void text_menu(EditorApp& app, MenuNav& nav, const Palette& palette) {
    std::optional<CurrentText> current = current_text(app);
    TextChoices choices = text_choices(app);
    menu_label(palette, text_menu_caption(current));
    if (begin_submenu("text_font", font_submenu_label(current), palette)) {
        font_family_submenu(app, choices, current, nav);
        end_submenu();
    }
    if (begin_submenu("text_size", size_submenu_label(current), palette)) {
        font_size_submenu(app, choices, current, nav);
        end_submenu();
    }
    ImGui::Separator();
    draw_menu_table_rows(menu_rows(kTextMenuIndex), app, nav, palette);
}

}  // namespace tavorline
