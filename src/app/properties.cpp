/*
 * Writes single properties onto the selected objects or the primary one. Most setters hand a small
 * function to `change_selected` or `change_primary`; it edits one object and answers whether
 * anything changed, and only then is the page marked as edited. `edit_gradient` goes through
 * `edit_page_layers` instead, which takes the name of the undo step.
 */
#include "app/properties.h"

#include <cmath>
#include <fmt/format.h>

#include "app/edit/targets.h"
#include "base/numeric.h"
#include "geometry/geometry.h"

namespace tavorline {

namespace {

// Assigns the value and tells whether the field changed.
template <class T, class V>
bool assign(T& field, V&& value) {
    // An equal value is not written, so a control that sends the same value every frame reports no
    // change.
    if (field == value) return false;
    field = std::forward<V>(value);
    return true;
}

// Applies `change` (which answers whether it changed the object) to every
// selected object; syncs and marks the document dirty when any changed.
template <class Change>
void change_selected(EditorApp& app, Change change) {
    bool changed = false;
    // `change` stands left of `||` on purpose: the other way round, the first changed object would
    // short-circuit the rest and leave them unedited.
    for (Obj* object : write_selected_objects(app)) changed = change(*object) || changed;
    if (changed) mark_page_edited(app);
}

template <class Change>
void change_primary(EditorApp& app, Change change) {
    Obj* object = write_primary_object(app);
    // With no primary object nothing is written or marked.
    if (object && change(*object)) mark_page_edited(app);
}

}  // namespace

void set_fill_color(EditorApp& app, std::optional<Rgba> color) {
    change_selected(app, [&](Obj& object) {
        bool changed = assign(object.fill, color);
        // The gradient is cleared before the earlier result is looked at. Setting the fill an
        // object already has still counts as a change when a gradient was removed.
        return assign(object.gradient, std::nullopt) || changed;
    });
}

void set_stroke_color(EditorApp& app, std::optional<Rgba> color) {
    change_selected(app, [&](Obj& object) { return assign(object.stroke, color); });
}

// The width is stored as given; any limits are up to the caller.
void set_stroke_width(EditorApp& app, float width) {
    change_selected(app, [&](Obj& object) { return assign(object.width, width); });
}

void set_opacity(EditorApp& app, float opacity) {
    // Limited before the comparison, so 1.4 on an object already at 1 changes nothing.
    const float limited = clamp_value(opacity, 0.0f, 1.0f);  // NaN becomes 0
    change_selected(app, [&](Obj& object) { return assign(object.opacity, limited); });
}

void edit_gradient(EditorApp& app, std::optional<GradientFill> gradient) {
    edit_page_layers(app, "Edit Gradient", [&] {
        for (Obj* object : write_selected_objects(app)) {
            object->gradient = gradient;
            // Keeps the fill equal to the gradient's start colour, which style capture relies on.
            // Passing no gradient removes it and leaves the fill alone.
            if (gradient) object->fill = gradient->start;
        }
    });
}

void set_slice_url(EditorApp& app, const std::string& url, const std::string& alt) {
    change_primary(app, [&](Obj& object) {
        Slice* slice = std::get_if<Slice>(&object.kind);
        if (!slice) return false;
        // Both fields are assigned whatever the first one answers, so a changed address never
        // hides a changed alt text.
        bool changed = assign(slice->url, url);
        return assign(slice->alt, alt) || changed;
    });
}

void set_font_family(EditorApp& app, const std::string& family) {
    change_primary(app, [&](Obj& object) {
        Text* text = std::get_if<Text>(&object.kind);
        return text && assign(text->font_family, family);
    });
    app.status = fmt::format("Font set to {}", family);
}

void toggle_text_bold(EditorApp& app) {
    change_primary(app, [](Obj& object) {
        Text* text = std::get_if<Text>(&object.kind);
        if (text) text->bold = !text->bold;
        // A toggle always changes a text object, so being text is the whole answer; other kinds
        // stay untouched.
        return text != nullptr;
    });
}

void toggle_text_italic(EditorApp& app) {
    change_primary(app, [](Obj& object) {
        Text* text = std::get_if<Text>(&object.kind);
        if (text) text->italic = !text->italic;
        return text != nullptr;
    });
}

void set_text_size(EditorApp& app, float size) {
    // NaN equals nothing, itself included, so `assign` would store it and report a change on every
    // call.
    if (!std::isfinite(size)) return;
    change_primary(app, [&](Obj& object) {
        Text* text = std::get_if<Text>(&object.kind);
        return text && assign(text->size, size);
    });
}

void set_object_text(EditorApp& app, const std::string& value) {
    change_primary(app, [&](Obj& object) {
        bool changed = false;
        if (Text* text = std::get_if<Text>(&object.kind)) changed = assign(text->text, value);
        // The object's name follows the value for every kind, so an object that is not text is
        // simply renamed.
        return assign(object.name, value) || changed;
    });
}

void set_current_object_rect(EditorApp& app, float x0, float y0, float x1, float y1) {
    change_primary(app, [&](Obj& object) {
        // The fitting call gives no answer used here, so a copy taken beforehand tells whether the
        // object really changed.
        Obj before = object;
        fit_object_to_rect(object, {x0, y0}, {x1, y1});
        return !(object == before);
    });
}

void move_current_object(EditorApp& app, float dx, float dy) {
    // The zero move has to stop here, because the function below reports a change without
    // comparing.
    if (dx == 0.0f && dy == 0.0f) return;
    change_primary(app, [&](Obj& object) {
        translate_object(object, dx, dy);
        return true;
    });
}

void scale_current_object(EditorApp& app, const Bounds& from, const Bounds& to) {
    // Equal boxes would scale by nothing, so the object is not even fetched for writing.
    if (from == to) return;
    change_primary(app, [&](Obj& object) {
        Obj before = object;
        scale_object(object, from, to);
        return !(object == before);
    });
}

}  // namespace tavorline
