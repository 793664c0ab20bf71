/*
 * Exercises the live filters of the inspector from the menu that adds them to the edit that
 * spreads over a selection. Filters are values of the variant LiveEffect; filter_controls exposes
 * their numbers and colours as pointers, and apply_live_filter_edit writes an edited copy back to
 * the selected objects at one list position. That call also takes a control id and a frame number,
 * with which edits are joined into one undo step through app.held_edit. During a drag,
 * release_edit_gesture runs in each frame ahead of the edit, so a hold by another control ends
 * first.
 */
#include <gtest/gtest.h>

#include "app/edit/history.h"
#include "app/inspector/edit_gestures.h"
#include "app/inspector/live_filter_edit.h"
#include "app/object/live_effect_summary.h"
#include "app/object/live_filters.h"
#include "inspector_fixture.h"

using namespace tavorline;
using namespace tavorline::testing;

TEST(LiveFilterSection, TheAddMenuOffersFourFiltersWithTheirValues) {
    const auto& entries = add_filter_entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].label, "Drop Shadow");
    EXPECT_EQ(entries[0].filter, LiveEffect(DropShadow{5, 45, 5, Rgba{0, 0, 0, 150}, true}));
    EXPECT_EQ(entries[1].label, "Outer Glow");
    // Filter colours are stored premultiplied: with alpha 180 the red 232 becomes 232 × 180 / 255
    // = 163.8, stored as 164. The next check spells out the result.
    EXPECT_EQ(entries[1].filter, LiveEffect(Glow{6, premultiplied(232, 163, 61, 180), false, true}));
    EXPECT_EQ(std::get<Glow>(entries[1].filter).color, (Rgba{164, 115, 43, 180}));
    EXPECT_EQ(entries[2].label, "Inner Bevel");
    EXPECT_EQ(entries[2].filter, LiveEffect(Bevel{2, Rgba{190, 190, 190, 190}, Rgba{0, 0, 0, 150}, true}));
    EXPECT_EQ(entries[3].label, "Gaussian Blur");
    EXPECT_EQ(entries[3].filter, LiveEffect(GaussianBlur{4, true}));
    // The menu label and the name shown for an added filter come from different places and have to
    // agree.
    for (const AddFilterEntry& entry : entries) EXPECT_EQ(live_filter_display_name(entry.filter), entry.label);
}

TEST(LiveFilterSection, SliderRangesByKind) {
    // The expected sliders are listed in panel order with label, minimum and maximum; colour
    // controls are just counted.
    struct Case {
        LiveEffect filter;
        std::vector<std::tuple<std::string_view, float, float>> sliders;
        std::size_t colours;
    };
    const Case cases[] = {
        {DropShadow{}, {{"Distance", 0, 80}, {"Angle", 0, 360}, {"Blur", 0, 40}}, 1},
        {InnerShadow{}, {{"Distance", 0, 40}, {"Blur", 0, 40}}, 1},
        {Glow{}, {{"Radius", 0, 60}}, 1},
        {Bevel{}, {{"Width", 0, 24}}, 2},
        {GaussianBlur{}, {{"Radius", 0, 40}}, 0},
        {ColorAdjust{}, {{"Brightness", -100, 100}, {"Contrast", -100, 100}, {"Saturation", -100, 100}}, 0},
    };
    // A copy, because filter_controls hands out writable pointers into its argument and the table
    // is const.
    for (Case c : cases) {
        std::vector<std::tuple<std::string_view, float, float>> sliders;
        std::size_t colours = 0;
        for (const FilterControl& control : filter_controls(c.filter)) {
            // Which pointer is set tells a slider from a colour control, so the two kinds can be
            // counted in one pass.
            if (control.value) sliders.emplace_back(control.label, control.min, control.max);
            if (control.color) ++colours;
        }
        EXPECT_EQ(sliders, c.sliders) << live_filter_display_name(c.filter);
        EXPECT_EQ(colours, c.colours) << live_filter_display_name(c.filter);
    }
    // The controls point into the filter they were made from.
    LiveEffect shadow = DropShadow{};
    *filter_controls(shadow)[2].value = 12.0f;
    *filter_controls(shadow)[3].color = Rgba{1, 2, 3, 4};
    // The list of controls was a temporary, but its pointers lead into shadow itself, so the
    // writes arrive there. Index 2 is Blur after Distance and Angle, and index 3 is the colour.
    EXPECT_EQ(std::get<DropShadow>(shadow).blur, 12.0f);
    EXPECT_EQ(std::get<DropShadow>(shadow).color, (Rgba{1, 2, 3, 4}));
}

TEST(LiveFilterSection, Summaries) {
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -15.5 gives -16. A small
    // negative value keeps its sign as "-0", yet an exact -0.0 in a colour adjustment reads "+0".
    // The blur radius alone is shown with a decimal.
    struct Case {
        LiveEffect filter;
        const char* summary;
    };
    const Case cases[] = {
        {DropShadow{5, 45, 5, {}, true}, "5px · 45° · blur 5"},
        {DropShadow{2.5f, 0, 0, {}, true}, "2px · 0° · blur 0"},
        {DropShadow{3.5f, -0.4f, 0, {}, true}, "4px · -0° · blur 0"},
        {InnerShadow{3, 4, {}, true}, "3px · blur 4"},
        {Glow{6, {}, false, true}, "Outer · radius 6"},
        {Glow{6, {}, true, true}, "Inner · radius 6"},
        {Bevel{2, {}, {}, true}, "width 2"},
        {GaussianBlur{4, true}, "radius 4.0"},
        {ColorAdjust{0, 0, 0, true}, "B +0 · C +0 · S +0"},
        {ColorAdjust{20, -15.5f, 0, true}, "B +20 · C -16 · S +0"},
        {ColorAdjust{-0.4f, -0.0f, 0.4f, true}, "B -0 · C +0 · S +0"},
    };
    for (const Case& c : cases) EXPECT_EQ(live_effect_summary(c.filter), c.summary);
}

namespace {

// The displayed object (0) and another of the active layer (1) selected, and
// objects of the second layer in the cross-layer selection: one with a
// glow first, one with a blur first, one without filters.
EditorApp mixed_selection() {
    EditorApp app = app_with_rects(3);
    writable_object_at(app, 0).effects = {Glow{6, {}, false, true}, GaussianBlur{2, true}};
    writable_object_at(app, 1).effects = {DropShadow{5, 45, 5, {}, true}};
    writable_object_at(app, 2).effects = {Glow{1, {}, false, true}};  // not selected
    // The second layer has to start empty, since the pairs {1, 0} to {1, 2} below address these
    // objects by layer and index.
    ObjectList& other = current_page_mut(app.doc).layers[1].objects;
    Obj glow = rect_at(0, 0, "Glow");
    glow.effects = {Glow{9, {}, true, true}};
    Obj blur = rect_at(0, 0, "Blur");
    blur.effects = {GaussianBlur{3, true}};
    other.push_back(glow);
    other.push_back(blur);
    other.push_back(rect_at(0, 0, "Plain"));
    // The objects were written straight into the page, so its current state is brought in step
    // here; otherwise the later state_in_sync checks would start from a mismatch.
    sync_current_state(current_page_mut(app.doc));
    // Object 0 comes last, which makes it the primary and thus the displayed one.
    select(app, {1, 0});
    app.cross_layer_selection = {{1, 0}, {1, 1}, {1, 2}};
    return app;
}

}  // namespace

// The edited filter goes only where the selected object has a filter of the
// same kind at that position; the rest of each list, other kinds and
// shorter lists stay.
TEST(LiveFilterSection, TheApplyStepReplacesOnlyFiltersOfTheSameKind) {
    EditorApp app = mixed_selection();
    app.status = "Before";
    // An entry is planted so that the edit has something to drop; an empty cache would prove
    // nothing.
    app.texture_cache.textures[TextureKey(1)] = 5;
    // Differs from the stored glows in radius and colour, and from the one on the second layer
    // also in the inner flag.
    const LiveEffect edited = Glow{30, Rgba{1, 2, 3, 4}, false, true};
    apply_live_filter_edit(app, 0, edited, 0, 1);

    EXPECT_EQ(object_at(app, 0).effects, (std::vector<LiveEffect>{edited, GaussianBlur{2, true}}));
    EXPECT_EQ(object_at(app, 1).effects, (std::vector<LiveEffect>{DropShadow{5, 45, 5, {}, true}}));
    EXPECT_EQ(object_at(app, 2).effects, (std::vector<LiveEffect>{Glow{1, {}, false, true}}));
    // This was an inner glow and is now an outer one: the kind is the variant's alternative,
    // whatever its flags say.
    EXPECT_EQ(object_at(app, 0, 1).effects, (std::vector<LiveEffect>{edited}));
    EXPECT_EQ(object_at(app, 1, 1).effects, (std::vector<LiveEffect>{GaussianBlur{3, true}}));
    EXPECT_TRUE(object_at(app, 2, 1).effects.empty());

    EXPECT_EQ(undo_labels(app), (std::vector<std::string>{"Edit Live Filter"}));
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_TRUE(state_in_sync(app));
    EXPECT_TRUE(app.texture_cache.empty());
    EXPECT_EQ(app.status, "Before");

    // Position 1: only the displayed object has a filter there.
    apply_live_filter_edit(app, 1, GaussianBlur{7, true}, 0, 2);
    EXPECT_EQ(object_at(app, 0).effects[1], LiveEffect(GaussianBlur{7, true}));
    // This object does have a blur, but at position 0. The position has to match as well as the
    // kind.
    EXPECT_EQ(object_at(app, 1, 1).effects, (std::vector<LiveEffect>{GaussianBlur{3, true}}));

    // The second undo goes back behind the first edit, and one step covers the objects of both
    // layers.
    undo(app);
    undo(app);
    EXPECT_EQ(object_at(app, 0).effects[0], LiveEffect(Glow{6, {}, false, true}));
    EXPECT_EQ(object_at(app, 0, 1).effects[0], LiveEffect(Glow{9, {}, true, true}));
}

// One second of dragging a slider (60 frames) used to fill the 32-step
// history, so the state before the drag could no longer be restored.
TEST(LiveFilterSection, ADragOverSixtyFramesIsOneUndoStep) {
    EditorApp app = mixed_selection();
    // An older step shows that the drag neither swallows nor pushes out what came before it.
    push_history(app, "Earlier");
    constexpr std::uint32_t kSlider = 4242;
    for (std::uint64_t frame = 100; frame < 160; ++frame) {
        // The slider is still the active control, so this call keeps the hold. Passing another id
        // here would end it and split the drag.
        release_edit_gesture(app, kSlider, frame);
        // Frame 100 gives radius 1 and frame 159 gives 60, so each frame brings a real change.
        float radius = static_cast<float>(frame - 99);
        apply_live_filter_edit(app, 0, Glow{radius, {}, false, true}, kSlider, frame);
    }
    EXPECT_EQ(undo_labels(app), (std::vector<std::string>{"Earlier", "Edit Live Filter"}));
    EXPECT_EQ(std::get<Glow>(object_at(app, 0).effects[0]).radius, 60.0f);
    EXPECT_TRUE(state_in_sync(app));
    undo(app);
    // One undo skips the 59 values in between and lands on the radius set up in mixed_selection.
    EXPECT_EQ(std::get<Glow>(object_at(app, 0).effects[0]).radius, 6.0f);

    // Let go, then a new drag of the same slider: a step of its own.
    release_edit_gesture(app, 0, 200);
    release_edit_gesture(app, kSlider, 201);
    apply_live_filter_edit(app, 0, Glow{8, {}, false, true}, kSlider, 201);
    // The undo left just "Earlier", so the new drag makes two. Had it joined the old gesture,
    // there would still be one.
    EXPECT_EQ(app.undo_stack.size(), 2u);
}

TEST(LiveFilterSection, AHoldThatWentStaleStartsANewGesture) {
    EditorApp app = mixed_selection();
    constexpr std::uint32_t kSlider = 9;
    // Frames 5 and 50 are far apart. The hold carries its frame, so the same control id alone does
    // not join the next edit to this one.
    apply_live_filter_edit(app, 0, Glow{10, {}, false, true}, kSlider, 5);
    // The tab was not drawn for a while (nothing released the hold).
    apply_live_filter_edit(app, 0, Glow{11, {}, false, true}, kSlider, 50);
    EXPECT_EQ(app.undo_stack.size(), 2u);
    // A change that changes nothing records nothing and holds nothing.
    apply_live_filter_edit(app, 0, Glow{11, {}, false, true}, 3, 51);
    EXPECT_EQ(app.undo_stack.size(), 2u);
    // Slider 9 may still be holding its edit; what matters is that control 3 did not take over
    // with a value equal to the stored one.
    EXPECT_FALSE(app.held_edit && app.held_edit->control == 3);
}

TEST(LiveFilterSection, ChecksOfTypedValues) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Finite values are moved to the nearest end of the range, while infinities and NaN give no
    // value at all, so the caller can leave the field alone.
    EXPECT_EQ(value_in_range(50, 0, 40), 40.0f);
    EXPECT_EQ(value_in_range(-5, 0, 40), 0.0f);
    EXPECT_EQ(value_in_range(12.5f, 0, 40), 12.5f);
    EXPECT_FALSE(value_in_range(kInf, 0, 40));
    EXPECT_FALSE(value_in_range(-kInf, 0, 40));
    EXPECT_FALSE(value_in_range(std::numeric_limits<float>::quiet_NaN(), 0, 40));
    // finite_value checks without limiting, so even a huge number comes back unchanged.
    EXPECT_EQ(finite_value(-1e30f), -1e30f);
    EXPECT_FALSE(finite_value(kInf));
    // All 256 channel values must survive the trip through a float. Cutting off the fraction could
    // lose one wherever v / 255 × 255 lands just below v.
    for (int v = 0; v <= 255; ++v) EXPECT_EQ(picker_channel(static_cast<float>(v) / 255.0f), v);
    EXPECT_EQ(picker_channel(2.0f), 255);
    EXPECT_EQ(picker_channel(-1.0f), 0);
    // Converting NaN to an integer is undefined in C++, so it has to be caught before the
    // conversion.
    EXPECT_EQ(picker_channel(std::numeric_limits<float>::quiet_NaN()), 0);
}
