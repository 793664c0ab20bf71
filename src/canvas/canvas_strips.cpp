/*
 * Draws two rows of canvas controls in immediate mode: the view mode buttons with the page
 * chooser, and a strip of view toggles whose right end holds the state controls and the zoom, page
 * size and resolution choosers. Each control takes its look from EditorApp and its document, and a
 * click is handed on within the same frame, so controls drawn later may already show the change. A
 * row notes its top once, then each item sets its own height from that while SameLine carries it
 * rightwards. Both rows push an item spacing with no vertical part, which lists opened inside them
 * inherit. The choosers share one opening helper, and a list it reports open must be closed with
 * EndCombo.
 */
#include "canvas/canvas_strips.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <fmt/format.h>

#include "app/canvas/canvas_strip.h"
#include "app/canvas/paint_rules.h"
#include "app/canvas/state_controls.h"
#include "app/editor_app.h"
#include "app/object/pages.h"
#include "app/view.h"
#include "base/utf8.h"
#include "doc/document.h"
#include "ui/accent_selection.h"
#include "ui/combo_face.h"
#include "ui/icons.h"
#include "ui/painter_colors.h"
#include "ui/theme_spacing.h"
#include "ui/ui_text.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

constexpr float kPageChooserWidth = 95.0f;
constexpr float kViewModeLabelSize = 10.5f;
constexpr std::size_t kShownNameCharacters = 120;

// A name from the document as the chooser shows it: at most 120 characters.
std::string shown_name(std::string_view name) {
    std::string_view prefix = utf8_prefix(name, kShownNameCharacters);
    std::string text = ui_text(prefix);
    // Compares the prefix, not the converted text, whose length ui_text may have changed. A name
    // of 120 characters stays whole; one of 121 shows its first 120 and the ellipsis.
    if (prefix.size() < name.size()) text += "…";
    return text;
}

// Falls back to ImGui's current font when the window has no small font, so callers can use the
// result without a null check.
ImFont* small_font() {
    ImFont* font = window_context().fonts.small;
    return font ? font : ImGui::GetFont();
}

// A selectable row whose text is drawn as it is (no "##" or "%" reading).
bool text_row(const char* id, const std::string& text, bool selected) {
    // Read before the Selectable, which moves the cursor on. The text goes into the draw list
    // after the row, so it lies over the highlight.
    ImVec2 at = ImGui::GetCursorScreenPos();
    // The id doubles as the label, so it must begin with "##" to show nothing. Width 0 lets the
    // row fill the list.
    bool clicked = ImGui::Selectable(id, selected, 0, ImVec2(0.0f, ImGui::GetTextLineHeight()));
    ImGui::GetWindowDrawList()->AddText(at, ImGui::GetColorU32(ImGuiCol_Text), text.data(), text.data() + text.size());
    return clicked;
}

// The line takes its height from the current line of items, so it needs a neighbour on the same
// line.
void vertical_separator() { ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical); }

// Centres the next item of height `h` in a row of height `row`.
void centre_in_row(float row_top, float row, float h) {
    // Keeps x and sets y: an item 18 high in a row of 26 starts 4 below the top. One taller than
    // the row starts at the top instead of above it, and one as tall as the row gets no offset.
    ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x, row_top + std::max((row - h) * 0.5f, 0.0f)));
}

// A chooser of the strips: its list opens with the theme's padding, as the
// strip's own would pack its first and last rows against the list's border.
bool begin_strip_combo(const char* id, const char* face, ImGuiComboFlags flags) {
    // Needed while BeginCombo opens the list's window, then popped whether or not it opened, so
    // the style stack stays balanced on both results.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, theme_window_padding());
    const bool open = ImGui::BeginCombo(id, face, flags);
    ImGui::PopStyleVar();
    return open;
}

// The compact strip's choosers are too narrow for their texts beside an
// arrow, so they drop it.
bool begin_chooser(const char* id, float width, const std::string& face, bool compact) {
    // The same flags go to the fitting and to the combo, so the text is cut for the face that is
    // drawn, with or without its arrow.
    const ImGuiComboFlags flags = ImGuiComboFlags_HeightLarge | (compact ? ImGuiComboFlags_NoArrowButton : 0);
    ImGui::SetNextItemWidth(width);
    return begin_strip_combo(id, fitted_combo_face(face, width, flags).c_str(), flags);
}

void resolution_chooser(EditorApp& app, float width, bool compact) {
    // EndCombo may be called only after an open list, so a closed chooser leaves here.
    if (!begin_chooser("##canvas_dpi", width, resolution_label(app.doc.dpi), compact)) return;
    for (std::uint32_t preset : kDpiPresets) {
        // The label is also the row's ImGui ID, so the presets need distinct labels. A resolution
        // that is no preset still shows on the face but highlights no row.
        if (accent_selectable(resolution_label(preset).c_str(), preset == app.doc.dpi, app.palette)) set_document_resolution(app, preset);
    }
    ImGui::EndCombo();
}

void page_size_chooser(EditorApp& app, float width, bool compact) {
    const Page& page = current_page_ref(app.doc);
    if (!begin_chooser("##canvas_size", width, page_size_label(page), compact)) return;
    for (std::size_t i = 0; i < kCanvasSizePresets.size(); ++i) {
        const CanvasSizePreset& preset = kCanvasSizePresets[i];
        // The index keeps the rows' IDs apart even if two presets share a label.
        ImGui::PushID(static_cast<int>(i));
        if (accent_selectable(std::string(preset.label).c_str(), canvas_size_preset_selected(page, preset), app.palette)) {
            choose_canvas_size_preset(app, preset);
        }
        ImGui::PopID();
    }
    ImGui::Separator();
    if (ImGui::Selectable("Custom Canvas Size…")) open_custom_canvas_size(app);
    ImGui::EndCombo();
}

void zoom_chooser(EditorApp& app, float width, bool compact) {
    if (!begin_chooser("##canvas_zoom", width, zoom_label(app.doc.zoom), compact)) return;
    // Read once before the rows, so the highlight stays on the same preset through the loop even
    // when a row sets another zoom.
    int current = zoom_percent(app.doc.zoom);
    for (int preset : kZoomPresets) {
        if (accent_selectable(fmt::format("{}%", preset).c_str(), preset == current, app.palette)) set_zoom_preset(app, preset);
    }
    ImGui::Separator();
    if (ImGui::Selectable("Fit in Window (Insert)")) fit_from_zoom_chooser(app);
    ImGui::EndCombo();
}

// One point for the line and the gap that follows it, as the width sum of the state controls
// counts it.
float separator_width() { return 1.0f + ImGui::GetStyle().ItemSpacing.x; }

// The right end of the toggle strip, laid out from the right edge leftwards:
// the choosers, a separator and the state controls.
void state_navigation_controls(EditorApp& app, bool compact, float right, float row_top, float row_height) {
    ImGuiStyle& style = ImGui::GetStyle();
    const float gap = style.ItemSpacing.x;
    ChooserWidths widths = chooser_widths(compact);
    StateNavigation nav = state_navigation(app.doc);
    // The index counts from zero: the first of three states reads "1 / 3".
    std::string position = fmt::format("{} / {}", nav.current + 1, nav.count);
    float label_width = ImGui::CalcTextSize(position.c_str()).x;

    // Total width of the group, left to right as it reads.
    float total = widths.zoom + gap + widths.page_size + gap + widths.resolution + gap + separator_width();
    // Must match the buttons drawn below: previous and next when compact; first, previous, play,
    // next and last otherwise. With a gap of 4, five buttons take 5 * 24 = 120. A button added
    // without changing this count would push the group past the right edge.
    if (nav.shown()) total += (compact ? 2.0f : 5.0f) * (20.0f + gap) + label_width + gap;
    float x = right - total;
    ImGui::SetCursorScreenPos(ImVec2(x, row_top));

    // SameLine returns to the y of the item before it, so each item of another height has to be
    // centred anew.
    auto item_top = [&](float h) { centre_in_row(row_top, row_height, h); };
    const float frame = ImGui::GetFrameHeight();
    if (nav.shown()) {
        auto button = [&](Icon icon, bool enabled, const char* tooltip) {
            item_top(18.0f);
            bool clicked = strip_icon_button(icon, enabled, tooltip);
            ImGui::SameLine();
            return clicked;
        };
        // Worked out before any button acts: they all show this frame's facts.
        const bool has_next = nav.has_next, has_previous = nav.has_previous;
        // The compact test comes first, so that in a compact strip the button is not even
        // submitted and takes no room.
        if (!compact && button(61, has_previous, "First State")) go_to_state(app, 0);
        if (button(62, has_previous, "Previous State")) switch_state(app, -1);
        if (!compact) {
            bool playing = app.playing;
            if (button(playing ? 64 : 63, true, playing ? "Pause Animation States" : "Play Animation States")) {
                toggle_playback(app, ImGui::GetTime());
            }
        }
        item_top(ImGui::GetTextLineHeight());
        ImGui::TextUnformatted(position.c_str());
        ImGui::SameLine();
        if (button(65, has_next, "Next State")) switch_state(app, 1);
        if (!compact && button(66, has_next, "Last State")) go_to_state(app, nav.count - 1);
    }
    item_top(row_height);
    vertical_separator();
    ImGui::SameLine();
    item_top(frame);
    zoom_chooser(app, widths.zoom, compact);
    ImGui::SameLine();
    item_top(frame);
    page_size_chooser(app, widths.page_size, compact);
    ImGui::SameLine();
    item_top(frame);
    // No SameLine follows, as this chooser ends the row.
    resolution_chooser(app, widths.resolution, compact);
}

}  // namespace

void page_chooser(EditorApp& app) {
    const std::size_t count = app.doc.pages.size();
    // Without pages there is no current page to name, so nothing is drawn.
    if (count == 0) return;
    ImGui::SetNextItemWidth(kPageChooserWidth);
    if (!begin_strip_combo("##page_chooser", shown_name(current_page_ref(app.doc).name).c_str(),
                           ImGuiComboFlags_HeightLarge)) {
        return;
    }
    std::size_t current = current_page_index(app.doc);
    ImGuiListClipper clipper;
    // The clipper steps through the rows in view, so names scrolled out of sight need no
    // conversion. It counts in int, hence the cap.
    clipper.Begin(static_cast<int>(std::min<std::size_t>(count, INT32_MAX)));
    // The choice waits until the clipper is done, so the page list is not acted on while the loop
    // reads it.
    std::optional<std::size_t> chosen;
    while (clipper.Step()) {
        for (int row = clipper.DisplayStart; row < clipper.DisplayEnd; ++row) {
            auto index = static_cast<std::size_t>(row);
            // The rows share the label "##page"; the row number tells them apart.
            ImGui::PushID(row);
            if (text_row("##page", shown_name(app.doc.pages[index].name), index == current)) chosen = index;
            ImGui::PopID();
        }
    }
    if (chosen) choose_page(app, *chosen);
    // The strip lays its row out without vertical spacing, which the list
    // inherits: the separator needs room of its own to be seen between the
    // highlighted current page and the last entry.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, theme_item_spacing());
    ImGui::Dummy(ImVec2(1.0f, 1.0f));
    ImGui::Separator();
    const bool add_clicked = ImGui::Selectable("(+) Add Page…");
    ImGui::PopStyleVar();
    if (add_clicked) {
        add_page(app);
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndCombo();
}

void view_mode_buttons(EditorApp& app) {
    const Palette& palette = app.palette;
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4.0f, 0.0f));
    // Noted before the first item, because centring moves the cursor and each later offset counts
    // from this same top.
    const float row_top = ImGui::GetCursorScreenPos().y;
    // The taller of a button and the page chooser's frame, so both fit and share one centre line.
    const float row_height = std::max(kViewModeEntryHeight, ImGui::GetFrameHeight());
    ImDrawList* painter = ImGui::GetWindowDrawList();
    ImFont* font = small_font();
    for (std::size_t i = 0; i < kViewModeEntries.size(); ++i) {
        const ViewModeEntry& entry = kViewModeEntries[i];
        ImGui::PushID(static_cast<int>(i));
        centre_in_row(row_top, row_height, kViewModeEntryHeight);
        // Reserves the area and takes the click; the face is painted over it below.
        bool clicked = ImGui::InvisibleButton("view_mode", ImVec2(view_mode_entry_width(entry.label), kViewModeEntryHeight));
        bool hovered = ImGui::IsItemHovered();
        ImGui::PopID();
        // These describe the last item submitted, so they must be read before another one is.
        // PopID submits none.
        ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
        bool selected = app.view_mode == entry.mode;
        ImU32 icon = to_im_color(palette.text_dim), label = icon;
        // Selection goes before hovering: the selected entry looks the same under the pointer.
        if (selected) {
            painter->AddRectFilled(min, max, to_im_color(color_at_opacity(palette.selection, 0.28f)));
            painter->AddRect(min, max, to_im_color(palette.selection), 0.0f, 0, 1.0f);
            icon = to_im_color(palette.accent);
            label = to_im_color(palette.text);
        } else if (hovered) {
            painter->AddRectFilled(min, max, to_im_color(palette.well));
        }
        // The icon gets a box of 15 by 15, and the label starts 3 points after it, at 21.
        draw_icon(painter, ImVec2(min.x + 3.0f, min.y + 2.0f), ImVec2(min.x + 18.0f, min.y + 17.0f), entry.icon, icon);
        ImVec2 text = font->CalcTextSizeA(kViewModeLabelSize, FLT_MAX, 0.0f, entry.label.data(),
                                          entry.label.data() + entry.label.size());
        // With the button from 100 to 120 and text 10 high, the label starts at (220 - 10) / 2 =
        // 105. Begin and end are passed, so the label needs no terminating null.
        painter->AddText(font, kViewModeLabelSize, ImVec2(min.x + 21.0f, (min.y + max.y - text.y) * 0.5f), label,
                         entry.label.data(), entry.label.data() + entry.label.size());
        if (clicked) choose_view_mode(app, entry.mode);
        // Also follows the last button, which puts the page chooser on the same row.
        ImGui::SameLine();
    }
    centre_in_row(row_top, row_height, ImGui::GetFrameHeight());
    page_chooser(app);
    ImGui::PopStyleVar();
}

void view_toggle_strip_host(EditorApp& app) {
    const Palette& palette = app.palette;
    // Width and left edge are taken before any item moves the cursor; together they give the right
    // edge that the state controls are laid out from.
    const float width = ImGui::GetContentRegionAvail().x;
    const bool compact = width < kCompactStripWidth;
    const float left = ImGui::GetCursorScreenPos().x;
    const float row_top = ImGui::GetCursorScreenPos().y;
    const float row_height = std::max(ImGui::GetContentRegionAvail().y, 1.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_SelectableTextAlign, ImVec2(0.5f, 0.5f));
    // Makes a frame one point lower than the row: for a row of 26 and a font of 14 the padding is
    // 5.5 and the frame 25. In a row less than 3 points higher than the font, the padding stays at
    // 1.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(6.0f, std::max((row_height - ImGui::GetFontSize()) * 0.5f - 0.5f, 1.0f)));
    const float frame = ImGui::GetFrameHeight();

    // The export format.
    std::string format = export_format_label(app.doc, compact);
    centre_in_row(row_top, row_height, ImGui::GetTextLineHeight());
    ImGui::PushStyleColor(ImGuiCol_Text, to_im_vec4(palette.text_dim));
    ImGui::TextUnformatted(format.c_str());
    ImGui::PopStyleColor();
    if (compact && ImGui::IsItemHovered()) ImGui::SetTooltip("Document export format");
    ImGui::SameLine();
    centre_in_row(row_top, row_height, row_height);
    vertical_separator();
    ImGui::SameLine();

    auto toggle = [&](const char* label, bool on, const char* tooltip) {
        centre_in_row(row_top, row_height, frame);
        // The last argument leaves out what follows "##", so "Snap: On###snap" is measured as
        // "Snap: On", plus 8 points of room.
        ImVec2 size(ImGui::CalcTextSize(label, nullptr, true).x + 8.0f, frame);
        bool clicked = accent_selectable(label, on, palette, 0, size);
        // Passed through "%s", so a percent sign in a tooltip is not read as a format.
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", tooltip);
        ImGui::SameLine();
        return clicked;
    };
    // ImGui takes the ID from "###snap" on, so the toggle remains the same item while its text
    // changes.
    if (toggle(snapping_on(app) ? "Snap: On###snap" : "Snap: Off###snap", snapping_on(app),
               "Toggle Smart Guides & Object Snapping (View > Snap)")) {
        toggle_snapping(app);
    }
    centre_in_row(row_top, row_height, row_height);
    vertical_separator();
    ImGui::SameLine();
    if (toggle("Rulers", app.show_rulers, "Show or hide rulers (View > Rulers)")) app.show_rulers = !app.show_rulers;
    if (toggle("Grid", app.show_grid, "Show or hide the document grid (View > Grid)")) toggle_grid(app);
    centre_in_row(row_top, row_height, row_height);
    vertical_separator();
    ImGui::SameLine();
    if (toggle("Show All", app.infinite_canvas,
               "Infinite canvas: objects may extend beyond the page. The dotted box marks the page bounds. Flat "
               "raster, SVG, and HTML exports crop to the page; out-of-page objects stay editable in the project.")) {
        toggle_infinite_canvas(app);
    }
    // Reads the flag after the toggle above has acted, so the note follows its value within this
    // frame.
    if (!compact && app.infinite_canvas) {
        centre_in_row(row_top, row_height, ImGui::GetTextLineHeight());
        ImGui::PushStyleColor(ImGuiCol_Text, to_im_vec4(palette.text_dim));
        ImGui::TextUnformatted("only page bounds are included in flat exports");
        ImGui::PopStyleColor();
        ImGui::SameLine();
    }
    state_navigation_controls(app, compact, left + width, row_top, row_height);
    // Pops the spacing, text alignment and frame padding pushed at the top; a return added in
    // between would have to pop them too.
    ImGui::PopStyleVar(3);
}

}  // namespace tavorline
