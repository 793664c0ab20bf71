/*
 * Checks the helpers that quote, clean and take apart JSON text, along with the trimming of
 * Unicode white space. nlohmann::json serves as an independent reader: quoted text must parse
 * there, and text made fit for a terminal must parse to the same value as before. The other checks
 * compare exact bytes or exact error messages.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/utf8.h"
#include "net/json_text.h"

using namespace tavorline;

TEST(JsonQuote, EscapesEverythingAJsonReaderNeeds) {
    EXPECT_EQ(json_quote(""), "\"\"");
    EXPECT_EQ(json_quote("\"\\\t\n\r\x01\xC3\xA9"), R"("\"\\\t\n\r\u0001)" "\xC3\xA9\"");
    EXPECT_EQ(json_quote("\b\f\x1B\x7F"), R"("\b\f\u001b)" "\x7F\"");
    // Malformed UTF-8 must not make the literal unreadable.
    EXPECT_EQ(json_quote("a\xFF" "b"), "\"a\xEF\xBF\xBD" "b\"");

    std::string every_byte;
    // Starts at 1, so index 0 to 126 holds the bytes 0x01 to 0x7F. The bytes from 0x80 up do not
    // form valid UTF-8 in this order.
    for (int c = 1; c < 256; ++c) every_byte += static_cast<char>(c);
    every_byte += "\xE2\x80\x94 \xF0\x9F\x98\x80";
    std::string decoded = nlohmann::json::parse(json_quote(every_byte)).get<std::string>();
    // Only the ASCII part can come back unchanged. The dash and emoji after the malformed run must
    // survive too, which shows that decoding finds its place again.
    EXPECT_EQ(decoded.substr(0, 127), every_byte.substr(0, 127));
    EXPECT_TRUE(decoded.ends_with("\xE2\x80\x94 \xF0\x9F\x98\x80"));
}

// What a JSON reply holds reaches the terminal as the same JSON, with
// nothing a terminal could take as a command.
TEST(TerminalSafeJson, KeepsTheJsonAndEscapesWhatATerminalWouldRun) {
    std::string every_byte;
    for (int c = 1; c < 256; ++c) every_byte += static_cast<char>(c);
    every_byte += "\xC2\x9B\xC2\x85\xC2\xA0\xE2\x80\x94";  // CSI, NEL, no-break space, dash
    const std::string reply = R"({"name":)" + json_quote(every_byte) + R"(,"n":[1, 2],"q":"say \"\u0000\" \\"})";
    const std::string shown = terminal_safe_json(reply);
    EXPECT_EQ(nlohmann::json::parse(shown), nlohmann::json::parse(reply));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto c = static_cast<unsigned char>(shown[i]);
        EXPECT_TRUE(c >= 0x20 && c != 0x7F) << "raw byte " << int(c) << " at " << i;
        // C2 followed by a byte below A0 is a control from U+0080 to U+009F, which the test on
        // single bytes cannot see. C2 A0, the no-break space, may stay.
        if (c == 0xC2 && i + 1 < shown.size()) {
            EXPECT_GE(static_cast<unsigned char>(shown[i + 1]), 0xA0) << "C1 at " << i;
        }
    }
    EXPECT_EQ(terminal_safe_json(R"({"name":"d)" "\x7F" R"(.png"})"), R"({"name":"d\u007f.png"})");
    EXPECT_EQ(terminal_safe_json("{\"a\":\n1}"), "{\"a\": 1}") << "whitespace between values stays whitespace";
    EXPECT_EQ(terminal_safe_json("[\"\xFF\"]"), R"(["\ufffd"])");
}

TEST(JsonObjectStrings, TakesTheOutermostObjectsStringMembers) {
    struct Case {
        const char* json;
        JsonStrings members;
    };
    const Case cases[] = {
        {R"({"method":"ping"})", {{"method", "ping"}}},
        {"{ \"method\" :\n \"ping\" }", {{"method", "ping"}}},
        {R"({"name":5,"x":{"name":"b"},"y":["c"],"z":null})", {}},
        {R"({"name":"a","name":7})", {}},
        {R"({"name":"a","name":"b"})", {{"name", "b"}}},
        {R"({"text":"say \"hi\"","s":"a\nb\u00e9","":""})", {{"text", "say \"hi\""}, {"s", "a\nb\xC3\xA9"}, {"", ""}}},
        {R"({"t\u0061g":"v1"})", {{"tag", "v1"}}},
    };
    for (const Case& c : cases) {
        Result<JsonStrings> members = json_object_strings(c.json);
        ASSERT_TRUE(members.ok()) << c.json << ": " << members.error();
        EXPECT_EQ(*members, c.members) << c.json;
    }
    // Text that is not one object names what is wrong and where.
    const std::pair<const char*, const char*> refused[] = {
        {R"(["tag_name","v1"])", "invalid type: sequence, expected an object at line 1 column 0"},
        {R"({"path":"C:/tmp)", "EOF while parsing a string at line 1 column 15"},
        {R"({"a":"b"} {"c":"d"})", "trailing characters at line 1 column 11"},
        {"{\"method\"\xC2\xA0:\"ping\"}", "expected `:` at line 1 column 10"},
        {"", "EOF while parsing a value at line 1 column 0"},
    };
    for (const auto& [json, message] : refused) {
        Result<JsonStrings> members = json_object_strings(json);
        ASSERT_FALSE(members.ok()) << json;
        EXPECT_EQ(members.error(), message) << json;
    }
}

TEST(TrimWhiteSpace, RemovesUnicodeSpacesAtBothEnds) {
    // E3 80 80 is the ideographic space U+3000; the space between x and y must stay.
    EXPECT_EQ(trim_white_space(" \t\r\n x y \xE3\x80\x80\n"), "x y");
    EXPECT_EQ(trim_white_space("\xC2\xA0"), "");
    EXPECT_EQ(trim_white_space("\xC3\xA9"), "\xC3\xA9");
    // The end is read backwards: broken bytes there are kept, white space
    // before them too, and a space's bytes that end a longer sequence stay.
    EXPECT_EQ(trim_white_space("a\xE3\x80\x80\x80"), "a\xE3\x80\x80\x80");
    EXPECT_EQ(trim_white_space("a \x80"), "a \x80");
    // C2 85 is the control NEL and counts as white space, so it goes along with the space before
    // it, and the trimming stops at the stray FF.
    EXPECT_EQ(trim_white_space("a\xFF \xC2\x85"), "a\xFF");
    EXPECT_EQ(trim_white_space("\xE2\x80\xA8 x\x80\x80"), "x\x80\x80");
    EXPECT_EQ(trim_white_space(std::string(100000, 'x') + " \t"), std::string(100000, 'x'));
}
