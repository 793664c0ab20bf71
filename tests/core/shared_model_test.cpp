// Copies of documents, layers, objects and pixels share what did not change,
// and an edit of one copy never shows in another.

#include <gtest/gtest.h>

#include "app/arrange/arrange.h"
#include "app/edit/history.h"
#include "app/edit/object_ops.h"
#include "app/files/document_tabs.h"
#include "app/object/live_filters.h"
#include "app/properties.h"
#include "doc/document_json.h"
#include "geometry/geometry.h"
#include "test_support.h"

using namespace tavorline;
using tavorline::testing::active_objects;
using tavorline::testing::rect_object;

namespace {

// A square bitmap with every byte, alpha included, set to `value`; side 4 gives 4 * 4 * 4 = 64
// bytes. Its size in the document equals its size in pixels.
Obj bitmap_object(std::size_t side, std::uint8_t value) {
    Bitmap bitmap;
    bitmap.size = bitmap.pixel_size = {static_cast<float>(side), static_cast<float>(side)};
    bitmap.pixels = std::vector<std::uint8_t>(side * side * 4, value);
    return new_object(std::move(bitmap), std::nullopt, std::nullopt);
}

Obj group_of(std::vector<Obj> children) {
    Group group;
    group.children = std::move(children);
    return new_object(std::move(group), std::nullopt, std::nullopt);
}

// std::get throws when the object holds another kind, so a wrong index fails the test instead of
// reading something else.
const Bitmap& bitmap_in(const Obj& object) { return std::get<Bitmap>(object.kind); }

// A page holding a rectangle, a bitmap and a group of two rectangles.
EditorApp app_with_mixed_page() {
    EditorApp app = test_app_state();
    add_object(app, rect_object(0, 0, 10, 10));
    add_object(app, bitmap_object(4, 100));
    add_object(app, group_of({rect_object(20, 20, 30, 30), rect_object(40, 40, 50, 50)}));
    // The tests start from an unmodified document, whatever adding the objects did to the flag.
    app.doc.dirty = false;
    return app;
}

}  // namespace

TEST(SharedValue, WriteCopiesOnlyWhatIsShared) {
    Shared<std::vector<int>> first = std::vector<int>{1, 2, 3};
    Shared<std::vector<int>> second = first;
    EXPECT_TRUE(first.shares_with(second));

    // write() gives mutable access and first detaches this handle from the value it shares, so the
    // 9 reaches `second` alone.
    second.write()[0] = 9;
    EXPECT_EQ(*first, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(*second, (std::vector<int>{9, 2, 3}));
    EXPECT_FALSE(first.shares_with(second));

    // The only holder writes in place.
    const int* before = second->data();
    second.write()[1] = 8;
    // After the first write `second` has a vector to itself. An unchanged data address shows that
    // the second write made no new copy.
    EXPECT_EQ(second->data(), before);

    // Equal values compare equal whether shared or not; a moved-from handle reads as empty.
    Shared<std::vector<int>> equal = std::vector<int>{9, 8, 3};
    EXPECT_EQ(second, equal);
    Shared<std::vector<int>> taken = std::move(equal);
    // Reading after the move is deliberate: a moved-from handle must still give an empty value and
    // not a null pointer.
    EXPECT_TRUE(equal->empty());
    EXPECT_EQ(taken, second);
}

// Each case edits a fresh document at a different depth, from the layer's own fields down to a
// single pixel byte, and then checks copies taken before the edit.
TEST(SharedObjects, EditAfterCopyLeavesTheCopyUntouched) {
    struct Case {
        const char* what;
        void (*edit)(Page& page);
    };
    const Case cases[] = {
        {"object", [](Page& page) { page.layers[0].objects.write(0).name = "Changed"; }},
        {"layer list", [](Page& page) { page.layers[0].objects.erase(page.layers[0].objects.begin()); }},
        {"layer insert", [](Page& page) { page.layers[0].objects.push_back(rect_object(1, 1, 2, 2)); }},
        {"layer fields", [](Page& page) { page.layers[0].name = "Renamed"; }},
        {"group child",
         [](Page& page) {
             // Every shared level on the way down needs its own write(): first the group object in
             // the layer's list, then the child in the group. Skipping one would need mutable
             // access to a value that copies still hold.
             Group& group = std::get<Group>(page.layers[0].objects.write(2).kind);
             translate_object(group.children.write(1), 5, 5);
         }},
        {"pixels",
         [](Page& page) {
             // The object and its pixel buffer are shared separately, so both are detached before
             // the byte changes.
             std::get<Bitmap>(page.layers[0].objects.write(1).kind).pixels.write()[0] = 7;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorApp app = app_with_mixed_page();
        const Document before = app.doc;  // a value: must keep what it holds
        const Document snapshot = app.doc;
        Page& page = current_page_mut(app.doc);
        c.edit(page);
        EXPECT_FALSE(app.doc == before);
        // Both copies share storage, so a write leaking into it would change them alike and this
        // comparison would still hold. The literal values checked below catch that case.
        EXPECT_EQ(before, snapshot);
        const ObjectList& kept = current_page_ref(before).layers[0].objects;
        ASSERT_EQ(kept.size(), 3u);
        EXPECT_EQ(kept[0].name, "Rectangle");
        EXPECT_EQ((*bitmap_in(kept[1]).pixels)[0], 100);
        // The moved child would reach (55, 55); the kept group must still end at (50, 50).
        EXPECT_EQ(object_bounds(kept[2])->max, (Vec2f{50, 50}));
        EXPECT_EQ(current_page_ref(before).layers[0].name, "Layer 1");
    }
}

TEST(SharedObjects, CopiesShareEverythingUntilWritten) {
    EditorApp app = app_with_mixed_page();
    const Document copy = app.doc;
    const ObjectList& original = current_page_ref(app.doc).layers[0].objects;
    const ObjectList& copied = current_page_ref(copy).layers[0].objects;
    EXPECT_TRUE(original.shares_with(copied));

    // Reading a list that is not const copies nothing.
    ObjectList& working = current_page_mut(app.doc).layers[0].objects;
    // Items are read without write(). If plain iteration or indexing on a mutable list detached
    // it, the sharing check below would fail.
    for (const Obj& object : working) EXPECT_FALSE(object.name.empty());
    EXPECT_EQ(working[1].name, copied[1].name);
    EXPECT_TRUE(working.shares_with(copied));

    // Writing one object copies the list of handles and that object only.
    working.write(0).name = "Changed";
    // handle(i) exposes the shared handle of one object, which lets the test tell a copied list of
    // handles from copied objects.
    EXPECT_FALSE(working.shares_with(copied));
    EXPECT_FALSE(working.handle(0).shares_with(copied.handle(0)));
    EXPECT_TRUE(working.handle(1).shares_with(copied.handle(1)));
    EXPECT_TRUE(working.handle(2).shares_with(copied.handle(2)));

    // Writing an object's fields leaves its pixels shared.
    working.write(1).name = "Renamed bitmap";
    // The renamed object is a new copy, but its bitmap copied only the handle to the pixels, not
    // the bytes.
    EXPECT_TRUE(bitmap_in(working[1]).pixels.shares_with(bitmap_in(copied[1]).pixels));
}

TEST(SharedObjects, UndoStepsShareThePageAndRestoreItExactly) {
    EditorApp app = app_with_mixed_page();
    app.primary_selection = 1;
    app.selection = {1};
    // Kept as a value from before any edit, to compare with what the last undo restores.
    const std::vector<Layer> original = current_page_ref(app.doc).layers;

    // Inverting the bitmap's colours writes its pixels; the step keeps the old ones.
    adjust_color(app, "invert");
    ASSERT_EQ(app.undo_stack.size(), 1u);
    // The step on the stack holds the layers as they were before the edit.
    const ObjectList& stepped = app.undo_stack.back().layers[0].objects;
    EXPECT_EQ((*bitmap_in(stepped[1]).pixels)[0], 100);
    // Inverting turns 100 into 255 - 100 = 155 on the live page only.
    EXPECT_EQ((*bitmap_in(active_objects(app)[1]).pixels)[0], 155);
    // The objects the edit did not touch are held once.
    EXPECT_TRUE(stepped.handle(0).shares_with(active_objects(app).handle(0)));
    // The group was not touched, so the step and the live page hold the same object and the step
    // costs no second copy of it.
    EXPECT_TRUE(stepped.handle(2).shares_with(active_objects(app).handle(2)));
    const std::vector<Layer> inverted = current_page_ref(app.doc).layers;

    // Further edits on the other objects leave both copies as they were.
    app.primary_selection = 2;
    app.selection = {0, 2};
    // These three edits are expected to leave two undo steps in all. A change to which of these
    // functions records a step changes the number of undo calls needed below.
    flip_selection(app, true);
    set_fill_color(app, opaque(1, 2, 3));
    nudge_selection(app, 3, 4);
    EXPECT_EQ(original[0].objects[0].name, "Rectangle");
    EXPECT_EQ((*bitmap_in(original[0].objects[1]).pixels)[0], 100);
    EXPECT_EQ((*bitmap_in(inverted[0].objects[1]).pixels)[0], 155);

    // Two undos take back the edits made after the inversion; the third, further down, takes back
    // the inversion itself.
    undo(app);
    undo(app);
    EXPECT_EQ(current_page_ref(app.doc).layers, inverted);
    undo(app);
    EXPECT_EQ(current_page_ref(app.doc).layers, original);
    // The page's first state holds layers too, and undo has to bring them back together with the
    // page's own.
    EXPECT_EQ(current_page_ref(app.doc).states[0].layers, original);
    redo(app);
    EXPECT_EQ(current_page_ref(app.doc).layers, inverted);
}

TEST(SharedObjects, OpenDocumentTabsAreValuesOfTheirOwn) {
    EditorApp app = app_with_mixed_page();
    app.documents = {app.doc};
    app.active_document = 0;
    // The tab list holds its own document beside the working one. After storing, the two are
    // separate values that still share their pixels.
    store_back(app);
    const ObjectList& stored = current_page_ref(app.documents[0]).layers[0].objects;
    EXPECT_TRUE(bitmap_in(stored[1]).pixels.shares_with(bitmap_in(active_objects(app)[1]).pixels));

    app.primary_selection = 1;
    app.selection = {1};
    adjust_color(app, "invert");
    active_objects(app).write(0).visible = false;
    EXPECT_TRUE(stored[0].visible);
    // The stored tab and the undo step both hold the bitmap from before the inversion, so they are
    // equal while the live object differs from both.
    EXPECT_EQ(stored[1], app.undo_stack.back().layers[0].objects[1]);
    EXPECT_FALSE(stored[1] == active_objects(app)[1]);
}

TEST(SharedObjects, GroupAndUngroupKeepTheMembersShared) {
    EditorApp app = test_app_state();
    add_object(app, rect_object(0, 0, 10, 10));
    add_object(app, bitmap_object(2, 50));
    // A copy of the list from before grouping keeps the original handles for comparison.
    const ObjectList before = active_objects(app);
    app.selection = {0, 1};
    group_selection(app);
    ASSERT_EQ(active_objects(app).size(), 1u);
    const Group& group = std::get<Group>(active_objects(app)[0].kind);
    // The group must take over the existing handle; an equal but separate bitmap would pass a
    // comparison of values and fail here.
    EXPECT_TRUE(group.children.handle(1).shares_with(before.handle(1)));

    // The group is now the only object, at index 0, and ungrouping is pointed at it through the
    // primary selection.
    app.primary_selection = 0;
    ungroup_selection(app);
    ASSERT_EQ(active_objects(app).size(), 2u);
    EXPECT_EQ(active_objects(app), before);
    // The same handle has gone into the group and out again, so neither step copied the rectangle.
    EXPECT_TRUE(active_objects(app).handle(0).shares_with(before.handle(0)));
}

TEST(SharedObjects, ReadDocumentHoldsTheCurrentStateOnceWithThePage) {
    EditorApp app = app_with_mixed_page();
    auto text = serialize_document(app.doc);
    ASSERT_TRUE(text.ok());
    auto read = deserialize_document(text.value());
    ASSERT_TRUE(read.ok()) << read.error();
    const Page& page = read.value().pages[0];
    EXPECT_EQ(page.layers, page.states[0].layers);
    // Equality alone would also hold for two separate copies. Sharing shows that reading kept the
    // objects once for both the page and its state.
    EXPECT_TRUE(page.layers[0].objects.shares_with(page.states[0].layers[0].objects));
    // Writing the read document again must give the same text, so nothing is lost or reordered on
    // the way.
    EXPECT_EQ(serialize_document(read.value()).value(), text.value());
}

// Applies the same edit to the chunked list and to a plain vector, which serves as the reference
// for the result. A copy of the list taken before the edit must keep its old items.
TEST(ObjectListEdits, MatchAPlainVectorAcrossChunksAndLeaveCopiesAlone) {
    auto named = [](int i) {
        Obj object = rect_object(0, 0, 1, 1);
        object.name = std::to_string(i);
        return object;
    };
    auto names = [](const ObjectList& list) {
        std::vector<std::string> out;
        for (const Obj& object : list) out.push_back(object.name);
        return out;
    };
    auto vector_names = [](const std::vector<Obj>& list) {
        std::vector<std::string> out;
        for (const Obj& object : list) out.push_back(object.name);
        return out;
    };
    struct Case {
        const char* what;
        // Both functions take an object even where the edit ignores it, so that one signature fits
        // every case.
        void (*list_edit)(ObjectList&, Obj);
        void (*vector_edit)(std::vector<Obj>&, Obj);
    };
    const Case cases[] = {
        {"insert at front", [](ObjectList& l, Obj o) { l.insert(l.begin(), std::move(o)); },
         [](std::vector<Obj>& v, Obj o) { v.insert(v.begin(), std::move(o)); }},
        {"insert at a chunk edge", [](ObjectList& l, Obj o) { l.insert(l.begin() + 64, std::move(o)); },
         [](std::vector<Obj>& v, Obj o) { v.insert(v.begin() + 64, std::move(o)); }},
        {"insert in the middle", [](ObjectList& l, Obj o) { l.insert(l.begin() + 100, std::move(o)); },
         [](std::vector<Obj>& v, Obj o) { v.insert(v.begin() + 100, std::move(o)); }},
        {"insert at the end", [](ObjectList& l, Obj o) { l.insert(l.end(), std::move(o)); },
         [](std::vector<Obj>& v, Obj o) { v.insert(v.end(), std::move(o)); }},
        {"erase one", [](ObjectList& l, Obj) { l.erase(l.begin() + 63); },
         [](std::vector<Obj>& v, Obj) { v.erase(v.begin() + 63); }},
        {"erase a range over chunks", [](ObjectList& l, Obj) { l.erase(l.begin() + 10, l.begin() + 150); },
         [](std::vector<Obj>& v, Obj) { v.erase(v.begin() + 10, v.begin() + 150); }},
        {"erase everything", [](ObjectList& l, Obj) { l.erase(l.begin(), l.end()); },
         [](std::vector<Obj>& v, Obj) { v.clear(); }},
        {"pop back", [](ObjectList& l, Obj) { l.pop_back(); }, [](std::vector<Obj>& v, Obj) { v.pop_back(); }},
        {"push back", [](ObjectList& l, Obj o) { l.push_back(std::move(o)); },
         [](std::vector<Obj>& v, Obj o) { v.push_back(std::move(o)); }},
        {"swap over chunks", [](ObjectList& l, Obj) { l.swap_items(3, 190); },
         [](std::vector<Obj>& v, Obj) { std::swap(v[3], v[190]); }},
        {"replace", [](ObjectList& l, Obj o) { l.replace(130, std::move(o)); },
         [](std::vector<Obj>& v, Obj o) { v[130] = std::move(o); }},
        {"write", [](ObjectList& l, Obj o) { l.write(199).name = o.name; },
         [](std::vector<Obj>& v, Obj o) { v[199].name = o.name; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Obj> plain;
        // 200 items reach well past the chunk edge at 64, so the edits at 63, 64, 100, 130 and 199
        // fall at different places in the chunks, and erasing 10 to 150 removes 140 items and
        // leaves 60.
        for (int i = 0; i < 200; ++i) plain.push_back(named(i));
        ObjectList list(plain);
        const ObjectList copy = list;
        // The names are taken as separate strings before the edit, so a change leaking into the
        // copy cannot change the expected values too.
        const std::vector<std::string> before = names(copy);
        // The name "-1" is not among 0 to 199, which makes the new object easy to find in a
        // failure message.
        c.list_edit(list, named(-1));
        c.vector_edit(plain, named(-1));
        EXPECT_EQ(names(list), vector_names(plain));
        EXPECT_EQ(list.size(), plain.size());
        // The list on the right is built afresh and may be divided differently, so equality has to
        // depend on the items and not on where the chunks end.
        EXPECT_EQ(list == ObjectList(plain), true);
        EXPECT_EQ(names(copy), before);
        // The list keeps working after the edit.
        list.push_back(named(500));
        EXPECT_EQ(list.back().name, "500");
        EXPECT_EQ(list[list.size() - 1].name, "500");
    }
}
