#pragma once

// How the inspector's controls turn what a person does into edits: one undo
// step per gesture (a drag over many frames, a typed value, a click), and
// typed numbers that cannot be stored (not finite, out of range) kept out of
// the document.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "app/edit/targets.h"

namespace tavorline {

struct EditorApp;

// The gesture an edit belongs to: the toolkit's id of the control held
// through it (0: a click, or a typed value committed, each a gesture of its
// own) and the frame.
struct EditGesture {
    std::uint32_t held_control = 0;
    std::uint64_t frame = 0;
};

// Each frame, with the toolkit's id of the control it holds now (0 for none)
// and the frame number: a hold ends once its control is no longer held.
void release_edit_gesture(EditorApp& app, std::uint32_t active_control, std::uint64_t frame);

// Whether a change made through `held_control` in `frame` continues a gesture
// that has recorded its step already (0 names no held control: a click or a
// typed value that ended in the same frame, which is a gesture of its own).
bool continues_edit_gesture(const EditorApp& app, std::uint32_t held_control, std::uint64_t frame);

// Runs `edit` (which answers whether it changed the document) as one change
// of the gesture held through `held_control`: the first change records the
// undo step `label` (only when the page changed), later ones of the same hold
// only sync the state and mark the document dirty.
template <class Edit>
void edit_in_gesture(EditorApp& app, std::uint32_t held_control, std::uint64_t frame, std::string label,
                     Edit&& edit) {
    if (continues_edit_gesture(app, held_control, frame)) {
        if (edit()) mark_page_edited(app);
        return;
    }
    bool recorded = edit_page_layers(app, std::move(label), [&] { edit(); });
    if (recorded && held_control != 0) {
        app.held_edit = HeldEdit{held_control, frame};
    } else {
        app.held_edit.reset();
    }
}

template <class Edit>
void edit_in_gesture(EditorApp& app, EditGesture gesture, std::string label, Edit&& edit) {
    edit_in_gesture(app, gesture.held_control, gesture.frame, std::move(label), std::forward<Edit>(edit));
}

// Before a change outside the page's layers (its background, the matte
// colour) made through the gesture: the first change of the gesture
// records the step `label`, which `fill` gives what is about to change, as
// it is; later changes of the same hold record nothing.
template <class Fill>
void record_setting_in_gesture(EditorApp& app, EditGesture gesture, std::string label, Fill&& fill) {
    if (continues_edit_gesture(app, gesture.held_control, gesture.frame)) return;
    push_history(app, std::move(label));
    fill(app.undo_stack.back());
    if (gesture.held_control != 0) {
        app.held_edit = HeldEdit{gesture.held_control, gesture.frame};
    } else {
        app.held_edit.reset();
    }
}

// A typed or dragged value for a field limited to lo..hi: nothing when it is
// not finite (so "1e39" or "nan" changes nothing), else the value held to
// the range.
std::optional<float> value_in_range(float value, float lo, float hi);
// A value for a field without limits: nothing when it is not finite.
std::optional<float> finite_value(float value);

// A colour channel from a picker's 0..1 value: × 255, held to 0..255 and cut
// toward zero (a hair above the product, so that a channel shown as v / 255
// reads back as v despite float rounding).
std::uint8_t picker_channel(float value);

}  // namespace tavorline
