/*
 * Runs copy, cut, paste, duplicate, clone and delete on a small document and checks objects,
 * selection, status text and undo steps. Copy fills the editor's own clipboard and writes a marker
 * text to the system clipboard, replaced here by one in memory. Paste weighs that marker, any text
 * passed with the event, a system image and the internal objects against each other, and most
 * paste tests fix which source wins. A refused or empty operation must leave no undo step and no
 * dirty flag. Tests that edit layers directly call sync_current_state first, so that the animation
 * state matches the page.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "app/edit/clipboard.h"
#include "app/edit/history.h"
#include "app/edit/selection.h"
#include "edit_fixture.h"
#include "../support/damaged_pngs.h"
#include "../support/scratch.h"
#include "base/base64.h"
#include "base/utf8.h"
#include "formats/clipboard_image.h"
#include "formats/image_encode.h"
#include "geometry/geometry.h"

using namespace tavorline;
using namespace tavorline::testing;

namespace {

// Dereferences the bounds without a check, so it may be used only on objects that have some.
float left_of(const Obj& object) { return object_bounds(object)->min.x; }
float top_of(const Obj& object) { return object_bounds(object)->min.y; }

ClipboardImage solid_image(std::uint32_t width, std::uint32_t height) {
    // Widening to size_t before multiplying keeps the byte count from wrapping in 32 bits.
    return {width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4, 255), {}};
}

}  // namespace

// The selection is deliberately out of order, since copies must follow stacking order whatever
// order the objects were clicked in. The primary object, R5, also becomes the source for Paste
// Attributes. Copying changes nothing in the document, so it records no step.
TEST(Copy, ClonesSelectionInIndexOrderAndWritesMarker) {
    EditorApp app = app_with_rects(6);
    MemoryClipboard& system = memory_clipboard(app);
    app.selection = {3, 5, 1};
    app.primary_selection = 5;
    copy_selection(app);
    ASSERT_EQ(app.clipboard.size(), 3u);
    EXPECT_EQ(app.clipboard[0].name, "R1");
    EXPECT_EQ(app.clipboard[1].name, "R3");
    EXPECT_EQ(app.clipboard[2].name, "R5");
    EXPECT_EQ(app.attribute_source->name, "R5");
    EXPECT_EQ(system.text, "TAVORLINE_CLIPBOARD:3");
    EXPECT_EQ(app.window_requests.copy_text, "TAVORLINE_CLIPBOARD:3");
    EXPECT_EQ(app.status, "Copied 3 object(s) to clipboard");
    EXPECT_TRUE(app.undo_stack.empty());
    EXPECT_FALSE(app.doc.dirty);
}

TEST(Copy, NothingSelectedKeepsClipboardsAndCutDeletesNothing) {
    EditorApp app = app_with_rects(3);
    app.selection = {1};
    app.primary_selection = 1;
    copy_selection(app);
    clear_selection(app);
    // Index 7 is out of range with three objects, so there is nothing to copy. Cut must then stop
    // before deleting, and R1 from the earlier copy stays on the clipboard.
    app.selection = {7};  // names no object
    cut_selection(app);
    EXPECT_EQ(app.status, "Select one or more objects first to Copy (Ctrl+C)");
    ASSERT_EQ(app.clipboard.size(), 1u);
    EXPECT_EQ(app.clipboard[0].name, "R1");
    EXPECT_EQ(layer_objects(app).size(), 3u);
    EXPECT_TRUE(app.undo_stack.empty());
}

TEST(Cut, CopiesThenDeletesIncludingCrossLayerObjects) {
    EditorApp app = app_with_rects(3);
    layer_objects(app, 1).push_back(rect_at(0, 50, "W"));
    sync_current_state(current_page_mut(app.doc));
    app.selection = {0, 2};
    app.primary_selection = 2;
    // Pairs are layer index, then object index: this one names W on layer 1.
    app.cross_layer_selection = {{1, 0}};
    cut_selection(app);
    EXPECT_EQ(app.clipboard.size(), 2u);
    EXPECT_EQ(layer_objects(app).size(), 1u);
    EXPECT_TRUE(layer_objects(app, 1).empty());
    // The step carries the label of the deletion, while the status line is the one of Cut.
    EXPECT_EQ(app.undo_stack.back().label, "Delete");
    EXPECT_EQ(app.status, "Cut 2 object(s) to clipboard");
}

TEST(Paste, MenuPastesAfterCopyCascade) {
    struct Case {
        const char* system_text;
        float second_offset;
    };
    // The marker as Copy wrote it cascades; after leading blanks it pastes at a fixed offset.
    for (const Case& c : {Case{nullptr, 32.0f}, Case{"  TAVORLINE_CLIPBOARD:1", 16.0f}}) {
        SCOPED_TRACE(c.second_offset);
        EditorApp app = app_with_rects(2);
        MemoryClipboard& system = memory_clipboard(app);
        // No selection list is set; a primary object alone is enough for Copy.
        app.primary_selection = 1;
        copy_selection(app);
        if (c.system_text) system.text = c.system_text;
        paste_from_clipboard(app);
        // R1 starts at x = 20, so the first paste lands at 36. The second lands at 52 when the
        // pastes cascade, or again at 36 with the fixed offset.
        EXPECT_EQ(left_of(layer_objects(app)[2]), 20.0f + 16.0f);
        EXPECT_EQ(top_of(layer_objects(app)[2]), 16.0f);
        paste_from_clipboard(app);
        ASSERT_EQ(layer_objects(app).size(), 4u);
        EXPECT_EQ(left_of(layer_objects(app)[3]), 20.0f + c.second_offset);
        EXPECT_EQ(app.selection, std::vector<std::size_t>{3});
        EXPECT_EQ(app.primary_selection, 3u);
        EXPECT_EQ(app.undo_stack.back().label, "Paste");
        EXPECT_EQ(app.status, "Pasted 1 object(s) from clipboard");
        EXPECT_TRUE(state_in_sync(app));
    }
}

TEST(Paste, MarkerEventWithEmptyInternalClipboard) {
    EditorApp app = app_with_rects(1);
    memory_clipboard(app);
    paste_from_clipboard(app, "TAVORLINE_CLIPBOARD:2");
    EXPECT_EQ(app.status, "Clipboard is empty — select an object and press Ctrl+C (or copy an image/text) first");
    EXPECT_TRUE(app.undo_stack.empty());

    // With no copied objects, the object kept for Paste Attributes stands in for them. It moves by
    // the usual 16, from 100 to 116.
    app.attribute_source = rect_at(100, 100, "Source");
    paste_from_clipboard(app, "TAVORLINE_CLIPBOARD:2");
    ASSERT_EQ(layer_objects(app).size(), 2u);
    EXPECT_EQ(layer_objects(app)[1].name, "Source");
    EXPECT_EQ(left_of(layer_objects(app)[1]), 116.0f);
    EXPECT_EQ(app.status, "Pasted 1 object(s) from clipboard");
}

TEST(Paste, NoTextAnywherePastesInternalClipboard) {
    EditorApp app = app_with_rects(1);
    memory_clipboard(app);
    app.clipboard = {rect_at(0, 0, "C")};
    // With neither event text nor system text, the pastes cascade just as they do after the
    // marker: offset 16, then 32.
    paste_from_clipboard(app);
    paste_from_clipboard(app);
    ASSERT_EQ(layer_objects(app).size(), 3u);
    EXPECT_EQ(left_of(layer_objects(app)[2]), 32.0f);  // cascading
}

TEST(Paste, SystemImageWinsOverEventTextButNotOverMarkup) {
    EditorApp app = app_with_rects(0);
    MemoryClipboard& system = memory_clipboard(app);
    system.image = solid_image(2, 3);
    paste_from_clipboard(app, "hello");
    ASSERT_EQ(layer_objects(app).size(), 1u);
    EXPECT_TRUE(std::holds_alternative<Bitmap>(layer_objects(app)[0].kind));
    EXPECT_EQ(app.status, "Pasted bitmap image (2×3 px) from clipboard");

    // The system image is still set during this paste, yet the markup wins and becomes text. The
    // 400 filler letters push it past the limit of 240 characters, which is counted after the two
    // leading blanks are removed.
    std::string markup = "  <svg xmlns=\"http://www.w3.org/2000/svg\">" + std::string(400, 'x') + "</svg>";
    paste_from_clipboard(app, markup);
    ASSERT_EQ(layer_objects(app).size(), 2u);
    const Text& text = std::get<Text>(layer_objects(app)[1].kind);
    EXPECT_EQ(text.text, markup.substr(2, 240));
    EXPECT_EQ(app.status, "Pasted text from system clipboard as Text object");
}

// An image the system clipboard offers but that cannot be read stops the
// paste with why: neither the objects copied here nor the clipboard's text
// take its place, and no step is recorded.
TEST(Paste, AnUnreadableSystemImageIsRefusedWithWhy) {
    struct Case {
        const char* name;
        FileBytes bytes;
        std::string reason;
    };
    const Case cases[] = {
        {"over the pixel limit", png_claiming(17000, 17000),
         "Image of 17000×17000 pixels exceeds the limit of 268435456 pixels"},
        {"cut short", cut_png(), "the PNG data ends early"},
    };
    for (const Case& c : cases) {
        for (bool copied_here : {false, true}) {
            SCOPED_TRACE(fmt::format("{}, {}", c.name, copied_here ? "objects copied here" : "nothing copied here"));
            EditorApp app = app_with_rects(2);
            MemoryClipboard& system = memory_clipboard(app);
            if (copied_here) {
                app.primary_selection = 1;
                copy_selection(app);
            }
            // Cleared so that the check below can show that a refused paste does not set it.
            app.doc.dirty = false;
            // A usable text is offered beside the broken image, so an unwanted fallback would show
            // up as a new object.
            system.text = "a caption beside the image";
            system.unusable_image = decode_clipboard_image(c.bytes).error();
            // An empty optional is a paste from the menu, and "typed" is one that brings its own
            // text. Both must stop at the unreadable image.
            for (std::optional<std::string_view> event : {std::optional<std::string_view>{}, std::optional<std::string_view>{"typed"}}) {
                paste_from_clipboard(app, event);
                EXPECT_EQ(app.status, "Could not paste image: " + c.reason);
                EXPECT_EQ(layer_objects(app).size(), 2u);
                EXPECT_TRUE(app.undo_stack.empty());
                EXPECT_FALSE(app.doc.dirty);
            }
            // Once the clipboard holds something readable, the paste goes on.
            system.unusable_image.reset();
            system.image = solid_image(3, 2);
            paste_from_clipboard(app);
            EXPECT_EQ(app.status, "Pasted bitmap image (3×2 px) from clipboard");
            EXPECT_EQ(layer_objects(app).size(), 3u);
        }
    }

    // A picture read in part pastes what was read, and says what was not.
    EditorApp app = app_with_rects(0);
    MemoryClipboard& system = memory_clipboard(app);
    system.image = decode_clipboard_image(cut_jpeg()).value();
    paste_from_clipboard(app);
    EXPECT_EQ(app.status, "Pasted bitmap image (64×256 px) from clipboard (only partly read: Premature end of JPEG file)");
    EXPECT_EQ(layer_objects(app).size(), 1u);
}

TEST(Paste, PlainTextBecomesTextObject) {
    EditorApp app = app_with_rects(0);
    MemoryClipboard& system = memory_clipboard(app);
    std::string long_text;
    // The limit counts scalar values, not bytes: 240 of them at two bytes each are the 480 bytes
    // expected below. Cutting by bytes would keep only half the text or could split a character.
    for (int i = 0; i < 250; ++i) long_text += "é×";  // 500 scalar values, two bytes each
    system.text = "\n " + long_text + "\t";
    app.fill_color = opaque(1, 2, 3);
    paste_from_clipboard(app);
    ASSERT_EQ(layer_objects(app).size(), 1u);
    const Obj& object = layer_objects(app)[0];
    const Text& text = std::get<Text>(object.kind);
    EXPECT_EQ(text.text, long_text.substr(0, 480));
    // The fallback place when no pointer position is known; further down, a known position is used
    // exactly.
    EXPECT_EQ(text.at, (Vec2f{320.0f, 300.0f}));
    EXPECT_EQ(text.size, 28.0f);
    EXPECT_EQ(text.font_family, "Sans-Serif");
    EXPECT_EQ(object.name, "Pasted Text");
    EXPECT_EQ(object.fill, opaque(1, 2, 3));
    EXPECT_FALSE(object.stroke);
    EXPECT_EQ(app.primary_selection, 0u);
    EXPECT_EQ(app.undo_stack.back().label, "Paste Text");

    app.pointer_doc_pos = Vec2f{5, 6};
    paste_from_clipboard(app, "at pointer");
    EXPECT_EQ(std::get<Text>(layer_objects(app)[1].kind).at, (Vec2f{5, 6}));
}

// Blank text is neither pasted as text nor treated like missing text: the internal objects are
// used, but without the cascade, so both copies sit at 16. The offset goes to the pasted copy, and
// the clipboard's own object stays at 0.
TEST(Paste, WhiteSpaceOnlyTextPastesAtFixedOffset) {
    EditorApp app = app_with_rects(1);
    memory_clipboard(app);
    app.clipboard = {rect_at(0, 0, "C")};
    paste_from_clipboard(app, "   ");
    paste_from_clipboard(app, "   ");
    ASSERT_EQ(layer_objects(app).size(), 3u);
    EXPECT_EQ(left_of(layer_objects(app)[2]), 16.0f);
    EXPECT_EQ(app.clipboard[0].name, "C");
    EXPECT_EQ(left_of(app.clipboard[0]), 0.0f);
}

TEST(PasteImage, PlacesCentredOrAtOriginAndRefusesBadSizes) {
    EditorApp app = app_with_rects(0);
    app.welcome_visible = true;
    paste_image_object(app, 4000, 3000, std::vector<std::uint8_t>(std::size_t{4000} * 3000 * 4));
    // This reference is valid only until the next paste, which may reallocate the layer's object
    // list.
    const Obj& large = layer_objects(app)[0];
    // An image larger than the page would get a negative position if centred, so it is placed at
    // the origin.
    EXPECT_EQ(std::get<Bitmap>(large.kind).at, (Vec2f{0, 0}));
    EXPECT_EQ(large.name, "Pasted Bitmap (4000×3000)");
    EXPECT_FALSE(app.welcome_visible);
    EXPECT_EQ(app.undo_stack.back().label, "Paste Image");

    paste_image_object(app, 200, 100, std::vector<std::uint8_t>(200 * 100 * 4));
    // Centring 200 × 100 on the point (400, 300) gives 400 - 100 = 300 and 300 - 50 = 250.
    EXPECT_EQ(std::get<Bitmap>(layer_objects(app)[1].kind).at, (Vec2f{300, 250}));

    // A 2 × 2 image needs exactly 16 bytes, so 15 and 17 are both refused. Zero, negative, huge
    // and NaN sizes must be caught before they are turned into a byte count.
    const struct {
        float width, height;
        std::size_t bytes;
    } bad[] = {{0, 10, 0}, {10, -1, 0}, {2, 2, 15}, {2, 2, 17}, {1e30f, 1e30f, 4}, {NAN, 1, 4}};
    for (const auto& b : bad) {
        // Cleared each time, so a message left by the previous case cannot satisfy the check.
        app.status.clear();
        paste_image_object(app, b.width, b.height, std::vector<std::uint8_t>(b.bytes));
        EXPECT_EQ(app.status, "Could not paste image: clipboard image data is invalid");
    }
    EXPECT_EQ(layer_objects(app).size(), 2u);
    EXPECT_EQ(app.undo_stack.size(), 2u);
}

TEST(PasteAttributes, CopiesAppearanceOnly) {
    EditorApp app = app_with_rects(3);
    paste_attributes(app);
    EXPECT_EQ(app.status, "Copy an object first to Paste Attributes");

    Obj source = rect_at(0, 0, "Source");
    source.fill = opaque(1, 1, 1);
    source.stroke = opaque(2, 2, 2);
    source.width = 7;
    source.opacity = 0.5f;
    source.effects = {GaussianBlur{3, true}};
    // Set to something other than the default, so the check for Normal below proves that the blend
    // mode is not carried over.
    source.blend_mode = BlendMode::Screen;
    app.attribute_source = source;
    app.status = "before";
    paste_attributes(app);  // nothing selected: silent
    EXPECT_EQ(app.status, "before");

    app.selection = {2, 0};
    paste_attributes(app);
    for (std::size_t i : {0u, 2u}) {
        const Obj& object = layer_objects(app)[i];
        EXPECT_EQ(object.fill, source.fill);
        EXPECT_EQ(object.stroke, source.stroke);
        EXPECT_EQ(object.width, 7);
        EXPECT_EQ(object.opacity, 0.5f);
        EXPECT_EQ(object.effects, source.effects);
        EXPECT_EQ(object.blend_mode, BlendMode::Normal);
        EXPECT_EQ(object.name, "R" + std::to_string(i));
    }
    // Object 1 is not selected and must keep its own fill.
    EXPECT_NE(layer_objects(app)[1].fill, source.fill);
    EXPECT_EQ(app.undo_stack.back().label, "Paste Attributes");
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_EQ(app.status, "Pasted Fill, Stroke, Opacity & Live Filters");
}

TEST(Duplicate, AppendsMovedCopiesToActiveLayer) {
    EditorApp app = app_with_rects(3);
    Slice area;
    area.max = {10, 10};
    Obj slice = new_object(area, std::nullopt, std::nullopt);
    layer_objects(app).push_back(slice);
    // The repeated 3 counts once and the order is by index, so the copies of R0 and the slice land
    // at 4 and 5.
    app.selection = {3, 0, 3};
    duplicate_selection(app);
    ASSERT_EQ(layer_objects(app).size(), 6u);
    EXPECT_EQ(layer_objects(app)[4].name, "R0");
    EXPECT_EQ(left_of(layer_objects(app)[4]), 14.0f);
    EXPECT_EQ(std::get<Slice>(layer_objects(app)[5].kind).min, (Vec2f{14, 14}));
    // Unlike add_object, duplicating does not send a slice to the web layer: the copy stays on the
    // active layer beside its original.
    EXPECT_TRUE(layer_objects(app, 1).empty());
    EXPECT_EQ(app.active_layer, 0u);
    EXPECT_EQ(app.selection, (std::vector<std::size_t>{4, 5}));
    EXPECT_EQ(app.primary_selection, 5u);
    EXPECT_EQ(app.status, "Duplicated 2 object(s)");
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_TRUE(state_in_sync(app));
}

// Only the primary object is cloned, although two are selected. The copy equals the original in
// every compared field, name and position included, and becomes primary while the selection list
// stays as it was.
TEST(CloneInPlace, AppendsUnmovedCopyAndKeepsSelectionList) {
    EditorApp app = app_with_rects(3);
    app.selection = {0, 1};
    app.primary_selection = 1;
    clone_in_place(app);
    ASSERT_EQ(layer_objects(app).size(), 4u);
    EXPECT_EQ(layer_objects(app)[3], layer_objects(app)[1]);
    EXPECT_EQ(app.primary_selection, 3u);
    EXPECT_EQ(app.selection, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(app.undo_stack.back().label, "Clone");
    EXPECT_EQ(app.status, "Cloned object in place");
    EXPECT_TRUE(app.doc.dirty);

    app.primary_selection = 9;  // gone: no step is left behind
    clone_in_place(app);
    EXPECT_EQ(app.undo_stack.size(), 1u);
}

TEST(Delete, RemovesActiveAndCrossLayerObjects) {
    EditorApp app = app_with_rects(4);
    Page& page = current_page_mut(app.doc);
    page.layers[1].objects = {rect_at(0, 0, "A"), rect_at(0, 0, "B"), rect_at(0, 0, "C")};
    sync_current_state(page);
    app.selection = {3, 1, 3};
    app.primary_selection = 0;
    // Repeated pairs count once, and pairs naming a missing layer or object are skipped, which
    // leaves (1, 2) and (1, 0). With 3 and 1 from the selection and the primary object 0, that
    // makes the 5 deletions reported.
    app.cross_layer_selection = {{1, 2}, {1, 0}, {1, 2}, {0, 2}, {5, 0}, {1, 9}};
    delete_selection(app);
    ASSERT_EQ(layer_objects(app).size(), 1u);
    EXPECT_EQ(layer_objects(app)[0].name, "R2");  // the (0, 2) pair names the active layer: dropped
    ASSERT_EQ(layer_objects(app, 1).size(), 1u);
    EXPECT_EQ(layer_objects(app, 1)[0].name, "B");
    EXPECT_EQ(app.status, "Deleted 5 object(s)");
    EXPECT_FALSE(app.primary_selection);
    EXPECT_TRUE(app.selection.empty());
    EXPECT_TRUE(app.cross_layer_selection.empty());
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_TRUE(state_in_sync(app));

    // Both layers come back with a single undo, so the deletion is one step however many layers it
    // touches.
    undo(app);
    EXPECT_EQ(layer_objects(app).size(), 4u);
    EXPECT_EQ(layer_objects(app, 1).size(), 3u);
}

// An empty selection is silent, while a selection that names no object still reports a count of 0.
// Neither records a step or marks the document as changed.
TEST(Delete, NothingToRemoveRecordsNoStep) {
    EditorApp app = app_with_rects(2);
    app.status = "before";
    delete_selection(app);
    EXPECT_EQ(app.status, "before");
    app.selection = {8};
    delete_selection(app);
    EXPECT_EQ(app.status, "Deleted 0 object(s)");
    EXPECT_TRUE(app.undo_stack.empty());
    EXPECT_FALSE(app.doc.dirty);
}

TEST(Paste, ImageMarkerDecodesAnyRecognisedImage) {
    EditorApp app = app_with_rects(0);
    MemoryClipboard& system = memory_clipboard(app);
    system.text = "ignored";
    RgbaImage image{3, 2, std::vector<std::uint8_t>(3 * 2 * 4, 0)};
    // The first pixel is opaque red and the others are fully transparent zeros. Multiplying by
    // alpha changes neither kind, so the bytes can be compared directly.
    image.pixels[0] = 200;
    image.pixels[3] = 255;
    std::string event = std::string(kImageMarker) + encode_base64(encode_png(image).value());
    paste_from_clipboard(app, event);
    ASSERT_EQ(layer_objects(app).size(), 1u);
    const Bitmap& bitmap = std::get<Bitmap>(layer_objects(app)[0].kind);
    EXPECT_EQ(bitmap.pixels, image.pixels);
    EXPECT_EQ(bitmap.size, (Vec2f{3, 2}));
    EXPECT_EQ(app.status, "Pasted bitmap image (3×2 px) from clipboard");
}

TEST(Paste, BrokenImageMarkerTriesNothingElse) {
    RgbaImage huge_header{1, 1, {0, 0, 0, 255}};
    std::vector<std::uint8_t> png = encode_png(huge_header).value();
    // Bytes 0 to 15 are the signature, chunk length and chunk type; byte 16 is the highest byte of
    // the big-endian width.
    png[16] = 0x7f;  // IHDR width of about two thousand million pixels
    // The payloads fail at different points: text that is not base64, bytes that are no image, and
    // a PNG with a damaged header.
    for (const std::string& payload : {std::string("not base64!"), encode_base64({1, 2, 3}), encode_base64(png)}) {
        EditorApp app = app_with_rects(0);
        MemoryClipboard& system = memory_clipboard(app);
        // An image and an internal object are both on offer, so an empty layer afterwards shows
        // that neither was used in place of the broken marker.
        system.image = solid_image(1, 1);
        app.clipboard = {rect_at(0, 0)};
        paste_from_clipboard(app, std::string(kImageMarker) + payload);
        EXPECT_EQ(app.status, "Could not paste image: clipboard image data is invalid");
        EXPECT_TRUE(layer_objects(app).empty());
        EXPECT_TRUE(app.undo_stack.empty());
    }
}

namespace {

// A private folder for files that pasted paths name, removed afterwards.
struct TemporaryFolder {
    std::filesystem::path path;
    TemporaryFolder() {
        path = tavorline::testing::make_scratch_folder("tavorline-paste");
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        // The error_code overload is used because an exception leaving a destructor would end the
        // program.
        std::filesystem::remove_all(path, ignored);
    }
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        std::string file = (path / name).string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement, and
        // the file is complete before its path is returned.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return file;
    }
};

std::vector<std::uint8_t> small_png() {
    RgbaImage image{2, 2, std::vector<std::uint8_t>(16, 255)};
    return encode_png(image).value();
}

}  // namespace

TEST(Paste, QuotedPathOfAPictureImportsIt) {
    TemporaryFolder folder;
    const std::string file = folder.write("picture.png", small_png());
    EditorApp app = app_with_rects(1);
    // Surrounding blanks, the quotes and the line break must all be removed before the text works
    // as a path; the status below shows the bare path.
    memory_clipboard(app).text = "  \"" + file + "\"\n";
    paste_from_clipboard(app);
    EXPECT_EQ(app.status, "Imported " + file);
    ASSERT_EQ(layer_objects(app).size(), 2u);
    EXPECT_TRUE(std::holds_alternative<Bitmap>(layer_objects(app)[1].kind));
    EXPECT_EQ(app.undo_stack.back().label, "Import");
}

TEST(Paste, PathsThatAreNotImportedBecomeText) {
    TemporaryFolder folder;
    std::vector<std::string> paths = {
        "'" + folder.write("broken.png", {1, 2, 3}) + "'",  // the import fails
        folder.write("notes.txt", small_png()),              // not a kind the editor opens
        (folder.path / "missing.png").string(),
    };
    // A folder with a picture's extension: the name passes, but it is not a regular file.
    std::filesystem::create_directory(folder.path / "folder.png");
    paths.push_back((folder.path / "folder.png").string());
    const std::string fifo = (folder.path / "pipe.png").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);  // reading it would wait forever
    paths.push_back(fifo);
    const std::string large = folder.write("large.png", small_png());
    // Growing the file keeps the valid PNG at its start, so the size, one byte over the limit, is
    // what rules it out.
    std::filesystem::resize_file(large, kMaxPastedFileBytes + 1);
    paths.push_back(large);

    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        EditorApp app = app_with_rects(0);
        memory_clipboard(app);
        paste_from_clipboard(app, path);
        EXPECT_EQ(app.status, "Pasted text from system clipboard as Text object");
        ASSERT_EQ(layer_objects(app).size(), 1u);
        // The pasted text is the path as given, with the quotes of the first case still around it,
        // cut to 240 characters in case the scratch folder's path is long.
        EXPECT_EQ(std::get<Text>(layer_objects(app)[0].kind).text, std::string(utf8_prefix(path, 240)));
    }
}
