/*
 * Draws the file browser from the address bar down to the confirm row and turns clicks into folder
 * changes or one confirmation per frame. Loops over places, breadcrumbs and files only remember
 * what was clicked; the action follows once the loop is done, because it can replace the list
 * being walked. The list takes the height left over by the rows below it, which is known only
 * after they are drawn, so each frame uses the previous measurement. A save that needs an answer
 * is asked about last, in a modal popup driven by app.browser_replace.
 */
#include "dialogs/file_browser/file_browser_window.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <chrono>
#include <optional>

#include <fmt/format.h>

#include "app/editor_app.h"
#include "app/files/file_browser.h"
#include "base/utf8.h"
#include "dialogs/dialog_chrome.h"
#include "dialogs/dialog_rows.h"
#include "dialogs/file_browser/file_browser_options.h"
#include "ui/accent_selection.h"
#include "ui/capped_text.h"
#include "ui/painter_colors.h"
#include "ui/ui_text.h"
#include "ui/field_focus.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

constexpr float kPlacesWidth = 158.0f;
constexpr float kHeaderHeight = 19.0f;
// Used by the clipper, by the scroll to a revealed row and by the scrollbar forecast in
// places_and_files. They agree only while each row has exactly this height plus the item spacing.
constexpr float kRowHeight = 23.0f;
constexpr float kNameSize = 11.5f;
constexpr float kColumnSize = 10.5f;
constexpr float kBadgeSize = 7.5f;
constexpr float kFolderGlyphSize = (14.0f - 6.0f) * 1.18f;
constexpr char kFolderGlyph[] = "\xee\x89\x96";  // U+E256

// Moves the cursor without adding an item, so the previous item stays the one that hover tests
// refer to.
void add_space(float height) { ImGui::SetCursorPosY(ImGui::GetCursorPosY() + height); }

void dim_label(const Palette& palette, const char* text) {
    ImGui::PushStyleColor(ImGuiCol_Text, to_im_vec4(palette.text_dim));
    ImGui::TextUnformatted(text);
    ImGui::PopStyleColor();
}

void vertical_separator() { ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical); }

// Text of a given size placed by hand: left-aligned at x, or right-aligned
// so that it ends at x; vertically centred on `middle`.
void place_text(ImDrawList* painter, ImFont* font, float size, float x, float middle, ImU32 color,
                std::string_view text, bool right_aligned = false, float clip_right = FLT_MAX) {
    // An empty view may hold a null pointer, and the toolkit takes a null end to mean
    // zero-terminated text, so nothing is measured or drawn for it.
    if (text.empty()) return;
    ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
    float left = right_aligned ? x - extent.x : x;
    // Only the right side is limited; the other three are left open. Without a limit no clip
    // rectangle is passed at all.
    ImVec4 clip(-FLT_MAX, -FLT_MAX, clip_right, FLT_MAX);
    painter->AddText(font, size, ImVec2(left, middle - extent.y * 0.5f), color, text.data(),
                     text.data() + text.size(), 0.0f, clip_right < FLT_MAX ? &clip : nullptr);
}

// ---- Rows above the list ----

void address_row(EditorApp& app) {
    if (ImGui::Button("↑")) browse_parent(app);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Parent folder");
    ImGui::SameLine();
    if (ImGui::Button("↻")) browse_directory(app, app.browser_folder);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Refresh");
    ImGui::SameLine();
    // Leaves 38 px for the gap and the Go button, but keeps the field at least 100 px wide: 400 px
    // available gives 362, and 120 gives 100.
    ImGui::SetNextItemWidth(std::max(ImGui::GetContentRegionAvail().x - 38.0f, 100.0f));
    CappedFieldResult address =
        capped_input_text("##browser_address", app.browser_address, "Type a folder path and press Enter");
    if (address.cut) app.status = "The address was cut to 64 KiB";
    ImGui::SameLine();
    bool go = ImGui::Button("Go");
    // Enter in the field and the button take the same path. This runs before the list is drawn, so
    // the table below already walks the new entries.
    if (go || address.entered) browser_go(app);
}

void breadcrumb_row(EditorApp& app, const Palette& palette) {
    ImVec2 box = ImGui::GetCursorScreenPos();
    // Reserves a fixed box for the caption, which is then painted by hand around its middle, 9 px
    // down. The crumbs start at the same place unless the style's spacing changes.
    ImGui::Dummy(ImVec2(80.0f, 18.0f));
    std::string_view caption = browser_caption(app.browser_mode);
    ImFont* font = ImGui::GetFont();
    place_text(ImGui::GetWindowDrawList(), font, ImGui::GetFontSize(), box.x, box.y + 9.0f,
               to_im_color(palette.text_dim), caption);
    // Copied: a click relists and changes the folder.
    std::vector<Breadcrumb> crumbs = browser_breadcrumbs(app.browser_folder);
    // Holds a copy of the path, so the folder change can wait until the crumbs have been drawn.
    std::optional<std::string> chosen;
    for (std::size_t i = 0; i < crumbs.size(); ++i) {
        ImGui::SameLine();
        // The index tells apart folders of the same name, as in /data/data, whose buttons would
        // otherwise share an ID.
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::SmallButton(ui_text(cut_to_cap(crumbs[i].label, 256)).c_str())) chosen = crumbs[i].path;
        ImGui::PopID();
        ImGui::SameLine(0.0f, 2.0f);
        dim_label(palette, "›");
    }
    if (chosen) browse_directory(app, *chosen);
}

void type_combo(EditorApp& app) {
    ImGui::SetNextItemWidth(205.0f);
    // When reading, the box picks a filter for the list, stored as an index. Otherwise it picks
    // the kind to write, which is read back from the extension of the file name and not stored
    // here.
    if (is_reading_mode(app.browser_mode)) {
        std::string shown(browser_type_filter_label(app.browser_filter));
        if (ImGui::BeginCombo("##browser_type", shown.c_str())) {
            for (std::size_t i = 0; i < kBrowserTypeFilterCount; ++i) {
                std::string label(browser_type_filter_label(i));
                if (accent_selectable(label.c_str(), app.browser_filter == i, app.palette)) app.browser_filter = i;
            }
            ImGui::EndCombo();
        }
        return;
    }
    FileKind current = file_kind_from_path(app.browser_file_name);
    if (ImGui::BeginCombo("##browser_kind", kind_with_extension(current).c_str())) {
        for (FileKind kind : browser_type_box_kinds()) {
            if (accent_selectable(kind_with_extension(kind).c_str(), kind == current, app.palette)) {
                choose_browser_type_kind(app, kind);
            }
        }
        ImGui::EndCombo();
    }
}

void search_row(EditorApp& app, const Palette& palette) {
    ImGui::AlignTextToFramePadding();
    dim_label(palette, "Filter:");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(250.0f);
    if (capped_input_text("##browser_search", app.browser_search, "Search this folder…").cut) {
        app.status = "The search text was cut to 64 KiB";
    }
    if (!app.browser_search.empty()) {
        ImGui::SameLine();
        // Shown only while there is text to clear, so the separator and type box move left when
        // the search is empty.
        if (ImGui::SmallButton("×")) app.browser_search.clear();
    }
    ImGui::SameLine();
    vertical_separator();
    ImGui::SameLine();
    dim_label(palette, "File type:");
    ImGui::SameLine();
    type_combo(app);

    // Counts the entries of the listing, not the rows that file_rows draws, so the two numbers can
    // differ while a filter is set.
    std::string items = fmt::format("{} items", app.browser_entries.size());
    float width = ImGui::CalcTextSize(items.c_str()).x;
    float right = ImGui::GetWindowContentRegionMax().x;
    ImGui::SameLine(std::max(right - width, ImGui::GetCursorPosX()));
    dim_label(palette, items.c_str());
}

// ---- Places ----

void places_column(EditorApp& app, const Palette& palette, float height) {
    // The height is held to at least 1 because the toolkit reads zero as "fill the rest" and a
    // negative size as a distance from the far edge.
    ImGui::BeginChild("browser_places", ImVec2(kPlacesWidth, std::max(height, 1.0f)), false);
    ImGui::PushStyleColor(ImGuiCol_Text, to_im_vec4(palette.accent));
    ImGui::TextUnformatted("PLACES");
    ImGui::PopStyleColor();
    add_space(2.0f);
    // A copied path rather than a reference into the place list, used after the child window has
    // been closed.
    std::optional<std::string> chosen;
    ImGui::PushStyleVar(ImGuiStyleVar_ButtonTextAlign, ImVec2(0.0f, 0.5f));
    for (std::size_t i = 0; i < app.browser_place_list.size(); ++i) {
        const BrowserPlace& place = app.browser_place_list[i];
        bool current = same_folder(place.path, app.browser_folder);
        ImGui::PushID(static_cast<int>(i));
        ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, current ? 1.0f : 0.0f);
        // The current folder's place looks like a selected row. The others get a fully transparent
        // button, so they read as plain text until the pointer is over them.
        ImGui::PushStyleColor(ImGuiCol_Button,
                              current ? ImGui::GetStyleColorVec4(ImGuiCol_Header) : ImVec4(0, 0, 0, 0));
        ImGui::PushStyleColor(ImGuiCol_Border, to_im_vec4(palette.selection));
        bool clicked = false;
        {
            // The braces end the selection colours right after the button, before the tooltip is
            // drawn.
            const AccentSelection scope(current, palette);
            clicked = ImGui::Button(place.label.c_str(), ImVec2(std::max(ImGui::GetContentRegionAvail().x, 1.0f), 21.0f));
        }
        if (clicked) chosen = place.path;
        if (ImGui::IsItemHovered()) {
            // The path is passed as an argument to "%s", so a percent sign in a folder name is
            // shown as it is.
            ImGui::SetTooltip("%s", ui_text(cut_to_cap(terminal_safe(place.path), 4096)).c_str());
        }
        ImGui::PopStyleColor(2);
        ImGui::PopStyleVar();
        ImGui::PopID();
    }
    ImGui::PopStyleVar();
    add_space(6.0f);
    ImGui::PushStyleColor(ImGuiCol_Text, to_im_vec4(palette.accent));
    ImGui::TextUnformatted("TIP");
    ImGui::PopStyleColor();
    ImGui::PushStyleColor(ImGuiCol_Text, to_im_vec4(palette.text_dim));
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted("Double-click a file to open it. The address bar accepts full paths.");
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
    ImGui::EndChild();
    // Runs after EndChild, when the loop no longer holds a reference to a place and the style
    // stacks are back as they were.
    if (chosen) browse_directory(app, *chosen);
}

// ---- File table ----

// The columns line up with the rows, whose area always keeps room for its
// scroll bar.
// `rows_scroll`: the rows under the header show a scrollbar, which the
// columns keep clear of.
void table_header(const Palette& palette, bool rows_scroll) {
    ImDrawList* painter = ImGui::GetWindowDrawList();
    ImVec2 min = ImGui::GetCursorScreenPos();
    float width = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    // The background spans the full width, but the columns are measured from this edge. With a
    // width of 600 and a 14 px scrollbar it lies at 586, so "Type" starts at 381.
    float columns_right = min.x + std::max(width - (rows_scroll ? ImGui::GetStyle().ScrollbarSize : 0.0f), 1.0f);
    ImVec2 max(min.x + width, min.y + kHeaderHeight);
    // Claims the space in the layout. The header is otherwise only painted and has no clickable
    // parts.
    ImGui::Dummy(ImVec2(width, kHeaderHeight));
    painter->AddRectFilled(min, max, to_im_color(palette.panel_alt));
    ImFont* font = ImGui::GetFont();
    ImU32 dim = to_im_color(palette.text_dim);
    float middle = (min.y + max.y) * 0.5f;
    // The offsets 24, 205, 112 and 8 are repeated in draw_row; change them in both places or the
    // captions leave their columns.
    place_text(painter, font, kColumnSize, min.x + 24.0f, middle, dim, "Name");
    place_text(painter, font, kColumnSize, columns_right - 205.0f, middle, dim, "Type");
    place_text(painter, font, kColumnSize, columns_right - 112.0f, middle, dim, "Size", true);
    place_text(painter, font, kColumnSize, columns_right - 8.0f, middle, dim, "Modified", true);
}

// A click kept until the rows are drawn. `entry` is an index into app.browser_entries, not the
// row's position in the filtered list.
struct RowClick {
    std::size_t entry = 0;
    bool double_click = false;
};

// Draws the row; true when its name was shortened to fit.
bool draw_row(const EditorApp& app, const Palette& palette, const BrowserEntry& entry, std::int64_t now,
              bool hovered, ImVec2 min, ImVec2 max) {
    ImDrawList* painter = ImGui::GetWindowDrawList();
    const UiFonts& fonts = window_context().fonts;
    ImFont* font = ImGui::GetFont();
    bool selected = browser_row_selected(app, entry);
    // Selection wins over hover, so the selected row does not change its fill under the pointer.
    if (selected) {
        painter->AddRectFilled(min, max, to_im_color(scale_color(palette.selection, 0.28f)));
    } else if (hovered) {
        painter->AddRectFilled(min, max, to_im_color(palette.well));
    }
    float middle = (min.y + max.y) * 0.5f;
    if (entry.is_folder) {
        ImFont* icons = fonts.icons ? fonts.icons : font;
        // The folder glyph is centred 12 px from the left, the middle of the 24 px strip before
        // the name. A file's badge uses the same centre, so both line up down the list.
        ImVec2 extent = icons->CalcTextSizeA(kFolderGlyphSize, FLT_MAX, 0.0f, kFolderGlyph);
        painter->AddText(icons, kFolderGlyphSize, ImVec2(min.x + 12.0f - extent.x * 0.5f, middle - extent.y * 0.5f),
                         to_im_color(palette.accent), kFolderGlyph);
    } else if (std::string badge = browser_extension_badge(entry); !badge.empty()) {
        ImFont* mono = fonts.monospace ? fonts.monospace : font;
        ImVec2 extent = mono->CalcTextSizeA(kBadgeSize, FLT_MAX, 0.0f, badge.c_str());
        painter->AddText(mono, kBadgeSize, ImVec2(min.x + 12.0f - extent.x * 0.5f, middle - extent.y * 0.5f),
                         to_im_color(palette.text_dim), badge.c_str());
    }
    ImU32 dim = to_im_color(palette.text_dim);
    const std::string name = ui_text(entry.name);
    // The name may run from 24 px after the left edge to 211 px before the right, which leaves 6
    // px before the type. A row 600 px wide gives it 365 px.
    const std::string shown = fitted_text(name, max.x - 211.0f - (min.x + 24.0f), font, kNameSize);
    place_text(painter, font, kNameSize, min.x + 24.0f, middle, to_im_color(selected ? palette.text : palette.text_dim),
               shown, false, max.x - 211.0f);
    // Clipped 160 px before the right edge, so a long type gets 45 px and leaves room for the
    // right-aligned size that ends at 112.
    place_text(painter, font, kColumnSize, max.x - 205.0f, middle, dim, browser_type_text(entry), false,
               max.x - 160.0f);
    place_text(painter, font, kColumnSize, max.x - 112.0f, middle, dim, browser_size_text(entry), true);
    place_text(painter, font, kColumnSize, max.x - 8.0f, middle, dim, browser_age_text(entry, now), true);
    return shown.size() != name.size();
}

// The rows in view of the scroll area; the first click on one, if any.
std::optional<RowClick> file_rows(EditorApp& app, const Palette& palette, float list_height) {
    std::optional<RowClick> click;
    ImGui::BeginChild("browser_rows", ImVec2(0.0f, std::max(list_height, 1.0f)), false);
    // Indices into app.browser_entries for the rows to show. Neither list may change while the
    // loop below runs, which is why a click is returned rather than handled here.
    const std::vector<std::size_t>& rows = browser_rows_for_frame(app);
    // Read once, so the ages of all rows in a frame are measured from the same moment.
    std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    float spacing = ImGui::GetStyle().ItemSpacing.y;
    // The highlighted row (the current file of a Save) is scrolled into view
    // when the browser opens on it or it changes; the scroll lands next frame.
    if (auto reveal = browser_row_to_reveal(app, rows)) {
        // With a spacing of 4, row 100 starts at 100 × 27 = 2700. In a view 300 px high it is
        // centred by scrolling to 2700 - 138.5 = 2561.5.
        float top = static_cast<float>(*reveal) * (kRowHeight + spacing);
        float view = ImGui::GetWindowHeight();
        float scroll = ImGui::GetScrollY();
        // A row that is already fully in view does not move the list.
        if (top < scroll || top + kRowHeight > scroll + view) {
            ImGui::SetScrollY(std::max(top - (view - kRowHeight) * 0.5f, 0.0f));
            request_repaint(0.0);
        }
    }
    ImGuiListClipper clipper;
    // Only rows in view are laid out, and the clipper finds them by dividing by this height. A row
    // that added another item of its own would throw the positions off.
    clipper.Begin(static_cast<int>(rows.size()), kRowHeight + spacing);
    while (clipper.Step()) {
        for (int row = clipper.DisplayStart; row < clipper.DisplayEnd; ++row) {
            std::size_t index = rows[static_cast<std::size_t>(row)];
            const BrowserEntry& entry = app.browser_entries[index];
            // Taken from the entry and not the row, so an entry keeps its ID when the filter moves
            // it up or down.
            ImGui::PushID(static_cast<int>(index));
            ImVec2 min = ImGui::GetCursorScreenPos();
            float width = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
            // The row's one layout item: it gives hover and takes up the height, and draw_row then
            // paints over it without adding items.
            ImGui::InvisibleButton("row", ImVec2(width, kRowHeight));
            bool hovered = ImGui::IsItemHovered();
            // Acts on the press, not the release. A double-click thus arrives as a single click in
            // one frame and as a double one at the second press.
            if (hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Left) && !click) {
                click = RowClick{index, ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)};
            }
            bool shortened = draw_row(app, palette, entry, now, hovered, min, ImVec2(min.x + width, min.y + kRowHeight));
            if (shortened && hovered) {
                ImGui::BeginTooltip();
                ImGui::TextUnformatted(ui_text(cut_to_cap(entry.name, 4096)).c_str());
                ImGui::EndTooltip();
            }
            ImGui::PopID();
        }
    }
    clipper.End();
    // EndChild is required whatever BeginChild returned.
    ImGui::EndChild();
    return click;
}

// Places and the file table, which take the height the rows below them
// (`below`, as measured last frame) leave; true when a double-click asked
// for confirmation.
bool places_and_files(EditorApp& app, const Palette& palette, float below) {
    // With 500 px available and 190 needed below, the area gets 310 and the list 291. In a small
    // window it stops at 99, so the list keeps 80 px and the rows below run past the edge.
    float area_height = std::max(ImGui::GetContentRegionAvail().y - below, 80.0f + kHeaderHeight);
    float list_height = area_height - kHeaderHeight;
    places_column(app, palette, area_height);
    ImGui::SameLine();
    vertical_separator();
    ImGui::SameLine();
    ImGui::BeginGroup();
    // The rows' height as the clipper lays them out: a scrollbar only when they pass the list's.
    const float spacing = ImGui::GetStyle().ItemSpacing.y;
    const std::size_t row_count = browser_rows_for_frame(app).size();
    // There is one gap fewer than there are rows: 10 rows with a spacing of 4 make 270 - 4 = 266.
    // The test for zero keeps an empty list from giving a negative height.
    const float rows_height = static_cast<float>(row_count) * (kRowHeight + spacing) - (row_count > 0 ? spacing : 0.0f);
    // The header comes before the rows, so the scrollbar has to be predicted. The list height has
    // the same floor of 1 that file_rows uses.
    table_header(palette, rows_height > std::max(list_height, 1.0f));
    // The header and the rows sit flush.
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() - ImGui::GetStyle().ItemSpacing.y);
    std::optional<RowClick> click = file_rows(app, palette, list_height);
    ImGui::EndGroup();
    // Handled after drawing: entering a folder relists the entries.
    return click && browser_row_clicked(app, click->entry, click->double_click);
}

// The question before a Save or Export writes over a file that exists,
// modal over the browser: Replace writes, Cancel keeps the browser as it was.
void replace_question(EditorApp& app, const Palette& palette) {
    // Only the part from "###" on forms the ID, so the words before it can change. The open test
    // and the popup must use the same string.
    constexpr const char* kId = "Replace File###browser_replace";
    // The stored question drives the popup: it opens when one appears and is not opened again
    // while it shows.
    if (app.browser_replace && !ImGui::IsPopupOpen(kId)) ImGui::OpenPopup(kId);
    // Read before the popup begins, since these calls then refer to the popup's own window.
    const ImVec2 browser = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    // A browser 700 px wide would give 620, held to 480; one 340 px wide would give 260, raised to
    // 300.
    const float width = std::clamp(size.x - 80.0f, 300.0f, 480.0f);
    ImGui::SetNextWindowPos(ImVec2(browser.x + size.x * 0.5f, browser.y + size.y * 0.5f), ImGuiCond_Appearing,
                            ImVec2(0.5f, 0.5f));
    // Equal minimum and maximum widths fix the width, so the wrapped text has an edge to wrap at
    // while the height follows the content.
    ImGui::SetNextWindowSizeConstraints(ImVec2(width, 0.0f), ImVec2(width, FLT_MAX));
    if (!ImGui::BeginPopupModal(kId, nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings)) {
        // EndPopup belongs only to a popup that did begin, so this path returns without it.
        return;
    }
    mark_dialog_window();  // the window's keys stay back while it asks
    // The question was withdrawn while the popup was still open. It closes here, before the lines
    // below dereference the empty value.
    if (!app.browser_replace) {
        ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        return;
    }
    const UiFonts& fonts = window_context().fonts;
    ImFont* title_font = fonts.title ? fonts.title : ImGui::GetFont();
    // Measured in the same font that dialog_header draws with, so the shortened title fits on one
    // line. The cap comes first and bounds the text that has to be measured.
    const std::string title =
        fitted_text(ui_text(cut_to_cap(browser_replace_title(*app.browser_replace), 1024)),
                    ImGui::GetContentRegionAvail().x, title_font, title_font->FontSize);
    dialog_header(palette, title, "");
    ImGui::PushTextWrapPos(0.0f);
    dialog_label(palette.text_dim, cut_to_cap(browser_replace_detail(*app.browser_replace), 4096));
    ImGui::PopTextWrapPos();
    dialog_separator(palette.stroke);
    const bool replace = dialog_button(palette, "Replace");
    ImGui::SameLine();
    align_to_right_for("Cancel");
    const bool cancel = ImGui::Button("Cancel");
    if (replace || cancel) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    // Comes last, after the popup has ended, because the title and detail above read the stored
    // question that the answer settles.
    if (replace || cancel) answer_browser_replace(app, replace);
}

}  // namespace

// Enter, a double-click and the confirm button feed one flag, which is acted on after the rows are
// drawn.
void file_browser_body(EditorApp& app, const Palette& palette, bool& close_requested) {
    bool confirm = false;
    address_row(app);
    breadcrumb_row(app, palette);
    add_space(3.0f);
    search_row(app, palette);
    add_space(4.0f);
    // The height of the rows below the list, per mode, as laid out last frame.
    ImGuiStorage* storage = ImGui::GetStateStorage();
    constexpr const char* kBelowIds[] = {"below_open", "below_import", "below_save", "below_export"};
    // The remainder keeps the index inside the four names whatever number the mode has.
    const ImGuiID below_id = ImGui::GetID(kBelowIds[static_cast<std::size_t>(app.browser_mode) % 4]);
    // 190 serves for the first frame in a mode, before anything has been measured.
    const float below = storage->GetFloat(below_id, 190.0f);
    // The call stands on the left of || on purpose: with `confirm` first, a confirmation already
    // made would skip drawing the row. The file name row follows the same order.
    confirm = places_and_files(app, palette, below) || confirm;
    const float list_end = ImGui::GetCursorPosY();
    add_space(3.0f);
    confirm = file_name_row(app) || confirm;
    if (app.browser_mode == BrowserMode::Export) export_option_rows(app, palette);
    dialog_separator(palette.stroke);
    BrowserLastRow last = browser_last_row(app, palette);
    // Taken from the end of the list, so it includes the small gap before the file name row.
    const float measured = ImGui::GetCursorPosY() - list_end;
    // Differences up to half a pixel are ignored, so rounding does not keep asking for new frames.
    // A larger one is stored and a repaint requested, because the list was laid out with the old
    // height.
    if (std::abs(measured - below) > 0.5f) {
        storage->SetFloat(below_id, measured);
        request_repaint(0.0);
    }
    confirm = confirm || last.confirm;
    // Cancel beats a confirmation from the same frame, since the confirmation is tested against
    // this flag afterwards.
    if (last.cancel) close_requested = true;
    // One confirmation per frame, after everything was drawn.
    if (confirm && !close_requested) confirm_file_browser(app);
    // Drawn after the confirmation, so a question it raises can open in the same frame, and inside
    // the browser's window, whose position the popup is centred on.
    replace_question(app, palette);
}

}  // namespace tavorline
