#pragma once

// The saved workspace's forms of the theme types: a palette as an object of
// its 18 colours keyed by field name (any order) or as an array of them in
// field order, each colour premultiplied as stored; a theme mode by its name.

#include "app/theme.h"
#include "doc/json_reader.h"
#include "doc/json_writer.h"

namespace tavorline {

// Every field must be present, once; other keys are skipped.
bool deserialize_palette(JsonReader& reader, Palette& out);
// "Dark", "Light", "System" or "Custom", exactly, or {"Name": null}.
bool deserialize_theme_mode(JsonReader& reader, ThemeMode& out);

void serialize_palette(JsonWriter& writer, const Palette& palette);
void serialize_theme_mode(JsonWriter& writer, ThemeMode mode);

// So that record tables can hold fields of these types.
inline bool read_value(JsonReader& reader, Palette& out) { return deserialize_palette(reader, out); }
inline bool read_value(JsonReader& reader, ThemeMode& out) { return deserialize_theme_mode(reader, out); }
inline void write_value(JsonWriter& writer, const Palette& palette) { serialize_palette(writer, palette); }
inline void write_value(JsonWriter& writer, ThemeMode mode) { serialize_theme_mode(writer, mode); }

}  // namespace tavorline
