/*
 * Works out the tab strip's layout and labels from the app's state, turns wheel and pointer input
 * into decisions, and carries out what the strip's widgets asked for. Tabs are named by their
 * index in `app.documents`; a document counts as docked as long as `floating_docs` does not list
 * it, and layout, wheel and context menu all start from that docked list. The menu only fills in a
 * TabStripRequests; process_tab_requests then applies it, handing multiple closes to the tab close
 * queue.
 */
#include "app/files/tab_strip.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "app/editor_app.h"
#include "app/files/document_tabs.h"
#include "app/files/tab_close_queue.h"
#include "base/numeric.h"
#include "base/utf8.h"
#include "doc/document.h"

namespace tavorline {

namespace {

bool contains(const std::vector<std::size_t>& list, std::size_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Has no range check of its own, unlike tab_is_dirty; process_tab_requests tests the index before
// calling it.
bool document_dirty(const EditorApp& app, std::size_t index) { return tab_document(app, index).dirty; }

// Byte offsets of the first `count` characters; a malformed byte counts as one.
std::size_t prefix_bytes(const std::string& text, std::size_t count) {
    std::size_t at = 0;
    // The minimum step of 1 keeps the loop advancing even if a sequence length of 0 comes back.
    for (std::size_t n = 0; n < count && at < text.size(); ++n) at += std::max<std::size_t>(utf8_sequence_length(text, at), 1);
    return at;
}

// Steps exactly as prefix_bytes does. shortened_tab_label counts with one and cuts with the other,
// so the two must agree on what a character is.
std::size_t character_count(const std::string& text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) at += std::max<std::size_t>(utf8_sequence_length(text, at), 1);
    return count;
}

// Where an index points after a and b trade places: with a = 2 and b = 5, 2 becomes 5, 5 becomes 2
// and 3 stays 3.
std::size_t exchanged(std::size_t index, std::size_t a, std::size_t b) {
    if (index == a) return b;
    if (index == b) return a;
    return index;
}


}  // namespace

std::vector<std::size_t> docked_documents(const EditorApp& app) {
    std::vector<std::size_t> docked;
    docked.reserve(app.documents.size());
    for (std::size_t i = 0; i < app.documents.size(); ++i) {
        if (!contains(app.floating_docs, i)) docked.push_back(i);
    }
    return docked;
}

TabStripLayout tab_strip_layout(const EditorApp& app, float available_width) {
    TabStripLayout layout;
    std::vector<std::size_t> docked = docked_documents(app);
    layout.reserve = app.floating_docs.empty() ? 60.0f : 142.0f;
    // A NaN or infinite width counts as 0, which the next line raises to the minimum of 64.
    float available = std::isfinite(available_width) ? available_width : 0.0f;
    layout.w = std::max(available - layout.reserve, 64.0f);
    // A slot is 60 wide: the smallest tab of 58 plus the spacing of 2. The spacing is added once
    // because n tabs have n − 1 gaps between them, so w = 298 holds (298 + 2) / 60 = 5 tabs.
    layout.slots = std::max<std::size_t>(saturate_cast<std::size_t>(std::floor((layout.w + kTabSpacing) / 60.0f)), 1);
    if (docked.size() > layout.slots) layout.slots = std::max<std::size_t>(layout.slots - 1, 1);

    // Refuses an index when the slots are full, or when it is out of range, floating or already
    // chosen. The three passes below can therefore offer the same document repeatedly, and an
    // outdated history entry does no harm.
    auto choose = [&](std::size_t index) {
        if (layout.shown.size() >= layout.slots || index >= app.documents.size()) return;
        if (contains(app.floating_docs, index) || contains(layout.shown, index)) return;
        layout.shown.push_back(index);
    };
    choose(app.active_document);
    for (std::size_t index : app.tab_history) choose(index);
    for (std::size_t index : docked) choose(index);
    // Documents were picked by priority, but tabs appear in index order.
    std::sort(layout.shown.begin(), layout.shown.end());

    layout.overflows = layout.shown.size() < docked.size();
    // Cannot wrap below zero: choose takes docked documents only, and each of them once.
    layout.hidden = docked.size() - layout.shown.size();
    float row = layout.w - (layout.overflows ? 26.0f : 0.0f);
    // With w = 298 and 8 docked documents, 4 tabs are shown and 272 remains for the row: 272 / 4 −
    // 2 = 66, a narrow tab. The inner max avoids a division by zero when every document floats.
    layout.tab_width =
        std::clamp(row / static_cast<float>(std::max<std::size_t>(layout.shown.size(), 1)) - kTabSpacing, 58.0f, 210.0f);
    layout.narrow = layout.tab_width < 96.0f;
    layout.pad = layout.narrow ? 5.0f : 8.0f;
    layout.close_half = layout.narrow ? 6.0f : 7.0f;
    layout.label_size = layout.narrow ? 10.5f : 11.0f;
    return layout;
}

std::string tab_label(const EditorApp& app, std::size_t index) {
    if (index >= app.documents.size()) return {};
    const Document& doc = tab_document(app, index);
    // The name keeps its characters (it is the document's); the tab shows a
    // control character in it as an escape, so it stays one line.
    std::string name = shown_document_name(doc);
    return doc.dirty ? "*" + name : name;
}

std::string shortened_tab_label(const std::string& label, const TabStripLayout& layout) {
    // For a narrow tab of 66 this is 66 − 12 − 3 − 5 − 4 = 42, so 7 characters at 6 each; a longer
    // label keeps 6 of them and the ellipsis.
    float avail = layout.tab_width - 2.0f * layout.close_half - 3.0f - layout.pad - 4.0f;
    std::size_t max = saturate_cast<std::size_t>(std::floor(std::max(avail, 24.0f) / 6.0f));
    if (max < 5) max = 4;
    if (character_count(label) <= max) return label;
    // Cuts at a byte offset on a character boundary, so no multi-byte character is split.
    return label.substr(0, prefix_bytes(label, max - 1)) + "…";
}

std::optional<std::size_t> wheel_switch_target(const EditorApp& app, float wheel_x, float wheel_y) {
    std::vector<std::size_t> docked = docked_documents(app);
    if (docked.size() < 2 || !std::isfinite(wheel_x) || !std::isfinite(wheel_y)) return std::nullopt;
    // The axis with the larger magnitude decides, and a tie goes to the vertical one.
    float sum = std::fabs(wheel_x) > std::fabs(wheel_y) ? wheel_x : wheel_y;
    if (!(std::fabs(sum) > 0.5f)) return std::nullopt;
    auto found = std::find(docked.begin(), docked.end(), app.active_document);
    // When the active document floats it has no docked position, so counting starts at 0: a
    // positive sum then leads to the last docked document, a negative one to the second.
    std::size_t position = found == docked.end() ? 0 : static_cast<std::size_t>(found - docked.begin());
    std::size_t count = docked.size();
    // Adding count before subtracting 1 keeps the unsigned value from wrapping: with 4 docked
    // documents, position 0 goes to 3.
    position = sum > 0.0f ? (position + count - 1) % count : (position + 1) % count;
    return docked[position];
}

TabDragGhost tab_drag_ghost(std::optional<Vec2f> press, Vec2f pointer, float tab_top, float tab_bottom) {
    if (press) {
        float dx = pointer.x - press->x, dy = pointer.y - press->y;
        // Compares squared lengths, 49 being 7 × 7. The negated test also yields None for a NaN
        // distance.
        if (!(dx * dx + dy * dy > 49.0f)) return TabDragGhost::None;
    }
    // Only the height matters here: a pointer far to the left or right of the strip still means
    // Reorder.
    if (pointer.y > tab_bottom + 20.0f || pointer.y < tab_top - 20.0f) return TabDragGhost::Float;
    return TabDragGhost::Reorder;
}

bool tab_drag_is_click(Vec2f press, Vec2f release) {
    float dx = release.x - press.x, dy = release.y - press.y;
    // 64 is 8 × 8, a slightly wider limit than the ghost's 7 px, so a release at 7.5 px is still a
    // click although a ghost was already due.
    return dx * dx + dy * dy <= 64.0f;
}

std::optional<std::pair<std::size_t, std::size_t>> reorder_swap(const std::vector<DrawnTab>& drawn,
                                                                std::size_t dragged, float pointer_x) {
    for (const DrawnTab& tab : drawn) {
        if (tab.index == dragged) continue;
        float centre = (tab.left + tab.right) * 0.5f;
        // Dragging tab 0 to x = 260, past tabs 1 and 2 with centres at 150 and 250, gives {0, 1}:
        // the scan returns at its first match. A centre exactly at the pointer does not count.
        if ((tab.index < dragged && centre > pointer_x) || (tab.index > dragged && centre < pointer_x)) {
            return std::pair{dragged, tab.index};
        }
    }
    return std::nullopt;
}

void add_document_tab(EditorApp& app) {
    store_back(app);
    // Parking looks up the document through `active_document`, so it has to run before that index
    // moves to the new tab.
    park_active_working_state(app);
    Document doc = new_default_document(1920.0f, 1080.0f);
    doc.dpi = 144;
    doc.zoom = 1.0f;
    doc.name = fmt::format("Untitled-{}.lx.png", app.documents.size() + 1);
    std::size_t index = app.documents.size();
    // The new document exists twice from here on: a clone in the list and the working copy in
    // `app.doc`, which takes the original below.
    app.documents.push_back(clone_document(doc));
    app.active_document = index;
    note_tab_activated(app, index);
    app.doc = std::move(doc);
    ensure_document_ids(app);
    app.current_file_path.reset();
    reset_working_state(app);
    app.status = fmt::format("New document tab: {}", app.doc.name);
}

void dock_all_documents(EditorApp& app) { app.floating_docs.clear(); }

void process_tab_requests(EditorApp& app, TabStripRequests requests, const std::vector<DrawnTab>& drawn,
                          bool separate_windows) {
    if (requests.drag_reorder) {
        if (auto swap = reorder_swap(drawn, requests.drag_reorder->first, requests.drag_reorder->second)) {
            // A drag that finds an exchange replaces a swap chosen from the menu; one that finds
            // none leaves it in place.
            requests.swap = swap;
        }
    }
    if (requests.swap) {
        // Plain names, not a structured binding: the lambda below captures them.
        const std::size_t from = requests.swap->first;
        const std::size_t to = requests.swap->second;
        std::size_t count = app.documents.size();
        if (from != to && from < count && to < count) {
            swap_document_tabs(app, from, to);
            // The later requests named places from before the exchange.
            auto follow = [from, to](std::optional<std::size_t>& index) {
                // After tabs 1 and 2 are exchanged, a request to close 2 becomes one to close 1,
                // which is still the same document.
                if (index) index = exchanged(*index, from, to);
            };
            follow(requests.float_doc);
            follow(requests.switch_to);
            follow(requests.close_one);
            if (requests.close_many) {
                for (std::size_t& index : *requests.close_many) index = exchanged(index, from, to);
            }
        }
    }
    if (requests.float_doc) {
        std::size_t index = *requests.float_doc;
        store_back(app);
        // A document already floating is skipped, so the list does not gain the same index twice.
        if (index < app.documents.size() && !contains(app.floating_docs, index)) {
            app.floating_docs.push_back(index);
            const std::string& name = app.documents[index].name;
            app.status = separate_windows ? fmt::format("Floated {} to a movable OS window (drag to any monitor)", name)
                                          : fmt::format("Opened {} in a movable workspace window", name);
        }
    }
    if (requests.switch_to) switch_document(app, *requests.switch_to);
    // Closing comes last because it shifts the indices above the closed tab, which the requests
    // handled earlier still use. When both kinds of close are present, the multiple one wins.
    if (requests.close_many) {
        close_tabs(app, std::move(*requests.close_many));
    } else if (requests.close_one && *requests.close_one < app.documents.size()) {
        std::size_t index = *requests.close_one;
        if (document_dirty(app, index)) app.pending_close_tab = index;
        else close_document_tab(app, index);
    }
}

// The closing entries look at docked documents, the moves at the whole list. If document 0 floats,
// the menu of document 1 has Close Tabs to the Left disabled but Move Tab Left enabled.
std::vector<TabMenuItem> tab_context_menu(const EditorApp& app, std::size_t index, bool separate_windows) {
    std::vector<std::size_t> docked = docked_documents(app);
    bool left = std::any_of(docked.begin(), docked.end(), [index](std::size_t d) { return d < index; });
    bool right = std::any_of(docked.begin(), docked.end(), [index](std::size_t d) { return d > index; });
    bool others = std::any_of(docked.begin(), docked.end(), [index](std::size_t d) { return d != index; });
    return {
        {TabMenuCommand::CloseTab, "Close Tab", true, false},
        {TabMenuCommand::CloseOthers, "Close Other Tabs", others, false},
        {TabMenuCommand::CloseLeft, "Close Tabs to the Left", left, false},
        {TabMenuCommand::CloseRight, "Close Tabs to the Right", right, false},
        {TabMenuCommand::CloseAll, "Close All Tabs", docked.size() >= 2, false},
        {TabMenuCommand::MoveLeft, "Move Tab Left", index > 0, true},
        {TabMenuCommand::MoveRight, "Move Tab Right", index + 1 < app.documents.size(), false},
        {TabMenuCommand::Float,
         separate_windows ? "Float in New Window (Multi-Monitor)" : "Open in Movable Workspace Window", true, false},
    };
}

void choose_tab_menu_command(const EditorApp& app, std::size_t index, TabMenuCommand command,
                             TabStripRequests& requests) {
    std::vector<std::size_t> docked = docked_documents(app);
    // Filters the docked list, so the closing commands that use it leave floating documents open.
    auto where = [&](auto keep) {
        std::vector<std::size_t> chosen;
        std::copy_if(docked.begin(), docked.end(), std::back_inserter(chosen), keep);
        return chosen;
    };
    switch (command) {
        case TabMenuCommand::CloseTab: requests.close_one = index; break;
        case TabMenuCommand::CloseOthers: requests.close_many = where([index](std::size_t d) { return d != index; }); break;
        case TabMenuCommand::CloseLeft: requests.close_many = where([index](std::size_t d) { return d < index; }); break;
        case TabMenuCommand::CloseRight: requests.close_many = where([index](std::size_t d) { return d > index; }); break;
        case TabMenuCommand::CloseAll: requests.close_many = docked; break;
        case TabMenuCommand::MoveLeft:
            // The test keeps index − 1 from wrapping around at 0.
            if (index > 0) requests.swap = std::pair{index, index - 1};
            break;
        case TabMenuCommand::MoveRight:
            if (index + 1 < app.documents.size()) requests.swap = std::pair{index, index + 1};
            break;
        case TabMenuCommand::Float: requests.float_doc = index; break;
    }
}

std::string overflow_heading(const EditorApp& app) { return fmt::format("Open Documents ({})", app.documents.size()); }

std::string overflow_row_label(const EditorApp& app, std::size_t index) {
    // For an index past the last document tab_label is empty, leaving just the spaces and the
    // number.
    return fmt::format("{}  [{}]", tab_label(app, index), index + 1);
}

}  // namespace tavorline
