#include "app/inspector/edit_gestures.h"

#include <cmath>

#include "app/editor_app.h"
#include "base/numeric.h"

namespace tavorline {

void release_edit_gesture(EditorApp& app, std::uint32_t active_control, std::uint64_t frame) {
    if (!app.held_edit) return;
    if (active_control == 0 || active_control != app.held_edit->control) {
        app.held_edit.reset();
        return;
    }
    app.held_edit->seen_frame = frame;
}

bool continues_edit_gesture(const EditorApp& app, std::uint32_t held_control, std::uint64_t frame) {
    if (held_control == 0 || !app.held_edit || app.held_edit->control != held_control) return false;
    // A hold not seen in this or the previous frame went stale while its
    // control was not drawn: the change starts a new gesture.
    return app.held_edit->seen_frame + 1 >= frame;
}

std::optional<float> value_in_range(float value, float lo, float hi) {
    if (!std::isfinite(value)) return std::nullopt;
    return clamp_value(value, lo, hi);
}

std::optional<float> finite_value(float value) {
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::uint8_t picker_channel(float value) {
    return saturate_cast<std::uint8_t>(std::floor(clamp_value(value * 255.0f + 0.001f, 0.0f, 255.0f)));
}

}  // namespace tavorline
