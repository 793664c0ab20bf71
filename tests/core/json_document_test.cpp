#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/editor_app.h"
#include "doc/demo.h"
#include "doc/document.h"
#include "doc/document_json.h"
#include "platform/theme_probe.h"

using namespace tavorline;

namespace {

std::string read_test_file(const std::string& name) {
    std::ifstream file(std::string(TAVORLINE_TEST_DATA) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string written(const Document& doc) {
    auto text = serialize_document(doc);
    EXPECT_TRUE(text.ok()) << text.error();
    return text.ok() ? text.value() : std::string();
}

// Writes, reads back and writes again: the two texts must be the same bytes.
void expect_round_trip(const std::string& text) {
    auto read = deserialize_document(text);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(written(read.value()), text);
}

Document demo_document() {
    set_theme_probe_answer_for_testing(false);
    EditorApp app = new_app_state(std::nullopt);
    build_demo_showcase(app);
    return app.doc;
}

}  // namespace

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
    EXPECT_EQ(read.value(), demo);
}
