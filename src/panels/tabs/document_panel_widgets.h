#pragma once

// Small pieces shared by the document panels' bodies.

#include <imgui.h>

#include <cfloat>
#include <string>
#include <string_view>

#include "ui/icons.h"

namespace tavorline {

// A 16 × 16 icon button: a `well` square behind it while hovered, the glyph
// painted as `draw_icon` paints it, a hover text. True on a primary click.
bool panel_icon_button(const char* id, Icon icon, ImU32 glyph_colour, ImU32 well_colour, const char* tooltip);

// A selectable row of the given height and width (the rest of the line when
// `width` is 0), its text (a document text: never read as a format or an
// id) drawn unformatted and clipped to the row. True on a primary click.
bool document_text_selectable(const char* id, std::string_view text, bool selected, float height, ImU32 colour,
                              float width = 0.0f);

// A document text as the closed face of a combo box, which would hide what
// follows "##": that pair is shown apart, the text capped and drawable.
std::string combo_face(std::string_view text);

// The height of a list area above `below` px of controls: at most `limit`,
// and no more than what is left of the body, so the controls under the list
// stay in view; never less than `minimum`. A list whose rows (`content` px,
// when known) would take more than it is left asks its dock column for room.
float fitted_list_height(float limit, float below, float minimum, float content = FLT_MAX);

// The height of the separator and one row of framed controls under a list.
float button_row_height();

// Text drawn unformatted in a colour.
void coloured_text(std::string_view text, ImU32 colour);

}  // namespace tavorline
