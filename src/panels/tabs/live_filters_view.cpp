#include <imgui.h>
#include <imgui_internal.h>

#include <string>

#include "app/editor_app.h"
#include "app/inspector/live_filter_edit.h"
#include "app/object/live_effect_summary.h"
#include "app/object/live_filters.h"
#include "panels/tabs/inspector_controls.h"
#include "panels/tabs/properties_views.h"
#include "ui/color_edit.h"
#include "ui/painter_colors.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

constexpr float kFilterSliderWidth = 120.0f;
// What a filter's settings need beside its row: the indent, a slider and its label.
constexpr float kFilterSectionMinWidth = 240.0f;

void small_label(std::string_view text, Rgba color) {
    ImFont* small = window_context().fonts.small;
    if (small) ImGui::PushFont(small);
    colored_label(text, color);
    if (small) ImGui::PopFont();
}

void add_live_filter_menu(EditorApp& app) {
    for (const AddFilterEntry& entry : add_filter_entries()) {
        if (ImGui::Button(std::string(entry.label).c_str())) {
            add_live_filter(app, entry.filter);
            ImGui::CloseCurrentPopup();
        }
    }
}

void live_filter_row(EditorApp& app, const LiveEffect& effect, std::size_t index, Rgba text_dim) {
    bool enabled = effect_enabled(effect);
    if (ImGui::Checkbox(live_filter_display_name(effect).c_str(), &enabled)) {
        set_live_filter_enabled(app, index, enabled);
    }
    ImGui::SameLine();
    small_label(live_effect_summary(effect), text_dim);
}

// The controls of one filter on a copy; the apply step runs once, after
// them, in a frame in which any of them changed.
void live_filter_editor(EditorApp& app, const LiveEffect& effect, std::size_t index) {
    LiveEffect edited = effect;
    bool changed = false;
    int control_number = 0;
    for (FilterControl& control : filter_controls(edited)) {
        ImGui::PushID(control_number++);
        if (control.value) {
            ImGui::SetNextItemWidth(kFilterSliderWidth);
            // The toolkit draws the label at the slider's right.
            std::string label(control.label);
            if (checked_slider_float(label.c_str(), *control.value, control.min, control.max, "%.1f")) changed = true;
        } else if (control.color) {
            if (color_edit_button("##color", *control.color)) changed = true;
        }
        ImGui::PopID();
    }
    if (changed) apply_live_filter_edit(app, index, edited, held_control(), frame_number());
}

}  // namespace

void live_filters_header(EditorApp& app, const std::vector<LiveEffect>& effects) {
    strong_label("Filters:", app.palette.text);
    ImGui::SameLine();
    if (ImGui::Button("+ Add")) ImGui::OpenPopup("live_filter_add_menu");
    if (ImGui::BeginPopup("live_filter_add_menu")) {
        add_live_filter_menu(app);
        ImGui::EndPopup();
    }
    if (!effects.empty()) {
        ImGui::SameLine();
        if (ImGui::SmallButton("- Clear")) clear_live_filters(app);
    }
}

void live_filter_list(EditorApp& app, const std::vector<LiveEffect>& effects, Rgba text_dim) {
    if (effects.empty()) {
        small_label("(No live filters applied)", text_dim);
        return;
    }
    for (std::size_t i = 0; i < effects.size(); ++i) {
        // The open state of "Filter Settings" belongs to the position.
        ImGui::PushID("live-filter");
        ImGui::PushID(static_cast<int>(i));
        live_filter_row(app, effects[i], i, text_dim);
        // The pieces flow left to right: the settings sit beside their
        // filter's row when the row leaves them room, so the short strip of
        // the inspector shows more of their controls; else they go below it.
        const float right = ImGui::GetContentRegionMaxAbs().x;
        if (ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x + kFilterSectionMinWidth <= right) {
            ImGui::SameLine();
        }
        ImGui::BeginGroup();
        if (ImGui::CollapsingHeader("Filter Settings")) {
            ImGui::Indent();
            live_filter_editor(app, effects[i], i);
            ImGui::Unindent();
        }
        ImGui::EndGroup();
        ImGui::PopID();
        ImGui::PopID();
    }
}

}  // namespace tavorline
