/*
 * Checks that base64 text decodes to the expected bytes and encodes back to the same text, and
 * that anything but the one canonical spelling is refused.
 */
#include <gtest/gtest.h>

#include "base/base64.h"

using namespace tavorline;

namespace {
std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }
}  // namespace

TEST(Base64, DecodesCanonicalText) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"Zg==", "f"}, {"Zm8=", "fo"}, {"Zm9v", "foo"}, {"Zm9vYg==", "foob"}, {"Zm9vYmFy", "foobar"},
        {"+/+/", "\xfb\xff\xbf"},
    };
    for (const auto& [text, plain] : cases) {
        SCOPED_TRACE(text);
        auto decoded = decode_base64(text);
        ASSERT_TRUE(decoded.ok()) << decoded.error();
        EXPECT_EQ(decoded.value(), bytes_of(plain));
        EXPECT_EQ(encode_base64(bytes_of(plain)), text);
    }
}

// "Zh==" and "Zm9=" have valid letters and padding, but the leftover bits that encode no byte are
// not zero.
TEST(Base64, RefusesMalformedText) {
    for (const char* text : {"Zg", "Zg=", "Zm9v\n", "Zm 9", "Z===", "=Zg=", "Zg==Zm9v", "Zh==", "Zm9=", "Zm-_", "====",
                             "Zm9v\x80\x80\x80\x80"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(decode_base64(text).ok());
    }
}
