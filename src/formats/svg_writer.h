#pragma once

#include <cstdint>
#include <string>

#include "doc/model.h"

namespace tavorline {

// The SVG text of the document's current page: a background rect unless the
// page is transparent or `page_background` is false, one group per visible
// non-web layer, one element per visible object. Every line ends with a line
// feed. Cannot fail.
std::string write_svg_document(const Document& document, bool page_background = true);

// Gradient definitions and element of one object (empty for slices and
// symbol instances). `counter` numbers the objects of one text, group
// children included, so gradient ids stay unique; it is increased first.
std::string write_svg_object(const Obj& object, std::uint64_t& counter);

}  // namespace tavorline
