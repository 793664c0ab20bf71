/*
 * Supplies the filters that can be added, exposes a filter's parameters as pointers the controls
 * write through, and copies an edited filter back to the selection. The expected path is to edit a
 * copy through filter_controls and then pass it to apply_live_filter_edit, which compares it with
 * what the document holds.
 */
#include "app/inspector/live_filter_edit.h"

#include "app/edit/targets.h"
#include "app/editor_app.h"
#include "app/inspector/edit_gestures.h"
#include "app/object/live_filters.h"
#include "doc/document.h"

namespace tavorline {

const std::array<AddFilterEntry, 4>& add_filter_entries() {
    static const std::array<AddFilterEntry, 4> entries = {{
        {"Drop Shadow", live_filter_presets::kDropShadow},
        {"Outer Glow", live_filter_presets::kOuterGlow},
        {"Inner Bevel", live_filter_presets::kAddMenuInnerBevel},
        {"Gaussian Blur", live_filter_presets::kGaussianBlur},
    }};
    return entries;
}

// The pointers aim inside `filter`, so they last only while it lives and keeps its kind; assigning
// another kind to it invalidates them.
std::vector<FilterControl> filter_controls(LiveEffect& filter) {
    // One overload per filter kind, chosen by std::visit; a kind added to LiveEffect without an
    // overload here does not compile.
    struct Controls {
        std::vector<FilterControl> operator()(DropShadow& f) const {
            return {{"Distance", 0, 80, &f.distance}, {"Angle", 0, 360, &f.angle_deg}, {"Blur", 0, 40, &f.blur},
                    {"", 0, 0, nullptr, &f.color}};
        }
        std::vector<FilterControl> operator()(InnerShadow& f) const {
            return {{"Distance", 0, 40, &f.distance}, {"Blur", 0, 40, &f.blur}, {"", 0, 0, nullptr, &f.color}};
        }
        std::vector<FilterControl> operator()(Glow& f) const {
            return {{"Radius", 0, 60, &f.radius}, {"", 0, 0, nullptr, &f.color}};
        }
        std::vector<FilterControl> operator()(Bevel& f) const {
            return {{"Width", 0, 24, &f.width}, {"", 0, 0, nullptr, &f.highlight}, {"", 0, 0, nullptr, &f.shadow}};
        }
        std::vector<FilterControl> operator()(GaussianBlur& f) const { return {{"Radius", 0, 40, &f.radius}}; }
        std::vector<FilterControl> operator()(ColorAdjust& f) const {
            return {{"Brightness", -100, 100, &f.brightness},
                    {"Contrast", -100, 100, &f.contrast},
                    {"Saturation", -100, 100, &f.saturation}};
        }
    };
    return std::visit(Controls{}, filter);
}

void apply_live_filter_edit(EditorApp& app, std::size_t index, const LiveEffect& edited,
                            std::uint32_t held_control, std::uint64_t frame) {
    edit_in_gesture(app, held_control, frame, "Edit Live Filter", [&] {
        bool changed = false;
        // Each object is read through the const page first and opened for writing only when its
        // filter really differs.
        for (const auto& [layer, object_index] : selected_object_places(app)) {
            const Obj& object = current_page_ref(app.doc).layers[layer].objects[object_index];
            // A filter of another kind at this position is another filter:
            // it stays as it is.
            if (index >= object.effects.size() || object.effects[index].index() != edited.index()) continue;
            if (object.effects[index] == edited) continue;
            current_page_mut(app.doc).layers[layer].objects.write(object_index).effects[index] = edited;
            changed = true;
        }
        // Within a continued gesture this answer decides whether the page is marked edited. The
        // first change ignores it and relies on what edit_page_layers reports.
        return changed;
    });
    // Runs on every call, even when no filter changed.
    app.texture_cache.clear();
}

}  // namespace tavorline
