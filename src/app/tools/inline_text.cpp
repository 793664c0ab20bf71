/*
 * Runs the editing of a text object in place, from opening the field to closing it.
 * inline_edit_object names the object in the active layer, and inline_edit_recorded_for tells
 * whether its undo step exists, so a whole edit makes one step however many changes arrive. Each
 * change looks the object up again through inline_edited_object, which ends the edit when the
 * object is gone or its text does not fit the editor. Finishing removes a text left blank and
 * returns to the Pointer.
 */
#include "app/tools/inline_text.h"

#include <algorithm>

#include "app/edit/history.h"
#include "app/edit/selection.h"
#include "app/edit/targets.h"
#include "app/editor_app.h"
#include "app/tools/gesture.h"
#include "base/numeric.h"
#include "base/utf8.h"

namespace tavorline {

namespace {

bool blank(std::string_view text) {
    // Empty text counts as blank too, as all_of is true for an empty range.
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

const Obj* text_object(const EditorApp& app, std::size_t index) {
    const Layer* layer = exact_active_layer(app);
    if (!layer || index >= layer->objects.size()) return nullptr;
    const Obj& object = layer->objects[index];
    return std::holds_alternative<Text>(object.kind) ? &object : nullptr;
}

void refuse(EditorApp& app) {
    app.inline_edit_object.reset();
    app.inline_edit_recorded_for.reset();
    app.status = "In-place editing is not available for texts with emoji or other characters beyond U+FFFF; "
                 "the text was left unchanged";
}

}  // namespace

bool text_fits_inline_editor(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8_sequence_length(text, i);
        // Four-byte sequences are the characters beyond U+FFFF. A length of 0 must also stop here,
        // since i would no longer advance.
        if (length == 0 || length == 4) return false;
        i += length;
    }
    return true;
}

bool begin_inline_text_edit(EditorApp& app, std::size_t index, bool step_recorded) {
    const Obj* object = text_object(app, index);
    if (!object) return false;
    if (!text_fits_inline_editor(std::get<Text>(object->kind).text)) {
        refuse(app);
        return false;
    }
    app.inline_edit_object = index;
    // When the caller has already recorded a step for this object, the first change joins it
    // instead of adding "Edit Text".
    if (step_recorded) app.inline_edit_recorded_for = index;
    else app.inline_edit_recorded_for.reset();
    return true;
}

// Not a plain lookup: it may end the edit and set the status, so callers must expect
// inline_edit_object to be empty after a null result.
const Obj* inline_edited_object(EditorApp& app) {
    if (!app.inline_edit_object) return nullptr;
    const Obj* object = text_object(app, *app.inline_edit_object);
    if (!object) {
        app.inline_edit_object.reset();
        app.inline_edit_recorded_for.reset();
        return nullptr;
    }
    // Editing opened some other way (a double click) is held to the same rule.
    if (!text_fits_inline_editor(std::get<Text>(object->kind).text)) {
        refuse(app);
        return nullptr;
    }
    return object;
}

void apply_inline_text(EditorApp& app, const std::string& text) {
    const Obj* object = inline_edited_object(app);
    if (!object) return;
    const std::size_t index = *app.inline_edit_object;
    // Unchanged text returns before the push, so it leaves no empty undo step.
    if (std::get<Text>(object->kind).text == text) return;
    if (app.inline_edit_recorded_for != index) {
        push_history(app, "Edit Text");
        app.inline_edit_recorded_for = index;
    }
    // Fetched for writing only after the step is recorded, so that the snapshot keeps the old
    // text.
    Obj* edited = writable_object(app, app.active_layer, index);
    std::get<Text>(edited->kind).text = text;
    // A blank text keeps the last readable name.
    if (!blank(text)) edited->name = text;
    page_changed(app);
}

void finish_inline_text_edit(EditorApp& app) {
    if (app.inline_edit_object) {
        const std::size_t index = *app.inline_edit_object;
        const Obj* object = text_object(app, index);
        if (object && blank(std::get<Text>(object->kind).text)) {
            current_page_mut(app.doc).layers[app.active_layer].objects.erase(
                current_page_mut(app.doc).layers[app.active_layer].objects.begin() + static_cast<std::ptrdiff_t>(index));
            // After the erase, the selected indices would name other objects or none.
            clear_selection(app);
            app.doc.dirty = true;
        }
    }
    sync_current_state(current_page_mut(app.doc));
    app.inline_edit_object.reset();
    app.inline_edit_recorded_for.reset();
    set_tool(app, Tool::Pointer);
}

// Size 12 at zoom 0.5 gives 6 and is raised to 11; size 24 at zoom 4 gives 96 and is cut to 72.
float inline_editor_font_size(float size, float zoom) { return clamp_value(size * zoom, 11.0f, 72.0f); }

bool press_finishes_inline_edit(const Bounds& field, Vec2f press) {
    constexpr float kMargin = 6.0f;
    // The margin's edge still belongs to the field: with min.x at 100, a press at 94 keeps editing
    // and one at 93 finishes it.
    return press.x < field.min.x - kMargin || press.x > field.max.x + kMargin || press.y < field.min.y - kMargin ||
           press.y > field.max.y + kMargin;
}

}  // namespace tavorline
