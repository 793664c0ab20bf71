/*
 * Builds small PNG files in memory, places a serialized document in them as a text chunk, and
 * checks what the layered PNG code writes, reads back, reports and refuses. The helpers form one
 * path: a test pattern is encoded, document JSON is laid out as iTXt data under the keyword
 * Tavorline, and the finished chunk is inserted at a byte offset. Files the writer should produce
 * are assembled the same way and compared byte for byte. The table tests change one detail per row
 * and tell apart a stored document, a fallback to the picture and an outright refusal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include <png.h>

#include "doc/document.h"
#include "doc/document_json.h"
#include "files_fixture.h"
#include "formats/export.h"
#include "formats/file_service.h"
#include "formats/image_encode.h"
#include "formats/layered_png.h"

using namespace tavorline;
using namespace tavorline::testing;

namespace {

// Wraps the vector without copying, so the span is good only while the vector lives. A temporary
// passed here lasts until the end of the full expression, which covers the call that receives the
// span.
std::span<const std::uint8_t> view(const std::vector<std::uint8_t>& bytes) { return {bytes.data(), bytes.size()}; }

// Gives two pages of different sizes, 40×30 with one rectangle and 64×48 with nothing added, so a
// lost or swapped page shows in the JSON. The name is what tells one stored document from another.
Document two_page_document(const std::string& name) {
    Document doc = new_default_document(40.0f, 30.0f);
    doc.name = name;
    Page& page = doc.pages[0];
    page.layers[0].objects.push_back(
        new_object(Rect{{2, 2}, {20, 12}, 0.0f, true}, opaque(200, 30, 30), std::nullopt));
    sync_current_state(page);
    // The reference page points into doc.pages, and this push_back may reallocate that vector, so
    // the work on the first page has to be finished before it.
    doc.pages.push_back(new_page("Page 2", 64.0f, 48.0f));
    return doc;
}

// Tests compare documents through this text, so two of them count as equal when they serialize to
// the same JSON.
std::string json_of(const Document& doc) { return serialize_document(doc).value(); }

// The plain PNG the layered tests start from: IHDR, IDAT, IEND.
std::vector<std::uint8_t> plain_png() { return encode_png(test_pattern(4, 3)).value(); }

// Offset of the IEND chunk of a PNG built by the encoder (always last).
std::size_t iend_offset(const std::vector<std::uint8_t>& png) { return png.size() - 12; }

// Takes png by value and edits the copy, so a caller can use one file as the base of several
// variants. The offset has to be a chunk boundary, or the bytes after it no longer parse as
// chunks.
std::vector<std::uint8_t> insert_at(std::vector<std::uint8_t> png, std::size_t offset,
                                    const std::vector<std::uint8_t>& chunk) {
    png.insert(png.begin() + static_cast<std::ptrdiff_t>(offset), chunk.begin(), chunk.end());
    return png;
}

std::vector<std::uint8_t> before_iend(const std::vector<std::uint8_t>& chunk) {
    std::vector<std::uint8_t> png = plain_png();
    // png is copied, not moved: the evaluation order of arguments is unspecified, and a move could
    // empty it before iend_offset reads its size.
    return insert_at(png, iend_offset(png), chunk);
}

// Lays out iTXt data: keyword, NUL, compression flag, compression method, language tag, NUL,
// translated keyword, NUL, text. With the defaults 14 bytes come before the JSON: 9 for the
// keyword and 5 zero bytes. The sum starts from a std::string and appends single characters, so
// the NULs are kept.
std::string itxt_data(const std::string& json, char flag = 0, char method = 0, const std::string& language = "",
                      const std::string& translated = "") {
    return std::string("Tavorline") + '\0' + flag + method + language + '\0' + translated + '\0' + json;
}

}  // namespace

TEST(LayeredPng, NameTestIgnoresAsciiCase) {
    EXPECT_TRUE(is_layered_png_name("poster.lx.png"));
    EXPECT_TRUE(is_layered_png_name("Poster.LX.PNG"));
    EXPECT_FALSE(is_layered_png_name("poster.png"));
    EXPECT_FALSE(is_layered_png_name("poster.lx.jpg"));
    // Here nothing, not even a dot, stands before "lx", so the name does not end in the full
    // double extension.
    EXPECT_FALSE(is_layered_png_name("lx.png"));
}

// The chunk goes right before IEND with the exact layout and a valid CRC.
TEST(LayeredPng, EmbedWritesTheExactChunkBeforeIend) {
    std::vector<std::uint8_t> png = plain_png();
    std::string json = "{\"a\":1}";
    auto embedded = embed_document_chunk(view(png), json);
    ASSERT_TRUE(embedded.ok()) << embedded.error();
    // The 7 characters of JSON make 21 bytes of data and, with length, type and CRC, a chunk of 33
    // bytes. It goes in at the old offset of IEND, which moves back by those 33 bytes.
    std::vector<std::uint8_t> expected = insert_at(png, iend_offset(png), png_chunk("iTXt", itxt_data(json)));
    EXPECT_EQ(embedded.value(), expected);

    // Whatever followed IEND stays after it.
    png.insert(png.end(), {'x', 'y'});
    auto trailing = embed_document_chunk(view(png), json);
    ASSERT_TRUE(trailing.ok());
    // With two bytes appended, IEND no longer ends the file and iend_offset would be wrong. The
    // range from 14 to 2 bytes before the end is the 12-byte IEND chunk.
    EXPECT_EQ(std::vector<std::uint8_t>(trailing->end() - 14, trailing->end() - 2),
              std::vector<std::uint8_t>(png.end() - 14, png.end() - 2));
    EXPECT_EQ(trailing->back(), 'y');
}

TEST(LayeredPng, EmbedRefusesWhatIsNotAPng) {
    std::vector<std::uint8_t> png = plain_png();
    // IEND has no data, so its length, type and CRC come to 12 bytes; cutting them leaves the
    // signature, IHDR and IDAT intact.
    std::vector<std::uint8_t> without_iend(png.begin(), png.end() - 12);
    std::vector<std::uint8_t> lying_length = png;
    // Offset 8 follows the signature and is the high byte of IHDR's big-endian length, so 13
    // becomes 0x7f00000d, or 2130706445. No later chunk can be reached from there, hence the same
    // error as for a file without IEND.
    lying_length[8] = 0x7f;  // IHDR claims to run far past the end

    EXPECT_EQ(embed_document_chunk(view(std::vector<std::uint8_t>{1, 2, 3}), "{}").error(),
              "Layered save expected a PNG file");
    EXPECT_EQ(embed_document_chunk(view(without_iend), "{}").error(), "PNG is missing its IEND chunk");
    EXPECT_EQ(embed_document_chunk(view(lying_length), "{}").error(), "PNG is missing its IEND chunk");
}

// The document written straight into the chunk gives the same bytes as
// embedding its text, and refuses what embedding refuses.
TEST(LayeredPng, DocumentFileMatchesTheEmbeddedText) {
    const std::vector<std::uint8_t> png = plain_png();
    const Document doc = two_page_document("stored");
    auto file = layered_png_file(view(png), doc);
    ASSERT_TRUE(file.ok()) << file.error();
    EXPECT_EQ(file.value(), insert_at(png, iend_offset(png), png_chunk("iTXt", itxt_data(json_of(doc)))));

    EXPECT_EQ(layered_png_file(view(std::vector<std::uint8_t>{1, 2, 3}), doc).error(),
              "Layered save expected a PNG file");
    EXPECT_EQ(layered_png_file(view(std::vector<std::uint8_t>(png.begin(), png.end() - 12)), doc).error(),
              "PNG is missing its IEND chunk");
    Document bad_path = doc;
    // The byte 0xFF occurs nowhere in valid UTF-8, so this path cannot go into JSON text
    // unchanged, and the write still has to succeed.
    bad_path.file_path = std::string("bad\xFF");
    EXPECT_TRUE(layered_png_file(view(png), bad_path).ok()) << "a name that is not UTF-8 is no refusal";
}

// How the reader treats files that other tools or damage changed.
TEST(LayeredPng, LenientReaderOnMutatedFiles) {
    std::string json = json_of(two_page_document("stored"));
    std::string other = json_of(two_page_document("second"));
    std::vector<std::uint8_t> good_itxt = png_chunk("iTXt", itxt_data(json));
    std::vector<std::uint8_t> broken_crc = good_itxt;
    // XOR with a nonzero mask is certain to change the byte. Only the last byte of the stored CRC
    // differs; the document text stays whole.
    broken_crc.back() ^= 0x5a;
    std::vector<std::uint8_t> base = plain_png();
    std::vector<std::uint8_t> after_iend = base;
    after_iend.insert(after_iend.end(), good_itxt.begin(), good_itxt.end());
    // The signature takes 8 bytes and IHDR 25 (4 length, 4 type, 13 data, 4 CRC), which puts the
    // next chunk boundary at 33.
    std::vector<std::uint8_t> before_idat = insert_at(base, 33, good_itxt);  // right after IHDR
    // The explicit lengths keep the NULs, which would otherwise end the C string. Eleven bytes
    // hold the keyword, its terminator and the compression flag but no method byte; the
    // twelve-byte form has the method and still lacks the terminator of the language tag.
    std::vector<std::uint8_t> short_candidate = png_chunk("iTXt", std::string("Tavorline\0\0", 11));
    std::vector<std::uint8_t> twelve_byte_candidate = png_chunk("iTXt", std::string("Tavorline\0\0\0", 12));
    std::vector<std::uint8_t> cut_off = before_iend(good_itxt);
    // Forty bytes remove the 12 of IEND, the 4 of the chunk's CRC and the last 24 of the JSON. The
    // chunk's length now runs past the end of the file, while the image data before it is
    // complete.
    cut_off.resize(cut_off.size() - 40);

    // The first two outcomes say which embedded document must come back; Picture means the pixels
    // were imported instead. In the table reported_damaged is true only together with Picture:
    // once a usable document is found, candidates skipped on the way are not reported.
    enum Outcome { StoredDocument, SecondDocument, Picture };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        Outcome outcome;
        bool reported_damaged;
    };
    auto concat = [](std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Order decides several rows. A 12-byte iTXt or a zTXt is passed over when a usable chunk
    // follows, but an 11-byte iTXt ends the search even with a good chunk right behind it. Rows
    // with substr(9) drop the nine-letter keyword and put a lower-case one in its place, since the
    // keyword match is case-sensitive.
    const Case cases[] = {
        {"iTXt as written", before_iend(good_itxt), StoredDocument, false},
        {"tEXt form", before_iend(png_chunk("tEXt", std::string("Tavorline") + '\0' + json)), StoredDocument, false},
        {"after IEND", after_iend, StoredDocument, false},
        {"before the image data", before_idat, StoredDocument, false},
        {"broken CRC", before_iend(broken_crc), StoredDocument, false},
        {"language tag, translated keyword and method", before_iend(png_chunk("iTXt", itxt_data(json, 0, 9, "en", "Doc"))),
         StoredDocument, false},
        {"first candidate wins", before_iend(concat(good_itxt, png_chunk("iTXt", itxt_data(other)))), StoredDocument,
         false},
        {"12-byte candidate passed over", before_iend(concat(twelve_byte_candidate, png_chunk("iTXt", itxt_data(other)))),
         SecondDocument, false},
        {"other keyword passed over",
         before_iend(concat(png_chunk("iTXt", "tavorline" + itxt_data(json).substr(9)), png_chunk("tEXt", std::string("Tavorline") + '\0' + other))),
         SecondDocument, false},
        {"keyword in other case", before_iend(png_chunk("iTXt", "tavorline" + itxt_data(json).substr(9))), Picture,
         false},
        {"compressed flag", before_iend(png_chunk("iTXt", itxt_data(json, 1))), Picture, true},
        {"zTXt form", before_iend(png_chunk("zTXt", std::string("Tavorline\0\0", 11) + "x\x9c")), Picture, true},
        {"zTXt passed over for a plain one",
         before_iend(concat(png_chunk("zTXt", std::string("Tavorline\0\0", 11)), png_chunk("iTXt", itxt_data(other)))),
         SecondDocument, false},
        {"11-byte candidate first ends the search", before_iend(concat(short_candidate, good_itxt)), Picture, true},
        {"not a document", before_iend(png_chunk("iTXt", itxt_data("{\"name\":"))), Picture, true},
        {"empty text", before_iend(png_chunk("tEXt", std::string("Tavorline") + '\0')), Picture, true},
        {"cut off inside the chunk", cut_off, Picture, true},
        {"plain PNG", base, Picture, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto load = load_layered_png_reporting("/art/poster.lx.png", view(c.file));
        ASSERT_TRUE(load.ok()) << load.error();
        const Document& doc = load->document;
        EXPECT_EQ(load->document_chunk_unusable, c.reported_damaged);
        // The file name replaces the name stored in the JSON, so neither "stored" nor "second" may
        // show up here.
        EXPECT_EQ(doc.name, "poster.lx.png");
        EXPECT_FALSE(doc.dirty);
        // The names are C strings, so one side is made a string_view; a bare == would compare
        // addresses instead of text.
        if (std::string_view(c.name) == "compressed flag" || std::string_view(c.name) == "zTXt form") {
            EXPECT_EQ(load->document_chunk_error, "the document chunk is compressed");
        }
        if (c.outcome == Picture) {
            ASSERT_EQ(doc.pages.size(), 1u);
            EXPECT_FALSE(doc.file_path);
            const auto& objects = doc.pages[0].layers[0].objects;
            ASSERT_EQ(objects.size(), 1u);
            EXPECT_EQ(objects[0].name, "Bitmap");
            const auto& bitmap = std::get<Bitmap>(objects[0].kind);
            EXPECT_EQ(bitmap.pixels, test_pattern(4, 3).pixels);
            EXPECT_EQ(bitmap.size, (Vec2f{4, 3}));
            // An imported picture must have its first state agree with the page's layers, just as
            // if it had been edited and synced.
            EXPECT_EQ(doc.pages[0].states[0].layers, doc.pages[0].layers);
        } else {
            ASSERT_EQ(doc.pages.size(), 2u);
            EXPECT_EQ(doc.file_path, "/art/poster.lx.png");
            // Name and file path come from the load path, not from the chunk, so they are copied
            // into the expected document before the two texts are compared. The file path itself
            // was checked just above.
            Document expected = two_page_document(c.outcome == StoredDocument ? "stored" : "second");
            expected.name = doc.name;
            expected.file_path = doc.file_path;
            EXPECT_EQ(json_of(doc), json_of(expected));
        }
    }
}

TEST(LayeredPng, ReaderFinishesTheDocument) {
    Document doc = two_page_document("kept when the path has no name");
    // Two pages exist, so index 7 is out of range and must come back as 1, the last page. The
    // dirty flag set next has to be cleared by loading, and the path "/" has no file name that
    // could replace the stored name.
    doc.current_page = 7;
    doc.dirty = true;
    std::vector<std::uint8_t> file = before_iend(png_chunk("iTXt", itxt_data(json_of(doc))));
    auto opened = load_layered_png("/", view(file));
    ASSERT_TRUE(opened.ok());
    EXPECT_EQ(opened->current_page, 1u);
    EXPECT_FALSE(opened->dirty);
    EXPECT_EQ(opened->name, "kept when the path has no name");

    // A picture without a file name is called "Imported".
    auto picture = load_layered_png("", view(plain_png()));
    ASSERT_TRUE(picture.ok());
    EXPECT_EQ(picture->name, "Imported");
    EXPECT_EQ(picture->pages[0].width, 4.0f);
}

// Whether a file holds a layered document is told from its chunks' headers
// and its text chunks' keywords: by content, whatever its name, a document
// chunk cut off by the end of the file included.
TEST(LayeredPng, AFileHoldingADocumentIsToldByItsChunkHeaders) {
    const std::vector<std::uint8_t> layered = before_iend(png_chunk("iTXt", itxt_data(json_of(two_page_document("d")))));
    std::vector<std::uint8_t> cut_chunk = layered;
    // The chunk starts where the plain PNG has its IEND. Forty bytes of it are 8 of length and
    // type, 14 of fixed iTXt fields and 18 of JSON, so the keyword is complete and the text is
    // not.
    cut_chunk.resize(iend_offset(plain_png()) + 40);
    std::vector<std::uint8_t> cut_before_chunk = layered;
    cut_before_chunk.resize(iend_offset(plain_png()));
    const std::string text = "hello, not a picture at all";
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool holds;
    };
    // The row name is also the file name on disk, so the first two rows hold equal bytes under
    // different extensions. The keyword must match in full, which "Tavorlines" does not, and must
    // sit in a text chunk, which "tvLx" is not. A compressed chunk counts here although the loader
    // cannot use it.
    const Case cases[] = {
        {"shared.png", layered, true},
        {"pic.jpg", layered, true},
        {"old text chunk", before_iend(png_chunk("tEXt", std::string("Tavorline") + '\0' + "{}")), true},
        {"compressed text chunk", before_iend(png_chunk("zTXt", std::string("Tavorline\0\0x\x9c", 13))), true},
        {"chunk cut off", cut_chunk, true},
        {"cut before the chunk", cut_before_chunk, false},
        {"picture", plain_png(), false},
        {"other keyword", before_iend(png_chunk("iTXt", "Tavorlines" + std::string(5, '\0') + "{}")), false},
        {"keyword in a private chunk", before_iend(png_chunk("tvLx", itxt_data("{}"))), false},
        {"no picture", std::vector<std::uint8_t>(text.begin(), text.end()), false},
        {"empty", {}, false},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        const std::string path = folder.file(c.name);
        write_bytes_to(path, c.bytes);
        EXPECT_EQ(file_holds_layered_document(path), c.holds) << c.name;
    }
    // A path that cannot be read as a file gives a plain false, with no separate error to handle.
    EXPECT_FALSE(file_holds_layered_document(folder.file("missing.png")));
    EXPECT_FALSE(file_holds_layered_document(folder.path.string())) << "a folder";
}

TEST(LayeredPng, UndecodableBytesGiveTheImageError) {
    std::string text = "hello, not an image";
    auto opened = load_layered_png("notes.png", view(std::vector<std::uint8_t>(text.begin(), text.end())));
    ASSERT_FALSE(opened.ok());
    // rfind with position 0 can only match at the very start, which makes this a prefix test; the
    // decoder's own wording after the prefix is left open.
    EXPECT_EQ(opened.error().rfind("Could not read the image: ", 0), 0u) << opened.error();
}

// An imported picture keeps its transparency: any pixel less than opaque
// gives the page a transparent background (its colour stays as built).
TEST(LayeredPng, ImportedPicturesWithTransparencyGetATransparentPage) {
    RgbaImage opaque_picture{2, 1, {1, 2, 3, 255, 4, 5, 6, 255}};
    Document opaque_doc = document_from_image(opaque_picture, "opaque.png");
    EXPECT_FALSE(opaque_doc.pages[0].transparent_bg);
    // An alpha of 254 on the last pixel is the smallest step below opaque, so this catches a check
    // with a tolerance or one that looks at the first pixel only.
    RgbaImage translucent_picture{2, 1, {1, 2, 3, 255, 4, 5, 6, 254}};
    Document translucent_doc = document_from_image(translucent_picture, "icon.png");
    EXPECT_TRUE(translucent_doc.pages[0].transparent_bg);
    EXPECT_EQ(translucent_doc.pages[0].bg_color, opaque_doc.pages[0].bg_color);
}

// Why a damaged document chunk was not used: the reader's error and place.
TEST(LayeredPng, DamagedDocumentChunksSayWhy) {
    std::string json = serialize_document(new_default_document(4, 4)).value();
    std::size_t dpi = json.find("\"dpi\":");
    // If the key were missing, npos + 6 would wrap around to 5 and the quote would land in an
    // unrelated place, so the test stops here first.
    ASSERT_NE(dpi, std::string::npos);
    // The key with its quotes and colon is 6 characters long. A quote inserted right after it
    // opens a string where a number is expected, which spoils the JSON; embedding accepts the text
    // all the same.
    json.insert(dpi + 6, "\"");
    auto file = embed_document_chunk(view(plain_png()), json);
    ASSERT_TRUE(file.ok());
    auto load = load_layered_png_reporting("doc.lx.png", view(file.value()));
    ASSERT_TRUE(load.ok());
    EXPECT_TRUE(load->document_chunk_unusable);
    EXPECT_NE(load->document_chunk_error.find(" at line 1 column "), std::string::npos) << load->document_chunk_error;
}

// A document of more objects than one may hold is not damaged data: the
// file is refused, saying so, rather than opened as its picture.
TEST(LayeredPng, ADocumentOverTheObjectLimitIsRefused) {
    std::string json = serialize_document(new_default_document(4, 4)).value();
    std::string objects = "\"objects\":[";
    // One entry is 69 characters and its comma makes 70, so 72 per entry leaves room for the
    // brackets as well. Reserving about 72 MB at once spares the repeated copying of a growing
    // string.
    objects.reserve((kMaxDocumentObjects + 1) * 72);
    // The <= makes one entry more than the limit, the smallest count that must be refused.
    for (std::size_t i = 0; i <= kMaxDocumentObjects; ++i) {
        if (i > 0) objects += ',';
        objects += R"([{"Line":[[0,0],[1,1]]},null,null,null,1,1,"Normal","",true,false,[]])";
    }
    objects += ']';
    const std::size_t at = json.find("\"objects\":[]");
    ASSERT_NE(at, std::string::npos);
    // The empty list to be replaced, key included, is 12 characters long.
    json.replace(at, 12, objects);
    auto file = embed_document_chunk(view(plain_png()), json);
    ASSERT_TRUE(file.ok());
    auto load = load_layered_png_reporting("many.lx.png", view(file.value()));
    ASSERT_FALSE(load.ok());
    EXPECT_EQ(load.error(),
              "The document holds more than 1000000 objects, the most one document may hold; it was not opened");
}

// What the reader refuses the writer never writes, whichever page is
// current: the writer gives the reader's own reason, and a document whose
// pages all fit is written and read back.
TEST(LayeredPng, TheWriterRefusesWhatTheReaderRefuses) {
    struct Case {
        const char* name;
        float width;
        float height;
        std::size_t current_page;
        std::string reason;  // "" when the document is written
    };
    const std::string pixels = "pixels, more than the 268435456 pixels a page may hold";
    const std::string side = "pixels, more than the 1048576 pixels a page side may have";
    // 16384×16384 is exactly 268435456 pixels and passes, while 16385×16385 is 268468225 and fails
    // although each side is allowed. 1048577×1 is far below the pixel limit and fails by its side
    // alone.
    const Case cases[] = {
        {"second page too large, first current", 16385, 16385, 0, "The document has a page of 16385×16385 " + pixels},
        {"second page too wide, first current", 1048577, 1, 0, "The document has a page of 1048577×1 " + side},
        {"second page too large and current", 16385, 16385, 1, "The document has a page of 16385×16385 " + pixels},
        {"second page not a number", std::nanf(""), 30, 0,
         "The document has a page whose size is not a finite number of pixels"},
        {"second page at the limit", 16384, 16384, 0, ""},
    };
    const std::vector<std::uint8_t> png = plain_png();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc = two_page_document("Big");
        doc.pages[1].width = c.width;
        doc.pages[1].height = c.height;
        doc.current_page = c.current_page;

        // The reader, handed the same document text, refuses it for that reason.
        auto handmade = embed_document_chunk(view(png), json_of(doc));
        ASSERT_TRUE(handmade.ok()) << handmade.error();
        auto read = load_layered_png("big.lx.png", view(handmade.value()));
        // Success is mapped to an empty string on both sides, so one comparison covers acceptance
        // and the exact reason for refusal. Reader and writer share the reason and differ only in
        // the ending.
        EXPECT_EQ(read.ok() ? "" : read.error(), c.reason.empty() ? "" : c.reason + "; it was not opened");

        auto chunked = layered_png_file(view(png), doc);
        EXPECT_EQ(chunked.ok() ? "" : chunked.error(), c.reason.empty() ? "" : c.reason + "; it was not written");
        // Every layered save goes this way, the current page drawn or not.
        auto encoded = encode_layered_document(doc);
        EXPECT_EQ(encoded.ok() ? "" : encoded.error(), c.reason.empty() ? "" : c.reason + "; it was not written");
        if (encoded.ok()) {
            EXPECT_TRUE(load_layered_png("big.lx.png", view(encoded.value())).ok());
        }
        // A flat picture holds the current page only: it may be written.
        if (c.current_page == 0) {
            // With the first page current the picture is just 40×30, and the size of the second
            // page does not matter.
            EXPECT_TRUE(encode_document_by_extension(doc, "big.png", 100, std::nullopt).ok());
        }
    }
}
