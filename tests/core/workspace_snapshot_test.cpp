/*
 * Checks the JSON text of a workspace snapshot in both directions. Most tests build a snapshot,
 * write it, read the text back and compare the two values; the reader tests instead make small
 * edits to one shared default text and expect either the same value or an error with a position.
 * Further tests fix how deep the text may nest and what the writers do at a size limit: one
 * reports that the text is too long, the other leaves documents out until the rest fit. Failed
 * writes must leave the caller's output string as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/demo.h"
#include "app/editor_app.h"
#include "app/workspace/presets.h"
#include "app/workspace/workspace_hooks.h"
#include "app/workspace/workspace_snapshot.h"
#include "doc/document.h"
#include "doc/document_json.h"

#include "../support/states.h"
#include "json_document_fixture.h"

namespace tavorline {
namespace {

using K = PanelKind;

// Binary mode keeps the bytes as stored, with no newline translation, since the golden text is
// compared byte for byte. A file that cannot be opened yields an empty string, which then shows up
// as a mismatch in the caller.
std::string read_data_file(const std::string& name) {
    std::ifstream in(std::string(TAVORLINE_TEST_DATA) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Uses EXPECT because ASSERT cannot return from a function with a result. A refused snapshot is
// recorded as a failure and the caller goes on with an empty text.
std::string written(const WorkspaceSnapshot& snapshot) {
    auto text = serialize_workspace_snapshot(snapshot);
    EXPECT_TRUE(text.ok()) << text.error();
    return text.ok() ? text.value() : std::string();
}

// Replaces the first occurrence of `from`, which must be there.
std::string replaced(std::string text, std::string_view from, std::string_view to) {
    // If the piece is missing the text comes back unedited and the failure is recorded, so a case
    // whose pattern no longer matches the writer's output cannot pass silently. As just the first
    // match changes, a pattern found in several groups edits the first group.
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

const std::string& default_text() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid
    // and each test edits a copy of the same text. The false argument leaves the documents out,
    // which gives "documents":[].
    static const std::string text = [] {
        EditorApp app = test_app_state();
        return written(build_workspace_snapshot(app, false));
    }();
    return text;
}

TEST(WorkspaceSnapshotWriter, DefaultLayoutMatchesTheGoldenText) {
    EXPECT_EQ(default_text(), read_data_file("workspace_default.json"));
    // A whole-numbered float keeps its ".0", and an absent stack_parent is written as null, not
    // dropped.
    EXPECT_NE(default_text().find(R"("body_height":182.0,)"), std::string::npos);
    EXPECT_NE(default_text().find(R"("stack_parent":null})"), std::string::npos);
    EXPECT_EQ(default_text().find_first_of(" \n"), std::string::npos) << "compact text";
}

TEST(WorkspaceSnapshotWriter, EmptySnapshotRoundTrips) {
    WorkspaceSnapshot empty;
    // Gives the palette colours other than the zeros of a default snapshot, so the comparison
    // after reading covers real values.
    empty.custom_palette = dark_palette();
    std::string text = written(empty);
    EXPECT_NE(text.find(R"("panels":[],)"), std::string::npos);
    // The text stops at active_doc: the optional lists that can follow it are not written when
    // there is nothing to put in them.
    EXPECT_TRUE(text.ends_with(R"("documents":[],"active_doc":0})"));
    auto read = deserialize_workspace_snapshot(text);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value(), empty);
}

// A file path that is not UTF-8 is kept by its bytes beside the documents
// (their own JSON holds none); a UTF-8 one stays in the document as before.
TEST(WorkspaceSnapshotWriter, FilePathsThatAreNotUtf8KeepTheirBytes) {
    WorkspaceSnapshot snapshot;
    snapshot.documents = {new_default_document(40, 30), new_default_document(40, 30), new_default_document(40, 30)};
    // The bytes c3 a9 are one valid UTF-8 character. The lone e9 in the next path is not, because
    // it announces continuation bytes that never come.
    snapshot.documents[0].file_path = "/home/me/caf\xc3\xa9.lx.png";
    snapshot.documents[1].file_path = "/home/me/caf\xe9.lx.png";
    std::string text = written(snapshot);
    EXPECT_NE(text.find(R"("file_path":"/home/me/caf)" "\xc3\xa9" R"(.lx.png")"), std::string::npos);
    // The list has one entry per document, in order, with null where the document's own JSON
    // already carries the path or there is none. The 233 is the byte e9.
    EXPECT_TRUE(text.ends_with(R"("active_doc":0,"document_file_bytes":[null,[47,104,111,109,101,47,109,101,47,99,)"
                               R"(97,102,233,46,108,120,46,112,110,103],null]})"))
        << text.substr(text.size() - 120);
    auto read = deserialize_workspace_snapshot(text);
    ASSERT_TRUE(read.ok()) << read.error();
    // The snapshot's own byte list was never filled: the writer derives it from the paths, and the
    // reader puts the bytes back into file_path and leaves its list empty. Otherwise this
    // comparison would fail.
    EXPECT_EQ(read.value(), snapshot);
    EXPECT_EQ(read->documents[1].file_path, "/home/me/caf\xe9.lx.png");

    snapshot.documents[1].file_path = "/home/me/plain.lx.png";
    EXPECT_EQ(written(snapshot).find("document_file_bytes"), std::string::npos) << "written only when needed";

    // Hand-edited: bytes no file name can hold, and entries past the
    // documents, are left out; the document then has no file.
    const std::string edited =
        text.substr(0, text.find(R"("document_file_bytes":)")) + R"("document_file_bytes":[[],[0,47],null,[49]]})";
    auto odd = deserialize_workspace_snapshot(edited);
    ASSERT_TRUE(odd.ok()) << odd.error();
    EXPECT_EQ(odd->documents[0].file_path, "/home/me/caf\xc3\xa9.lx.png") << "an empty entry changes nothing";
    EXPECT_FALSE(odd->documents[1].file_path) << "a NUL byte";
    EXPECT_EQ(odd->documents[2].file_path, std::nullopt);
    EXPECT_TRUE(odd->document_file_bytes.empty());
}

TEST(WorkspaceSnapshotWriter, PresetsAndTheDemoRoundTrip) {
    for (const char* preset : {"Expanded Mode", "Dual-Column", "Iconic Mode", "All Panels Floating"}) {
        EditorApp app = test_app_state();
        apply_workspace_preset(app, preset);
        // These edits give an optional id, a flag, a theme and a colour values that the presets do
        // not set, so the round trip covers them too. Indexing the second group is fine because
        // each preset in the list has at least five.
        app.panel_groups[1].stack_parent = app.panel_groups[0].id;
        app.panel_groups[0].collapsed = true;
        app.theme_mode = ThemeMode::Custom;
        app.custom_palette.accent = Rgba{1, 2, 3, 4};
        WorkspaceSnapshot snapshot = build_workspace_snapshot(app, false);
        auto read = deserialize_workspace_snapshot(written(snapshot));
        ASSERT_TRUE(read.ok()) << preset << ": " << read.error();
        EXPECT_EQ(read.value(), snapshot) << preset;
    }

    EditorApp app = test_app_state();
    build_demo_showcase(app);
    // True takes the documents along, so this round trip covers document content as well as
    // layout.
    WorkspaceSnapshot snapshot = build_workspace_snapshot(app, true);
    ASSERT_EQ(snapshot.documents.size(), app.documents.size());
    std::string text = written(snapshot);
    auto read = deserialize_workspace_snapshot(text);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value(), snapshot);
    // Writing the value just read must give the same bytes, so repeated saving and loading does
    // not change the text.
    EXPECT_EQ(written(read.value()), text);
}

TEST(WorkspaceSnapshotWriter, ARefusedDocumentGivesNoText) {
    WorkspaceSnapshot snapshot;
    snapshot.documents = {json_fixture_document(), json_fixture_document()};
    Obj object = fixture_object(Rect{{0, 0}, {1, 1}, 0.0f, true}, "Tip");
    // The loop runs to kMaxGroupDepth inclusive and so wraps the object in one group more than is
    // allowed. deepest_document uses a strict comparison and stops exactly at the limit.
    for (std::size_t level = 0; level <= kMaxGroupDepth; ++level) object = fixture_object(Group{{object}}, "Group");
    // The bad document comes second, so the writer has already accepted a good one when it has to
    // refuse the whole snapshot.
    snapshot.documents[1].pages[0].layers[0].objects = {std::move(object)};
    auto text = serialize_workspace_snapshot(snapshot);
    ASSERT_FALSE(text.ok());
    EXPECT_EQ(text.error(), fmt::format("groups nested deeper than {} levels", kMaxGroupDepth));

    std::string out = "kept";
    // This writer takes the documents as pointers beside the snapshot, so they need not be copied
    // into it. They must stay alive during the call.
    std::vector<const Document*> documents = {&snapshot.documents[1]};
    EXPECT_FALSE(write_workspace_snapshot(snapshot, documents, 0, std::nullopt, out).ok());
    EXPECT_EQ(out, "kept") << "nothing of the cut text is left behind";
}

TEST(WorkspaceSnapshotWriter, NonFiniteFloatsStillReadBack) {
    WorkspaceSnapshot snapshot;
    // JSON has no NaN or infinity, so both are written as null, and null in a float field reads
    // back as NaN. Infinity is thus turned into NaN, and the check uses isnan because NaN never
    // equals itself.
    snapshot.bottom_height = NAN;
    snapshot.panels = expanded_panel_groups();
    snapshot.panels[0].body_height = INFINITY;
    std::string text = written(snapshot);
    EXPECT_NE(text.find(R"("bottom_height":null)"), std::string::npos);
    auto read = deserialize_workspace_snapshot(text);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_TRUE(std::isnan(read.value().bottom_height));
    EXPECT_TRUE(std::isnan(read.value().panels[0].body_height));
}

// The custom palette's object in the text, and the same as an array of its colours.
std::string palette_object(const std::string& text) {
    // Relies on the writer's key order: the palette runs from just after its key to the comma
    // before "panels".
    std::size_t start = text.find(R"("custom_palette":)") + std::string_view(R"("custom_palette":)").size();
    return text.substr(start, text.find(R"(,"panels")") - start);
}

std::string palette_array(const std::string& text) {
    std::string object = palette_object(text);
    std::string array = "[";
    // Copies each bracketed colour with its brackets and drops the keys:
    // {"bg":[40,40,40,255],"x":[1,2,3,4]} becomes [[40,40,40,255],[1,2,3,4]]. This works because a
    // colour holds no inner brackets. The size test skips the comma before the first colour.
    for (std::size_t at = object.find('['); at != std::string::npos; at = object.find('[', at + 1)) {
        if (array.size() > 1) array += ',';
        array += object.substr(at, object.find(']', at) + 1 - at);
    }
    return array + "]";
}

TEST(WorkspaceSnapshotReader, AcceptedForms) {
    const std::string& base = default_text();
    struct Case {
        const char* what;
        std::string text;
    };
    // Each text must read to the same value as the unedited one. Nested calls apply from the
    // inside out, and every pattern has to match the text left by the calls within it.
    const Case cases[] = {
        {"stack_parent left out", replaced(base, R"(,"stack_parent":null})", "}")},
        {"an integer float", replaced(base, R"("body_height":182.0)", R"("body_height":182)")},
        {"unknown keys everywhere",
         replaced(replaced(replaced(replaced(base, R"({"version":1,)", R"({"later":{"a":[1,{"b":null}]},"version":1,)"),
                                             R"({"id":1,)", R"({"id":1,"pinned":[true],)"),
                                    R"({"bg":)", R"({"tint":{"x":[]},"bg":)"),
                           R"({"x":12.0,"y":96.0})", R"({"z":0,"x":12.0,"y":96.0,"w":"?"})")},
        {"any key order", replaced(replaced(base, R"({"version":1,)", "{"), R"(,"active_doc":0})",
                                   R"(,"active_doc":0,"version":1})")},
        {"whitespace around tokens and after the end",
         " \t\n{ \"version\" : 1 ," + base.substr(std::string(R"({"version":1,)").size()) + " \r\n\t "},
        {"an enumeration as an object", replaced(base, R"("tools_zone":"Left")", R"("tools_zone":{"Left":null})")},
        {"array forms of a group, a palette and a position",
         replaced(replaced(replaced(base,
                                    R"({"id":5,"tabs":["DocumentLibrary","CommonLibrary","CssProperties","Url"],"active_tab":0,"zone":"RightOuter","collapsed":false,"body_height":96.0,"floating_pos":{"x":740.0,"y":720.0},"floating_width":286.0,"stack_parent":null})",
                                    R"([5,["DocumentLibrary","CommonLibrary","CssProperties","Url"],0,"RightOuter",false,96.0,[740,720],286.0,null])"),
                           R"({"x":12.0,"y":96.0})", "[12,96]"),
                  palette_object(base), palette_array(base))},
    };
    auto expected = deserialize_workspace_snapshot(base);
    ASSERT_TRUE(expected.ok()) << expected.error();
    for (const Case& c : cases) {
        auto read = deserialize_workspace_snapshot(c.text);
        ASSERT_TRUE(read.ok()) << c.what << ": " << read.error();
        EXPECT_EQ(read.value(), expected.value()) << c.what;
    }

    // The whole snapshot in its array form.
    WorkspaceSnapshot empty;
    // Values stand in field order without keys, so a new or moved field changes what each position
    // means. The array may end at active_doc; the optional lists that can follow it are not
    // needed.
    std::string array_form = R"([1,"Dark",[[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0]],[],100,"Left",false,[0,0],false,0,false,0,false,false,false,false,false,false,[],0])";
    auto read = deserialize_workspace_snapshot(array_form);
    ASSERT_TRUE(read.ok()) << read.error();
    // The text names "Dark", so the expected value sets it too. The other positions hold the
    // default values, including the counter of 100 and the "Left" tools zone.
    empty.theme_mode = ThemeMode::Dark;
    EXPECT_EQ(read.value(), empty);
}

TEST(WorkspaceSnapshotReader, RefusedTexts) {
    const std::string& base = default_text();
    struct Case {
        const char* what;
        std::string text;
        const char* error_part;
    };
    // Unknown keys are skipped, so a misspelt key is reported as the missing one: "Version" leads
    // to "missing field `version`". 4294967296 is 2 to the power 32, one more than a u32 holds.
    // Whole numbers are accepted for floats but 12.0 is refused for an integer, and [1,[],0] has
    // three elements where a group needs nine.
    const Case cases[] = {
        {"a fraction for an integer", replaced(base, R"("next_panel_group_id":100)", R"("next_panel_group_id":12.0)"), "floating point `12.0`, expected u64"},
        {"a negative index", replaced(base, R"("active_tab":0)", R"("active_tab":-1)"), "integer"},
        {"a version past 32 bits", replaced(base, R"("version":1)", R"("version":4294967296)"), "expected u32"},
        {"a misspelt first key", replaced(base, R"("version":1)", R"("Version":1)"), "missing field `version`"},
        {"a lower-case enumeration", replaced(base, R"("tools_zone":"Left")", R"("tools_zone":"left")"), "unknown variant `left`"},
        {"an unknown panel kind", replaced(base, R"("Optimize")", R"("Optimise")"), "Optimise"},
        {"an enumeration object with a value", replaced(base, R"("zone":"RightOuter")", R"("zone":{"RightOuter":1})"), ""},
        {"a colour of three", replaced(base, R"("bg":[40,40,40,255])", R"("bg":[40,40,40])"), ""},
        {"a colour value of 256", replaced(base, R"("bg":[40,40,40,255])", R"("bg":[40,40,256,255])"), ""},
        {"a duplicate key", replaced(base, R"("panels":[)", R"("panels":[],"panels":[)"), "duplicate field `panels`"},
        {"a duplicate key in a group", replaced(base, R"({"id":1,)", R"({"id":1,"id":1,)"), "duplicate field `id`"},
        {"a group missing a key", replaced(base, R"("floating_width":286.0,"stack_parent":null})", R"("stack_parent":null})"), "missing field `floating_width`"},
        {"a palette missing a colour", replaced(base, R"("welcome":[50,50,50,255])", R"("wel":[50,50,50,255])"), "missing field `welcome`"},
        {"a position missing y", replaced(base, R"({"x":12.0,"y":96.0})", R"({"x":12.0})"), "missing field `y`"},
        {"a missing key", replaced(base, R"("infinite_canvas":false,)", ""), "missing field `infinite_canvas`"},
        {"a short group array", replaced(base, R"({"id":1,"tabs":["Optimize","History","Align","Path"],"active_tab":0,"zone":"RightOuter","collapsed":false,"body_height":182.0,"floating_pos":{"x":740.0,"y":62.0},"floating_width":286.0,"stack_parent":null})", R"([1,[],0])"), "struct PanelGroup with 9 elements"},
        {"a group that is a number", replaced(base, R"("panels":[{"id":1,)", R"("panels":[7,{"id":1,)"), "struct PanelGroup"},
        {"a top level that is a string", R"("workspace")", "struct WorkspaceSnapshot"},
        {"a character after the end", base + " x", "trailing characters"},
        {"a byte-order mark", "\xEF\xBB\xBF" + base, ""},
        {"a broken document", replaced(base, R"("documents":[])", R"("documents":[{"name":"x"}])"), "missing field"},
    };
    for (const Case& c : cases) {
        auto read = deserialize_workspace_snapshot(c.text);
        ASSERT_FALSE(read.ok()) << c.what;
        // An empty error_part is found in any string, so those cases require just a refusal with a
        // position and leave the wording open.
        EXPECT_NE(read.error().find(c.error_part), std::string::npos) << c.what << ": " << read.error();
        EXPECT_NE(read.error().find(" at line "), std::string::npos) << c.what << ": " << read.error();
    }
}

TEST(WorkspaceSnapshotReader, ValuesOutOfRangeAreTakenAsTheyStand) {
    // The reader checks types and shape, not meaning. An active_tab of 99 with two tabs, two
    // groups with id 1, a repeated tab, a negative width and a parent that names no group all read
    // without error. A successful read therefore promises nothing about indexes or ids, and code
    // using them has to do its own checks.
    std::string text = replaced(default_text(), R"("active_tab":0)", R"("active_tab":99)");
    text = replaced(text, R"({"id":2,)", R"({"id":1,)");
    text = replaced(text, R"("tabs":["Optimize","History","Align","Path"])", R"("tabs":["Info","Info"])");
    text = replaced(text, R"("floating_width":286.0,"stack_parent":null})", R"("floating_width":-5,"stack_parent":77})");
    auto read = deserialize_workspace_snapshot(text);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value().panels[0].active_tab, 99u);
    EXPECT_EQ(read.value().panels[0].tabs, (std::vector<PanelKind>{K::Info, K::Info}));
    EXPECT_EQ(read.value().panels[0].stack_parent, 77u);
    EXPECT_EQ(read.value().panels[1].id, 1u);
}

// A path with a handle inside groups as deep as documents may nest them.
Document deepest_document() {
    Obj object = fixture_object(Path{{{0.0f, 0.0f}}, false, {PathHandles{{1.0f, 1.0f}, {2.0f, 2.0f}}}}, "Tip");
    // Wraps the path in exactly kMaxGroupDepth groups. The path's handles add nesting of their own
    // below the innermost group, which makes this the deep case worth measuring.
    for (std::size_t level = 0; level < kMaxGroupDepth; ++level) object = fixture_object(Group{{object}}, "Group");
    Document doc = json_fixture_document();
    doc.pages[0].layers[0].objects = {std::move(object)};
    sync_current_state(doc.pages[0]);
    return doc;
}

TEST(WorkspaceSnapshotReader, OneNestingCounterForSnapshotAndDocuments) {
    WorkspaceSnapshot snapshot;
    snapshot.documents = {deepest_document()};
    std::string text = written(snapshot);
    auto read = deserialize_workspace_snapshot(text);
    ASSERT_TRUE(read.ok()) << "124 levels fit: " << read.error();
    EXPECT_EQ(read.value(), snapshot);

    // 127 nested arrays under an unknown key read; 128 do not.
    auto nested = [&](std::size_t arrays) {
        // The snapshot's own object takes up one level, so the text gets one bracket pair fewer
        // than the argument: nested(127) writes 126 pairs and reaches depth 127, nested(128)
        // writes 127 and passes the limit. An unknown key is used to show that skipped values are
        // counted too.
        std::string inner = std::string(arrays - 1, '[') + std::string(arrays - 1, ']');
        return replaced(default_text(), R"({"version":1,)", R"({"deep":)" + inner + R"(,"version":1,)");
    };
    EXPECT_TRUE(deserialize_workspace_snapshot(nested(127)).ok());
    auto refused = deserialize_workspace_snapshot(nested(128));
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("recursion limit"), std::string::npos) << refused.error();
}

// A snapshot whose full text is exactly `length` bytes: one document whose
// name pads it.
WorkspaceSnapshot snapshot_of_length(std::size_t length) {
    WorkspaceSnapshot snapshot;
    snapshot.documents = {json_fixture_document()};
    snapshot.documents[0].name.clear();
    // Measured with an empty name; each 'n' then adds one byte, as it needs no escape. With a base
    // of 1,000 and a length of 1,500 the name gets 500 letters. The length must not be below the
    // base, since the unsigned subtraction would wrap round.
    std::size_t base = written(snapshot).size();
    snapshot.documents[0].name.assign(length - base, 'n');
    return snapshot;
}

TEST(WorkspaceSnapshotLimit, TheLimitItselfIsWithinAndOneMoreIsNot) {
    for (std::size_t length : {kWorkspaceTextLimit, kWorkspaceTextLimit + 1}) {
        WorkspaceSnapshot snapshot = snapshot_of_length(length);
        ASSERT_EQ(written(snapshot).size(), length);
        std::vector<const Document*> documents = {&snapshot.documents[0]};
        std::string out;
        auto result = write_workspace_snapshot(snapshot, documents, 0, kWorkspaceTextLimit, out);
        // Passing the limit is an ordinary result and not an error, so ok() holds in both rounds
        // and the value tells them apart. The output is compared just for Complete.
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(*result, length == kWorkspaceTextLimit ? SnapshotWrite::Complete : SnapshotWrite::OverLimit)
            << length;
        if (*result == SnapshotWrite::Complete) {
            EXPECT_EQ(out, written(snapshot));
        }
    }
}

TEST(WorkspaceSnapshotLimit, StopsBeforeABitmapThatCannotFit) {
    Document big = json_fixture_document();
    Bitmap bitmap;
    bitmap.size = bitmap.pixel_size = {1200, 1000};
    bitmap.pixels.write().assign(1200 * 1000 * 4, 0);  // 4.8 million channels: at least 9.6 MB of text
    big.pages[0].layers[0].objects.push_back(fixture_object(bitmap, "Photo"));
    // Two bytes a channel is the least possible, a digit and a comma. The bound must not exceed
    // the real length, or a document that fits would be turned away.
    EXPECT_GE(bitmap_text_lower_bound(big), 9'600'000u);

    Document small = json_fixture_document();
    // The small document in front is written first, so the result shows that the check comes
    // before each document's text and not just at the start.
    std::vector<const Document*> documents = {&small, &big, &small};
    std::string out;
    auto result = write_workspace_snapshot(WorkspaceSnapshot{}, documents, 0, kWorkspaceTextLimit, out);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(*result, SnapshotWrite::OverLimit);
    EXPECT_LT(out.size(), 20'000u) << "the bitmap was never written";
}

// A fixture document whose text is the fixture's and `pad` bytes more.
Document padded_document(char label, std::size_t pad) {
    Document doc = json_fixture_document();
    // The first letter identifies the document after reading back, and each 'x' adds one byte to
    // the text.
    doc.name = std::string(1, label) + std::string(pad, 'x');
    return doc;
}

// Documents that do not all fit are left out, the largest first (ties in
// tab order), until the rest do; the active index follows its document or,
// when that one is left out, goes to the next one kept, else the last. The
// marks of the documents read in part follow theirs.
TEST(WorkspaceSnapshotLimit, LeavesTheLargestOutUntilTheRestFit) {
    WorkspaceSnapshot one;
    one.documents = {padded_document('a', 0)};
    // The difference between a text with one document and one with none is the size of an unpadded
    // document. The limit then leaves room for three of those and about 30,000 bytes of padding,
    // shared with commas, marks and the names of documents left out.
    const std::size_t base = written(one).size() - written(WorkspaceSnapshot{}).size();
    const std::size_t limit = written(WorkspaceSnapshot{}).size() + 3 * base + 30'000;
    struct Case {
        const char* what;
        std::vector<std::size_t> pads;
        std::uint64_t active;
        std::vector<std::size_t> left_out;
        std::string kept;  // the labels of the documents kept
        std::uint64_t active_after;
        std::optional<std::vector<std::uint64_t>> marks_after;  // the third document is marked
    };
    // Paddings of 20,000, 5,000 and 15,000 make 40,000, so the first goes and the rest fit. In
    // "two go" the 30,000 one goes first, then the 29,000 one, yet the result lists them by index
    // as 1 and 2. In the tie the active document moves from index 2 to 1 because one before it is
    // gone.
    const Case cases[] = {
        {"all fit", {5'000, 5'000, 5'000}, 1, {}, "abc", 1, std::vector<std::uint64_t>{2}},
        {"the largest goes", {20'000, 5'000, 15'000}, 0, {0}, "bc", 0, std::vector<std::uint64_t>{1}},
        {"a tie: the first goes", {12'000, 12'000, 12'000}, 2, {0}, "bc", 1, std::vector<std::uint64_t>{1}},
        {"the active one goes: the next takes its place", {5'000, 40'000, 5'000}, 1, {1}, "ac", 1,
         std::vector<std::uint64_t>{1}},
        {"the last, active, goes: the one before", {5'000, 5'000, 25'000}, 2, {2}, "ab", 1, std::nullopt},
        {"two go", {28'000, 29'000, 30'000}, 0, {1, 2}, "a", 0, std::nullopt},
        {"one alone past the limit", {limit}, 0, {0}, "", 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Document> documents;
        for (std::size_t pad : c.pads) {
            // The label comes from the number already added, giving 'a', 'b', 'c' in tab order.
            documents.push_back(padded_document(static_cast<char>('a' + documents.size()), pad));
        }
        std::vector<const Document*> pointers;
        // Addresses are taken after the vector is complete, because growing it could move the
        // documents and leave earlier pointers dangling.
        for (const Document& doc : documents) pointers.push_back(&doc);
        WorkspaceSnapshot layout;
        // Index 2 marks the third document. When an earlier one goes the mark becomes 1; when the
        // third goes, or there never was one, the list disappears.
        layout.partly_read_documents = std::vector<std::uint64_t>{2};
        std::string out = "kept before ";
        auto result = write_workspace_snapshot_within(layout, pointers, c.active, limit, out);
        ASSERT_TRUE(result.ok()) << result.error();
        EXPECT_EQ(*result, c.left_out);
        ASSERT_TRUE(out.starts_with("kept before "));
        // The writer appends, so the 12 characters of the prefix are cut off. The limit applies to
        // the appended text alone.
        const std::string text = out.substr(12);
        EXPECT_LE(text.size(), limit);
        auto read = deserialize_workspace_snapshot(text);
        ASSERT_TRUE(read.ok()) << read.error();
        std::string kept;
        for (const Document& doc : read->documents) kept += doc.name.front();
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(read->active_doc, c.active_after);
        EXPECT_EQ(read->partly_read_documents, c.marks_after);
        std::vector<LeftOutDocument> named;
        for (std::size_t index : c.left_out) named.push_back(left_out_document(documents[index]));
        // The text itself names what was left out, in tab order, so a reader can tell the user
        // which documents are missing.
        EXPECT_EQ(read->left_out_documents, named);
        if (c.left_out.empty()) {
            std::string whole;
            ASSERT_TRUE(write_workspace_snapshot(layout, pointers, c.active, std::nullopt, whole).ok());
            EXPECT_EQ(text, whole) << "the same text as written at once";
        }
    }

    // A limit the layout alone passes: the documents and their names go.
    std::vector<Document> documents = {padded_document('a', 10)};
    std::vector<const Document*> pointers = {&documents[0]};
    std::string out;
    // The layout is longer than 100 bytes and is written regardless, so the result can exceed the
    // limit. In that case not even the list of names is added.
    auto result = write_workspace_snapshot_within(WorkspaceSnapshot{}, pointers, 0, 100, out);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(*result, std::vector<std::size_t>{0});
    EXPECT_EQ(out, written(WorkspaceSnapshot{}));

    // A document the writer refuses fails the call and leaves nothing.
    Obj object = fixture_object(Rect{{0, 0}, {1, 1}, 0.0f, true}, "Tip");
    for (std::size_t level = 0; level <= kMaxGroupDepth; ++level) object = fixture_object(Group{{object}}, "Group");
    // Changes the document in place, so the pointer taken above still refers to it.
    documents[0].pages[0].layers[0].objects = {std::move(object)};
    out = "kept";
    EXPECT_FALSE(write_workspace_snapshot_within(WorkspaceSnapshot{}, pointers, 0, limit, out).ok());
    EXPECT_EQ(out, "kept");
}

// The names of documents left out are cut, so that a long one cannot take
// the room the others need, and bytes that are not UTF-8 are shown escaped.
TEST(WorkspaceSnapshotLimit, LeftOutNamesAreShownAndCut) {
    Document doc = json_fixture_document();
    doc.name = std::string(300, 'n');
    doc.file_path = "/home/me/caf\xe9.lx.png";
    // Of the 300 letters 200 remain, followed by an ellipsis. The byte e9 appears as the four
    // characters \xe9, so the shown path is valid text but no longer usable as a path.
    EXPECT_EQ(left_out_document(doc), (LeftOutDocument{std::string(200, 'n') + "\u2026", "/home/me/caf\\xe9.lx.png"}));
    doc.name = "Untitled-2";
    // At 314 characters this is longer than a name may be, yet it is kept whole: paths have their
    // own, larger limit of 4096.
    doc.file_path = "/" + std::string(300, 'f') + "/photo.lx.png";
    EXPECT_EQ(left_out_document(doc).file, doc.file_path) << "a long path keeps its file name";
    doc.file_path = std::string(5000, 'f');
    EXPECT_EQ(left_out_document(doc).file, std::string(4096, 'f') + "\u2026");
    doc.file_path.reset();
    EXPECT_EQ(left_out_document(doc), (LeftOutDocument{"Untitled-2", std::nullopt}));
}

// The documents read only in part are listed by index, and the list is
// written too (empty) beside an SVG document that is not: a text without it
// is an older editor's, whose restore marks every SVG.
TEST(WorkspaceSnapshotWriter, PartlyReadDocumentsAreListedByIndex) {
    WorkspaceSnapshot snapshot;
    snapshot.documents = {new_default_document(40, 30), new_default_document(40, 30)};
    snapshot.documents[0].file_path = "/art/cut.jpg";
    snapshot.documents[1].file_path = "/art/plain.lx.png";
    snapshot.partly_read_documents = std::vector<std::uint64_t>{0};
    std::string text = written(snapshot);
    EXPECT_TRUE(text.ends_with(R"("active_doc":0,"partly_read_documents":[0]})")) << text.substr(text.size() - 80);
    auto read = deserialize_workspace_snapshot(text);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value(), snapshot);

    snapshot.partly_read_documents.reset();
    EXPECT_EQ(written(snapshot).find("partly_read_documents"), std::string::npos) << "written only when needed";
    // The snapshot holds no list here, but the SVG path makes the writer add an empty one. Reading
    // gives an empty list and not an absent one, which is why the next step sets an empty list
    // before comparing.
    snapshot.documents[1].file_path = "/art/icon.svg";
    EXPECT_TRUE(written(snapshot).ends_with(R"("partly_read_documents":[]})"));
    snapshot.partly_read_documents = std::vector<std::uint64_t>{};
    EXPECT_EQ(deserialize_workspace_snapshot(written(snapshot)).value(), snapshot);
}

TEST(WorkspaceSnapshotParts, VariantNames) {
    // The numbers are positions in the enumeration, so inserting or reordering kinds changes them.
    // Lookup respects case, and an unknown name gives no value.
    EXPECT_EQ(panel_kind_variant("ColorPalette"), 8u);
    EXPECT_EQ(panel_kind_variant("Behaviors"), 20u);
    EXPECT_FALSE(panel_kind_variant("colorpalette"));
    EXPECT_EQ(dock_zone_variant("Floating"), 3u);
    // "Left" is a value of tools_zone, a separate enumeration, and must not be accepted as a dock
    // zone.
    EXPECT_FALSE(dock_zone_variant("Left"));
}

}  // namespace
}  // namespace tavorline
