#include <gtest/gtest.h>

#include "app/edit/history.h"
#include "app/object/live_filters.h"
#include "edit_fixture.h"

using namespace tavorline;
using namespace tavorline::testing;

namespace {

const LiveEffect kShadow = live_filter_presets::kDropShadow;

EditorApp app_with_cross_layer_selection() {
    EditorApp app = app_with_rects(3);
    layer_objects(app, 1).push_back(rect_at(0, 0, "W"));
    sync_current_state(current_page_mut(app.doc));
    app.selection = {2};
    app.primary_selection = 0;
    app.cross_layer_selection = {{1, 0}, {1, 5}, {7, 0}};
    return app;
}

}  // namespace

TEST(AddLiveFilter, AppendsToActiveAndCrossLayerObjects) {
    EditorApp app = app_with_cross_layer_selection();
    add_live_filter(app, kShadow);
    add_live_filter(app, kShadow);
    EXPECT_EQ(layer_objects(app)[0].effects, (std::vector<LiveEffect>{kShadow, kShadow}));
    EXPECT_EQ(layer_objects(app)[2].effects.size(), 2u);
    EXPECT_TRUE(layer_objects(app)[1].effects.empty());
    EXPECT_EQ(layer_objects(app, 1)[0].effects.size(), 2u);
    EXPECT_EQ(app.last_live_filter, kShadow);
    EXPECT_EQ(app.status, "Added Live Filter: Drop Shadow");
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_TRUE(state_in_sync(app));

    undo(app);
    undo(app);
    EXPECT_TRUE(layer_objects(app)[0].effects.empty());
    EXPECT_TRUE(layer_objects(app, 1)[0].effects.empty());
    EXPECT_EQ(app.status, "Undo: Add Live Filter");
}

TEST(AddLiveFilter, RefusesWithoutSelection) {
    EditorApp app = app_with_rects(1);
    app.cross_layer_selection = {{1, 0}};
    add_live_filter(app, kShadow);
    EXPECT_EQ(app.status, "Select an object first to attach a Live Filter");
    EXPECT_FALSE(app.last_live_filter);
    EXPECT_TRUE(app.undo_stack.empty());
}

TEST(LiveFilters, DisplayNames) {
    const std::pair<LiveEffect, const char*> cases[] = {
        {DropShadow{}, "Drop Shadow"},   {InnerShadow{}, "Inner Shadow"},        {Glow{}, "Outer Glow"},
        {Glow{1, {}, true, true}, "Inner Glow"}, {Bevel{}, "Inner Bevel"},      {GaussianBlur{}, "Gaussian Blur"},
        {ColorAdjust{}, "Brightness/Contrast"},
    };
    for (const auto& [effect, name] : cases) EXPECT_EQ(live_filter_display_name(effect), name);
}

TEST(ClearLiveFilters, EmptiesListsAndSkipsStepWhenNothingChanges) {
    EditorApp app = app_with_cross_layer_selection();
    add_live_filter(app, kShadow);
    clear_live_filters(app);
    EXPECT_TRUE(layer_objects(app)[0].effects.empty());
    EXPECT_TRUE(layer_objects(app, 1)[0].effects.empty());
    EXPECT_EQ(app.undo_stack.back().label, "Clear Filters");
    EXPECT_EQ(app.status, "Cleared live filters on selection");

    // With nothing selected there is nothing to clear, and it says so.
    EditorApp empty = app_with_rects(2);
    clear_live_filters(empty);
    EXPECT_EQ(empty.status, "Select an object first");
    EXPECT_TRUE(empty.undo_stack.empty());
    EXPECT_FALSE(empty.doc.dirty);
}

TEST(SetLiveFilterEnabled, SetsEntryAtIndexOnly) {
    EditorApp app = app_with_rects(2);
    layer_objects(app).write(0).effects = {DropShadow{}, Glow{}};
    layer_objects(app).write(1).effects = {GaussianBlur{}};
    app.selection = {0, 1};
    app.status = "before";
    set_live_filter_enabled(app, 1, false);
    EXPECT_TRUE(effect_enabled(layer_objects(app)[0].effects[0]));
    EXPECT_FALSE(effect_enabled(layer_objects(app)[0].effects[1]));
    EXPECT_TRUE(effect_enabled(layer_objects(app)[1].effects[0]));
    EXPECT_EQ(app.undo_stack.back().label, "Toggle Live Filter");
    EXPECT_EQ(app.status, "before");

    set_live_filter_enabled(app, 1, false);  // already off: no second step
    EXPECT_EQ(app.undo_stack.size(), 1u);
}

TEST(ReplayLastStep, DuplicatesThenAddsLastFilter) {
    EditorApp app = app_with_rects(2);
    app.selection = {1};
    replay_last_step(app);
    EXPECT_EQ(app.status, "Select an object to replay step");
    EXPECT_TRUE(app.undo_stack.empty());

    app.primary_selection = 1;
    replay_last_step(app);  // no filter added yet
    ASSERT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.undo_stack.back().label, "Duplicate");
    EXPECT_EQ(layer_objects(app).size(), 3u);
    EXPECT_EQ(app.status, "Replayed step on selection");

    app.last_live_filter = live_filter_presets::kGaussianBlur;
    replay_last_step(app);
    ASSERT_EQ(layer_objects(app).size(), 4u);
    EXPECT_EQ(layer_objects(app)[3].effects.size(), 1u);
    EXPECT_TRUE(layer_objects(app)[2].effects.empty());
    EXPECT_EQ(app.undo_stack.back().label, "Add Live Filter");
    EXPECT_EQ(app.status, "Replayed step on selection");
}

TEST(AdjustColorByName, Examples) {
    const struct {
        const char* name;
        Rgba in;
        Rgba out;
    } cases[] = {
        {"invert", opaque(10, 20, 30), opaque(245, 235, 225)},
        {"grayscale", opaque(255, 0, 0), opaque(76, 76, 76)},
        {"brighten", opaque(250, 100, 0), opaque(255, 117, 0)},  // 100 × 1.18f lies just below 118
        {"darken", opaque(100, 200, 0), opaque(82, 164, 0)},
        {"contrast", opaque(0, 128, 200), opaque(0, 128, 218)},
        {"sepia", opaque(100, 100, 100), opaque(135, 120, 93)},
        {"Sepia", opaque(100, 100, 100), opaque(100, 100, 100)},
        {"invert", Rgba{9, 9, 9, 0}, Rgba{0, 0, 0, 0}},
        {"unknown", Rgba{9, 9, 9, 0}, Rgba{9, 9, 9, 0}},
        {"invert", premultiplied(255, 0, 0, 128), premultiplied(0, 255, 255, 128)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(adjust_color_by_name(c.name, c.in), c.out);
    }
}

TEST(AdjustColor, ChangesFillStrokeAndBitmapPixels) {
    EditorApp app = app_with_rects(0);
    Bitmap bitmap;
    bitmap.size = bitmap.pixel_size = {2, 1};
    bitmap.pixels = {10, 20, 30, 255, 7, 8, 9, 0, 1, 2};  // two pixels and a stray remainder
    Obj object = new_object(bitmap, opaque(10, 20, 30), std::nullopt);
    object.effects = {DropShadow{1, 0, 0, opaque(10, 20, 30), true}};
    layer_objects(app).push_back(object);
    app.primary_selection = 0;
    adjust_color(app, "invert");
    const Obj& changed = layer_objects(app)[0];
    EXPECT_EQ(changed.fill, opaque(245, 235, 225));
    EXPECT_FALSE(changed.stroke);
    EXPECT_EQ(std::get<Bitmap>(changed.kind).pixels,
              (std::vector<std::uint8_t>{245, 235, 225, 255, 0, 0, 0, 0, 1, 2}));
    EXPECT_EQ(changed.effects, object.effects);
    EXPECT_EQ(app.undo_stack.back().label, "Adjust Color");
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_EQ(app.status, "Applied color filter: invert");
}

TEST(AdjustColor, RefusalAndMissingPrimary) {
    EditorApp app = app_with_rects(1);
    adjust_color(app, "sepia");
    EXPECT_EQ(app.status, "Select an object first");

    app.primary_selection = 4;
    app.texture_cache.textures[1] = 2;
    adjust_color(app, "sepia");
    EXPECT_EQ(app.status, "Color filter sepia changes nothing: the selection's colors stay as they are");
    EXPECT_TRUE(app.texture_cache.empty());
    EXPECT_TRUE(app.undo_stack.empty());
    EXPECT_FALSE(app.doc.dirty);
}
