#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavorline {

struct ClipboardImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;  // straight alpha, row-major
};

// The desktop's clipboard. The window shell installs one backed by the
// system; headless roles and tests use `MemoryClipboard`.
class SystemClipboard {
public:
    virtual ~SystemClipboard() = default;
    virtual std::optional<std::string> get_text() = 0;
    virtual void set_text(const std::string& text) = 0;
    virtual std::optional<ClipboardImage> get_image() { return std::nullopt; }
};

class MemoryClipboard final : public SystemClipboard {
public:
    std::optional<std::string> text;
    std::optional<ClipboardImage> image;

    std::optional<std::string> get_text() override { return text; }
    void set_text(const std::string& value) override { text = value; }
    std::optional<ClipboardImage> get_image() override { return image; }
};

}  // namespace tavorline
