#pragma once

#include <string>

#include "doc/model.h"

namespace tavorline {

// The CSS rule block of one object: a comment naming it, then a rule for its
// class with position, box, colours, border, corner radius, opacity and the
// live effects that have a CSS form. Ends with "}" and a line feed.
std::string object_css_rules(const Obj& object);

// The class name of an object in CSS: its name lower-cased, every character
// other than an ASCII letter or digit replaced by "-"; "slice" when empty.
std::string css_class_name(const std::string& name);

// "#RRGGBB" of the stored colour bytes (alpha is never written).
std::string css_hex_color(Rgba color);

}  // namespace tavorline
