#pragma once

#include "platform/clipboard.h"

namespace tavorline {

// The system clipboard: text through the toolkit's platform backend, images
// through the desktop's clipboard tool; used on the UI thread while the
// window exists.
class ToolkitClipboard final : public SystemClipboard {
public:
    std::optional<std::string> get_text() override;
    void set_text(const std::string& text) override;
    std::optional<ClipboardImage> get_image() override;
};

}  // namespace tavorline
