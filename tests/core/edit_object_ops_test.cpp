#include <gtest/gtest.h>

#include <cmath>
#include <fmt/format.h>
#include <limits>

#include "app/edit/history.h"
#include "app/edit/object_ops.h"
#include "edit_fixture.h"
#include "formats/css_rules.h"
#include "geometry/geometry.h"

using namespace tavorline;
using namespace tavorline::testing;

namespace {

void expect_near(Vec2f actual, Vec2f expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

Obj nested_groups(std::size_t depth) {
    Obj object = rect_at(0, 0);
    for (std::size_t i = 0; i < depth; ++i) object = new_object(Group{{object}}, std::nullopt, std::nullopt);
    return object;
}

}  // namespace

TEST(Group, PutsMembersInAGroupOnTop) {
    EditorApp app = app_with_rects(6);
    app.selection = {4};
    app.primary_selection = 1;
    group_selection(app);
    ASSERT_EQ(layer_objects(app).size(), 5u);
    const Obj& group_object = layer_objects(app).back();
    const Group& group = std::get<Group>(group_object.kind);
    ASSERT_EQ(group.children.size(), 2u);
    EXPECT_EQ(group.children[0].name, "R1");
    EXPECT_EQ(group.children[1].name, "R4");
    EXPECT_EQ(group_object.name, "Group (2 objects)");
    EXPECT_FALSE(group_object.fill);
    EXPECT_EQ(layer_objects(app)[1].name, "R2");
    EXPECT_EQ(app.primary_selection, 4u);
    EXPECT_EQ(app.selection, std::vector<std::size_t>{4});
    EXPECT_EQ(app.status, "Grouped 2 objects");
    EXPECT_EQ(app.undo_stack.back().label, "Group");
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_TRUE(state_in_sync(app));

    undo(app);
    EXPECT_EQ(layer_objects(app).size(), 6u);
}

TEST(Group, Refusals) {
    struct Case {
        std::vector<std::size_t> selection;
        std::optional<std::size_t> primary;
    };
    for (const Case& c : {Case{{3}, 3}, Case{{}, 0}, Case{{0, 9}, std::nullopt}}) {
        EditorApp app = app_with_rects(4);
        app.selection = c.selection;
        app.primary_selection = c.primary;
        group_selection(app);
        EXPECT_EQ(app.status, "Select 2 or more objects (Shift-click or Marquee) to Group");
        EXPECT_TRUE(app.undo_stack.empty());
        EXPECT_EQ(layer_objects(app).size(), 4u);
    }
}

TEST(Group, RefusesToNestDeeperThanTheLimit) {
    EditorApp app = app_with_rects(1);
    layer_objects(app).push_back(nested_groups(kMaxGroupDepth));
    app.selection = {0, 1};
    group_selection(app);
    EXPECT_EQ(app.status, fmt::format("Cannot group: groups may be nested at most {} levels deep", kMaxGroupDepth));
    EXPECT_EQ(layer_objects(app).size(), 2u);
    EXPECT_TRUE(app.undo_stack.empty());

    layer_objects(app).replace(1, nested_groups(kMaxGroupDepth - 1));
    group_selection(app);
    EXPECT_EQ(group_depth(layer_objects(app).back()), kMaxGroupDepth);
}

TEST(Ungroup, PutsChildrenOnTop) {
    EditorApp app = app_with_rects(3);
    app.selection = {0, 1, 2};
    group_selection(app);
    layer_objects(app).insert(layer_objects(app).begin(), rect_at(0, 0, "Below"));
    layer_objects(app).push_back(rect_at(0, 0, "Above"));
    app.primary_selection = 1;
    ungroup_selection(app);
    ASSERT_EQ(layer_objects(app).size(), 5u);
    EXPECT_EQ(layer_objects(app)[1].name, "Above");
    EXPECT_EQ(layer_objects(app)[2].name, "R0");
    EXPECT_EQ(layer_objects(app)[4].name, "R2");
    EXPECT_EQ(app.selection, (std::vector<std::size_t>{2, 3, 4}));
    EXPECT_EQ(app.primary_selection, 4u);
    EXPECT_EQ(app.status, "Ungrouped into 3 objects");
    EXPECT_EQ(app.undo_stack.back().label, "Ungroup");
    app.doc.dirty = false;

    layer_objects(app).push_back(new_object(Group{}, std::nullopt, std::nullopt));
    app.primary_selection = 5;
    ungroup_selection(app);
    EXPECT_EQ(layer_objects(app).size(), 5u);
    EXPECT_FALSE(app.primary_selection);
    EXPECT_TRUE(app.selection.empty());
    EXPECT_EQ(app.status, "Ungrouped into 0 objects");
    EXPECT_TRUE(app.doc.dirty);

    app.primary_selection = 0;
    std::size_t steps = app.undo_stack.size();
    ungroup_selection(app);
    EXPECT_EQ(app.status, "Selected object is not a Group");
    EXPECT_EQ(app.undo_stack.size(), steps);
}

TEST(Nudge, MovesEachSelectedObjectOnce) {
    EditorApp app = app_with_rects(3);
    app.status = "before";
    app.selection = {2, 2};
    app.primary_selection = 0;
    nudge_selection(app, 1, -2);
    EXPECT_EQ(object_bounds(layer_objects(app)[2])->min, (Vec2f{41, -2}));
    EXPECT_EQ(object_bounds(layer_objects(app)[0])->min, (Vec2f{1, -2}));
    EXPECT_EQ(object_bounds(layer_objects(app)[1])->min, (Vec2f{20, 0}));
    EXPECT_EQ(app.undo_stack.back().label, "Nudge");
    EXPECT_EQ(app.status, "before");
    EXPECT_TRUE(app.doc.dirty);
}

TEST(ToggleLock, InvertsListedObjectsWithoutStep) {
    EditorApp app = app_with_rects(3);
    app.selection = {2};
    app.primary_selection = 2;
    toggle_lock(app);
    EXPECT_TRUE(layer_objects(app)[2].locked);
    EXPECT_TRUE(app.undo_stack.empty());
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_EQ(app.status, "Toggled lock on selected object(s)");
}

TEST(ConvertToPath, OutlinesPerShape) {
    struct Case {
        const char* what;
        Shape shape;
        std::size_t points;
        bool closed;
        std::vector<std::pair<std::size_t, Vec2f>> samples;
    };
    const Case cases[] = {
        {"rounded rect", Rect{{110, 60}, {10, 10}, 12, true}, 16, true, {{0, {10, 22}}, {4, {98, 10}}, {15, {10, 48}}}},
        {"radius 0.5", Rect{{10, 10}, {110, 60}, 0.5f, true}, 4, true, {{0, {10, 10}}, {2, {110, 60}}}},
        {"radius too big", Rect{{10, 10}, {110, 60}, 200, true}, 16, true, {{0, {10, 35}}, {4, {85, 10}}}},
        {"ellipse", Ellipse{{50, 50}, {40, 20}, true}, 16, true, {{0, {90, 50}}, {4, {50, 70}}}},
        {"line", Line{{1, 2}, {3, 4}}, 2, false, {{1, {3, 4}}}},
        {"star", Polygon{{0, 0}, 10, 5, 0.45f, 0}, 10, true, {{0, {0, -10}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorApp app = app_with_rects(0);
        layer_objects(app).push_back(new_object(c.shape, opaque(9, 9, 9), std::nullopt));
        layer_objects(app).write(0).name = "Kept";
        app.primary_selection = 0;
        app.tool = Tool::Rectangle;
        app.inline_edit_object = 0;
        convert_to_path(app);
        const Obj& object = layer_objects(app)[0];
        const Path& path = std::get<Path>(object.kind);
        ASSERT_EQ(path.points.size(), c.points);
        EXPECT_EQ(path.closed, c.closed);
        EXPECT_TRUE(path.handles.empty());
        for (const auto& [index, expected] : c.samples) expect_near(path.points[index], expected);
        EXPECT_EQ(object.name, "Kept");
        EXPECT_EQ(object.fill, opaque(9, 9, 9));
        EXPECT_EQ(app.tool, Tool::Subselection);
        EXPECT_EQ(app.previous_tool, Tool::Rectangle);
        EXPECT_FALSE(app.inline_edit_object);
        EXPECT_EQ(app.undo_stack.back().label, "Convert to Path");
        EXPECT_TRUE(app.doc.dirty);
        EXPECT_EQ(app.status, "Converted selection to editable Vector Path (Subselect nodes)");
    }
}

TEST(ConvertToPath, GradientTakesItsStartColour) {
    EditorApp app = app_with_rects(0);
    layer_objects(app).push_back(
        new_object(Gradient{{30, 40}, {10, 20}, opaque(255, 0, 0), opaque(0, 0, 255), false}, std::nullopt, std::nullopt));
    app.primary_selection = 0;
    convert_to_path(app);
    const Obj& object = layer_objects(app)[0];
    EXPECT_EQ(std::get<Path>(object.kind).points, (std::vector<Vec2f>{{10, 20}, {30, 20}, {30, 40}, {10, 40}}));
    EXPECT_EQ(object.fill, opaque(255, 0, 0));
}

TEST(ConvertToPath, RefusalsAndSilentKinds) {
    struct Case {
        Shape shape;
        const char* status;
    };
    const Case cases[] = {
        {Path{{{0, 0}, {1, 1}}, false, {}}, "Selection is already an editable Vector Path"},
        {Text{{0, 0}, "Hi", 24, false, false, ""}, "Text outlines are not available; the text object was left unchanged"},
        {Bitmap{}, "before"},
        {Group{}, "before"},
        {SymbolInstance{}, "before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        EditorApp app = app_with_rects(0);
        layer_objects(app).push_back(new_object(c.shape, std::nullopt, std::nullopt));
        app.primary_selection = 0;
        app.status = "before";
        convert_to_path(app);
        EXPECT_EQ(app.status, c.status);
        EXPECT_TRUE(app.undo_stack.empty());
        EXPECT_EQ(app.tool, Tool::Pointer);
    }
}

TEST(ConvertToPath, FinishesPenPathInProgress) {
    EditorApp app = app_with_rects(1);
    app.primary_selection = 0;
    app.tool = Tool::Pen;
    app.pen_points = {{0, 0}, {5, 5}};
    convert_to_path(app);
    ASSERT_EQ(layer_objects(app).size(), 2u);
    EXPECT_TRUE(std::holds_alternative<Path>(layer_objects(app)[0].kind));
    EXPECT_FALSE(std::get<Path>(layer_objects(app)[1].kind).closed);
    ASSERT_EQ(app.undo_stack.size(), 2u);
    EXPECT_EQ(app.undo_stack[0].label, "Convert to Path");
    EXPECT_EQ(app.undo_stack[1].label, "Draw Path");
    EXPECT_EQ(app.tool, Tool::Subselection);
    EXPECT_EQ(app.previous_tool, Tool::Pen);
    EXPECT_EQ(app.status, "Converted selection to editable Vector Path (Subselect nodes)");
}

TEST(ConvertToSymbol, AddsDefinitionAndInstanceAbove) {
    EditorApp app = app_with_rects(0);
    Obj star = new_object(Polygon{{50, 60}, 30, 4, 1.0f, 0.785398f}, opaque(1, 1, 1), std::nullopt);
    star.name = "Star";
    layer_objects(app).push_back(star);
    app.doc.symbols = {SymbolDef{0, "A", "Button", {}}, SymbolDef{1, "B", "Button", {}}};
    app.primary_selection = 0;
    app.fill_color = opaque(7, 7, 7);
    convert_to_symbol(app);
    ASSERT_EQ(app.doc.symbols.size(), 3u);
    const SymbolDef& symbol = app.doc.symbols.back();
    EXPECT_EQ(symbol.id, 2u);
    EXPECT_EQ(symbol.name, "Star Symbol");
    EXPECT_EQ(symbol.kind, "Graphic");
    ASSERT_EQ(symbol.objects.size(), 1u);
    EXPECT_EQ(symbol.objects[0], star);
    ASSERT_EQ(layer_objects(app).size(), 2u);
    EXPECT_EQ(layer_objects(app)[0], star);
    const Obj& instance_object = layer_objects(app)[1];
    const SymbolInstance& instance = std::get<SymbolInstance>(instance_object.kind);
    EXPECT_EQ(instance.symbol_id, 2u);
    expect_near(instance.at, object_bounds(star)->min);
    EXPECT_EQ(instance.scale, (Vec2f{1, 1}));
    EXPECT_EQ(instance_object.name, "Symbol 3");
    EXPECT_EQ(instance_object.fill, opaque(7, 7, 7));
    EXPECT_EQ(app.primary_selection, 1u);
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_EQ(app.status, "Converted to symbol: Star Symbol");
}

TEST(ConvertToSymbol, NeverReusesAnIdOfALoadedDocument) {
    const std::pair<std::vector<std::uint64_t>, std::uint64_t> cases[] = {
        {{}, 0},
        {{0, 5}, 6},  // two symbols, but id 2 would not collide only by luck
        {{1}, 2},
        {{std::numeric_limits<std::uint64_t>::max(), 0, 1}, 2},
    };
    for (const auto& [ids, expected] : cases) {
        EditorApp app = app_with_rects(1);
        app.doc.symbols.clear();
        for (std::uint64_t id : ids) app.doc.symbols.push_back(SymbolDef{id, "S", "Graphic", {}});
        app.primary_selection = 0;
        convert_to_symbol(app);
        EXPECT_EQ(app.doc.symbols.back().id, expected);
    }
}

TEST(ConvertToSymbol, RefusesWithoutPrimary) {
    EditorApp app = app_with_rects(1);
    app.selection = {0};
    convert_to_symbol(app);
    EXPECT_EQ(app.status, "Select an object to convert to a Symbol");
    EXPECT_TRUE(app.undo_stack.empty());
}

TEST(CopyCss, HandsRulesToCopyTextOutput) {
    EditorApp app = app_with_rects(2);
    app.status = "before";
    copy_css_rules(app);
    EXPECT_EQ(app.status, "before");
    EXPECT_FALSE(app.window_requests.copy_text);

    app.primary_selection = 1;
    copy_css_rules(app);
    EXPECT_EQ(app.window_requests.copy_text, object_css_rules(layer_objects(app)[1]));
    EXPECT_EQ(app.quick_action_section, 4u);
    EXPECT_EQ(app.status, "Copied CSS3 rules to clipboard");
    EXPECT_TRUE(app.undo_stack.empty());
    EXPECT_FALSE(app.doc.dirty);

    // Without the window the rules reach no clipboard, and the status says so.
    app.window_requests.headless = true;
    copy_css_rules(app);
    EXPECT_EQ(app.status, "Made CSS3 rules; nothing was copied: there is no clipboard without the window");
}
