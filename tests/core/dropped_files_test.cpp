/*
 * Sends dropped items through the same entry point the editor uses and checks what becomes of
 * them. An item carries a path or raw bytes, and drop_action picks from that and the Shift key
 * whether it opens as a tab, is imported, is decoded as an image or is ignored.
 * handle_dropped_items then carries the choices out in list order, so an earlier item can change
 * the document that a later one lands in. Real files are written to a scratch folder where a path
 * has to be readable.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/editor_app.h"
#include "app/files/dropped_files.h"
#include "app/files/document_tabs.h"
#include "doc/document.h"
#include "files_fixture.h"
#include "formats/file_service.h"
#include "formats/image_encode.h"
#include "../support/states.h"

using namespace tavorline;
using namespace tavorline::testing;

namespace {

DroppedItem path_item(std::string path) { return DroppedItem{std::move(path), std::nullopt}; }

// Sums over all layers of the current page, so the tests need not know which layer an import
// chose.
std::size_t object_count(const EditorApp& app) {
    std::size_t count = 0;
    for (const Layer& layer : current_page_ref(app.doc).layers) count += layer.objects.size();
    return count;
}

void write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

// The layered suffix is matched without regard to case and must end the name, so x.lx.png.svg is
// an import. Shift turns a path into a tab whatever its suffix. Bytes without a path are a raw
// image, and an item with neither is ignored even with Shift held.
TEST(DroppedFiles, WhatEachItemDoes) {
    struct Case {
        DroppedItem item;
        bool shift;
        DropAction action;
    };
    const Case cases[] = {
        {path_item("/home/a/Poster.LX.PNG"), false, DropAction::OpenTab},
        {path_item("/home/a/poster.lx.png"), false, DropAction::OpenTab},
        {path_item("/home/a/photo.png"), false, DropAction::Import},
        {path_item("/home/a/photo.png"), true, DropAction::OpenTab},
        {path_item("/home/a/x.lx.png.svg"), false, DropAction::Import},
        {path_item("/home/a/\xff\xfe.lx.png"), false, DropAction::Import},  // not UTF-8: Shift alone decides
        {path_item("/home/a/\xff\xfe.png"), true, DropAction::OpenTab},
        {DroppedItem{std::nullopt, std::vector<std::uint8_t>{1, 2}}, false, DropAction::RawImage},
        {DroppedItem{}, true, DropAction::Ignore},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(drop_action(c.item, c.shift), c.action) << c.item.path.value_or("(no path)") << " shift " << c.shift;
    }
}

TEST(DroppedFiles, OpensImportsAndReportsFailures) {
    ScratchFolder folder;
    Document layered = new_default_document(60, 40);
    layered.name = "Layered";
    std::string layered_path = folder.file("Layered.LX.PNG");
    ASSERT_TRUE(write_document_file(layered, layered_path).ok());
    std::string picture_path = folder.file("picture.png");
    write_bytes(picture_path, encode_png(test_pattern(3, 2)).value());

    EditorApp app = test_app_state();
    app.welcome_visible = true;
    std::vector<DroppedItem> failed{path_item(folder.file("missing.png"))};
    handle_dropped_items(app, failed, false);
    EXPECT_TRUE(app.welcome_visible) << "a failed import leaves the welcome screen open";
    // rfind with position 0 can match only at the start, so this tests a prefix; the rest of the
    // message depends on the scratch path.
    EXPECT_EQ(app.status.rfind("Could not import: ", 0), 0u) << app.status;

    // The order matters: the layered file opens first and becomes the current document, so the
    // picture goes into its page. That page was saved empty, hence the count of 1 below.
    std::vector<DroppedItem> two{path_item(layered_path), path_item(picture_path)};
    handle_dropped_items(app, two, false);
    EXPECT_FALSE(app.welcome_visible);
    ASSERT_EQ(app.documents.size(), 2u) << "the layered file opened as a tab";
    EXPECT_EQ(app.doc.file_path, layered_path);
    EXPECT_EQ(object_count(app), 1u) << "the picture was imported into the new tab's page";
    EXPECT_EQ(app.undo_stack.back().label, "Import");

    std::vector<DroppedItem> shifted{path_item(picture_path)};
    handle_dropped_items(app, shifted, true);
    EXPECT_EQ(app.documents.size(), 3u) << "Shift opens any file as a tab";
    EXPECT_EQ(app.current_file_path, picture_path);
}

TEST(DroppedFiles, RawImageBytesBecomeTheOnlySelection) {
    EditorApp app = test_app_state();
    app.welcome_visible = true;
    // Old selections that name no object of this drop are set up so the test can see them
    // replaced, in both lists.
    app.selection = {5, 6};
    app.cross_layer_selection = {{0, 1}};
    std::size_t before = object_count(app);
    // One decodable image and one that is not: only the first may add an object, and the second
    // must not overwrite its success message.
    std::vector<DroppedItem> items{DroppedItem{std::nullopt, encode_png(test_pattern(4, 3)).value()},
                                   DroppedItem{std::nullopt, std::vector<std::uint8_t>{1, 2, 3}}};
    handle_dropped_items(app, items, false);
    ASSERT_EQ(object_count(app), before + 1) << "undecodable bytes add nothing";
    EXPECT_EQ(app.status, "Imported dropped image (4×3)");
    EXPECT_EQ(app.undo_stack.back().label, "Drop Image");
    ASSERT_TRUE(app.primary_selection);
    EXPECT_EQ(app.selection, (std::vector<std::size_t>{*app.primary_selection}));
    EXPECT_TRUE(app.cross_layer_selection.empty());
    EXPECT_FALSE(app.welcome_visible);
    const Layer& layer = current_page_ref(app.doc).layers[app.active_layer];
    const auto& bitmap = std::get<Bitmap>(layer.objects[*app.primary_selection].kind);
    EXPECT_EQ(bitmap.at, (Vec2f{40.0f, 40.0f}));
    EXPECT_EQ(bitmap.size, (Vec2f{4.0f, 3.0f}));
    // 4 × 3 pixels at four bytes each.
    EXPECT_EQ(bitmap.pixels->size(), 48u);
}

// A 0 × 0 image would give an object with no area, so the size is raised to 1 × 1 and one pixel of
// four zero bytes is supplied. Pixel bytes, pixel size and displayed size therefore still agree.
TEST(DroppedFiles, AnImageWithoutPixelsBecomesOneTransparentPixel) {
    Obj object = dropped_image_object(RgbaImage{0, 0, {}});
    const auto& bitmap = std::get<Bitmap>(object.kind);
    EXPECT_EQ(bitmap.size, (Vec2f{1.0f, 1.0f}));
    EXPECT_EQ(bitmap.pixel_size, (Vec2f{1.0f, 1.0f}));
    EXPECT_EQ(*bitmap.pixels, (std::vector<std::uint8_t>{0, 0, 0, 0})) << "pixels always match the size";
    EXPECT_EQ(object.name, "Bitmap");
    EXPECT_FALSE(object.fill);
    EXPECT_FALSE(object.stroke);
}
