/*
 * Adds, clears and toggles live effects on the selected objects, and permanently changes the
 * colours of the primary one. Changes to objects run in a callback given to `edit_page_layers`,
 * whose result tells whether anything changed and picks the status text. The last effect added is
 * kept in `app.last_live_filter`, which replay reads. Colour changes go through `adjust_straight`,
 * which expects straight channels, so stored premultiplied colours are converted before and after
 * it.
 */
#include "app/object/live_filters.h"

#include <cmath>
#include <fmt/format.h>

#include "app/edit/clipboard.h"
#include "app/edit/targets.h"
#include "base/numeric.h"
#include "doc/colors.h"

namespace tavorline {

// Only the glow looks at its settings: its `inner` flag chooses between two names.
std::string live_filter_display_name(const LiveEffect& effect) {
    struct Name {
        std::string operator()(const DropShadow&) const { return "Drop Shadow"; }
        std::string operator()(const InnerShadow&) const { return "Inner Shadow"; }
        std::string operator()(const Glow& glow) const { return glow.inner ? "Inner Glow" : "Outer Glow"; }
        std::string operator()(const Bevel&) const { return "Inner Bevel"; }
        std::string operator()(const GaussianBlur&) const { return "Gaussian Blur"; }
        std::string operator()(const ColorAdjust&) const { return "Brightness/Contrast"; }
    };
    return std::visit(Name{}, effect);
}

void add_live_filter(EditorApp& app, const LiveEffect& effect) {
    if (!app.primary_selection && app.selection.empty()) {
        app.status = "Select an object first to attach a Live Filter";
        return;
    }
    // Stored after the selection check, so a refused call leaves the previously remembered filter
    // in place.
    app.last_live_filter = effect;
    edit_page_layers(app, "Add Live Filter", [&] {
        // The effect goes to the end of each list with no check for duplicates, so adding the same
        // one twice gives two entries.
        for (Obj* object : write_selected_objects(app)) object->effects.push_back(effect);
    });
    app.status = fmt::format("Added Live Filter: {}", live_filter_display_name(effect));
}

void clear_live_filters(EditorApp& app) {
    if (!app.primary_selection && app.selection.empty()) {
        app.status = "Select an object first";
        return;
    }
    const bool cleared = edit_page_layers(app, "Clear Filters", [&] {
        for (Obj* object : write_selected_objects(app)) object->effects.clear();
    });
    // Objects whose effect lists were already empty lead to the second text.
    app.status = cleared ? "Cleared live filters on selection" : "The selection has no live filters to clear";
}

// The index counts within each object's own list, so on a mixed selection it can hit effects of
// different types; objects with shorter lists are skipped.
void set_live_filter_enabled(EditorApp& app, std::size_t index, bool enabled) {
    edit_page_layers(app, "Toggle Live Filter", [&] {
        for (Obj* object : write_selected_objects(app)) {
            if (index < object->effects.size()) set_effect_enabled(object->effects[index], enabled);
        }
    });
}

void replay_last_step(EditorApp& app) {
    if (!app.primary_selection) {
        app.status = "Select an object to replay step";
        return;
    }
    // Must come before the filter is added: `add_live_filter` works on whatever is selected, and
    // the originals would otherwise get the effect too.
    duplicate_selection(app);
    // A copy is passed because `add_live_filter` takes a reference and assigns it to
    // `app.last_live_filter`, which would then be its own source.
    if (app.last_live_filter) add_live_filter(app, LiveEffect(*app.last_live_filter));
    app.status = "Replayed step on selection";
}

namespace {

// Has to pass before `adjust_straight` is called, since that function treats any name it does not
// test for as grayscale. A new adjustment needs an entry in both places.
bool known_adjustment(std::string_view name) {
    return name == "sepia" || name == "darken" || name == "brighten" || name == "contrast" || name == "invert" ||
           name == "grayscale";
}

// A channel computed in 32-bit floats, limited to 0…255 and cut toward zero.
std::uint8_t channel(float value) { return static_cast<std::uint8_t>(clamp_value(value, 0.0f, 255.0f)); }

// The formulas on the channels of a straight (not premultiplied) colour; the
// name is a known one.
Rgba adjust_straight(std::string_view name, float r, float g, float b) {
    // The red and green weights add up to more than 1, so bright colours hit the limit: white
    // becomes 255, 255, 238.
    if (name == "sepia") {
        return {channel(0.393f * r + 0.769f * g + 0.189f * b), channel(0.349f * r + 0.686f * g + 0.168f * b),
                channel(0.272f * r + 0.534f * g + 0.131f * b), 255};
    }
    if (name == "darken") return {channel(0.82f * r), channel(0.82f * g), channel(0.82f * b), 255};
    if (name == "brighten") return {channel(1.18f * r), channel(1.18f * g), channel(1.18f * b), 255};
    if (name == "contrast") {
        // Stretches distances from 128 by a quarter: 200 becomes 218, while 20 comes to -7 and is
        // limited to 0.
        return {channel((r - 128.0f) * 1.25f + 128.0f), channel((g - 128.0f) * 1.25f + 128.0f),
                channel((b - 128.0f) * 1.25f + 128.0f), 255};
    }
    if (name == "invert") return {channel(255.0f - r), channel(255.0f - g), channel(255.0f - b), 255};
    // Grayscale, the one known name left. Rounding comes first because `channel` cuts: a sum just
    // below 255 would otherwise turn white into 254.
    std::uint8_t level = channel(std::round(0.299f * r + 0.587f * g + 0.114f * b));
    return {level, level, level, 255};
}

}  // namespace

Rgba adjust_color_by_name(std::string_view name, Rgba color) {
    if (!known_adjustment(name)) return color;
    // With zero alpha there is no straight colour to recover, so the result is all zeros.
    if (color.a == 0) return Rgba{0, 0, 0, 0};
    if (color.a == 255) return adjust_straight(name, color.r, color.g, color.b);
    // Translucent: adjust the straight colour, then store it premultiplied again.
    Rgba straight = unpremultiplied(color);
    Rgba adjusted = adjust_straight(name, straight.r, straight.g, straight.b);
    // The alpha of `adjusted` is a constant 255 and is dropped for the original one. At alpha 128,
    // a stored 64 is about 128 straight, brightens to about 151 and is stored as about 76.
    return premultiplied(adjusted.r, adjusted.g, adjusted.b, color.a);
}

void adjust_color(EditorApp& app, std::string_view name) {
    if (!app.primary_selection) {
        app.status = "Select an object first";
        return;
    }
    const bool adjusted = edit_page_layers(app, "Adjust Color", [&] {
        Obj* object = write_primary_object(app);
        if (!object) return;
        if (object->fill) object->fill = adjust_color_by_name(name, *object->fill);
        if (object->stroke) object->stroke = adjust_color_by_name(name, *object->stroke);
        Bitmap* bitmap = std::get_if<Bitmap>(&object->kind);
        // Unknown names leave here, before write access to the pixels is taken.
        if (!bitmap || !known_adjustment(name)) return;
        // Bitmap pixels are straight RGBA: adjust the colour as it stands and keep
        // the alpha; a fully transparent pixel becomes all zeros.
        std::vector<std::uint8_t>& pixels = bitmap->pixels.write();
        // Comparing `i + 4` with the size avoids an unsigned underflow on an empty buffer and
        // skips an incomplete last pixel.
        for (std::size_t i = 0; i + 4 <= pixels.size(); i += 4) {
            Rgba adjusted = pixels[i + 3] == 0 ? Rgba{0, 0, 0, 0}
                                               : adjust_straight(name, pixels[i], pixels[i + 1], pixels[i + 2]);
            pixels[i] = adjusted.r;
            pixels[i + 1] = adjusted.g;
            pixels[i + 2] = adjusted.b;
        }
    });
    // Textures made from the old pixels would otherwise still be shown.
    app.texture_cache.clear();
    app.status = adjusted ? fmt::format("Applied color filter: {}", name)
                          : fmt::format("Color filter {} changes nothing: the selection's colors stay as they are", name);
}

}  // namespace tavorline
