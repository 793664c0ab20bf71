/*
 * Reads and writes palettes and theme modes as JSON. One field table drives both directions for a
 * palette, while a mode is read by its place in a name list and written through theme_mode_name,
 * so those two sets of names must agree.
 */
#include "app/theme_json.h"

#include "doc/json_record.h"

namespace tavorline {

namespace {

// The strings are the saved keys, and the order gives the array form its meaning: the first
// element is bg, the second panel.
constexpr JsonField<Palette> kPaletteFields[] = {
    json_field<&Palette::bg>("bg"),
    json_field<&Palette::panel>("panel"),
    json_field<&Palette::panel_alt>("panel_alt"),
    json_field<&Palette::well>("well"),
    json_field<&Palette::stroke>("stroke"),
    json_field<&Palette::text>("text"),
    json_field<&Palette::text_dim>("text_dim"),
    json_field<&Palette::accent>("accent"),
    json_field<&Palette::accent_text>("accent_text"),
    json_field<&Palette::canvas_pad>("canvas_pad"),
    json_field<&Palette::paper>("paper"),
    json_field<&Palette::selection>("selection"),
    json_field<&Palette::slice_overlay>("slice_overlay"),
    json_field<&Palette::hotspot_overlay>("hotspot_overlay"),
    json_field<&Palette::guide>("guide"),
    json_field<&Palette::banner>("banner"),
    json_field<&Palette::banner_text>("banner_text"),
    json_field<&Palette::welcome>("welcome"),
};
static_assert(std::size(kPaletteFields) == kPaletteColorCount);

constexpr JsonRecord<Palette> kPaletteRecord{"struct Palette", "struct Palette with 18 elements", kPaletteFields};

// In the order of ThemeMode, since the index found is cast to it: "Light" is at 1 and gives
// ThemeMode::Light.
constexpr std::string_view kThemeModeNames[] = {"Dark", "Light", "System", "Custom"};

}  // namespace

bool deserialize_palette(JsonReader& reader, Palette& out) { return read_record(reader, kPaletteRecord, out); }

bool deserialize_theme_mode(JsonReader& reader, ThemeMode& out) {
    std::size_t index = 0;
    // A failed read leaves out as it was.
    if (!read_unit_enum(reader, kThemeModeNames, index)) return false;
    out = static_cast<ThemeMode>(index);
    return true;
}

void serialize_palette(JsonWriter& writer, const Palette& palette) { write_record(writer, kPaletteRecord, palette); }

void serialize_theme_mode(JsonWriter& writer, ThemeMode mode) { writer.string(theme_mode_name(mode)); }

}  // namespace tavorline
