#include <gtest/gtest.h>

#include <cstdlib>

#include "../support/damaged_pngs.h"
#include "../support/fake_program.h"
#include "formats/clipboard_image.h"
#include "formats/image_encode.h"

using namespace tavorline;
using tavorline::testing::FakeProgram;
using tavorline::testing::cut_jpeg;
using tavorline::testing::cut_png;
using tavorline::testing::png_claiming;
using tavorline::testing::write_file;

namespace {

// Sets or unsets an environment variable for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string before the change, because setenv and unsetenv may
        // invalidate the pointer that getenv returned. An unset variable leaves old_ empty, and
        // the destructor then unsets it again.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedVariable() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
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
    // The first call asks for the types and the second for the PNG, which the script reads from
    // the file beside it. Any other arguments end with 1, so a changed command line fails the
    // test.
    FakeProgram xclip("xclip", R"(
case "$*" in
  *TARGETS*) printf 'TARGETS\nUTF8_STRING\nimage/png\n' ;;
  *image/png*) cat "$(dirname "$0")/picture.png" ;;
  *) exit 1 ;;
esac
)");
    write_file(xclip.file("picture.png"), two_by_one_png());
    auto image = desktop_clipboard_image();
    ASSERT_TRUE(image && image->ok());
    EXPECT_EQ((*image)->width, 2u);
    EXPECT_EQ((*image)->height, 1u);
    EXPECT_EQ((*image)->rgba, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));
    EXPECT_EQ((*image)->unread, "");
}

TEST(DesktopClipboardImage, NothingWithoutAnImageOrADisplay) {
    ScopedVariable wayland("WAYLAND_DISPLAY", "wayland-test");
    FakeProgram text_only("wl-paste", R"(
case "$*" in
  *list-types*) printf 'text/plain\nUTF8_STRING\n' ;;
  *) exit 1 ;;
esac
)");
    EXPECT_FALSE(desktop_clipboard_image());

    // This nests inside the first WAYLAND_DISPLAY guard. Destruction runs in reverse order, so
    // "wayland-test" comes back first and the value from before the test last.
    ScopedVariable no_wayland("WAYLAND_DISPLAY", nullptr);
    ScopedVariable no_display("DISPLAY", nullptr);
    EXPECT_FALSE(desktop_clipboard_image());
}

// An image the clipboard offers that cannot be used is not the same as none:
// why is kept, for the paste to say.
TEST(DesktopClipboardImage, AnOfferedImageThatCannotBeUsedSaysWhy) {
    ScopedVariable wayland("WAYLAND_DISPLAY", "wayland-test");
    const auto as_text = [](const FileBytes& bytes) { return std::string(bytes.begin(), bytes.end()); };
    struct Case {
        const char* name;
        std::string served;  // what wl-paste prints for the image, or "" to fail
        std::string error;
    };
    // 17000 × 17000 is 289000000 pixels, above the limit of 268435456.
    const Case cases[] = {
        {"over the pixel limit", as_text(png_claiming(17000, 17000)),
         "Image of 17000×17000 pixels exceeds the limit of 268435456 pixels"},
        {"cut short", as_text(cut_png()), "the PNG data ends early"},
        {"not a picture", "not a picture", "the data is not an image in a supported format"},
        {"the tool fails", "", "the clipboard's image could not be read: wl-paste ended with exit code 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The -s test is false for an empty file, so the case that serves "" makes the script end
        // with exit code 3.
        FakeProgram tool("wl-paste", R"(
case "$*" in
  *list-types*) printf 'text/plain\nimage/png\n' ;;
  *) if [ -s "$(dirname "$0")/picture" ]; then cat "$(dirname "$0")/picture"; else exit 3; fi ;;
esac
)");
        write_file(tool.file("picture"), c.served);
        auto image = desktop_clipboard_image();
        ASSERT_TRUE(image);
        ASSERT_FALSE(image->ok());
        EXPECT_EQ(image->error(), c.error);
    }
    // A picture that came in part is kept, with the decoder's warning.
    auto cut_jpeg_image = decode_clipboard_image(cut_jpeg());
    ASSERT_TRUE(cut_jpeg_image.ok());
    EXPECT_EQ(cut_jpeg_image->unread, "Premature end of JPEG file");
}
