#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "net/json_text.h"

using namespace tavorline;

TEST(JsonQuote, EscapesEverythingAJsonReaderNeeds) {
    EXPECT_EQ(json_quote(""), "\"\"");
    EXPECT_EQ(json_quote("\"\\\t\n\r\x01\xC3\xA9"), R"("\"\\\t\n\r\u0001)" "\xC3\xA9\"");
    EXPECT_EQ(json_quote("\b\f\x1B\x7F"), R"("\u0008\u000c\u001b)" "\x7F\"");
    // Malformed UTF-8 must not make the literal unreadable.
    EXPECT_EQ(json_quote("a\xFF" "b"), "\"a\xEF\xBF\xBD" "b\"");

    std::string every_byte;
    for (int c = 1; c < 256; ++c) every_byte += static_cast<char>(c);
    every_byte += "\xE2\x80\x94 \xF0\x9F\x98\x80";
    std::string decoded = nlohmann::json::parse(json_quote(every_byte)).get<std::string>();
    EXPECT_EQ(decoded.substr(0, 127), every_byte.substr(0, 127));
    EXPECT_TRUE(decoded.ends_with("\xE2\x80\x94 \xF0\x9F\x98\x80"));
}

TEST(JsonStringField, FindsTheFirstStringValueByTextSearch) {
    struct Case {
        const char* json;
        const char* key;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {R"({"method":"ping"})", "method", "ping"},
        {R"({"method":"ping"})", "id", std::nullopt},
        {R"({"method" :  "ping"})", "method", "ping"},
        {"{\"method\":\n\"ping\"}", "method", "ping"},
        {"{\"method\"\xE2\x80\x83:\xC2\xA0\"ping\"}", "method", "ping"},  // Unicode spaces
        {R"({"name":5,"x":{"name":"b"}})", "name", "b"},
        {R"({"name":null})", "name", std::nullopt},
        {R"({"command":"name","name":"x"})", "name", "x"},
        {R"({"params":{"name":"a"},"name":"b"})", "name", "a"},
        {R"({"name":""})", "name", ""},
        {R"({"text":"say \"hi\""})", "text", "say \\"},
        {R"({"path":"C:/tmp)", "path", std::nullopt},
        {R"({"s":"a\nb\u00e9"})", "s", "a\\nb\\u00e9"},
        {R"({"Method":"ping"})", "method", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(json_string_field(c.json, c.key), c.expected) << c.json;
    }
}

TEST(TrimWhiteSpace, RemovesUnicodeSpacesAtBothEnds) {
    EXPECT_EQ(trim_white_space(" \t\r\n x y \xE3\x80\x80\n"), "x y");
    EXPECT_EQ(trim_white_space("\xC2\xA0"), "");
    EXPECT_EQ(trim_white_space("\xC3\xA9"), "\xC3\xA9");
    // The end is read backwards: broken bytes there are kept, white space
    // before them too, and a space's bytes that end a longer sequence stay.
    EXPECT_EQ(trim_white_space("a\xE3\x80\x80\x80"), "a\xE3\x80\x80\x80");
    EXPECT_EQ(trim_white_space("a \x80"), "a \x80");
    EXPECT_EQ(trim_white_space("a\xFF \xC2\x85"), "a\xFF");
    EXPECT_EQ(trim_white_space("\xE2\x80\xA8 x\x80\x80"), "x\x80\x80");
    EXPECT_EQ(trim_white_space(std::string(100000, 'x') + " \t"), std::string(100000, 'x'));
}
