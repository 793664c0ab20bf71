/*
 * Checks the JSON form of a document from both sides: the exact bytes written, and what the reader
 * accepts or refuses. The golden tests compare written documents with stored files and then send
 * them through a round trip. The reading tests start from the written text of the shared fixture,
 * replace pieces of it and read the result. An accepted variant must be written again as the
 * unedited text, while a refused one must give the expected message. Since the edits search for
 * exact text, they depend on the fixture's values and on the writer's order of keys.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/editor_app.h"
#include "app/demo.h"
#include "doc/document.h"
#include "doc/document_json.h"
#include "json_document_fixture.h"
#include "platform/theme_probe.h"
#include "../support/states.h"

using namespace tavorline;

namespace {

// Opened as binary so that line endings are not translated, because the golden tests compare
// bytes. A file that cannot be opened gives an empty string, which then fails the comparison.
std::string read_test_file(const std::string& name) {
    std::ifstream file(std::string(TAVORLINE_TEST_DATA) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Reports a failed write without ending the test and returns an empty string, so the caller's own
// comparison is likely to fail as well.
std::string written(const Document& doc) {
    auto text = serialize_document(doc);
    EXPECT_TRUE(text.ok()) << text.error();
    return text.ok() ? text.value() : std::string();
}

// Writes, reads back and writes again: the two texts must be the same bytes.
void expect_round_trip(const std::string& text) {
    // A failed ASSERT here leaves this helper alone; the calling test carries on with its next
    // statement.
    auto read = deserialize_document(text);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(written(read.value()), text);
}

// Returns a copy of the document, as the application state it was built in ends with this
// function.
Document demo_document() {
    EditorApp app = test_app_state();
    build_demo_showcase(app);
    return app.doc;
}

}  // namespace

// The stored file catches a change of format that the round trip would miss, as when writer and
// reader are changed in the same way.
TEST(DocumentJsonGolden, DefaultDocumentBytesAndRoundTrip) {
    std::string text = written(new_default_document(800, 600));
    EXPECT_EQ(text, read_test_file("default_document.json"));
    expect_round_trip(text);
}

TEST(DocumentJsonGolden, DemoShowcaseBytesAndRoundTrip) {
    Document demo = demo_document();
    std::string text = written(demo);
    EXPECT_EQ(text, read_test_file("demo_document.json"));
    expect_round_trip(text);
    auto read = deserialize_document(text);
    ASSERT_TRUE(read.ok());
    // Comparing values as well finds content that the writer leaves out: both texts would lack it
    // and be equal, while the documents would differ.
    EXPECT_EQ(read.value(), demo);
}

namespace {

// Both views must outlive the call to `edited`. A text joined from strings in the argument list
// does, since temporaries last until the end of the full expression.
struct Edit {
    std::string_view from;
    std::string_view to;
};

// The text with the first occurrence of each `from` replaced.
std::string edited(std::string text, std::initializer_list<Edit> edits) {
    // Edits are applied in turn, each to the result of those before it. Only the first match
    // changes, so an edit of a layer leaves the copy in the page's state in its original form. A
    // piece that is not found fails the test and leaves the text as it was, and the remaining
    // edits still run.
    for (const Edit& edit : edits) {
        std::size_t at = text.find(edit.from);
        EXPECT_NE(at, std::string::npos) << "fixture text lacks " << edit.from;
        if (at != std::string::npos) text.replace(at, edit.from.size(), edit.to);
    }
    return text;
}

std::string replaced_all(std::string text, std::string_view from, std::string_view to) {
    // The search resumes behind the inserted text. When `,` becomes ` ,` with a line break and a
    // space, the new text holds a comma itself, and searching from the same place again would find
    // it without end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The message of a refusal, without its position; "" when the text reads.
std::string refusal(const std::string& text) {
    auto read = deserialize_document(text);
    if (read.ok()) return "";
    const std::string& error = read.error();
    // Searches from the end because a message can quote a piece of the input, which might hold the
    // same words. Should the position be missing, the check below fails and the whole message is
    // returned.
    std::size_t at = error.rfind(" at line ");
    EXPECT_NE(at, std::string::npos) << error;
    return error.substr(0, at);
}

// Must match the writer's bytes for the line inside the fixture's group, key order and `.0`
// included, or the edits that search for it find nothing.
const std::string kStick =
    R"({"kind":{"Line":{"a":{"x":0.0,"y":0.0},"b":{"x":1.0,"y":1.0}}},"fill":null,"gradient":null,"stroke":null,"width":1.0,"opacity":1.0,"blend_mode":"Normal","name":"Stick","visible":true,"locked":false,"effects":[]})";
// The written form of the fixture's second layer, whose empty list of objects makes it short
// enough to replace as a whole.
const std::string kWebLayer =
    R"({"name":"Web Layer","visible":true,"locked":false,"opacity":1.0,"blend_mode":"Normal","is_web_layer":true,"objects":[]})";
// Ends right before the value of `layers`, so that the start of a page can be replaced without
// repeating its layers.
const std::string kPageHead =
    R"({"name":"Page 1","width":64.0,"height":32.0,"bg_color":[255,255,255,255],"transparent_bg":false,"layers":)";
// Begins right after the value of `states`. Replaced together with the page's head and the key
// `states`, it turns the page from an object into an array.
const std::string kPageTail = R"(,"current_state":0,"guides_h":[8.0],"guides_v":[]})";

}  // namespace

TEST(DocumentJsonRead, AcceptedFormsRewriteToTheSameBytes) {
    const std::string base = written(json_fixture_document());
    expect_round_trip(base);
    // The page given as an array takes three edits: the head becomes five bare values, the key
    // `states` is dropped, and the tail becomes `,0,[8.0],[]]`. With the layers and states left in
    // place that makes ten values. Shortened forms, such as a path without handles or a gradient
    // of two colours, work because the fixture holds the very defaults the reader fills in. The
    // last variant replaces commas everywhere, so no string in the fixture may contain one.
    const std::string variants[] = {
        // Keys in any order, unknown keys (also repeated, with nested values) skipped.
        edited(base, {{kWebLayer, R"({"objects":[],"is_web_layer":true,"blend_mode":"Normal","opacity":1,"locked":false,"visible":true,"name":"Web Layer"})"}}),
        edited(base, {{R"({"name":"Web Layer",)", R"({"extra":{"a":[1,{"b":null}]},"extra":[[]],"name":"Web Layer",)"}}),
        edited(base, {{R"({"Rect":{"min")", R"({"Rect":{"radius":[3],"min")"}}),
        edited(base, {{R"({"Glow":{"radius":3.0,"color":[0,0,0,9],"inner":true,"enabled":false}})",
                       R"({"Glow":{"enabled":false,"inner":true,"x":{},"color":[0,0,0,9],"radius":3}})"}}),
        // Records as arrays of their values.
        edited(base, {{kWebLayer, R"(["Web Layer",true,false,1,"Normal",true,[]])"}}),
        edited(base, {{kPageHead, R"(["Page 1",64.0,32.0,[255,255,255,255],false,)"},
                      {R"(,"states":)", ","},
                      {kPageTail, ",0,[8.0],[]]"}}),
        edited(base, {{kStick, R"([{"Line":[[0,0],{"y":1,"x":1}]},null,null,null,1,1,"Normal","Stick",true,false,[]])"}}),
        edited(base, {{R"({"Group":{"children":[)" + kStick + "]}}", R"({"Group":[[)" + kStick + "]]}"}}),
        edited(base, {{R"({"GaussianBlur":{"radius":2.0,"enabled":true}})", R"({"GaussianBlur":[2,true]})"}}),
        edited(base, {{R"({"Path":{"points":[{"x":0.0,"y":0.0},{"x":5.0,"y":5.0}],"closed":false,"handles":[]}})",
                       R"({"Path":[[[0,0],[5,5]],false]})"}}),
        edited(base, {{R"({"start":[1,2,3,4],"end":[5,6,7,8],"start_pos":{"x":0.5,"y":0.0},"end_pos":{"x":0.5,"y":1.0}})",
                       "[[1,2,3,4],[5,6,7,8]]"}}),
        // Integer literals and other spellings of numbers for floats.
        edited(base, {{R"("min":{"x":1.0,"y":2.0})", R"("min":[1,2e0])"}, {R"("width":64.0)", R"("width":6.4E1)"}}),
        // Missing keys that have defaults.
        edited(base, {{R"("fill":null,"gradient":null,"stroke":[0,0,0,255])", R"("stroke":[0,0,0,255])"}}),
        edited(base, {{R"(,"handles":[])", ""}}),
        edited(base, {{R"(,"pixel_size":{"x":0.0,"y":0.0})", ""}}),
        edited(base, {{R"(,"start_pos":{"x":0.5,"y":0.0},"end_pos":{"x":0.5,"y":1.0})", ""}}),
        edited(base, {{R"(,"file_path":null)", ""}}),
        edited(base, {{R"("fill":null,"gradient_end":null,)", ""}}),
        // The object form of a variant without fields.
        edited(base, {{R"("blend_mode":"Multiply")", R"("blend_mode":{"Multiply":null})"}}),
        // Whitespace around the value and between all tokens.
        " \n\t" + base + "\r\n ",
        replaced_all(replaced_all(base, ",", " ,\n "), "\":", "\" :\t"),
    };
    for (const std::string& variant : variants) {
        auto read = deserialize_document(variant);
        ASSERT_TRUE(read.ok()) << read.error() << "\n" << variant;
        // Compared with the unedited text and not with the variant, since the writer has one form
        // for all these spellings.
        EXPECT_EQ(written(read.value()), base) << variant;
    }
}

TEST(DocumentJsonRead, RefusalsNameWhatIsWrong) {
    const std::string base = written(json_fixture_document());
    // The kind of the fixture's group in written form, for the cases that replace it whole or
    // empty it.
    const std::string group = R"({"Group":{"children":[)" + kStick + "]}}";
    // The expected message leaves out the position, which `refusal` cuts off, so an edit that
    // shifts the text needs no new line and column here.
    struct Case {
        std::string text;
        std::string_view message;
    };
    // A number of the wrong form is an invalid type, even when it is whole, as `72.0` for a u32;
    // one of the right form but out of range is an invalid value, as 4294967296, one more than a
    // u32 holds. A repeated field is refused even if its first value was null. An array that is
    // too short gives its length, nine of ten for the page, while an eleventh value is found as
    // trailing characters after the tenth.
    const Case cases[] = {
        // Missing and repeated fields.
        {edited(base, {{R"("dpi":72,)", ""}}), "missing field `dpi`"},
        {edited(base, {{R"("name":"Box",)", ""}}), "missing field `name`"},
        {edited(base, {{kStick, R"({"fill":null,"width":1,"opacity":1,"blend_mode":"Normal","visible":true,"locked":false,"effects":[]})"}}),
         "missing field `kind`"},
        {edited(base, {{R"({"radius":2.0,"enabled":true})", R"({"radius":2.0})"}}), "missing field `enabled`"},
        {edited(base, {{R"(,"size":{"x":2.0,"y":1.0})", ""}}), "missing field `size`"},
        {edited(base, {{group, R"({"Group":{"skip":1}})"}}), "missing field `children`"},
        {edited(base, {{R"("handles":[])", R"("handles":[{"incoming":[0,0]}])"}}), "missing field `outgoing`"},
        {edited(base, {{R"("end":[5,6,7,8],)", ""}}), "missing field `end`"},
        {edited(base, {{R"("name":"Web Layer")", R"("name":"Web Layer","name":"Web Layer")"}}), "duplicate field `name`"},
        {edited(base, {{R"("name":"Box","visible":true,"locked":false,)", R"("name":"Box","visible":true,"locked":false,"locked":false,)"}}),
         "duplicate field `locked`"},
        {edited(base, {{R"("fill":[10,20,30,255],)", R"("fill":null,"fill":[10,20,30,255],)"}}), "duplicate field `fill`"},
        {edited(base, {{R"("handles":[])", R"("handles":[],"handles":[])"}}), "duplicate field `handles`"},
        // Arrays of the wrong length.
        {edited(base, {{kPageHead, R"(["Page 1",64.0,32.0,[255,255,255,255],false,)"},
                       {R"(,"states":)", ","},
                       {kPageTail, ",0,[8.0]]"}}),
         "invalid length 9, expected struct Page with 10 elements"},
        {edited(base, {{kPageHead, R"(["Page 1",64.0,32.0,[255,255,255,255],false,)"},
                       {R"(,"states":)", ","},
                       {kPageTail, ",0,[8.0],[],[]]"}}),
         "trailing characters"},
        {edited(base, {{kWebLayer, R"(["Web Layer",true,false,1,"Normal",true])"}}),
         "invalid length 6, expected struct Layer with 7 elements"},
        {edited(base, {{kStick, R"([{"Line":[[0,0],[1,1]]},null,null,null,1,1,"Normal","Stick",true,false])"}}),
         "invalid length 10, expected struct Obj with 11 elements"},
        {edited(base, {{R"({"Path":{"points":[{"x":0.0,"y":0.0},{"x":5.0,"y":5.0}],"closed":false,"handles":[]}})",
                        R"({"Path":[[]]})"}}),
         "invalid length 1, expected struct variant Shape::Path with 3 elements"},
        {edited(base, {{group, R"({"Group":[]})"}}), "invalid length 0, expected struct variant Shape::Group with 1 element"},
        {edited(base, {{R"({"GaussianBlur":{"radius":2.0,"enabled":true}})", R"({"GaussianBlur":[2]})"}}),
         "invalid length 1, expected struct variant LiveEffect::GaussianBlur with 2 elements"},
        {edited(base, {{R"({"start":[1,2,3,4],"end":[5,6,7,8],"start_pos":{"x":0.5,"y":0.0},"end_pos":{"x":0.5,"y":1.0}})",
                        "[[1,2,3,4]]"}}),
         "invalid length 1, expected struct GradientFill with 4 elements"},
        {edited(base, {{R"("fill":[10,20,30,255])", R"("fill":[10,20,30])"}}), "invalid length 3, expected an array of length 4"},
        {"[]", "invalid length 0, expected struct Document with 14 elements"},
        // Variant names and forms.
        {edited(base, {{R"({"Rect":{)", R"({"Star":{)"}}),
         "unknown variant `Star`, expected one of `Rect`, `Ellipse`, `Line`, `Polygon`, `Path`, `Text`, "
         "`Gradient`, `Bitmap`, `Slice`, `SymbolInstance`, `Group`"},
        {edited(base, {{R"({"Rect":{)", R"({"rect":{)"}}),
         "unknown variant `rect`, expected one of `Rect`, `Ellipse`, `Line`, `Polygon`, `Path`, `Text`, "
         "`Gradient`, `Bitmap`, `Slice`, `SymbolInstance`, `Group`"},
        {edited(base, {{R"("blend_mode":"Multiply")", R"("blend_mode":"multiply")"}}),
         "unknown variant `multiply`, expected one of `Normal`, `Multiply`, `Screen`, `Overlay`, `Darken`, "
         "`Lighten`, `Difference`"},
        {edited(base, {{R"({"Glow":{)", R"({"Shine":{)"}}),
         "unknown variant `Shine`, expected one of `DropShadow`, `InnerShadow`, `Glow`, `Bevel`, `GaussianBlur`, "
         "`ColorAdjust`"},
        {edited(base, {{R"({"Rect":{"min":{"x":1.0,"y":2.0},"max":{"x":3.0,"y":4.0},"corner_radius":0.5,"filled":true}})",
                        R"("Rect")"}}),
         "invalid type: unit variant, expected struct variant"},
        {edited(base, {{R"([{"GaussianBlur")", R"(["Glow",{"GaussianBlur")"}}), "invalid type: unit variant, expected struct variant"},
        {edited(base, {{R"([{"GaussianBlur")", R"(["Sparkle",{"GaussianBlur")"}}),
         "unknown variant `Sparkle`, expected one of `DropShadow`, `InnerShadow`, `Glow`, `Bevel`, `GaussianBlur`, "
         "`ColorAdjust`"},
        {edited(base, {{R"({"Line":{"a":{"x":0.0,"y":0.0},"b":{"x":1.0,"y":1.0}}})", "{}"}}), "expected value"},
        {edited(base, {{R"({"Line":{"a":{"x":0.0,"y":0.0},"b":{"x":1.0,"y":1.0}}})", "5"}}), "expected value"},
        {edited(base, {{R"({"Line":{"a":{"x":0.0,"y":0.0},"b":{"x":1.0,"y":1.0}}})", "null"}}), "expected value"},
        {edited(base, {{R"({"Line":{"a":{"x":0.0,"y":0.0},"b":{"x":1.0,"y":1.0}}})", R"({"Line":null})"}}),
         "invalid type: null, expected struct variant Shape::Line"},
        {edited(base, {{R"({"Line":{"a":{"x":0.0,"y":0.0},"b":{"x":1.0,"y":1.0}}})", R"({"Line":[[0,0],[1,1]],"Rect":{}})"}}),
         "expected value"},
        {edited(base, {{R"({"Line":{"a":{"x":0.0,"y":0.0},"b":{"x":1.0,"y":1.0}}})", R"({5:[]})"}}), "key must be a string"},
        {edited(base, {{R"("blend_mode":"Multiply")", R"("blend_mode":{"Multiply":0})"}}), "invalid type: integer `0`, expected unit"},
        // Integer forms.
        {edited(base, {{R"("dpi":72)", R"("dpi":72.0)"}}), "invalid type: floating point `72.0`, expected u32"},
        {edited(base, {{R"("dpi":72)", R"("dpi":1e2)"}}), "invalid type: floating point `100.0`, expected u32"},
        {edited(base, {{R"("dpi":72)", R"("dpi":-1)"}}), "invalid value: integer `-1`, expected u32"},
        {edited(base, {{R"("dpi":72)", R"("dpi":4294967296)"}}), "invalid value: integer `4294967296`, expected u32"},
        {edited(base, {{R"("quality":90)", R"("quality":256)"}}), "invalid value: integer `256`, expected u8"},
        {edited(base, {{R"("id":5)", R"("id":-1)"}}), "invalid value: integer `-1`, expected u64"},
        {edited(base, {{R"("pixels":[255,)", R"("pixels":[256,)"}}), "invalid value: integer `256`, expected u8"},
        // Other wrong types.
        {edited(base, {{R"("styles":[{"name":"Plain",)", R"("styles":null,"unused":[{"name":"Plain",)"}}),
         "invalid type: null, expected a sequence"},
        {edited(base, {{R"("effects":[])", R"("effects":null)"}}), "invalid type: null, expected a sequence"},
        {edited(base, {{R"("pixels":[255,0,0,255,0,0,0,0])", R"("pixels":"abc")"}}),
         "invalid type: string \"abc\", expected a sequence"},
        {edited(base, {{R"("objects":[]})", R"("objects":[5]})"}}), "invalid type: integer `5`, expected struct Obj"},
        {edited(base, {{R"("name":"Box")", R"("name":5)"}}), "invalid type: integer `5`, expected a string"},
        {edited(base, {{R"("transparent_bg":false)", R"("transparent_bg":0)"}}), "invalid type: integer `0`, expected a boolean"},
        {edited(base, {{R"("file_path":null)", R"("file_path":5)"}}), "invalid type: integer `5`, expected path string"},
        {"5", "invalid type: integer `5`, expected struct Document"},
        // Text level.
        {base + "x", "trailing characters"},
        {base + "{}", "trailing characters"},
        {edited(base, {{R"("name":"Fixture")", "\"name\":\"Fi\xFFxture\""}}), "invalid unicode code point"},
        {edited(base, {{R"("name":"Fixture")", "\"name\":\"Fi\txture\""}}),
         "control character (\\u0000-\\u001F) found while parsing a string"},
        {base.substr(0, base.size() - 1), "EOF while parsing an object"},
    };
    // Uses EXPECT so that one wrong message does not hide the others. A text that reads without
    // error gives an empty string, which matches none of the messages.
    for (const Case& c : cases) EXPECT_EQ(refusal(c.text), c.message) << c.text;
}

TEST(DocumentJsonRead, ErrorsCarryTheirPosition) {
    const std::string base = written(json_fixture_document());
    // The replacement brings in two line breaks, so `width` stands on the third line, while the
    // rest of the text follows it there.
    auto read = deserialize_document(edited(base, {{R"({"name":"Fixture","width":64.0,)", "{\n  \"name\": \"Fixture\",\n  \"width\": true,"}}));
    ASSERT_FALSE(read.ok());
    // Columns count from 1 and point at the last character read. Two spaces, seven characters of
    // key, a colon and a space take up 11 columns, so `true` covers 12 to 15.
    EXPECT_EQ(read.error(), "invalid type: boolean `true`, expected f32 at line 3 column 15");
}

TEST(DocumentJsonRead, NestingLimitCountsFromTheOutermostValue) {
    const std::string base = written(json_fixture_document());
    // Puts nested empty arrays under a key the document does not know. The value is skipped and
    // not kept, yet its brackets count towards the limit all the same.
    auto with_deep_value = [&](int depth) {
        return edited(base, {{R"({"name":"Fixture",)", "{\"deep\":" + std::string(depth, '[') + std::string(depth, ']') +
                                                         ",\"name\":\"Fixture\","}});
    };
    // The document object is the first level, so 126 more make 127.
    EXPECT_EQ(refusal(with_deep_value(126)), "");
    // One array more makes 128 levels with the document object, the first depth that is refused.
    EXPECT_EQ(refusal(with_deep_value(127)), "recursion limit exceeded");
}
