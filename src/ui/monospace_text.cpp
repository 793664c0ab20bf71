/*
 * Draws a monospace text block by filling in a frame style and leaving layout and painting to the
 * shared text frame.
 */
#include "ui/monospace_text.h"

#include "ui/text_frame.h"
#include "ui/window_context.h"

namespace tavorline {

void monospace_text_label(const Palette& palette, std::string_view text) {
    TextFrameStyle style;
    style.font = window_context().fonts.monospace;
    style.text = palette.text;
    style.fill = palette.well;
    style.padding = kMonospacePadding;
    text_frame(text, style);
}

}  // namespace tavorline
