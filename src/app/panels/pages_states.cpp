/*
 * Builds the row labels of the Pages and States panels and carries out their clicks, deletions,
 * duplications and delay edits. The click handlers note whether the page or state will change
 * before they switch, because the old index is gone afterwards. The primary selection is dropped
 * on every valid page click, and the full selection only on a real change. The delay is the one
 * edit here that records an undo step itself.
 */
#include "app/panels/pages_states.h"

#include <fmt/format.h>

#include "app/edit/selection.h"
#include "app/edit/history.h"
#include "app/editor_app.h"
#include "app/inspector/edit_gestures.h"
#include "app/object/pages.h"
#include "app/panels/layers_panel.h"
#include "base/numeric.h"
#include "doc/document.h"

namespace tavorline {

std::string page_row_label(const EditorApp& app, std::size_t index) {
    if (index >= app.doc.pages.size()) return {};
    const Page& page = app.doc.pages[index];
    // Numbers count from 1 and sizes are rounded to whole units: index 0, name Home, 800 by 600
    // gives "01  Home (800×600)".
    return fmt::format("{:02}  {} ({:.0f}×{:.0f})", index + 1, panel_name(page.name), page.width, page.height);
}

std::string page_count_label(std::size_t count) { return fmt::format("{} Page{}", count, count == 1 ? "" : "s"); }

void click_page_row(EditorApp& app, std::size_t index) {
    if (index >= app.doc.pages.size()) return;
    const bool page_changes = index != current_page_index(app.doc);
    app.doc.current_page = index;
    // This must follow the page switch, so that layer 0 is looked up on the new page and not on
    // the one being left.
    make_layer_active(app, 0);
    app.primary_selection.reset();
    if (page_changes) clear_selection(app);
}

bool can_delete_page(const EditorApp& app) { return app.doc.pages.size() >= 2; }

void delete_page_from_panel(EditorApp& app) {
    if (!can_delete_page(app)) return;
    delete_current_page(app);
    clear_selection(app);
}

void duplicate_page_from_panel(EditorApp& app) {
    duplicate_current_page(app);
    clear_selection(app);
}

std::string state_number_label(std::size_t index) { return fmt::format("{:02}", index + 1); }

std::string state_row_label(const EditorApp& app, std::size_t index) {
    const Page& page = current_page_ref(app.doc);
    if (index >= page.states.size()) return {};
    const AnimationState& state = page.states[index];
    std::size_t objects = 0;
    // Counts the layers stored in the state itself, not the page's working layers. Two layers with
    // 2 and 3 objects give "(5)".
    for (const Layer& layer : state.layers) objects += layer.objects.size();
    return fmt::format("{} ({})", panel_name(state.name), objects);
}

void click_state_row(EditorApp& app, std::size_t index) {
    Page& page = current_page_mut(app.doc);
    // Read before select_state, which may move current_state. An index past the end counts as no
    // change, so the wider selection is kept.
    const bool state_changes = index < page.states.size() && index != page.current_state;
    select_state(page, index);
    app.primary_selection.reset();
    if (state_changes) clear_selection(app);
}

void set_state_delay(EditorApp& app, std::size_t index, std::int64_t delay_cs, EditGesture gesture) {
    Page& page = current_page_mut(app.doc);
    if (index >= page.states.size()) return;
    const auto delay = static_cast<std::uint32_t>(
        clamp_value<std::int64_t>(delay_cs, kMinStateDelay, kMaxStateDelay));
    // Compared after clamping: typing 5000 over a delay of 1000 changes nothing and records no
    // step.
    if (page.states[index].delay_cs == delay) return;
    // The step takes the old delay, so it has to be recorded before the new one is written below.
    record_setting_in_gesture(app, gesture, "State Delay", [&](UndoSnapshot& step) {
        step.state_delay = StateDelay{index, page.states[index].delay_cs};
    });
    page.states[index].delay_cs = delay;
    app.doc.dirty = true;
}

}  // namespace tavorline
