#pragma once

// The Properties tab with two or more objects selected: the count, group,
// duplicate and delete, six align buttons, and fill, stroke, opacity and a
// drop shadow for all of them.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "app/inspector/edit_gestures.h"
#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// "{} Objects Selected" with the length of `selection`.
std::string selection_count_caption(const EditorApp& app);

struct AlignSelectionButton {
    std::string_view label;
    std::string_view key;  // handed to `align_selection`
};
// "Left" "left", "Center H" "center_x", … "Bottom" "bottom".
const std::array<AlignSelectionButton, 6>& align_selection_buttons_table();

// The stored colour each colour button shows: the primary's fill (stroke)
// when there is a primary with one, else the current fill (stroke) colour.
Rgba shown_selection_fill(const EditorApp& app, const std::optional<Obj>& snapshot);
Rgba shown_selection_stroke(const EditorApp& app, const std::optional<Obj>& snapshot);

// A straight red, green and blue from an RGB picker (each 0..1) on the
// shown colour: the shown colour's alpha is kept, the result stored
// premultiplied.
Rgba with_picked_rgb(Rgba shown, const std::array<float, 3>& straight_rgb);

// The picked colour becomes the current fill (stroke) colour and every
// selected object's fill (stroke); a fill also removes the gradients. One
// undo step per gesture, as every colour pick.
void fill_all_selected(EditorApp& app, Rgba color, EditGesture gesture = {});
void stroke_all_selected(EditorApp& app, Rgba color, EditGesture gesture = {});

// The opacity slider: the primary's opacity × 100, or 100 without a primary.
float shown_selection_opacity_percent(const std::optional<Obj>& snapshot);

// "+ Shadow": one more drop shadow on every selected object.
void add_shadow_to_selection(EditorApp& app);

}  // namespace tavorline
