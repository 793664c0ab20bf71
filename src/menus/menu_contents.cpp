/*
 * Picks the body for a top menu and draws it into the current window. The Text and Filters menus
 * have functions of their own; the other menus are painted from a table of rows. A row's action
 * runs as soon as that row is drawn, and the shared MenuNav counts the rows and carries the close
 * request back to the popup.
 */
#include "menus/menu_contents.h"

#include <imgui.h>

#include <string>
#include <vector>

#include "app/editor_app.h"
#include "app/files/document_files.h"
#include "app/layout/shortcut_keys.h"
#include "app/menus/menu_rows.h"
#include "base/path_name.h"
#include "menus/submenu_button.h"

namespace tavorline {

namespace {

void open_recent_submenu(EditorApp& app, MenuNav& nav) {
    // A copy, so the loop keeps reading the same list even if opening a document changes the
    // app's.
    std::vector<std::string> recent = app.recent_documents;
    if (recent.empty()) {
        ImGui::TextDisabled("(No recent files)");
        return;
    }
    for (std::size_t i = 0; i < recent.size(); ++i) {
        // The index serves as the row's id, so two files with the same shown name stay separate
        // rows.
        if (submenu_row(i, shown_file_name(recent[i]))) {
            (void)open_document_path(app, recent[i]);  // reports through the status
            // The menu closes whether or not the document could be opened.
            nav.close_requested = true;
            close_submenu();
        }
    }
}

void draw_rows(std::span<const MenuRow> rows, EditorApp& app, MenuNav& nav, const Palette& palette) {
    for (const MenuRow& row : rows) {
        switch (row.kind) {
            case MenuRowKind::Separator: ImGui::Separator(); break;
            case MenuRowKind::Item:
                // The row is painted before `row.action` is tested, so a row without an action
                // still shows, and clicking it still closes the menu.
                if (menu_item(nav, palette, row_enabled(row, app), row.label, shortcut_text(row.shortcut)) && row.action) {
                    row.action(app);
                }
                break;
            case MenuRowKind::Check: {
                // Only a copy for painting: the check row inverts it, but the lasting change comes
                // from the action, and the tick is worked out anew in the next frame.
                bool ticked = row_ticked(row, app);
                if (menu_check_item(nav, palette, ticked, row.label, shortcut_text(row.shortcut)) && row.action) {
                    row.action(app);
                }
                break;
            }
            case MenuRowKind::Submenu:
                if (row.submenu == MenuSubmenu::OpenRecent) {
                    std::string label = std::string(row.label) + "  ▸";
                    // end_submenu belongs only to a true result; otherwise begin_submenu has
                    // already cleaned up after itself.
                    if (begin_submenu("open_recent", label, palette)) {
                        open_recent_submenu(app, nav);
                        end_submenu();
                    }
                }
                break;
        }
    }
}

}  // namespace

void menu_contents(std::size_t menu_index, EditorApp& app, MenuNav& nav, const Palette& palette) {
    // Puts 1 px between the rows of every body; the pop below is shared by all three branches.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.0f, 1.0f));
    if (menu_index == kTextMenuIndex) {
        text_menu(app, nav, palette);
    } else if (menu_index == kFiltersMenuIndex) {
        filters_menu_body(app, nav, palette);
    } else {
        draw_rows(menu_rows(menu_index), app, nav, palette);
    }
    ImGui::PopStyleVar();
}

// Sets no spacing itself, so the rows take the item spacing in force at the caller.
void draw_menu_table_rows(std::span<const MenuRow> rows, EditorApp& app, MenuNav& nav, const Palette& palette) {
    draw_rows(rows, app, nav, palette);
}

}  // namespace tavorline
