/*
 * Describes the path panel's buttons and turns a clicked button's index into an operation on the
 * selection. Several operations live elsewhere; those defined here follow one order: check the
 * primary object, record the undo step, fetch the object again for writing, change it, then mark
 * the page edited and set the status. Point deletion also reads the selected anchor indices from
 * the editor state and clears them afterwards. Switching to a tool records no step here.
 */
#include "app/inspector/path_actions.h"

#include <algorithm>
#include <fmt/format.h>
#include <utility>

#include "app/edit/history.h"
#include "app/edit/object_ops.h"
#include "app/edit/targets.h"
#include "app/editor_app.h"
#include "app/object/combine_paths.h"
#include "app/object/live_filters.h"
#include "app/object/path_edit.h"
#include "app/tools.h"

namespace tavorline {

namespace {

using Row = PathPanelRow;

// The position in this table is the glyph number that click_path_panel_button switches on, so
// moving or inserting an entry means renumbering the cases. The texts of the last five entries
// also end up in the status line.
constexpr std::array<PathPanelButton, kPathPanelButtonCount> kButtons = {{
    {Row::Combine, "Join Paths (Ctrl+J)"},
    {Row::Combine, "Split Paths (Ctrl+Shift+J)"},
    {Row::Combine, "Union Paths"},
    {Row::Combine, "Intersect Paths"},
    {Row::Combine, "Punch Paths"},
    {Row::Combine, "Crop Paths"},
    {Row::PathEdge, "Simplify Path"},
    {Row::PathEdge, "Expand Stroke (+4 px)"},
    {Row::PathEdge, "Inset Path (-4 px)"},
    {Row::PathEdge, "Hard Path Edge"},
    {Row::PathEdge, "Anti-Alias Edge"},
    {Row::PathEdge, "Feather Path Edge (Gaussian Blur)"},
    {Row::PathEdge, "Convert Stroke to Fill"},
    {Row::Alter, "Reverse Path Direction"},
    {Row::Alter, "Close Path Contour"},
    {Row::Alter, "Open Path Contour"},
    {Row::Alter, "Convert Path to Marquee"},
    {Row::Alter, "Snap to Pixel"},  // Ctrl+K opens the Command Palette
    {Row::Alter, "Flatten Path to Editable Vector Contour"},
    {Row::EditPoints, "Add Points"},
    {Row::EditPoints, "Delete Points"},
    {Row::EditPoints, "Convert to Corner Point"},
    {Row::EditPoints, "Convert to Smooth Point"},
    {Row::EditPoints, "Round Points (+6 px)"},
    {Row::EditPoints, "Fillet Points (+10 px)"},
    {Row::EditPoints, "Chamfer Points"},
    {Row::PointOperations, "Break Path at Points"},
    {Row::PointOperations, "Join Points"},
    {Row::PointOperations, "Align Points Horizontally"},
    {Row::PointOperations, "Align Points Vertically"},
    {Row::PointOperations, "Knife / Split Contour"},
    {Row::PointOperations, "Extend Path"},
    {Row::PointOperations, "Sharpen Corner"},
    {Row::SelectPoints, "Inverse Point Selection (Subselect Tool)"},
    {Row::SelectPoints, "Select All Points on Path"},
    {Row::SelectPoints, "Select First Point on Contour"},
    {Row::SelectPoints, "Select Previous Point on Contour"},
    {Row::SelectPoints, "Select Next Point on Contour"},
}};

// Null in two cases: no primary object, or a primary that is not a path. The pointer leads into
// the object itself, so ask again after anything that may change its kind.
const Path* primary_path(const EditorApp& app) {
    const Obj* object = primary_object(app);
    return object ? std::get_if<Path>(&object->kind) : nullptr;
}

}  // namespace

const std::array<PathPanelButton, kPathPanelButtonCount>& path_panel_buttons() { return kButtons; }

bool path_panel_enabled(const EditorApp& app) { return app.primary_selection.has_value() || !app.selection.empty(); }

void click_path_panel_button(EditorApp& app, std::size_t glyph) {
    // The upper bound also protects the default case below, which indexes kButtons with whatever
    // the numbered cases leave over.
    if (!path_panel_enabled(app) || glyph >= kButtons.size()) return;
    switch (glyph) {
        case 0: combine_paths(app, "join"); break;
        case 1: combine_paths(app, "split"); break;
        case 2: combine_paths(app, "union"); break;
        case 3: combine_paths(app, "intersect"); break;
        case 4: combine_paths(app, "punch"); break;
        case 5: combine_paths(app, "crop"); break;
        case 6: simplify_path(app); break;
        case 7: alter_path_bounds(app, 4.0f); break;
        case 8: alter_path_bounds(app, -4.0f); break;
        case 9: clear_live_filters(app); break;
        case 10: app.status = "Path edge mode set to Anti-Alias"; break;
        case 11: add_live_filter(app, live_filter_presets::kFeatherEdge); break;
        case 12: convert_stroke_to_fill(app); break;
        case 13: reverse_path_direction(app); break;
        case 14:
        case 15: toggle_path_closure(app); break;
        case 16: convert_path_to_marquee(app); break;
        case 17: snap_to_pixel(app); break;
        case 18: convert_to_path(app); break;
        case 19: add_path_points(app); break;
        case 20: delete_selected_path_points(app); break;
        case 21: set_corner_roundness(app, -4.0f); break;
        case 22: set_corner_roundness(app, 4.0f); break;
        case 23: set_corner_roundness(app, 6.0f); break;
        case 24: set_corner_roundness(app, 10.0f); break;
        case 25: convert_to_path(app); break;
        case 26: knife_split_path(app); break;
        case 27: toggle_path_closure(app); break;
        case 28: align_path_points(app, true); break;
        case 29: align_path_points(app, false); break;
        case 30: knife_split_path(app); break;
        case 31: add_path_points(app); break;
        case 32: simplify_path(app); break;
        default: activate_point_selection(app, kButtons[glyph].hover_text); break;  // 33..37
    }
}

void convert_stroke_to_fill(EditorApp& app) {
    const Obj* object = primary_object(app);
    if (!object) {
        app.status = "Select an object first";
        return;
    }
    // Taken by value before the step is recorded, so nothing later depends on `object`. An object
    // without a stroke of its own is filled with the current stroke colour.
    Rgba fill = object->stroke.value_or(app.stroke_color);
    push_history(app, "Convert Stroke to Fill");
    // Not tested for null because the primary object was found above.
    Obj* target = write_primary_object(app);
    target->fill = fill;
    target->stroke.reset();
    mark_page_edited(app);
    app.status = "Converted stroke outline to filled shape";
}

void reverse_path_direction(EditorApp& app) {
    // Another kind of object is converted first; the second test ends the operation when there is
    // still no path, before an undo step is recorded.
    if (!primary_path(app)) convert_to_path(app);
    if (!primary_path(app)) return;
    push_history(app, "Reverse Path");
    Path& path = std::get<Path>(write_primary_object(app)->kind);
    // Handles pair with points by index, and the list may be shorter than the points. With 4
    // points and 2 handles, reversing the short list would move the handle of point 0 to index 1
    // instead of 3, so it is padded first. An empty list stays empty.
    if (!path.handles.empty() && path.handles.size() < path.points.size()) path.handles.resize(path.points.size());
    std::reverse(path.points.begin(), path.points.end());
    std::reverse(path.handles.begin(), path.handles.end());
    // Travelled backwards, the side that led into a point now leads out of it; without the swap
    // the curve would change shape.
    for (PathHandles& handle : path.handles) std::swap(handle.incoming, handle.outgoing);
    mark_page_edited(app);
    app.status = "Reversed path contour direction";
}

void convert_path_to_marquee(EditorApp& app) {
    set_tool(app, Tool::MarqueeSelect);
    app.status = "Converted path bounds to Marquee selection";
}

void delete_selected_path_points(EditorApp& app) {
    const Obj* object = primary_object(app);
    if (!object) {
        app.status = "Select a path and anchor point first";
        return;
    }
    const Path* path = std::get_if<Path>(&object->kind);
    if (!path) {
        app.status = "Convert the selection to a path first";
        return;
    }
    const std::size_t n = path->points.size();
    std::vector<std::size_t> chosen;
    // The selected indices may not fit this path, so those past its end are dropped: with 5
    // points, {1, 1, 9} leaves {1, 1}.
    for (std::size_t index : app.selected_points) {
        if (index < n) chosen.push_back(index);
    }
    // Duplicates must go, or one anchor would be erased twice and counted twice; the backward loop
    // below also needs ascending order.
    chosen = sorted_unique(std::move(chosen));
    if (chosen.empty()) {
        app.status = "Click an anchor with Subselection, then choose Delete Point";
        return;
    }
    const std::size_t k = chosen.size();
    const std::size_t minimum = path->closed ? 3 : 2;
    // The subtraction cannot wrap, since the chosen indices are distinct and all below n. A closed
    // path of 5 may lose 2 anchors and keep 3, but losing 3 is refused.
    if (n - k < minimum) {
        app.status = fmt::format("{} needs at least {} anchors", path->closed ? "A closed path" : "An open path", minimum);
        return;
    }
    // Every refusal has returned by now, so a click that deletes nothing leaves no undo step. From
    // here on `path` is not read again; the writable path is fetched anew.
    push_history(app, "Delete Path Point");
    Path& target = std::get<Path>(write_primary_object(app)->kind);
    // Highest index first, so that an erase never shifts an anchor still to be removed. Going
    // upward through {1, 3}, erasing 1 would move point 3 to index 2 and the next erase would hit
    // its neighbour.
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
        target.points.erase(target.points.begin() + static_cast<std::ptrdiff_t>(*it));
        // The handle list may be shorter than the points, so an anchor without an entry there has
        // nothing to erase.
        if (*it < target.handles.size()) target.handles.erase(target.handles.begin() + static_cast<std::ptrdiff_t>(*it));
    }
    mark_page_edited(app);
    // The old indices would now name other anchors or lie past the end.
    app.selected_points.clear();
    app.status = fmt::format("Deleted {} selected anchor(s)", k);
}

void activate_point_selection(EditorApp& app, std::string_view hover_text) {
    convert_to_path(app);
    set_tool(app, Tool::Subselection);
    // Set last, so this is the text the status ends on: glyph 34 gives "Select All Points on Path
    // active".
    app.status = fmt::format("{} active", hover_text);
}

}  // namespace tavorline
