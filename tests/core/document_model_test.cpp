/*
 * Builds documents, pages, states and objects in memory, calls the model's functions on them and
 * compares the resulting fields. The tests fix the defaults that other code starts from, then the
 * index rules: a page, state or layer index out of range is clamped or ignored instead of failing.
 * Page layers and the layers kept in an animation state are separate copies, so several tests
 * check when one is written into the other. The remaining tests cover deep copies, bitmap sizes,
 * numeric conversion and colour parsing, mostly at their limits.
 */
#include <gtest/gtest.h>

#include <limits>

#include "app/edit/object_ops.h"
#include "base/numeric.h"
#include "doc/colors.h"
#include "doc/document.h"
#include "test_support.h"

using namespace tavorline;

// Each channel becomes channel × alpha / 255, rounded to nearest, and alpha itself is kept. For
// the first case 232 × 180 / 255 = 163.8, which gives 164; truncation would give 163. Full alpha
// leaves the colour alone and zero alpha clears it.
TEST(Rgba, PremultipliesByRoundedAlpha) {
    EXPECT_EQ(premultiplied(232, 163, 61, 180), (Rgba{164, 115, 43, 180}));
    EXPECT_EQ(premultiplied(0, 220, 255, 160), (Rgba{0, 138, 160, 160}));
    EXPECT_EQ(premultiplied(12, 34, 56, 255), (Rgba{12, 34, 56, 255}));
    EXPECT_EQ(premultiplied(255, 255, 255, 0), (Rgba{0, 0, 0, 0}));
}

TEST(DefaultDocument, HasTheDefaultsOfANewDocument) {
    Document doc = new_default_document(800, 600);
    EXPECT_EQ(doc.name, "Untitled-1.lx.png");
    EXPECT_EQ(doc.dpi, 144u);
    EXPECT_EQ(doc.zoom, 1.0f);
    EXPECT_FALSE(doc.dirty);
    EXPECT_FALSE(doc.file_path);
    ASSERT_EQ(doc.pages.size(), 1u);
    const Page& page = doc.pages[0];
    EXPECT_EQ(page.name, "Page 1");
    EXPECT_EQ(page.width, 800.0f);
    EXPECT_EQ(page.height, 600.0f);
    EXPECT_EQ(page.bg_color, opaque(255, 255, 255));
    ASSERT_EQ(page.layers.size(), 2u);
    EXPECT_EQ(page.layers[0].name, "Layer 1");
    EXPECT_FALSE(page.layers[0].is_web_layer);
    EXPECT_EQ(page.layers[1].name, "Web Layer");
    EXPECT_TRUE(page.layers[1].is_web_layer);
    ASSERT_EQ(page.states.size(), 1u);
    EXPECT_EQ(page.states[0].name, "State 1");
    EXPECT_EQ(page.states[0].delay_cs, 7u);
    // The first state starts with the same layers as the page, so a new document is already in
    // sync before anything calls sync_current_state.
    EXPECT_EQ(page.states[0].layers, page.layers);

    ASSERT_EQ(doc.styles.size(), 4u);
    EXPECT_EQ(doc.styles[0].name, "Tavorline Amber Button");
    EXPECT_EQ(doc.styles[1].name, "RV8 Web Gloss Blue");
    EXPECT_EQ(std::get<Bevel>(doc.styles[1].effects[0]).highlight, (Rgba{180, 180, 180, 180}));
    // The stored colour is premultiplied: it equals premultiplied(0, 220, 255, 160), the second
    // case of the Rgba test.
    EXPECT_EQ(std::get<Glow>(doc.styles[2].effects[0]).color, (Rgba{0, 138, 160, 160}));
    EXPECT_FALSE(doc.styles[2].gradient_end);
    EXPECT_EQ(doc.styles[3].name, "Soft Card Shadow");
    EXPECT_EQ(doc.optimize.format, "PNG32");
    EXPECT_EQ(doc.optimize.palette, "Adaptive");
    EXPECT_EQ(doc.optimize.quality, 90);
    EXPECT_TRUE(doc.optimize.transparency);
    ASSERT_EQ(doc.urls.size(), 3u);
    EXPECT_EQ(doc.urls[2], "index.html");
}

// The name comes from the shape's values, not just its type. A corner radius above zero makes a
// rectangle rounded, and a polygon turns into a star between the ratios 0.99 and 0.98. Text uses
// its own content, line break included, unless that is empty. Symbol index 0 reads "Symbol 1", and
// a group counts its children.
TEST(NewObject, NamesFollowTheShape) {
    struct Case {
        Shape shape;
        const char* name;
    };
    Group three;
    three.children = {Obj{}, Obj{}, Obj{}};
    const Case cases[] = {
        {Rect{{0, 0}, {1, 1}, 0.0f, true}, "Rectangle"},
        {Rect{{0, 0}, {1, 1}, 0.5f, true}, "Rounded Rectangle"},
        {Ellipse{}, "Ellipse"},
        {Line{}, "Line"},
        {Polygon{{0, 0}, 5, 5, 0.99f, 0}, "Polygon"},
        {Polygon{{0, 0}, 5, 5, 0.98f, 0}, "Star"},
        {Path{}, "Path"},
        {Text{{0, 0}, "Hello\nworld", 12, false, false, ""}, "Hello\nworld"},
        {Text{{0, 0}, "", 12, false, false, ""}, "Text"},
        {Gradient{}, "Gradient"},
        {Bitmap{}, "Bitmap"},
        {Slice{{0, 0}, {1, 1}, "", "", "", "", true}, "Hotspot"},
        {Slice{{0, 0}, {1, 1}, "", "", "", "", false}, "Slice"},
        {SymbolInstance{0, {0, 0}, {1, 1}}, "Symbol 1"},
        {three, "Group (3 objects)"},
    };
    for (const Case& c : cases) {
        // The fill is given and the stroke left empty, yet the width is still 1, so width does not
        // depend on having a stroke.
        Obj object = new_object(c.shape, opaque(1, 2, 3), std::nullopt);
        EXPECT_EQ(object.name, c.name);
        EXPECT_EQ(object.width, 1.0f);
        EXPECT_EQ(object.opacity, 1.0f);
        EXPECT_TRUE(object.visible);
        EXPECT_FALSE(object.locked);
        EXPECT_FALSE(object.gradient);
        EXPECT_TRUE(object.effects.empty());
    }
}

// These kind names are a separate set from the names given to new objects: "Rounded Rect" here
// against "Rounded Rectangle" there, and "Vector Path" against "Path". A NaN radius or ratio must
// fall to the plain kind, which a test such as ratio < 0.99 does by itself, because comparisons
// with NaN are false.
TEST(ObjectKindName, FollowsTheShape) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    Slice hotspot;
    hotspot.is_hotspot = true;
    struct Case {
        Shape kind;
        std::string_view name;
    };
    const Case cases[] = {
        {Rect{{}, {}, 0.0f}, "Rectangle"},
        {Rect{{}, {}, 0.5f}, "Rounded Rect"},
        {Rect{{}, {}, kNaN}, "Rectangle"},
        {Ellipse{}, "Ellipse"},
        {Line{}, "Line"},
        {Polygon{{}, 10, 5, 0.99f}, "Polygon"},
        {Polygon{{}, 10, 5, 0.5f}, "Star"},
        {Polygon{{}, 10, 5, kNaN}, "Polygon"},
        {Path{}, "Vector Path"},
        {Text{}, "Text"},
        {Gradient{}, "Gradient"},
        {Bitmap{}, "Bitmap"},
        {Slice{}, "Web Slice"},
        {hotspot, "Web Hotspot"},
        {SymbolInstance{}, "Symbol Instance"},
        {Group{}, "Group"},
    };
    for (const Case& c : cases) EXPECT_EQ(object_kind_name(c.kind), c.name) << c.name;
}

// With two pages, index 5 resolves to index 1 for both reading and writing. The stored value stays
// 5, so looking up a page has no side effect on the document.
TEST(CurrentPage, IndexIsClampedAndNotStored) {
    Document doc = new_default_document(100, 100);
    doc.pages.push_back(new_page("Page 2", 50, 50));
    doc.current_page = 5;
    EXPECT_EQ(current_page_ref(doc).name, "Page 2");
    current_page_mut(doc).name = "Changed";
    EXPECT_EQ(doc.pages[1].name, "Changed");
    EXPECT_EQ(doc.current_page, 5u);
}

TEST(SyncCurrentState, WritesIntoTheClampedStateOrCreatesOne) {
    Page page = new_page("Page 1", 10, 10);
    page.states.push_back(new_state("State 2"));
    // Two states exist, so 9 is clamped to index 1. The layers go there, state 0 stays empty, and
    // the stored 9 is left as it was.
    page.current_state = 9;
    page.layers[0].objects.push_back(tavorline::testing::rect_object(0, 0, 1, 1));
    sync_current_state(page);
    EXPECT_EQ(page.current_state, 9u);
    EXPECT_EQ(page.states[1].layers, page.layers);
    EXPECT_TRUE(page.states[0].layers[0].objects.empty());

    // With no state to clamp to, one is created with the default name and delay. In this case the
    // index is rewritten, from 4 to 0, so that it names the new state.
    page.states.clear();
    page.current_state = 4;
    // The reference points into page.states, so it must not be used after that vector changes
    // again.
    AnimationState& created = sync_current_state(page);
    ASSERT_EQ(page.states.size(), 1u);
    EXPECT_EQ(created.name, "State 1");
    EXPECT_EQ(created.delay_cs, 7u);
    EXPECT_EQ(page.current_state, 0u);
    EXPECT_EQ(created.layers, page.layers);
}

TEST(SelectState, SyncsTheStateLeftAndLoadsTheChosenOne) {
    Page page = new_page("Page 1", 10, 10);
    page.states.push_back(new_state("State 2"));
    page.layers[0].objects.push_back(tavorline::testing::rect_object(0, 0, 1, 1));

    select_state(page, 2);  // out of range: only the sync happens
    EXPECT_EQ(page.current_state, 0u);
    EXPECT_EQ(page.states[0].layers[0].objects.size(), 1u);

    // The rectangle was saved in state 0 by the call above. State 2 holds no objects, so loading
    // it empties layer 0 of the page, and without that earlier sync the rectangle would be lost.
    select_state(page, 1);
    EXPECT_EQ(page.current_state, 1u);
    EXPECT_TRUE(page.layers[0].objects.empty());
}

// A slice or hotspot goes to the web layer whatever layer is active, and the active layer follows
// it there. The returned number is the object's index within the layer that received it, which is
// why the rectangle added next to the hotspot gets 1.
TEST(AddObject, ChoosesTheLayerAndMarksDirty) {
    EditorApp app = test_app_state();
    Obj hotspot = new_object(Slice{{0, 0}, {5, 5}, "", "", "", "", true}, std::nullopt, std::nullopt);
    app.active_layer = 0;
    EXPECT_EQ(add_object(app, hotspot), 0u);
    EXPECT_EQ(app.active_layer, 1u);
    EXPECT_EQ(current_page_ref(app.doc).layers[1].objects.size(), 1u);
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_EQ(current_page_ref(app.doc).states[0].layers, current_page_ref(app.doc).layers);

    app.active_layer = 9;  // clamped to the last layer
    EXPECT_EQ(add_object(app, tavorline::testing::rect_object(0, 0, 1, 1)), 1u);
    EXPECT_EQ(app.active_layer, 1u);

    // Without a web layer a slice goes to the active layer.
    current_page_mut(app.doc).layers[1].is_web_layer = false;
    app.active_layer = 0;
    add_object(app, hotspot);
    EXPECT_EQ(app.active_layer, 0u);
    EXPECT_EQ(current_page_ref(app.doc).layers[0].objects.size(), 1u);

    // A page without layers drops the object.
    current_page_mut(app.doc).layers.clear();
    // The 0 returned here names no object, since there is no layer to hold one; callers cannot
    // take the result as proof that something was added.
    EXPECT_EQ(add_object(app, hotspot), 0u);
}

// Two nested groups are used so that a copy that is deep at the first level only would still be
// caught. The triangle list is held through a pointer to const, so sharing it cannot let one
// object change the other's.
TEST(Copies, AreDeepExceptTheSharedTriangleList) {
    Group inner;
    inner.children.push_back(tavorline::testing::rect_object(0, 0, 1, 1));
    Group outer;
    outer.children.push_back(new_object(inner, std::nullopt, std::nullopt));
    Obj source = new_object(outer, std::nullopt, std::nullopt);
    source.triangulation.has_entry = true;
    source.triangulation.value = std::make_shared<const TriangleList>(TriangleList{{0, 1, 2}});

    Obj copy = clone_object(source);
    // write(0) gives mutable access to a child. The change to 99 through the copy must leave the
    // source's rectangle at 1.
    auto& deep = std::get<Rect>(std::get<Group>(std::get<Group>(copy.kind).children.write(0).kind).children.write(0).kind);
    deep.max.x = 99;
    EXPECT_EQ(std::get<Rect>(std::get<Group>(std::get<Group>(source.kind).children[0].kind).children[0].kind).max.x,
              1.0f);
    EXPECT_EQ(copy.triangulation.value.get(), source.triangulation.value.get());
    // Depth counts groups, not the objects inside them: outer and inner make 2, and the rectangle
    // adds nothing.
    EXPECT_EQ(group_depth(source), 2u);
}

// Without a pixel size the displayed size is used with its fraction cut off, so 2.7 × 3.2 gives a
// grid of 2 × 3. At four bytes a pixel that needs exactly 24 bytes, and 23 is refused.
TEST(BitmapGrid, FallsBackToTheDisplayedSize) {
    Bitmap bitmap;
    bitmap.size = {2.7f, 3.2f};
    EXPECT_EQ(bitmap_pixel_grid(bitmap).width, 2u);
    EXPECT_EQ(bitmap_pixel_grid(bitmap).height, 3u);
    bitmap.pixels.write().resize(24);
    EXPECT_TRUE(bitmap_pixels_match_grid(bitmap));
    bitmap.pixels.write().resize(23);
    EXPECT_FALSE(bitmap_pixels_match_grid(bitmap));
    bitmap.pixel_size = {1e30f, 1e30f};  // absurd sizes from a file never overflow the check
    EXPECT_FALSE(bitmap_pixels_match_grid(bitmap));
}

// The result tells whether anything had to be added: true for a missing page, true for a page
// without layers, and false once the document is complete.
TEST(EnsureDocumentHasPage, CompletesEmptyDocumentsAndPages) {
    Document doc = new_default_document(100, 50);
    doc.pages.clear();
    EXPECT_TRUE(ensure_document_has_page(doc));
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.pages[0].width, 100.0f);
    doc.pages[0].layers.clear();
    EXPECT_TRUE(ensure_document_has_page(doc));
    EXPECT_EQ(doc.pages[0].layers.size(), 2u);
    EXPECT_FALSE(ensure_document_has_page(doc));
}

// Casting a float that is out of range for the integer type is undefined behaviour in C++, so the
// limits must be applied first. Values in range lose their fraction: 2.9 becomes 2.
TEST(SaturateCast, ClampsAndMapsNanToZero) {
    EXPECT_EQ(saturate_cast<std::int32_t>(std::nanf("")), 0);
    EXPECT_EQ(saturate_cast<std::int32_t>(1e20f), INT32_MAX);
    EXPECT_EQ(saturate_cast<std::int32_t>(-1e20f), INT32_MIN);
    EXPECT_EQ(saturate_cast<std::uint8_t>(-3.0f), 0);
    EXPECT_EQ(saturate_cast<std::uint8_t>(300.0f), 255);
    EXPECT_EQ(saturate_cast<std::uint32_t>(2.9f), 2u);
    EXPECT_EQ(saturate_cast<std::uint64_t>(INFINITY), UINT64_MAX);
    // Width × height × 4 would not fit in size_t here, so the result is empty instead of a small
    // wrapped number.
    EXPECT_FALSE(rgba_byte_count(SIZE_MAX / 2, 3));
}

TEST(ColorHelpers, SwatchesHsvAndHex) {
    std::vector<Rgba> swatches = swatch_palette();
    ASSERT_EQ(swatches.size(), 252u);
    // Single positions are checked because a reordered palette would still have 252 entries.
    EXPECT_EQ(swatches[7], opaque(0, 0, 255));
    EXPECT_EQ(swatches[8], opaque(51, 0, 0));
    EXPECT_EQ(swatches[20], opaque(255, 255, 255));
    EXPECT_EQ(swatches[21], opaque(51, 51, 51));
    EXPECT_EQ(swatches[23], opaque(0, 51, 0));
    EXPECT_EQ(swatches[126], opaque(255, 0, 0));
    EXPECT_EQ(swatches[128], opaque(153, 0, 0));

    // Value 0.5 gives red 127.5, rounded to 128, and saturation 0.5 puts the lowest channel at
    // half of that, 64. Hue 30 lies midway between red and yellow, so green is midway too, at 96.
    // Hues outside the circle wrap: -30 counts as 330 and 720 as 0.
    EXPECT_EQ(hsv_to_rgb(30, 0.5f, 0.5f), opaque(128, 96, 64));
    EXPECT_EQ(hsv_to_rgb(-30, 1, 1), opaque(255, 0, 128));
    EXPECT_EQ(hsv_to_rgb(720, 1, 1), opaque(255, 0, 0));
    EXPECT_EQ(hsv_to_rgb(0, 0, 0.5f), opaque(128, 128, 128));
    // A hue that is not a number counts as 0 instead of an undefined sector.
    EXPECT_EQ(hsv_to_rgb(NAN, 1, 1), opaque(255, 0, 0));

    EXPECT_EQ(parse_hex_color("  #ff8800 \t"), opaque(255, 136, 0));
    // Three digits are each doubled, so abc reads as aabbcc, which is 170, 187, 204. More than one
    // leading # is accepted.
    EXPECT_EQ(parse_hex_color("##abc"), opaque(170, 187, 204));
    // Refused are digit counts other than three or six, letters beyond f, and a blank inside the
    // digits, even though "12 456" has six characters.
    for (const char* bad : {"#", "", "#ff880", "#ff88001", "#ggg", "#12 456"}) {
        EXPECT_FALSE(parse_hex_color(bad)) << bad;
    }
}
