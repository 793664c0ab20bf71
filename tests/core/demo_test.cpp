/*
 * Builds the demo showcase on pages of several sizes and checks the resulting layers, positions,
 * text sizes, status and undo step. demo_on_page sets the page size first and then runs
 * build_demo_showcase, which lays the objects out from that size. The tests find objects by name,
 * so the names are part of what is fixed here, and compare their bounds with numbers worked out
 * for the page. Two further tests start from another active layer and from a page without layers.
 */
#include <gtest/gtest.h>

#include "app/demo.h"
#include "app/edit/history.h"
#include "geometry/geometry.h"
#include "test_support.h"

using namespace tavorline;

namespace {

// The size has to be set before the build; changing it afterwards would not move the objects.
EditorApp demo_on_page(float width, float height) {
    EditorApp app = test_app_state();
    Page& page = current_page_mut(app.doc);
    page.width = width;
    page.height = height;
    build_demo_showcase(app);
    return app;
}

// Returns the first match in layer order. ADD_FAILURE is used because FAIL returns without a value
// and does not compile in a function with a result. The static object keeps the returned reference
// valid after a miss.
const Obj& object_named(const EditorApp& app, const std::string& name) {
    for (const Layer& layer : current_page_ref(app.doc).layers) {
        for (const Obj& object : layer.objects) {
            if (object.name == name) return object;
        }
    }
    ADD_FAILURE() << "no object " << name;
    static const Obj none;
    return none;
}

// The ASSERT on empty bounds leaves this helper alone, and the test goes on. The tolerance allows
// for rounding in the scaled float coordinates.
void expect_box(const Obj& object, Vec2f min, Vec2f max) {
    auto bounds = object_bounds(object);
    ASSERT_TRUE(bounds) << object.name;
    EXPECT_NEAR(bounds->min.x, min.x, 1e-3) << object.name;
    EXPECT_NEAR(bounds->min.y, min.y, 1e-3) << object.name;
    EXPECT_NEAR(bounds->max.x, max.x, 1e-3) << object.name;
    EXPECT_NEAR(bounds->max.y, max.y, 1e-3) << object.name;
}

const Text& text_of(const EditorApp& app, const std::string& name) {
    return std::get<Text>(object_named(app, name).kind);
}

}  // namespace

// The four cards span the page between margins of 64: each is 421 wide with a gap of 36, so the
// lefts step by 457 and the last one ends at 1435 + 421 = 1856. Their bottom is 1080 - 64 = 1016.
TEST(DemoShowcase, FullHdComposition) {
    EditorApp app = demo_on_page(1920, 1080);
    const Page& page = current_page_ref(app.doc);
    ASSERT_EQ(page.layers[0].objects.size(), 21u);
    ASSERT_EQ(page.layers[1].objects.size(), 1u);
    EXPECT_EQ(app.status, "Loaded Tavorline 1920×1080 Brand & Feature Showcase");
    EXPECT_EQ(app.undo_stack.back().label, "Load Demo Showcase");
    // The step holds the layers as they were before the build, so its snapshot must still be
    // empty.
    EXPECT_TRUE(app.undo_stack.back().layers[0].objects.empty());
    EXPECT_EQ(app.active_layer, 0u);
    EXPECT_FALSE(app.primary_selection);
    EXPECT_TRUE(app.fit_view_requested);
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_EQ(page.states[0].layers, page.layers);

    expect_box(object_named(app, "Hero Brand Card"), {64, 64}, {1856, 484});
    expect_box(object_named(app, "Primary CTA Button"), {421, 349.6f}, {721, 413.6f});
    // The slice on the second layer has to cover the same box as the button; moving one without
    // the other fails here.
    expect_box(page.layers[1].objects[0], {421, 349.6f}, {721, 413.6f});
    EXPECT_EQ(page.layers[1].objects[0].name, "Slice");

    struct TextCase {
        const char* name;
        Vec2f at;
        float size;
    };
    const TextCase texts[] = {
        {"Hero Brand Title", {421, 173.2f}, 64},
        {"Hero Subtitle", {421, 274}, 26},
        {"CTA Button Label", {449, 389.52f}, 22},
        {"Vector + Bitmap Title", {88, 563.2f}, 28},
        {"Live Filters Body", {545, 623.2f}, 20},
    };
    for (const TextCase& c : texts) {
        const Text& text = text_of(app, c.name);
        EXPECT_NEAR(text.at.x, c.at.x, 1e-3) << c.name;
        EXPECT_NEAR(text.at.y, c.at.y, 1e-3) << c.name;
        EXPECT_NEAR(text.size, c.size, 1e-3) << c.name;
        EXPECT_EQ(text.font_family, "Sans-Serif");
        EXPECT_FALSE(text.italic);
    }
    EXPECT_EQ(std::get<Path>(object_named(app, "Tavorline Flame Outer").kind).points[0], (Vec2f{274, 142.4f}));

    const float lefts[] = {64, 521, 978, 1435};
    const char* titles[] = {"Vector + Bitmap", "Live Filters", "Web & Slices", "MCP & Headless CLI"};
    for (int i = 0; i < 4; ++i) {
        expect_box(object_named(app, std::string("Feature Card: ") + titles[i]), {lefts[i], 527.2f},
                   {lefts[i] + 421, 1016});
    }

    for (const Obj& object : page.layers[0].objects) {
        for (const LiveEffect& effect : object.effects) EXPECT_TRUE(effect_enabled(effect));
        bool wide = object.name == "Hero Brand Card" || object.name == "Tavorline Flame Outer";
        bool card = object.name.starts_with("Feature Card");
        // Two named objects have a width of 2, the four feature cards 1.5 and the rest 1, so a
        // newly added object is expected to have 1 unless it is listed here.
        EXPECT_EQ(object.width, wide ? 2.0f : card ? 1.5f : 1.0f) << object.name;
        if (const Path* path = std::get_if<Path>(&object.kind)) {
            EXPECT_TRUE(path->closed);
            EXPECT_TRUE(path->handles.empty());
        }
    }
    // std::get throws if the first effect is not a Bevel, so the order of the button's effects
    // matters too.
    EXPECT_EQ(std::get<Bevel>(object_named(app, "Primary CTA Button").effects[0]).highlight,
              (Rgba{180, 180, 180, 180}));
}

// On 800 by 600 the margin is 28 and on 400 by 300 it is 24, against 64 on the large page. The
// page itself keeps its size, and the status text names 1920×1080 in all cases.
TEST(DemoShowcase, SmallPagesShrinkTheComposition) {
    EditorApp app = demo_on_page(800, 600);
    expect_box(object_named(app, "Hero Brand Card"), {28, 28}, {772, 268});
    const Text& title = text_of(app, "Hero Brand Title");
    EXPECT_NEAR(title.at.x, 214.72f, 1e-3);
    EXPECT_NEAR(title.at.y, 90.4f, 1e-3);
    EXPECT_NEAR(title.size, 43.2f, 1e-3);
    EXPECT_NEAR(text_of(app, "Hero Subtitle").size, 13.28f, 0.01);
    expect_box(object_named(app, "Primary CTA Button"), {214.72f, 191.2f}, {394.72f, 235.2f});
    expect_box(object_named(app, "Feature Card: Live Filters"), {218, 292}, {392, 572});
    // Longer titles get smaller text. The expected sizes fit about 229 divided by the number of
    // characters, up to 18: 15 characters give 15.27 and 18 give 12.73, while 12 would give 19.1
    // and stay at 18.
    const float title_sizes[] = {15.27f, 18, 18, 12.73f};
    const float body_sizes[] = {8.81f, 9.55f, 9.55f, 10.41f};
    const char* titles[] = {"Vector + Bitmap", "Live Filters", "Web & Slices", "MCP & Headless CLI"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(text_of(app, std::string(titles[i]) + " Title").size, title_sizes[i], 0.01) << titles[i];
        EXPECT_NEAR(text_of(app, std::string(titles[i]) + " Body").size, body_sizes[i], 0.01) << titles[i];
    }
    EXPECT_EQ(current_page_ref(app.doc).width, 800.0f);

    EditorApp tiny = demo_on_page(400, 300);
    expect_box(object_named(tiny, "Hero Brand Card"), {24, 24}, {376, 224});
    // Cards stop shrinking at 140 by 220. On this page the third starts at 24 + 2 × (140 + 16) =
    // 336 and the fourth ends at 632, so they run past the page edge instead of getting narrower.
    expect_box(object_named(tiny, "Feature Card: Web & Slices"), {336, 248}, {476, 468});
    expect_box(object_named(tiny, "Feature Card: MCP & Headless CLI"), {492, 248}, {632, 468});
    // Text has a lower limit of 8, which the subtitle and all four bodies reach here.
    EXPECT_FLOAT_EQ(text_of(tiny, "Hero Subtitle").size, 8.0f);
    for (const char* body : {"Vector + Bitmap Body", "Live Filters Body", "Web & Slices Body", "MCP & Headless CLI Body"}) {
        EXPECT_FLOAT_EQ(text_of(tiny, body).size, 8.0f) << body;
    }
    EXPECT_EQ(tiny.status, "Loaded Tavorline 1920×1080 Brand & Feature Showcase");
}

// With the second layer active, the 21 objects and the slice all land there, which makes 22. The
// build then makes layer 0 active again, and one undo removes the lot.
TEST(DemoShowcase, LandsOnTheActiveWebLayerAndUndoesInOneStep) {
    EditorApp app = test_app_state();
    app.active_layer = 1;
    build_demo_showcase(app);
    const Page& page = current_page_ref(app.doc);
    EXPECT_TRUE(page.layers[0].objects.empty());
    EXPECT_EQ(page.layers[1].objects.size(), 22u);
    EXPECT_EQ(app.active_layer, 0u);

    undo(app);
    EXPECT_TRUE(current_page_ref(app.doc).layers[1].objects.empty());
    EXPECT_EQ(app.status, "Undo: Load Demo Showcase");
}

// Without a layer there is nowhere to put objects, but the history step and the status must still
// come, so the build may not index a layer unchecked.
TEST(DemoShowcase, PageWithoutLayersStillReports) {
    EditorApp app = test_app_state();
    current_page_mut(app.doc).layers.clear();
    build_demo_showcase(app);
    EXPECT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.status, "Loaded Tavorline 1920×1080 Brand & Feature Showcase");
}
