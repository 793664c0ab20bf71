#include <gtest/gtest.h>

#include <cstdlib>

#include "../support/fake_program.h"
#include "formats/clipboard_image.h"
#include "formats/image_encode.h"

using namespace tavorline;
using tavorline::testing::FakeProgram;
using tavorline::testing::write_file;

namespace {

// Sets or unsets an environment variable for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedVariable() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

std::string two_by_one_png() {
    RgbaImage image{2, 1, {255, 0, 0, 255, 0, 0, 255, 128}};
    auto bytes = encode_png(image);
    EXPECT_TRUE(bytes.ok());
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace

TEST(DesktopClipboardImage, ReadsThePngThatTheX11ClipboardOffers) {
    ScopedVariable wayland("WAYLAND_DISPLAY", nullptr);
    ScopedVariable display("DISPLAY", ":99");
    FakeProgram xclip("xclip", R"(
case "$*" in
  *TARGETS*) printf 'TARGETS\nUTF8_STRING\nimage/png\n' ;;
  *image/png*) cat "$(dirname "$0")/picture.png" ;;
  *) exit 1 ;;
esac
)");
    write_file(xclip.file("picture.png"), two_by_one_png());
    auto image = desktop_clipboard_image();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 2u);
    EXPECT_EQ(image->height, 1u);
    EXPECT_EQ(image->rgba, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));
}

TEST(DesktopClipboardImage, NothingWithoutAnImageADisplayOrReadableBytes) {
    ScopedVariable wayland("WAYLAND_DISPLAY", "wayland-test");
    FakeProgram text_only("wl-paste", R"(
case "$*" in
  *list-types*) printf 'text/plain\nUTF8_STRING\n' ;;
  *) exit 1 ;;
esac
)");
    EXPECT_FALSE(desktop_clipboard_image());

    FakeProgram broken("wl-paste", R"(
case "$*" in
  *list-types*) printf 'image/png\n' ;;
  *) printf 'not a picture' ;;
esac
)");
    EXPECT_FALSE(desktop_clipboard_image());

    ScopedVariable no_wayland("WAYLAND_DISPLAY", nullptr);
    ScopedVariable no_display("DISPLAY", nullptr);
    EXPECT_FALSE(desktop_clipboard_image());
}
