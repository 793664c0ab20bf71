// Every document that can be written must read back, in the layered file and
// inside the workspace snapshot's two extra levels.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>

#include "app/editor_app.h"
#include "app/demo.h"
#include "doc/document.h"
#include "doc/document_json.h"
#include "doc/json_record.h"
#include "formats/rasterize.h"
#include "geometry/geometry.h"
#include "json_document_fixture.h"
#include "platform/theme_probe.h"
#include "../support/states.h"

using namespace tavorline;

namespace {

// A carrier like the workspace snapshot: {"documents":[...]}.
struct Carrier {
    // The reader fills this through the field table below, whose key name becomes the first part
    // of any field name in an error.
    std::vector<Document> documents;
};

// Has the signature that the field table takes for reading a member, and passes the array on to
// the reading of a vector.
bool read_carrier_documents(JsonReader& reader, Carrier& carrier) { return read_value(reader, carrier.documents); }

constexpr JsonField<Carrier> kCarrierFields[] = {{"documents", &read_carrier_documents, nullptr}};

// The unnamed pointer only selects the overload by its type and is not looked at. The record is
// static, which keeps the returned reference valid after the call.
const JsonRecord<Carrier>& json_record_of(const Carrier*) {
    static constexpr JsonRecord<Carrier> record{"struct Carrier", "struct Carrier with 1 element", kCarrierFields};
    return record;
}

// Splices the text in as it stands, so it must be one complete JSON value. The object and the
// array around it add two nesting levels, and field names in errors gain a prefix, as in
// `documents.width`.
Result<Carrier> read_in_carrier(const std::string& document_text) {
    return read_json_text<Carrier>("{\"documents\":[" + document_text + "]}",
                                   [](JsonReader& reader, Carrier& carrier) { return read_value(reader, carrier); });
}

// A failed write is reported without ending the test, since gtest's ASSERT macros cannot be used
// in a function that returns a value. The caller then goes on with an empty string.
std::string written(const Document& doc) {
    auto text = serialize_document(doc);
    EXPECT_TRUE(text.ok()) << text.error();
    return text.ok() ? text.value() : std::string();
}

// A path with a handle is the deepest content an object can hold.
Obj nested_groups(std::size_t depth) {
    // The loop below wraps from the inside out: depth 0 returns this bare path, depth 2 a group
    // holding a group holding the path. The test of deeper groups finds the object in the written
    // text by the name `Tip`.
    Obj object = fixture_object(Path{{{0.0f, 0.0f}}, false, {PathHandles{{1.0f, 1.0f}, {2.0f, 2.0f}}}}, "Tip");
    for (std::size_t level = 0; level < depth; ++level) {
        object = fixture_object(Group{{object}}, "Group");
    }
    return object;
}

// Puts the object alone in the first layer. The fixture's state holds its own copy of the layers,
// made before this change, so the page is synced after the layer is set and not before.
Document document_with(Obj object) {
    Document doc = json_fixture_document();
    Page& page = doc.pages[0];
    page.layers[0].objects = {std::move(object)};
    sync_current_state(page);
    return doc;
}

}  // namespace

// NaN and both infinities share one written form, null, which comes back as NaN; whether a value
// was infinite, and its sign, is lost on the way.
TEST(DocumentJsonFaults, NonFiniteFloatsAreWrittenAsNullAndReadBack) {
    Document doc = json_fixture_document();
    doc.zoom = std::numeric_limits<float>::quiet_NaN();
    doc.pages[0].width = std::numeric_limits<float>::infinity();
    doc.pages[0].layers[0].objects.write(0).opacity = -std::numeric_limits<float>::infinity();
    doc.pages[0].guides_h = {std::numeric_limits<float>::quiet_NaN()};
    std::string text = written(doc);
    EXPECT_NE(text.find(R"("zoom":null)"), std::string::npos);
    EXPECT_NE(text.find(R"("guides_h":[null])"), std::string::npos);
    auto read = deserialize_document(text);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_TRUE(std::isnan(read.value().zoom));
    EXPECT_TRUE(std::isnan(read.value().pages[0].width));
    EXPECT_TRUE(std::isnan(read.value().pages[0].layers[0].objects[0].opacity));
    // Compares texts because NaN is unequal to itself, so two documents holding it could not be
    // compared by value.
    EXPECT_EQ(written(read.value()), text);
}

// A number no 32-bit float holds is refused where it stands, naming its
// field, in both carriers; the document is not read with an infinity in it.
TEST(DocumentJsonFaults, FloatsBeyondTheirRangeAreRefusedNamingTheField) {
    const std::string text = written(json_fixture_document());
    struct Case {
        std::string written;  // as the writer puts it
        std::string edited;
        std::string field;
    };
    // The largest 32-bit float is about 3.4e38, so 1e39 and -3.5e38 lie beyond it although a
    // double holds both. Names carry no array index, and a point given as an array still names its
    // member: the second value of `[1.0,-1e308]` is `min.y`. Each `written` text includes enough
    // of its surroundings to pick one place, as `"Fixture","width"` does for the document's own
    // width.
    const Case cases[] = {
        {R"("name":"Page 1","width":64.0)", R"("name":"Page 1","width":1e308)", "pages.width"},
        {R"({"Glow":{"radius":3.0)", R"({"Glow":{"radius":1e39)", "pages.layers.objects.effects.radius"},
        {R"("min":{"x":1.0,"y":2.0})", R"("min":[1.0,-1e308])", "pages.layers.objects.kind.min.y"},
        {R"("stroke":[0,0,0,255],"width":1.0)", R"("stroke":[0,0,0,255],"width":-3.5e38)",
         "pages.layers.objects.width"},
        {R"("guides_h":[8.0])", R"("guides_h":[8.0,1e300])", "pages.guides_h"},
        {R"("Fixture","width":64.0)", R"("Fixture","width":1e+40)", "width"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edited);
        // A page's layers are written before its states, so the first match lies in the layer and
        // not in the state's copy of it, which is why the expected names run through
        // `pages.layers`.
        const std::size_t at = text.find(c.written);
        ASSERT_NE(at, std::string::npos);
        std::string edited = text;
        edited.replace(at, c.written.size(), c.edited);
        auto read = deserialize_document(edited);
        auto carried = read_in_carrier(edited);
        ASSERT_FALSE(read.ok());
        EXPECT_NE(read.error().find(" in `" + c.field + "`, expected f32"), std::string::npos) << read.error();
        EXPECT_TRUE(read.error().starts_with("invalid value: floating point `")) << read.error();
        ASSERT_FALSE(carried.ok());
        EXPECT_NE(carried.error().find(" in `documents." + c.field + "`, expected f32"), std::string::npos)
            << carried.error();
    }
}

// A document text whose first layer holds `count` plain lines, and whose
// state holds as many again when `in_state`.
std::string document_of_lines(std::size_t count, bool in_state) {
    std::string text = written(new_default_document(100, 80));
    std::string objects = "\"objects\":[";
    // One line takes 69 characters and a comma, so 72 for each, with 16 for the key and brackets,
    // spares a text of a million objects any regrowth.
    objects.reserve(count * 72 + 16);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) objects += ',';
        // An object in its short form, an array of its eleven values in field order; the three
        // nulls are fill, gradient and stroke.
        objects += R"([{"Line":[[0,0],[1,1]]},null,null,null,1,1,"Normal","",true,false,[]])";
    }
    objects += ']';
    // The state's first layer, then the page's (which comes before it).
    for (std::size_t from : {in_state ? text.find("\"states\"") : std::string::npos, std::size_t{0}}) {
        // npos marks the case that leaves the state empty. The offset of the states is taken
        // before the loop starts, so the page's list, which lies earlier, must be filled last: its
        // lines would push the states away from that offset.
        if (from == std::string::npos) continue;
        std::size_t at = text.find("\"objects\":[]", from);
        EXPECT_NE(at, std::string::npos);
        // 12 is the length of `"objects":[]`, the empty list being replaced.
        text.replace(at, 12, objects);
    }
    return text;
}

// A document of more objects than one may hold is refused as it is read,
// saying so, and told apart from damage; one at the limit reads, and the
// states' copies of the layers do not count.
TEST(DocumentJsonFaults, DocumentsOverTheObjectLimitAreRefused) {
    struct Case {
        std::size_t lines;
        bool in_state;
        bool refused;
    };
    // The first text holds twice the limit, half in the layer and half in the state, and must
    // still read. The second is a single object over, in the layer alone.
    for (Case c : {Case{kMaxDocumentObjects, true, false}, Case{kMaxDocumentObjects + 1, false, true}}) {
        SCOPED_TRACE(c.lines);
        bool too_many = false;
        auto read = deserialize_document(document_of_lines(c.lines, c.in_state), too_many);
        EXPECT_EQ(too_many, c.refused);
        ASSERT_EQ(read.ok(), !c.refused) << (read.ok() ? "" : read.error());
        if (c.refused) {
            EXPECT_TRUE(read.error().starts_with(
                "the document holds more than 1000000 objects, the most one document may hold at line 1 column"))
                << read.error();
            // A refused read has no value for the checks below to look into.
            continue;
        }
        EXPECT_EQ(read->pages[0].layers[0].objects.size(), c.lines);
        EXPECT_EQ(read->pages[0].states[0].layers[0].objects.size(), c.lines);
    }
    // Starts as true, so the check below shows that the reader clears the flag when it refuses a
    // text for another reason, here a number given as the name.
    bool too_many = true;
    EXPECT_FALSE(deserialize_document("{\"name\":1}", too_many).ok());
    EXPECT_FALSE(too_many) << "damage is not a refusal for size";
}

TEST(DocumentJsonFaults, EveryFloatOfTheDemoMayBeNull) {
    EditorApp app = test_app_state();
    build_demo_showcase(app);
    std::string text = written(app.doc);
    // Floats are the only numbers written with a point or an exponent.
    static const std::regex kFloat(R"(-?\d+(\.\d+)?(e[+-]\d+)?)");
    // The text is rebuilt from the stretches between matches, which are copied, and the matches
    // themselves. A match with a point or an exponent becomes null, so `64.0` is replaced while
    // `255` is copied.
    std::string all_null;
    std::size_t floats = 0;
    auto last = text.cbegin();
    for (std::sregex_iterator match(text.begin(), text.end(), kFloat), end; match != end; ++match) {
        std::string token = match->str();
        all_null.append(last, (*match)[0].first);
        if (token.find_first_of(".e") != std::string::npos) {
            all_null += "null";
            ++floats;
        } else {
            all_null += token;
        }
        last = (*match)[0].second;
    }
    // Adds what follows the last number; without it the closing brackets would be missing and the
    // text could not be read.
    all_null.append(last, text.cend());
    // Keeps the test from passing on a text in which next to nothing was replaced.
    ASSERT_GT(floats, 100u);
    auto read = deserialize_document(all_null);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(written(read.value()), all_null);
}

TEST(DocumentJsonFaults, GroupsAsDeepAsAllowedReadBackInBothCarriers) {
    std::string text = written(document_with(nested_groups(kMaxGroupDepth)));
    auto read = deserialize_document(text);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(group_depth(read.value().pages[0].layers[0].objects[0]), kMaxGroupDepth);
    EXPECT_EQ(written(read.value()), text);
    // The carrier uses up two nesting levels itself, so groups at the limit must leave that much
    // room under the reader's own limit.
    auto carried = read_in_carrier(text);
    ASSERT_TRUE(carried.ok()) << carried.error();
    EXPECT_EQ(carried.value().documents.size(), 1u);
}

TEST(DocumentJsonFaults, DeeperGroupsAreRefusedByWriterAndReader) {
    auto refused = serialize_document(document_with(nested_groups(kMaxGroupDepth + 1)));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), fmt::format("groups nested deeper than {} levels", kMaxGroupDepth));

    // Symbols hold objects outside the pages, so the writer has to check their depth too.
    Document in_symbol = json_fixture_document();
    in_symbol.symbols[0].objects = {nested_groups(kMaxGroupDepth + 1)};
    EXPECT_FALSE(serialize_document(in_symbol).ok());

    // The same nesting made by hand: one group more around the deepest object.
    std::string text = written(document_with(nested_groups(kMaxGroupDepth)));
    // Writing the bare path gives the exact bytes of the innermost object, which can then be found
    // inside the nested text.
    std::string tip = written(document_with(nested_groups(0)));
    std::size_t tip_start = tip.find(R"({"kind":{"Path")");
    std::size_t tip_end = tip.find(R"("name":"Tip","visible":true,"locked":false,"effects":[]})", tip_start);
    ASSERT_NE(tip_end, std::string::npos);
    // The tail found above contains a single closing brace, its last character, so the next brace
    // from there ends the object; adding 1 includes it in the cut.
    std::string tip_object = tip.substr(tip_start, tip.find('}', tip_end) + 1 - tip_start);
    std::string wrapped = R"({"kind":{"Group":{"children":[)" + tip_object +
                          R"(]}},"fill":null,"gradient":null,"stroke":null,"width":1.0,"opacity":1.0,)"
                          R"("blend_mode":"Normal","name":"Group","visible":true,"locked":false,"effects":[]})";
    std::size_t at = text.find(tip_object);
    ASSERT_NE(at, std::string::npos);
    // The first match is in the page's layer. With kMaxGroupDepth groups already around the path,
    // the inserted one makes the layer a level too deep for the reader.
    text.replace(at, tip_object.size(), wrapped);
    auto read = deserialize_document(text);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().substr(0, read.error().find(" at line")),
              fmt::format("groups nested deeper than {} levels", kMaxGroupDepth));
}

TEST(DocumentJsonFaults, TextsThatAreNotUtf8StillReadBack) {
    Document doc = json_fixture_document();
    // 0xFF occurs nowhere in UTF-8, and the 0xC3 below opens a two-byte sequence that is not
    // finished. Each is written as U+FFFD, the bytes EF BF BD.
    doc.name = "Bad\xFF" "name";
    doc.pages[0].layers[0].objects.write(0).name = "\xC3";
    auto read = deserialize_document(written(doc));
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value().name, "Bad\xEF\xBF\xBDname");
    EXPECT_EQ(read.value().pages[0].layers[0].objects[0].name, "\xEF\xBF\xBD");
}

// File names are bytes, the text is UTF-8: a path that is not UTF-8 is
// written as none, never refused nor changed into another file's name.
TEST(DocumentJsonFaults, AFilePathThatIsNotUtf8IsWrittenAsNone) {
    Document doc = json_fixture_document();
    doc.file_path = "/tmp/caf\xC3\xA9.lx.png";
    auto read = deserialize_document(written(doc));
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value().file_path, doc.file_path);

    // 0xE9 would have to be followed by two continuation bytes, but a point comes next, so this
    // path is not UTF-8, unlike the one above, where C3 A9 is a whole character.
    doc.file_path = "/tmp/caf\xE9.lx.png";
    std::string out;
    ASSERT_TRUE(serialize_document(doc, out).ok());
    EXPECT_NE(out.find(R"("file_path":null)"), std::string::npos) << out.substr(out.size() - 80);
    auto without = deserialize_document(out);
    ASSERT_TRUE(without.ok()) << without.error();
    EXPECT_FALSE(without.value().file_path);
    // The path is the one expected difference, so putting it back lets a single comparison cover
    // the rest of the document.
    without.value().file_path = doc.file_path;
    EXPECT_EQ(without.value(), doc) << "everything else is written";
}

TEST(DocumentJsonFaults, DocumentsWithoutPagesOrLayersAreCompleted) {
    std::string text = written(json_fixture_document());
    std::size_t pages = text.find(R"("pages":[)");
    // This match begins with the bracket that closes the list of pages, so the text cut from here
    // supplies the closing bracket for whatever is put in its place.
    std::size_t end = text.find(R"(],"current_page")");
    std::string no_pages = text.substr(0, pages) + R"("pages":[)" + text.substr(end);
    auto read = deserialize_document(no_pages);
    ASSERT_TRUE(read.ok()) << read.error();
    ASSERT_EQ(read.value().pages.size(), 1u);
    EXPECT_FALSE(current_page_ref(read.value()).layers.empty());

    // With no states in the list, a current state of 5 points at nothing, and the reader has to
    // cope with that as well as with the empty lists.
    std::string no_layers = R"({"name":"P","width":8,"height":8,"bg_color":[0,0,0,0],"transparent_bg":true,)"
                            R"("layers":[],"states":[],"current_state":5,"guides_h":[],"guides_v":[]})";
    read = deserialize_document(text.substr(0, pages) + R"("pages":[)" + no_layers + text.substr(end));
    ASSERT_TRUE(read.ok()) << read.error();
    const Page& page = current_page_ref(read.value());
    EXPECT_EQ(page.layers, default_layers());
    EXPECT_FALSE(page.states.empty());
}

TEST(DocumentJsonFaults, PixelListsOfTheWrongLengthAreKeptAndCheckedByUsers) {
    // A pixel takes four bytes, so five bytes fill no grid, whatever its width and height.
    Document doc = document_with(fixture_object(Bitmap{{0.0f, 0.0f}, {1, 2, 3, 4, 5}, {2.7f, 3.2f}, {0.0f, 0.0f}}, "Short"));
    auto read = deserialize_document(written(doc));
    ASSERT_TRUE(read.ok()) << read.error();
    // A copy, so the resizing below changes this object and leaves the document that was read as
    // it is.
    Obj object = read.value().pages[0].layers[0].objects[0];
    const Bitmap& bitmap = std::get<Bitmap>(object.kind);
    EXPECT_EQ(bitmap.pixels->size(), 5u);
    EXPECT_FALSE(bitmap_pixels_match_grid(bitmap));
    // The rasteriser draws nothing from it rather than reading past its end.
    RgbaImage image{8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 0)};
    rasterize_object(image, object, 255);
    EXPECT_EQ(image.pixels, std::vector<std::uint8_t>(8 * 8 * 4, 0));
    // Resizing takes over the grid only from a pixel list that fills it.
    fit_object_to_rect(object, {0.0f, 0.0f}, {40.0f, 40.0f});
    // The pixel size was zero before the resizing and must stay so; a grid recorded here would
    // describe pixels that the list does not have.
    EXPECT_EQ(std::get<Bitmap>(object.kind).pixel_size, (Vec2f{0.0f, 0.0f}));
    EXPECT_FALSE(bitmap_pixels_match_grid(std::get<Bitmap>(object.kind)));
}
