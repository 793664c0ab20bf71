#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"

namespace tavorline {

struct ClipboardImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;  // straight alpha, row-major
    // The decoder's warning when the picture came in only in part.
    std::string unread;
};

// What the clipboard offers as an image: nothing, the image, or why the
// image it offers cannot be used (the decoder's message, or what kept its
// bytes from being read).
using OfferedImage = std::optional<Result<ClipboardImage>>;

// The desktop's clipboard. The window shell installs one backed by the
// system; headless roles and tests use `MemoryClipboard`.
class SystemClipboard {
public:
    virtual ~SystemClipboard() = default;
    virtual std::optional<std::string> get_text() = 0;
    virtual void set_text(const std::string& text) = 0;
    virtual OfferedImage get_image() { return std::nullopt; }
};

class MemoryClipboard final : public SystemClipboard {
public:
    std::optional<std::string> text;
    std::optional<ClipboardImage> image;
    // Set: the clipboard offers an image that cannot be used, for this reason.
    std::optional<std::string> unusable_image;

    std::optional<std::string> get_text() override { return text; }
    void set_text(const std::string& value) override { text = value; }
    OfferedImage get_image() override {
        if (unusable_image) return Result<ClipboardImage>(make_error(*unusable_image));
        if (image) return Result<ClipboardImage>(*image);
        return std::nullopt;
    }
};

}  // namespace tavorline
