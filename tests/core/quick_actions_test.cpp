/*
 * Checks the tables behind the quick actions and the edits they make to an EditorApp. The builders
 * put one object on a page and select it; the action tests then look at the document, the
 * selection, the undo stack and the status together. The recurring rule is that a successful edit
 * leaves one undo step, while an action that cannot act leaves none. Targets are found through
 * active_layer and primary_selection, so several tests make those indices stale on purpose. Copied
 * text is looked for in window_requests, not on a real clipboard.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/edit/history.h"
#include "app/edit/object_ops.h"
#include "app/edit/selection.h"
#include "app/arrange/arrange.h"
#include "app/object/live_filters.h"
#include "app/panels/quick_actions.h"
#include "base/utf8.h"
#include "edit_fixture.h"
#include "formats/css_rules.h"

using namespace tavorline;
using namespace tavorline::testing;

namespace {

Obj text_object(std::string text) {
    Text shape;
    shape.at = {10.0f, 10.0f};
    shape.text = text;
    Obj object = new_object(std::move(shape), opaque(0, 0, 0), std::nullopt);
    return object;
}

// `pixels` is RGBA, four bytes a pixel, so callers must pass w × h × 4 bytes: the 3 × 1 bitmap
// further down has 12. Object size and pixel size are equal, so one pixel covers one unit of the
// page.
Obj bitmap_object(std::size_t w, std::size_t h, std::vector<std::uint8_t> pixels) {
    Bitmap bitmap;
    bitmap.size = {float(w), float(h)};
    bitmap.pixel_size = bitmap.size;
    bitmap.pixels = std::move(pixels);
    return new_object(std::move(bitmap), std::nullopt, std::nullopt);
}

// An 800 × 600 page whose first layer holds `object`, selected.
EditorApp app_with_selected(Obj object) {
    EditorApp app = app_with_rects(0);
    layer_objects(app).push_back(std::move(object));
    // The push above goes straight into the layer, so the current state's own layers must be
    // brought up to date here. The state_in_sync checks in the tests depend on it.
    sync_current_state(current_page_mut(app.doc));
    select_only(app, 0);
    return app;
}

// The current page with its layers (and its states' layers) removed, as a
// loaded file may have it.
EditorApp app_with_page_without_layers() {
    EditorApp app = app_with_rects(0);
    Page& page = current_page_mut(app.doc);
    page.layers.clear();
    // States hold layers of their own; clearing only the page would leave the two in disagreement.
    for (AnimationState& state : page.states) state.layers.clear();
    return app;
}

}  // namespace

TEST(QuickActionTables, SpecialCharactersAreTheFortyFiveInOrder) {
    // Each line is one row of nine cells, so a position in this list is also a place in the grid.
    const std::vector<char32_t> expected = {
        0x00A1, 0x00A2, 0x00A3, 0x00A5, 0x20AC, 0x00A7, 0x00A9, 0x00AE, 0x2122,
        0x00AB, 0x00BB, 0x00B0, 0x00B1, 0x00D7, 0x00F7, 0x2248, 0x2260, 0x2264,
        0x2265, 0x221E, 0x2030, 0x2020, 0x2021, 0x2022, 0x2026, 0x00B6, 0x2190,
        0x2191, 0x2192, 0x2193, 0x2194, 0x21D2, 0x0394, 0x03A9, 0x03C0, 0x00B5,
        0x2660, 0x2663, 0x2665, 0x2666, 0x2605, 0x2606, 0x2713, 0x2715, 0x25CA,
    };
    const auto& table = special_characters();
    ASSERT_EQ(table.size(), expected.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        // Each entry is exactly one character, and that character is its code point.
        char32_t decoded = 0;
        // The result is compared with the whole byte length, so a stray byte or a second character
        // after the first fails here.
        ASSERT_EQ(decode_utf8(table[i].text, 0, decoded), table[i].text.size());
        EXPECT_EQ(decoded, expected[i]);
        EXPECT_EQ(table[i].code_point, expected[i]);
    }
    EXPECT_EQ(table[kSpecialCharacterColumns].text, "«");   // first cell of row 2
    EXPECT_EQ(table.back().text, "◊");                      // last cell of row 5
    // With nine columns this is cell 3 × 9 + 8 = 35. Mu is U+03BC and looks the same on screen, so
    // the bytes are spelled out to tell the two apart.
    EXPECT_EQ(table[3 * kSpecialCharacterColumns + 8].text, "\xC2\xB5");  // the micro sign, not mu
}

TEST(QuickActionTables, AutoShapesInKindOrderWithLabelsAndIcons) {
    // Icon numbers in the order of the shape kinds. Several shapes share one, so an icon number
    // does not identify a shape.
    const std::vector<std::uint8_t> icons = {26, 29, 28, 30, 30, 27, 27, 27, 29, 26, 30, 30};
    const auto& table = auto_shape_table();
    ASSERT_EQ(table.size(), icons.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        // The enum value doubles as the table index: reordering the kinds or the rows alone breaks
        // this.
        EXPECT_EQ(static_cast<std::size_t>(table[i].kind), i);
        EXPECT_EQ(table[i].label, auto_shape_name(table[i].kind));
        EXPECT_EQ(table[i].icon, icons[i]);
    }
    // Pie ends row 3, Doughnut starts row 4.
    EXPECT_EQ(table[5].label, "Pie");
    EXPECT_EQ(table[6].label, "Doughnut");
    // Integer division by the column count gives the row. With two columns, 5 / 2 = 2 and 6 / 2 =
    // 3, the third and fourth rows counted from 0.
    EXPECT_NE(5 / kAutoShapeColumns, 6 / kAutoShapeColumns);
    EXPECT_EQ(table[11].label, "Cross");
    EXPECT_EQ(table[11].icon, 30);
}

TEST(QuickActionTables, SectionNumbersAndTheRestShowCss) {
    EXPECT_EQ(quick_action_section_of(0), QuickActionSection::SpecialCharacters);
    EXPECT_EQ(quick_action_section_of(1), QuickActionSection::ImageEditing);
    EXPECT_EQ(quick_action_section_of(2), QuickActionSection::AutoShapes);
    EXPECT_EQ(quick_action_section_of(3), QuickActionSection::DocumentLibrary);
    // The first number past the named sections, one further on and the largest possible one:
    // out-of-range values must still give a valid section.
    for (std::size_t value : {std::size_t{4}, std::size_t{7}, SIZE_MAX}) {
        EXPECT_EQ(quick_action_section_of(value), QuickActionSection::CssProperties) << value;
    }
}

TEST(QuickActionTables, ImageEditingAndCommonLibraryLists) {
    const auto& tools = image_tool_buttons();
    const std::vector<std::pair<Tool, std::uint8_t>> expected_tools = {
        {Tool::MagicWand, 16}, {Tool::Crop, 17}, {Tool::Blur, 36}, {Tool::Sharpen, 37}, {Tool::Dodge, 38}};
    for (std::size_t i = 0; i < tools.size(); ++i) {
        EXPECT_EQ(tools[i].tool, expected_tools[i].first) << i;
        EXPECT_EQ(tools[i].icon, expected_tools[i].second) << i;
    }
    EXPECT_EQ(tools[4].hover, "Dodge / Burn Tool");
    const std::vector<std::string_view> widgets(common_widget_names().begin(), common_widget_names().end());
    EXPECT_EQ(widgets, (std::vector<std::string_view>{"Primary Button", "Checkbox (Checked)", "Radio Button",
                                                      "Text Input Field", "Dropdown ComboBox", "Toggle Switch",
                                                      "Modal Card", "Progress Bar", "Navigation Bar", "Badge Pill"}));
}

TEST(SpecialCharacter, AppendsToTheSelectedTextInAStep) {
    EditorApp app = app_with_selected(text_object("Hello"));
    // With one step already on the stack and the dirty flag cleared, the checks can tell what the
    // insertion itself did: the stack grows from one to two and the flag is set again.
    push_history(app, "Earlier");
    app.doc.dirty = false;
    insert_special_character(app, "©");
    const Obj& object = layer_objects(app)[0];
    EXPECT_EQ(std::get<Text>(object.kind).text, "Hello©");
    // The object's name follows its text, so both must carry the new character.
    EXPECT_EQ(object.name, "Hello©");
    ASSERT_EQ(app.undo_stack.size(), 2u);
    EXPECT_EQ(app.undo_stack.back().label, "Insert Character");
    EXPECT_EQ(layer_objects(app).size(), 1u);
    EXPECT_EQ(app.status, "Appended '©' to selected text");
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_TRUE(state_in_sync(app));
}

TEST(SpecialCharacter, WithoutASelectedTextInsertsANewTextAtTheCentre) {
    struct Case {
        const char* name;
        void (*arrange)(EditorApp&);
    };
    // Four ways to have no usable text: an object of another kind, no selection, an index past the
    // objects and an index past the layers. The lambdas capture nothing, which lets them convert
    // to the plain function pointer in Case.
    const Case cases[] = {
        {"rectangle selected", [](EditorApp&) {}},
        {"nothing selected", [](EditorApp& app) { clear_selection(app); }},
        {"stale primary index", [](EditorApp& app) { app.primary_selection = 9; }},
        {"stale active layer", [](EditorApp& app) { app.active_layer = 9; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorApp app = app_with_selected(rect_at(0.0f, 0.0f, "Box"));
        c.arrange(app);
        // Leftovers of other selections are planted here, so the checks below can tell that the
        // insertion clears them.
        app.cross_layer_selection = {{1, 0}};
        app.selected_points = {2};
        insert_special_character(app, "«");

        // A stale active layer is clamped to the last layer by `add_object`.
        const Layer& layer = current_page_ref(app.doc).layers[app.active_layer];
        ASSERT_FALSE(layer.objects.empty());
        // New objects go to the end of the layer, so the last index is the one that must end up
        // selected.
        const std::size_t index = layer.objects.size() - 1;
        EXPECT_EQ(layer_objects(app)[0].name, "Box");  // the rectangle is left alone
        EXPECT_EQ(layer_objects(app)[0].kind, rect_at(0.0f, 0.0f).kind);
        const Obj& added = layer.objects[index];
        const Text* text = std::get_if<Text>(&added.kind);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text, "«");
        // The centre of the 800 × 600 page: 800 / 2 = 400 and 600 / 2 = 300.
        EXPECT_EQ(text->at, (Vec2f{400.0f, 300.0f}));
        EXPECT_EQ(text->size, 36.0f);
        EXPECT_FALSE(text->bold);
        EXPECT_FALSE(text->italic);
        EXPECT_EQ(text->font_family, "Sans-Serif");
        EXPECT_EQ(added.fill, app.fill_color);
        EXPECT_FALSE(added.stroke.has_value());
        EXPECT_EQ(app.primary_selection, std::optional<std::size_t>(index));
        EXPECT_EQ(app.selection, (std::vector<std::size_t>{index}));
        EXPECT_TRUE(app.cross_layer_selection.empty());
        EXPECT_TRUE(app.selected_points.empty());
        ASSERT_EQ(app.undo_stack.size(), 1u);
        EXPECT_EQ(app.undo_stack.back().label, "Insert Character");
        EXPECT_EQ(app.status, "Inserted special character '«'");
        EXPECT_TRUE(state_in_sync(app));

        undo(app);
        // The count covers all the layers, so it holds whichever layer took the text: after the
        // undo only the rectangle is left.
        std::size_t objects = 0;
        for (const Layer& each : current_page_ref(app.doc).layers) objects += each.objects.size();
        EXPECT_EQ(objects, 1u);
    }
}

// A page without layers drops what `add_object` is given: nothing may claim
// an insertion then, and no step may be left behind.
TEST(QuickActionMends, APageWithoutLayersTakesNoCharacterAndNoInstance) {
    struct Case {
        const char* name;
        void (*act)(EditorApp&);
    };
    const Case cases[] = {
        {"special character", [](EditorApp& app) { insert_special_character(app, "★"); }},
        {"place instance", [](EditorApp& app) { place_symbol_instance(app, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorApp app = app_with_page_without_layers();
        // Symbol 0 exists, so the missing layers are the only reason why placing it cannot work.
        app.doc.symbols.push_back(SymbolDef{0, "Logo Symbol", "Graphic", {}});
        push_history(app, "Earlier");
        // Recording a new edit normally discards the redo steps. A planted one therefore shows
        // whether a step was recorded and then taken back, which the undo stack alone would not
        // reveal.
        app.redo_stack.push_back(make_undo_snapshot(app.doc, "Later"));
        // Index 3 points at no object on this page; it is a marker that must come through
        // unchanged.
        app.primary_selection = 3;
        app.selection = {3};
        app.status = "before";
        app.doc.dirty = false;

        c.act(app);

        ASSERT_EQ(app.undo_stack.size(), 1u);
        EXPECT_EQ(app.undo_stack.back().label, "Earlier");
        ASSERT_EQ(app.redo_stack.size(), 1u);  // the redo step survives too
        EXPECT_EQ(app.primary_selection, std::optional<std::size_t>(3));
        EXPECT_EQ(app.selection, (std::vector<std::size_t>{3}));
        EXPECT_EQ(app.status, "before");
        EXPECT_FALSE(app.doc.dirty);
        EXPECT_TRUE(current_page_ref(app.doc).layers.empty());
    }
}

TEST(PlaceSymbolInstance, PlacesAScaledInstanceUpAndLeftOfTheCentre) {
    EditorApp app = app_with_selected(rect_at(0.0f, 0.0f, "Box"));
    app.doc.symbols.push_back(SymbolDef{4, "Empty Symbol", "Graphic", {}});  // no objects: still placed
    app.cross_layer_selection = {{1, 0}};
    place_symbol_instance(app, 4);

    ASSERT_EQ(layer_objects(app).size(), 2u);
    const Obj& added = layer_objects(app)[1];
    const SymbolInstance* instance = std::get_if<SymbolInstance>(&added.kind);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->symbol_id, 4u);
    // The origin lies 32 units up and left of the page centre: 400 − 32 = 368 and 300 − 32 = 268.
    EXPECT_EQ(instance->at, (Vec2f{368.0f, 268.0f}));
    EXPECT_EQ(instance->scale, (Vec2f{1.2f, 1.2f}));
    EXPECT_EQ(added.fill, app.fill_color);
    EXPECT_EQ(added.stroke, app.stroke_color);
    // Ids count from 0 but the wording counts from 1, so id 4 appears as "Symbol 5" in the name
    // and as "#5" in the status.
    EXPECT_EQ(added.name, "Symbol 5");
    EXPECT_EQ(app.primary_selection, std::optional<std::size_t>(1));
    EXPECT_EQ(app.selection, (std::vector<std::size_t>{1}));
    EXPECT_TRUE(app.cross_layer_selection.empty());
    ASSERT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.undo_stack.back().label, "Place Symbol");
    EXPECT_EQ(app.status, "Placed Symbol #5 instance");
    EXPECT_TRUE(app.doc.dirty);

    undo(app);
    EXPECT_EQ(layer_objects(app).size(), 1u);
    EXPECT_EQ(layer_objects(app)[0].name, "Box");
}

TEST(PlaceSymbolInstance, ConvertingARectangleThenPlacingIt) {
    EditorApp app = app_with_selected(rect_at(0.0f, 0.0f, "Rectangle"));
    convert_to_symbol(app);
    ASSERT_EQ(app.doc.symbols.size(), 1u);
    EXPECT_EQ(app.doc.symbols[0].id, 0u);
    EXPECT_EQ(app.doc.symbols[0].name, "Rectangle Symbol");
    place_symbol_instance(app, app.doc.symbols[0].id);
    EXPECT_EQ(app.status, "Placed Symbol #1 instance");
    // Converting and placing are separate edits with one step each, so the user can undo the
    // placing and keep the symbol.
    EXPECT_EQ(app.undo_stack.size(), 2u);
}

TEST(ImageEditing, ToolButtonsRememberThePreviousToolAndEndAPenPath) {
    EditorApp app = app_with_rects(0);
    app.tool = Tool::Pen;
    app.pen_points = {{10.0f, 10.0f}, {60.0f, 10.0f}, {60.0f, 60.0f}};
    // Handles run parallel to the points, so both lists need the same length before the path is
    // finished.
    app.pen_handles.resize(app.pen_points.size());
    // Leaving the pen ends the path in progress: the three points become one open Path object and
    // the pending list is emptied. Without this the unfinished points would outlive the tool.
    choose_image_tool(app, Tool::Blur);
    EXPECT_EQ(app.tool, Tool::Blur);
    EXPECT_EQ(app.previous_tool, std::optional<Tool>(Tool::Pen));
    EXPECT_TRUE(app.pen_points.empty());
    ASSERT_EQ(layer_objects(app).size(), 1u);
    const Path* path = std::get_if<Path>(&layer_objects(app)[0].kind);
    ASSERT_NE(path, nullptr);
    EXPECT_FALSE(path->closed);

    // The button of the current tool changes nothing more.
    app.tool = Tool::Crop;
    // Hand is a marker. Had the call stored the current tool again, previous_tool would now be
    // Crop.
    app.previous_tool = Tool::Hand;
    choose_image_tool(app, Tool::Crop);
    EXPECT_EQ(app.tool, Tool::Crop);
    EXPECT_EQ(app.previous_tool, std::optional<Tool>(Tool::Hand));
}

TEST(ImageEditing, BlurAndSharpenPassesRecordOneStepThatBringsThePixelsBack) {
    for (ImagePass pass : {ImagePass::Blur, ImagePass::Sharpen}) {
        SCOPED_TRACE(static_cast<int>(pass));
        // Pixels that both filters change.
        EditorApp app = app_with_selected(bitmap_object(3, 1, {0, 0, 0, 255, 90, 0, 0, 255, 30, 0, 0, 255}));
        // The buffer is used like a pointer, so the checks dereference it and compare contents,
        // not addresses. If a pass wrote into a buffer shared with this copy, `before` would
        // change too and the first check would fail.
        const PixelBuffer before = std::get<Bitmap>(layer_objects(app)[0].kind).pixels;
        run_image_pass(app, pass);
        EXPECT_NE(*std::get<Bitmap>(layer_objects(app)[0].kind).pixels, *before);
        ASSERT_EQ(app.undo_stack.size(), 1u);
        undo(app);
        EXPECT_EQ(*std::get<Bitmap>(layer_objects(app)[0].kind).pixels, *before);
    }
    // On a vector object the Blur Pass is the live filter's one step.
    EditorApp app = app_with_selected(rect_at(0.0f, 0.0f));
    run_image_pass(app, ImagePass::Blur);
    ASSERT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.undo_stack.back().label, "Add Live Filter");
    // A colour adjustment of a bitmap records "Adjust Color".
    EditorApp adjusted = app_with_selected(bitmap_object(1, 1, {100, 100, 100, 255}));
    adjust_color(adjusted, color_adjustment_buttons()[0].adjustment);
    // One click must give one step, as with the passes above.
    ASSERT_EQ(adjusted.undo_stack.size(), 1u);
    EXPECT_EQ(adjusted.undo_stack.back().label, "Adjust Color");
}

TEST(ImageEditing, TransformPassesAreTheSelectionTransforms) {
    struct Case {
        ImagePass pass;
        void (*direct)(EditorApp&);
    };
    const Case cases[] = {
        {ImagePass::FlipHorizontal, [](EditorApp& app) { flip_selection(app, true); }},
        {ImagePass::FlipVertical, [](EditorApp& app) { flip_selection(app, false); }},
        {ImagePass::Rotate90, [](EditorApp& app) { rotate_selection_cw(app); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.pass));
        // An open corner 40 wide and 10 high, without symmetry: both flips and the quarter turn
        // each give different points, so a pass wired to the wrong transform shows up.
        Obj path = new_object(Path{{{0, 0}, {40, 0}, {40, 10}}, false, {}}, std::nullopt, opaque(0, 0, 0));
        EditorApp by_panel = app_with_selected(path);
        EditorApp direct = app_with_selected(path);
        run_image_pass(by_panel, c.pass);
        c.direct(direct);
        // Both apps started from equal documents, so equal layers, label and status mean that the
        // panel adds nothing of its own to the direct call.
        EXPECT_EQ(current_page_ref(by_panel.doc).layers, current_page_ref(direct.doc).layers);
        ASSERT_EQ(by_panel.undo_stack.size(), 1u);
        EXPECT_EQ(by_panel.undo_stack.back().label, direct.undo_stack.back().label);
        EXPECT_EQ(by_panel.status, direct.status);
    }
}

TEST(ImageEditing, PassesWithoutAnObjectOnlyReport) {
    for (ImagePass pass : {ImagePass::Blur, ImagePass::Sharpen}) {
        // The page does hold a rectangle, but nothing is selected; a pass must not fall back on
        // it.
        EditorApp app = app_with_rects(1);
        clear_selection(app);
        run_image_pass(app, pass);
        EXPECT_EQ(app.status, "Select an object first");
        EXPECT_TRUE(app.undo_stack.empty());
    }
}

TEST(CssProperties, CopyHandsThePrimaryRulesToTheClipboardAndLeavesTheDocument) {
    EditorApp app = app_with_selected(rect_at(5.0f, 5.0f, "Card"));
    app.doc.dirty = false;
    ASSERT_TRUE(primary_css_rules(app).has_value());
    // Copying is no edit: it leaves a request and a status, but the dirty flag stays clear and no
    // undo step appears.
    EXPECT_TRUE(copy_css_to_clipboard(app));
    ASSERT_TRUE(app.window_requests.copy_text.has_value());
    EXPECT_EQ(*app.window_requests.copy_text, object_css_rules(layer_objects(app)[0]));
    EXPECT_NE(app.window_requests.copy_text->find("Card"), std::string::npos);
    EXPECT_EQ(app.status, "CSS properties copied to system clipboard");
    EXPECT_FALSE(app.doc.dirty);
    EXPECT_TRUE(app.undo_stack.empty());
}

TEST(CssProperties, AStaleOrMissingPrimaryHasNoRules) {
    // The unary plus turns each lambda into a plain function pointer. Without it the three would
    // have different types, and the type of the braced list could not be deduced.
    for (auto arrange : {+[](EditorApp& app) { app.primary_selection = 5; },
                         +[](EditorApp& app) { app.active_layer = 7; },
                         +[](EditorApp& app) { clear_selection(app); }}) {
        EditorApp app = app_with_selected(rect_at(5.0f, 5.0f, "Card"));
        arrange(app);
        app.status = "before";
        EXPECT_FALSE(primary_css_rules(app).has_value());
        // The false result is the only sign of the refusal: no text is requested, and an older
        // status stays in place.
        EXPECT_FALSE(copy_css_to_clipboard(app));
        EXPECT_FALSE(app.window_requests.copy_text.has_value());
        EXPECT_EQ(app.status, "before");
    }
}
