#pragma once

#include "platform/clipboard.h"

namespace tavorline {

// The system clipboard: text through the toolkit's platform backend, images
// through the desktop's clipboard tool; used on the UI thread while the
// window exists. Made after the toolkit's platform backend is set up: it
// notes which window holds the clipboard after each copy, so that an image
// is not asked for while the clipboard is our own text (the desktop's tool
// would wait for an answer from this very thread).
class ToolkitClipboard final : public SystemClipboard {
public:
    ToolkitClipboard();
    std::optional<std::string> get_text() override;
    void set_text(const std::string& text) override;
    OfferedImage get_image() override;
};

}  // namespace tavorline
