/*
 * Pins down the exact text the writer side produces for floats, strings and whole records. Two
 * small wrappers turn the append functions into ones that return a string, so the tables can
 * compare values directly; the last test drives a JsonWriter by hand through nested objects and
 * arrays.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "doc/json_writer.h"

using namespace tavorline;

namespace {

std::string float_text(float value) {
    std::string out;
    append_json_float(out, value);
    return out;
}

std::string string_text(std::string_view value) {
    std::string out;
    append_json_string(out, value);
    return out;
}

}  // namespace

TEST(JsonWriterFloat, ShortestDigitsInPlainOrScientificForm) {
    struct Case {
        float value;
        const char* text;
    };
    // The fewest digits that still read back as the same float are written: 123456792 needs only
    // eight, 12345679, and a zero fills the last place, which is enough because neighbouring
    // floats there are 8 apart. Plain form holds from 1e-6 to 1e12; 1e-7 and 1e13 switch to an
    // exponent.
    const Case cases[] = {
        {800.0f, "800.0"},
        {0.1f, "0.1"},
        {12.75f, "12.75"},
        {0.5f, "0.5"},
        {-1.5f, "-1.5"},
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {1.0f / 3.0f, "0.33333334"},
        {1e-45f, "1e-45"},
        {1e13f, "1e+13"},
        {1e12f, "1000000000000.0"},
        {1e-6f, "0.000001"},
        {1e-7f, "1e-7"},
        {1.5e-7f, "1.5e-7"},
        {2.5e20f, "2.5e+20"},
        {123456792.0f, "123456790.0"},
        {313.19998f, "313.19998"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {-std::numeric_limits<float>::max(), "-3.4028235e+38"},
        {std::numeric_limits<float>::quiet_NaN(), "null"},
        {std::numeric_limits<float>::infinity(), "null"},
        {-std::numeric_limits<float>::infinity(), "null"},
    };
    for (const Case& c : cases) EXPECT_EQ(float_text(c.value), c.text) << c.text;
}

TEST(JsonWriterString, EscapesOnlyQuoteBackslashAndControlBytes) {
    struct Case {
        std::string_view value;
        std::string_view text;
    };
    // The view with a length of 3 keeps its leading zero byte. DEL and the slash pass unescaped.
    // C0 AF gives two replacement characters, one for each byte.
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"a\tb\x01/\"\xC3\xA9", "\"a\\tb\\u0001/\\\"\xC3\xA9\""},
        {"\\\b\f\n\r", "\"\\\\\\b\\f\\n\\r\""},
        {std::string_view("\x00\x1f\x7f", 3), "\"\\u0000\\u001f\x7f\""},
        {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},
        // Malformed bytes become U+FFFD so that the text reads back.
        {"a\xFF" "b", "\"a\xEF\xBF\xBD" "b\""},
        {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
    };
    for (const Case& c : cases) EXPECT_EQ(string_text(c.value), c.text);
}

TEST(JsonWriter, CompactRecordsListsAndByteArrays) {
    std::string out;
    JsonWriter writer(out);
    // The caller gives only keys, values and brackets; the commas and colons in the expected text
    // come from the writer.
    writer.begin_object();
    writer.key("a");
    writer.begin_array();
    writer.end_array();
    writer.key("b");
    std::vector<std::uint8_t> bytes{0, 9, 10, 99, 100, 255};
    writer.byte_array(bytes);
    writer.key("c");
    writer.begin_array();
    writer.byte_array({});
    writer.null();
    write_value(writer, Vec2f{1.0f, -2.5f});
    write_value(writer, Rgba{1, 2, 3, 4});
    writer.end_array();
    writer.key("d");
    // The largest 64-bit value must come out digit for digit, which a detour through double would
    // not allow.
    writer.unsigned_integer(18446744073709551615u);
    writer.end_object();
    writer.flush();
    EXPECT_EQ(out, R"({"a":[],"b":[0,9,10,99,100,255],"c":[[],null,{"x":1.0,"y":-2.5},[1,2,3,4]],"d":18446744073709551615})");
}
