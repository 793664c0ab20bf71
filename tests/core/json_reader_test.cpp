/*
 * Feeds literal JSON texts to a reader and compares either the decoded value or the complete error
 * message, position included. Texts checked for grammar alone are walked without a target type,
 * while the other tests choose a type and let the matching read_value overload decode it. Most
 * tests are tables of text and expectation run by one loop, so a new case is usually one more row.
 * The last part describes a record by a field table and sends it both ways: text to Panel through
 * the reader, then Panel back to text through JsonWriter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "doc/json_reader.h"
#include "doc/json_record.h"

using namespace tavorline;

namespace {

// The error of reading the text as any one JSON value, or "" when it reads.
std::string syntax_error(std::string_view text) {
    // skip_value covers a single value, so finish is needed to refuse what follows it: "[1] x"
    // holds a good array and still fails at column 5. The && keeps finish from running after a
    // failed read, so the error returned is the one that stopped the value.
    JsonReader reader(text);
    if (reader.skip_value() && reader.finish()) return "";
    return reader.error();
}

// The read_value call depends on T and is resolved by argument type when the template is
// instantiated. That is why a type declared further down, such as Panel, can be read through it.
template <class T>
Result<T> read_as(std::string_view text) {
    return read_json_text<T>(text, [](JsonReader& reader, T& value) { return read_value(reader, value); });
}

// Drops the value and keeps only the message. A text that is wrongly accepted gives "", which then
// differs from the message a test expects.
template <class T>
std::string error_of(std::string_view text) {
    auto read = read_as<T>(text);
    return read.ok() ? "" : read.error();
}

// Puts all opening brackets before all closing ones, so depth 2 gives "[[]]" and the innermost
// array is empty.
std::string nested_arrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

}  // namespace

// Positions are part of the contract. Lines and columns count from 1 and name the byte that could
// not be accepted; when the text simply ends, the column is the number of bytes read, which is why
// the empty text reports column 0.
TEST(JsonReaderGrammar, RefusesWhatStrictJsonRefuses) {
    struct Case {
        std::string_view text;
        std::string_view error;
    };
    const Case cases[] = {
        {"[1,]", "trailing comma at line 1 column 4"},
        {"{\"a\":1,}", "trailing comma at line 1 column 8"},
        {"[1 2]", "expected `,` or `]` at line 1 column 4"},
        {"{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
        {"{\"a\" 1}", "expected `:` at line 1 column 6"},
        {"{1:2}", "key must be a string at line 1 column 2"},
        {"[01]", "invalid number at line 1 column 3"},
        {"[-]", "invalid number at line 1 column 3"},
        {"[1.]", "invalid number at line 1 column 4"},
        {"[1e+]", "invalid number at line 1 column 5"},
        {"[+1]", "expected value at line 1 column 2"},
        {"[tru]", "expected ident at line 1 column 5"},
        {"[NaN]", "expected value at line 1 column 2"},
        {"['a']", "expected value at line 1 column 2"},
        {"/*c*/[]", "expected value at line 1 column 1"},
        {"\xEF\xBB\xBF[]", "expected value at line 1 column 1"},
        {"", "EOF while parsing a value at line 1 column 0"},
        {"[", "EOF while parsing a list at line 1 column 1"},
        {"{\"a\":", "EOF while parsing a value at line 1 column 5"},
        {"{\"a\"", "EOF while parsing an object at line 1 column 4"},
        {"\"abc", "EOF while parsing a string at line 1 column 4"},
        {"\"a\x01\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
        {"\"\\x\"", "invalid escape at line 1 column 3"},
        {"\"\\u12G4\"", "invalid escape at line 1 column 6"},
        {"\"\\ud800\"", "unexpected end of hex escape at line 1 column 8"},
        {"\"\\ud800\\u0041\"", "lone leading surrogate in hex escape at line 1 column 13"},
        {"\"\\udc00\"", "lone leading surrogate in hex escape at line 1 column 7"},
        {"\"\xFF\"", "invalid unicode code point at line 1 column 2"},
        {"\"\xC0\xAF\"", "invalid unicode code point at line 1 column 2"},
        {"\"\xED\xA0\x80\"", "invalid unicode code point at line 1 column 2"},
        {"\"\xE2\x82\"", "invalid unicode code point at line 1 column 2"},
        {"[1] x", "trailing characters at line 1 column 5"},
        {"[\n  1,\n  ]", "trailing comma at line 3 column 3"},
        {" \t\r\n[ 1 , {\"a\" : [ ] } ]\n ", ""},
        {"[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\\ud83d\\ude00\", -0.5e-3, 1E+2, true, false, null]", ""},
    };
    // EXPECT lets the loop go on after a mismatch, and the streamed text tells which row failed.
    for (const Case& c : cases) EXPECT_EQ(syntax_error(c.text), c.error) << c.text;
}

TEST(JsonReaderGrammar, NestingStopsAfter127Levels) {
    // 127 open levels are the most that may be nested; the next line adds one more.
    EXPECT_EQ(syntax_error(nested_arrays(127)), "");
    // The refused byte is the 128th opening bracket itself, so the column equals the depth at
    // which reading stopped.
    EXPECT_EQ(syntax_error(nested_arrays(128)), "recursion limit exceeded at line 1 column 128");
    // Objects use up the same allowance as arrays: one object around 126 arrays makes exactly 127
    // levels.
    EXPECT_EQ(syntax_error("{\"a\":" + nested_arrays(126) + "}"), "");
    // The counter is given back on leaving: siblings do not add up.
    EXPECT_EQ(syntax_error("[" + nested_arrays(126) + "," + nested_arrays(126) + "]"), "");
}

TEST(JsonReaderScalars, StringsDecodeEscapesAndKeepUtf8) {
    auto text = read_as<std::string>("\"a\\tb\\u0001\\/\\\"\xC3\xA9\\u00e9\\ud83d\\ude00\\u0000\"");
    ASSERT_TRUE(text.ok()) << text.error();
    // The length is given because the decoded text ends in a zero byte, which a plain C string
    // would lose. The 15 bytes are six single characters, two for each é, four for the pair and
    // the final zero.
    EXPECT_EQ(text.value(), std::string("a\tb\x01/\"\xC3\xA9\xC3\xA9\xF0\x9F\x98\x80\0", 15));
}

TEST(JsonReaderScalars, FloatsTakeAnyNumberNarrowedTo32Bits) {
    struct Case {
        std::string_view text;
        float value;
    };
    // The comparison is exact, so the rounding matters. 16777217 is 2^24 + 1, which 32 bits cannot
    // hold, and it becomes 16777216. A number too small to hold, such as 1e-400, turns into zero
    // instead of an error, while 1e-45 must survive as a subnormal.
    const Case cases[] = {
        {"800", 800.0f},       {"800.0", 800.0f},         {"0.1", 0.1f},
        {"-2.5e1", -25.0f},    {"16777217", 16777216.0f}, {"-3.4028235e38", -3.4028235e38f},
        {"1e-400", 0.0f},      {"3.4028235e38", 3.4028235e38f},
        {"0.000000000000000000000000000000000000000000001", 1e-45f},
    };
    for (const Case& c : cases) {
        auto value = read_as<float>(c.text);
        ASSERT_TRUE(value.ok()) << c.text << ": " << value.error();
        EXPECT_EQ(value.value(), c.value) << c.text;
    }
    auto negative_zero = read_as<float>("-0");
    ASSERT_TRUE(negative_zero.ok());
    // -0.0 compares equal to 0.0, so only the sign bit can show that the minus was kept.
    EXPECT_TRUE(std::signbit(negative_zero.value()));
    // null is what the writer puts out for NaN and infinities.
    auto null = read_as<float>("null");
    ASSERT_TRUE(null.ok());
    // NaN is unequal even to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(null.value()));
    // Beyond the 32-bit range a number cannot be held: refused, not turned
    // into an infinity that would be written back as null.
    const std::string beyond = ", expected f32 (at most 3.4028235e+38 in magnitude)";
    // 1e39 would fit a double but not a float, and 1e400 fits neither; both must give the same
    // kind of message, quoting the number as it was written.
    EXPECT_EQ(error_of<float>("1e39"), "invalid value: floating point `1e39`" + beyond + " at line 1 column 4");
    EXPECT_EQ(error_of<float>("-1e308"), "invalid value: floating point `-1e308`" + beyond + " at line 1 column 6");
    EXPECT_EQ(error_of<float>("1e400"), "invalid value: floating point `1e400`" + beyond + " at line 1 column 5");
    // A long literal is quoted by its leading digits and an ellipsis, while the column still
    // counts the whole number.
    EXPECT_EQ(error_of<float>("340282357000000000000000000000000000000000"),
              "invalid value: floating point `34028235700000000000000000000000\u2026`" + beyond + " at line 1 column 42");
    EXPECT_EQ(error_of<float>("\"1\""), "invalid type: string \"1\", expected f32 at line 1 column 3");
    EXPECT_EQ(error_of<float>("true"), "invalid type: boolean `true`, expected f32 at line 1 column 4");
}

TEST(JsonReaderScalars, UnsignedIntegersTakeOnlyIntegerLiteralsInRange) {
    EXPECT_EQ(read_as<std::uint8_t>("255").value(), 255);
    // The largest value of each width is accepted here; the first one past it is refused further
    // down.
    EXPECT_EQ(read_as<std::uint32_t>("4294967295").value(), 4294967295u);
    EXPECT_EQ(read_as<std::uint64_t>("18446744073709551615").value(), 18446744073709551615u);
    EXPECT_EQ(read_as<std::uint32_t>(" 0 ").value(), 0u);
    struct Case {
        std::string_view text;
        std::string_view error;
    };
    // "invalid value" means an integer outside the range, "invalid type" something that is not an
    // integer at all. Any fraction, exponent or negative zero makes a number floating point, so
    // 1e2 is refused although it equals 100, and is quoted as 100.0. "00" breaks the grammar,
    // which is reported before any question of type.
    const Case u8_cases[] = {
        {"256", "invalid value: integer `256`, expected u8 at line 1 column 3"},
        {"-1", "invalid value: integer `-1`, expected u8 at line 1 column 2"},
        {"1.0", "invalid type: floating point `1.0`, expected u8 at line 1 column 3"},
        {"1e2", "invalid type: floating point `100.0`, expected u8 at line 1 column 3"},
        {"-0", "invalid type: floating point `-0.0`, expected u8 at line 1 column 2"},
        {"00", "invalid number at line 1 column 2"},
        {"null", "invalid type: null, expected u8 at line 1 column 4"},
    };
    for (const Case& c : u8_cases) EXPECT_EQ(error_of<std::uint8_t>(c.text), c.error) << c.text;
    // 2^32 is too large for the target but still reads as an integer, so the complaint is about
    // its value.
    EXPECT_EQ(error_of<std::uint32_t>("4294967296"),
              "invalid value: integer `4294967296`, expected u32 at line 1 column 10");
    // 2^64 no longer fits any unsigned integer here and is taken as floating point, so the
    // complaint changes from value to type.
    EXPECT_EQ(error_of<std::uint64_t>("18446744073709551616"),
              "invalid type: floating point `1.8446744073709552e19`, expected u64 at line 1 column 20");
    EXPECT_EQ(error_of<std::uint64_t>("-1"), "invalid value: integer `-1`, expected u64 at line 1 column 2");
}

TEST(JsonReaderScalars, ByteListsReadEveryEntryStrictly) {
    // 9, 10, 99, 100 and 255 cover the changes in digit count and the upper limit; the spaces and
    // the line break check that white space is allowed around an entry.
    auto bytes = read_as<std::vector<std::uint8_t>>("[0,9,10,99,100,255, 7 ,\n8]");
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    EXPECT_EQ(bytes.value(), (std::vector<std::uint8_t>{0, 9, 10, 99, 100, 255, 7, 8}));
    EXPECT_EQ(read_as<std::vector<std::uint8_t>>("[]").value(), std::vector<std::uint8_t>{});
    struct Case {
        std::string_view text;
        std::string_view error;
    };
    // An entry must be read to its end before it is judged: 2550 begins with the valid 255 and is
    // refused only at column 7, its last digit. Texts that stop right after a digit are an
    // unfinished list, not a short one.
    const Case cases[] = {
        {"[1,01]", "invalid number at line 1 column 5"},
        {"[1,256]", "invalid value: integer `256`, expected u8 at line 1 column 6"},
        {"[1,2550]", "invalid value: integer `2550`, expected u8 at line 1 column 7"},
        {"[1,2.5]", "invalid type: floating point `2.5`, expected u8 at line 1 column 6"},
        {"[1,-1]", "invalid value: integer `-1`, expected u8 at line 1 column 5"},
        {"[1,2,]", "trailing comma at line 1 column 6"},
        {"[1,2", "EOF while parsing a list at line 1 column 4"},
        {"[1,22", "EOF while parsing a list at line 1 column 5"},
        {"[1,\"2\"]", "invalid type: string \"2\", expected u8 at line 1 column 6"},
        {"{}", "invalid type: map, expected a sequence at line 1 column 0"},
    };
    for (const Case& c : cases) EXPECT_EQ(error_of<std::vector<std::uint8_t>>(c.text), c.error) << c.text;
}

TEST(JsonReaderScalars, ColoursAndPointsHaveFixedShapes) {
    auto colour = read_as<Rgba>("[1, 2, 3, 4]");
    ASSERT_TRUE(colour.ok());
    EXPECT_EQ(colour.value(), (Rgba{1, 2, 3, 4}));
    // Too few entries are noticed at the closing bracket and reported with the count found. Too
    // many are refused at the first extra entry, here the 5 in column 10 on the next line.
    EXPECT_EQ(error_of<Rgba>("[1,2,3]"), "invalid length 3, expected an array of length 4 at line 1 column 6");
    EXPECT_EQ(error_of<Rgba>("[1,2,3,4,5]"), "trailing characters at line 1 column 10");
    EXPECT_EQ(error_of<Rgba>("[1,2,3,256]"), "invalid value: integer `256`, expected u8 at line 1 column 10");
    EXPECT_EQ(error_of<Rgba>("{}"), "invalid type: map, expected an array of length 4 at line 1 column 0");

    // The same point in four forms: keys in either order, a list taken by position, and an object
    // whose unknown key is skipped together with its nested value.
    for (std::string_view text : {"{\"x\":1,\"y\":2}", "{\"y\":2,\"x\":1}", "[1,2.0]", "{\"z\":[{}],\"x\":1,\"y\":2}"}) {
        auto point = read_as<Vec2f>(text);
        ASSERT_TRUE(point.ok()) << text << ": " << point.error();
        EXPECT_EQ(point.value(), (Vec2f{1.0f, 2.0f})) << text;
    }
    EXPECT_EQ(error_of<Vec2f>("{\"x\":1}"), "missing field `y` at line 1 column 6");
    // Column 10 is the end of the second key, so a repeated field is refused before its value is
    // read.
    EXPECT_EQ(error_of<Vec2f>("{\"x\":1,\"x\":1}"), "duplicate field `x` at line 1 column 10");
    EXPECT_EQ(error_of<Vec2f>("[1]"), "invalid length 1, expected struct Vec2f with 2 elements at line 1 column 2");
    EXPECT_EQ(error_of<Vec2f>("5"), "invalid type: integer `5`, expected struct Vec2f at line 1 column 1");
}

// A record of another carrier, described only by its table: the same reader
// serves it without a parser of its own.
namespace {

// The enumerator values and the positions in kSideNames must stay in step. Reading casts a name's
// index to Side and writing uses the Side as an index, so Right is 1 and has to find "Right" at
// position 1. A new side needs an entry in both.
enum class Side : std::uint8_t { Left, Right };
constexpr std::string_view kSideNames[] = {"Left", "Right"};

// The initial values are what a reader leaves in place when parent or sizes is left out of the
// text.
struct Panel {
    std::uint64_t id = 0;
    Side side = Side::Left;
    std::optional<std::uint64_t> parent;
    std::vector<float> sizes;
};

// On failure out stays untouched and the message is already in the reader. Both "Right" and
// {"Right":null} lead to index 1.
bool read_value(JsonReader& reader, Side& out) {
    std::size_t index = 0;
    if (!read_unit_enum(reader, kSideNames, index)) return false;
    out = static_cast<Side>(index);
    return true;
}

void write_value(JsonWriter& writer, Side side) { writer.string(kSideNames[static_cast<std::size_t>(side)]); }

// The row order is the position of each field in list form and also the order of writing, so
// moving a row changes both formats. id and side must be present. In an object, parent and sizes
// may be left out. In a list only the Defaulted sizes may: [7,"Left",null] is read, but [7,"Left"]
// is refused for its length although parent is Optional.
constexpr JsonField<Panel> kPanelFields[] = {
    json_field<&Panel::id>("id"),
    json_field<&Panel::side>("side"),
    json_field<&Panel::parent>("parent", FieldPresence::Optional),
    json_field<&Panel::sizes>("sizes", FieldPresence::Defaulted),
};

// The pointer only selects the overload by type and is not read. The record is static because a
// reference to it is returned. Its first text appears in type errors, its second in errors about
// the length of a list.
const JsonRecord<Panel>& json_record_of(const Panel*) {
    static constexpr JsonRecord<Panel> record{"struct Panel", "struct Panel with 4 elements", kPanelFields};
    return record;
}

}  // namespace

TEST(JsonRecordTable, OneTableDrivesBothDirectionsAndBothForms) {
    struct Case {
        std::string_view text;
        std::string_view rewritten;
    };
    // Whatever form is read, the output has one shape: an object in table order with every field
    // present, so a missing parent becomes null and the size 2 becomes 2.0. The unknown key "skip"
    // may even occur twice, while a known key may not.
    const Case accepted[] = {
        {R"({"id":7,"side":"Right","parent":3,"sizes":[1.5]})", R"({"id":7,"side":"Right","parent":3,"sizes":[1.5]})"},
        {R"({"sizes":[],"parent":null,"side":{"Right":null},"id":7})", R"({"id":7,"side":"Right","parent":null,"sizes":[]})"},
        {R"({"id":7,"side":"Left","skip":{"a":[1,{}]},"skip":0})", R"({"id":7,"side":"Left","parent":null,"sizes":[]})"},
        {R"([7,"Left",null])", R"({"id":7,"side":"Left","parent":null,"sizes":[]})"},
        {R"([7,"Left",2,[2]])", R"({"id":7,"side":"Left","parent":2,"sizes":[2.0]})"},
    };
    for (const Case& c : accepted) {
        auto panel = read_as<Panel>(c.text);
        ASSERT_TRUE(panel.ok()) << c.text << ": " << panel.error();
        std::string out;
        JsonWriter writer(out);
        write_value(writer, panel.value());
        // The text is compared only after the writer has been flushed.
        writer.flush();
        EXPECT_EQ(out, c.rewritten);
    }
    // Case is reused, so rewritten holds the expected error message in this table.
    const Case refused[] = {
        {R"({"side":"Left"})", "missing field `id` at line 1 column 14"},
        {R"({"id":1,"side":"Up"})", "unknown variant `Up`, expected `Left` or `Right` at line 1 column 19"},
        {R"({"id":1,"side":"left"})", "unknown variant `left`, expected `Left` or `Right` at line 1 column 21"},
        {R"({"id":1,"side":{"Left":0}})", "invalid type: integer `0`, expected unit at line 1 column 24"},
        {R"([7,"Left"])", "invalid length 2, expected struct Panel with 4 elements at line 1 column 9"},
        {R"([7,"Left",null,[],1])", "trailing characters at line 1 column 19"},
        {R"({"id":1,"id":1,"side":"Left"})", "duplicate field `id` at line 1 column 12"},
        {R"(null)", "invalid type: null, expected struct Panel at line 1 column 4"},
    };
    for (const Case& c : refused) EXPECT_EQ(error_of<Panel>(c.text), c.rewritten) << c.text;
}
