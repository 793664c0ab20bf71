#include <gtest/gtest.h>

#include <imgui_internal.h>

#include <fmt/format.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "app/edit/selection.h"
#include "app/panels/quick_actions.h"
#include "doc/document.h"
#include "formats/css_rules.h"
#include "layout/chrome/inspector_body.h"
#include "panels/panel_bodies.h"
#include "ui/ui_text.h"
#include "ui_harness.h"
#include "../support/states.h"
#include "panels/tabs/inspector_tabs.h"

using namespace tavorline;
using tavorline::ui_test::UiHarness;

namespace {

constexpr float kPadding = 8.0f;  // the toolkit's default window padding

// A state on an 800 × 600 page whose first layer holds `objects`, the last
// one selected.
EditorApp app_with_objects(std::vector<Obj> objects) {
    EditorApp app = test_app_state();
    app.doc = new_default_document(800.0f, 600.0f);
    Page& page = current_page_mut(app.doc);
    for (Obj& object : objects) page.layers[0].objects.push_back(std::move(object));
    sync_current_state(page);
    app.active_layer = 0;
    if (!objects.empty()) select_only(app, objects.size() - 1);
    app.status.clear();
    return app;
}

Obj rectangle(std::string name) {
    Obj object = new_object(Rect{{10.0f, 10.0f}, {50.0f, 40.0f}, 0.0f, true}, opaque(200, 0, 0), std::nullopt);
    object.name = std::move(name);
    return object;
}

// Draws a panel body the way a panel group does: through the dispatcher,
// into a window of its own at the top-left corner.
class PanelBodyWindow {
public:
    PanelBodyWindow(EditorApp& app, PanelKind kind, ImVec2 size = ImVec2(320.0f, 300.0f))
        : app_(app), kind_(kind), size_(size) {}

    void draw() {
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(size_);
        ImGui::Begin("body", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        if (custom_) custom_();
        else dock_panel_body(app_, kind_);
        end_y = ImGui::GetCursorPosY();
        ImGui::End();
    }

    std::function<void()> drawer() {
        return [this] { draw(); };
    }

    void draw_with(std::function<void()> custom) { custom_ = std::move(custom); }

    float end_y = 0.0f;

private:
    EditorApp& app_;
    PanelKind kind_;
    ImVec2 size_;
    std::function<void()> custom_;
};

ImGuiWindow* body_window() { return ImGui::FindWindowByName("body"); }

// The id of `label` in the body window, under the given pushed ids.
ImGuiID body_id(const char* label, std::initializer_list<std::variant<int, const char*>> path = {}) {
    ImGuiWindow* window = body_window();
    if (!window) return 0;
    ImGuiID seed = window->ID;
    for (const auto& part : path) {
        if (const int* n = std::get_if<int>(&part)) seed = ImHashData(n, sizeof(int), seed);
        else seed = ImHashStr(std::get<const char*>(part), 0, seed);
    }
    return ImHashStr(label, 0, seed);
}

void click(UiHarness& ui, const std::function<void()>& draw, ImVec2 at) {
    ui.move_mouse(at);
    ui.frame(draw);
    ui.set_mouse_button(0, true);
    ui.frame(draw);
    ui.set_mouse_button(0, false);
    ui.frame(draw);
}

// Moves the pointer down the column at `x` until the item `id()` names is
// hovered; its position then, or nothing.
std::optional<ImVec2> find_item(UiHarness& ui, const std::function<void()>& draw, float x,
                                const std::function<ImGuiID()>& id, float bottom = 300.0f) {
    for (float y = 1.0f; y < bottom; y += 2.0f) {
        ui.move_mouse(ImVec2(x, y));
        ui.frame(draw);
        const ImGuiID wanted = id();
        if (wanted != 0 && ImGui::GetCurrentContext()->HoveredId == wanted) return ImVec2(x, y);
    }
    return std::nullopt;
}

// The centre of special character cell (row, column): 28 × 20 cells, 2 px apart.
ImVec2 character_cell(int row, int column) {
    return ImVec2(kPadding + column * 30.0f + 14.0f, kPadding + row * 22.0f + 10.0f);
}

}  // namespace

TEST(QuickPanels, SpecialCharacterCellsInsertAndAppendWhateverSectionWasLeft) {
    EditorApp app = app_with_objects({rectangle("Box")});
    UiHarness ui;
    PanelBodyWindow body(app, PanelKind::SpecialChars);
    app.quick_action_section = 3;  // left by another panel or a shortcut
    auto draw = body.drawer();

    // A rectangle is selected: « becomes a new text at the page centre.
    click(ui, draw, character_cell(1, 0));
    EXPECT_EQ(app.quick_action_section, 0u);
    ASSERT_EQ(current_page_ref(app.doc).layers[0].objects.size(), 2u);
    EXPECT_EQ(std::get<Text>(current_page_ref(app.doc).layers[0].objects[1].kind).text, "«");
    EXPECT_EQ(app.status, "Inserted special character '«'");
    EXPECT_EQ(app.undo_stack.size(), 1u);

    // The new text is selected: © and ◊ are appended to it, a step each.
    click(ui, draw, character_cell(0, 6));
    click(ui, draw, character_cell(4, 8));
    EXPECT_EQ(std::get<Text>(current_page_ref(app.doc).layers[0].objects[1].kind).text, "«©◊");
    EXPECT_EQ(app.status, "Appended '◊' to selected text");
    EXPECT_EQ(app.undo_stack.size(), 3u);

    // The 2 px between two cells is no cell.
    ui.move_mouse(ImVec2(kPadding + 29.0f, kPadding + 10.0f));
    ui.frame(draw);
    EXPECT_EQ(ImGui::GetCurrentContext()->HoveredId, 0u);
    ui.move_mouse(ImVec2(kPadding + 27.5f, kPadding + 19.5f));
    ui.frame(draw);
    EXPECT_EQ(ImGui::GetCurrentContext()->HoveredId, body_id("cell", {0}));
}

TEST(QuickPanels, AutoShapeCellsInsertTheirKind) {
    EditorApp app = test_app_state();
    UiHarness ui;
    PanelBodyWindow body(app, PanelKind::AutoShapes);
    app.quick_action_section = 0;
    auto draw = body.drawer();
    // Row 3, right cell (136 × 20 cells, 3 px apart across, 2 px down).
    click(ui, draw, ImVec2(kPadding + 139.0f + 68.0f, kPadding + 2 * 22.0f + 10.0f));
    EXPECT_EQ(app.quick_action_section, 2u);
    EXPECT_EQ(app.status, "Inserted Auto Shape: Pie");
    // Row 4, left cell.
    click(ui, draw, ImVec2(kPadding + 68.0f, kPadding + 3 * 22.0f + 10.0f));
    EXPECT_EQ(app.status, "Inserted Auto Shape: Doughnut");
    ASSERT_EQ(app.undo_stack.size(), 2u);
    EXPECT_EQ(app.undo_stack.back().label, "Insert Auto Shape");
}

TEST(QuickPanels, CopyCssHandsTheRulesToTheClipboardOutput) {
    EditorApp app = app_with_objects({rectangle("Card")});
    app.doc.dirty = false;
    UiHarness ui;
    PanelBodyWindow body(app, PanelKind::CssProperties);
    app.quick_action_section = 0;
    auto draw = body.drawer();
    auto button = find_item(ui, draw, 30.0f, [] { return body_id("Copy CSS to Clipboard"); });
    ASSERT_TRUE(button.has_value());
    EXPECT_EQ(app.quick_action_section, 4u);
    // The rules sit in a scroll area at most 88 px high above the button.
    ImGuiWindow* area = ImGui::FindWindowByName(
        fmt::format("body/##css_properties_rules_{:08X}", body_window()->GetID("##css_properties_rules")).c_str());
    ASSERT_NE(area, nullptr);
    EXPECT_LE(area->Size.y, 88.0f);
    EXPECT_GT(area->Size.y, 20.0f);

    click(ui, draw, *button);
    ASSERT_TRUE(app.window_requests.copy_text.has_value());
    EXPECT_EQ(*app.window_requests.copy_text, object_css_rules(current_page_ref(app.doc).layers[0].objects[0]));
    EXPECT_EQ(app.status, "CSS properties copied to system clipboard");
    EXPECT_FALSE(app.doc.dirty);
    EXPECT_TRUE(app.undo_stack.empty());

    // A stale primary index shows the prompt instead: no button, no area.
    app.primary_selection = 4;
    app.window_requests.copy_text.reset();
    EXPECT_FALSE(find_item(ui, draw, 30.0f, [] { return body_id("Copy CSS to Clipboard"); }, 120.0f).has_value());
}

TEST(QuickPanels, ImageToolButtonEndsThePenPathAndSelectsTheTool) {
    EditorApp app = test_app_state();
    app.tool = Tool::Pen;
    app.pen_points = {{10.0f, 10.0f}, {90.0f, 10.0f}, {90.0f, 60.0f}};
    app.pen_handles.resize(3);
    UiHarness ui;
    PanelBodyWindow body(app, PanelKind::ImageEditing);
    app.quick_action_section = 4;
    auto draw = body.drawer();
    // The third 22 × 22 button, 4 px apart: Blur.
    click(ui, draw, ImVec2(kPadding + 2 * 26.0f + 11.0f, kPadding + 11.0f));
    EXPECT_EQ(app.quick_action_section, 1u);
    EXPECT_EQ(app.tool, Tool::Blur);
    EXPECT_EQ(app.previous_tool, std::optional<Tool>(Tool::Pen));
    EXPECT_TRUE(app.pen_points.empty());
    ASSERT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.undo_stack.back().label, "Draw Path");
    // The fifth, "Dodge / Burn Tool", selects Dodge.
    click(ui, draw, ImVec2(kPadding + 4 * 26.0f + 11.0f, kPadding + 11.0f));
    EXPECT_EQ(app.tool, Tool::Dodge);
    EXPECT_EQ(app.previous_tool, std::optional<Tool>(Tool::Blur));
}

TEST(QuickPanels, BlurPassOnABitmapIsOneStep) {
    Bitmap bitmap;
    bitmap.size = {3.0f, 1.0f};
    bitmap.pixel_size = bitmap.size;
    bitmap.pixels = {0, 0, 0, 255, 90, 0, 0, 255, 30, 0, 0, 255};
    EditorApp app = app_with_objects({new_object(bitmap, std::nullopt, std::nullopt)});
    UiHarness ui;
    PanelBodyWindow body(app, PanelKind::ImageEditing);
    auto draw = body.drawer();
    auto pass = find_item(ui, draw, kPadding + 10.0f, [] { return body_id("Blur Pass", {"filters_transform", 0}); });
    ASSERT_TRUE(pass.has_value());
    click(ui, draw, *pass);
    EXPECT_EQ(app.status, "Blur applied");
    EXPECT_EQ(app.undo_stack.size(), 1u);
}

TEST(QuickPanels, NarrowImageEditingWrapsTheButtonRowsButNotTheToolRow) {
    EditorApp app = test_app_state();
    UiHarness ui;
    PanelBodyWindow wide(app, PanelKind::ImageEditing, ImVec2(560.0f, 300.0f));
    ui.frame(wide.drawer());
    ui.frame(wide.drawer());
    const float wide_height = wide.end_y;
    const float line = ImGui::GetTextLineHeight();

    // So narrow that every small button takes a line of its own.
    PanelBodyWindow narrow(app, PanelKind::ImageEditing, ImVec2(60.0f, 300.0f));
    ui.frame(narrow.drawer());
    ui.frame(narrow.drawer());
    // The eleven buttons of the two rows, one line each in the wide panel,
    // take nine lines more...
    EXPECT_GE(narrow.end_y - wide_height, 9.0f * line);
    // ...while the tool row keeps its width and runs past the right edge.
    EXPECT_GT(body_window()->ContentSize.x, 150.0f);
    auto first = find_item(ui, narrow.drawer(), kPadding + 4.0f,
                           [] { return body_id("Brighten +", {"adjust_colors", 0}); });
    auto sepia = find_item(ui, narrow.drawer(), kPadding + 4.0f, [] { return body_id("Sepia", {"adjust_colors", 5}); });
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(sepia.has_value());
    EXPECT_GT(sepia->y, first->y);
}

TEST(QuickPanels, DocumentLibraryRowsPlaceTheirOwnSymbol) {
    EditorApp app = test_app_state();
    // Names that repeat and hold format and id characters.
    app.doc.symbols.clear();
    app.doc.symbols.push_back(SymbolDef{0, "Logo##x %s", "Graphic", {}});
    app.doc.symbols.push_back(SymbolDef{5, "Logo##x %s", "Graphic", {}});
    app.primary_selection.reset();
    UiHarness ui;
    PanelBodyWindow body(app, PanelKind::DocumentLibrary);
    app.quick_action_section = 1;
    auto draw = body.drawer();
    const float right = 320.0f - kPadding - 6.0f;  // the button sits at the row's right edge
    auto second = find_item(ui, draw, right, [] { return body_id("Place Instance", {1}); });
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(app.quick_action_section, 3u);
    click(ui, draw, *second);
    EXPECT_EQ(app.status, "Placed Symbol #6 instance");
    ASSERT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.undo_stack.back().label, "Place Symbol");
    const Layer& layer = current_page_ref(app.doc).layers[app.active_layer];
    EXPECT_EQ(std::get<SymbolInstance>(layer.objects[*app.primary_selection].kind).symbol_id, 5u);
}

TEST(QuickPanels, ConvertButtonsOfTheLibraryAndTheSymbolTab) {
    EditorApp app = test_app_state();
    app.primary_selection.reset();
    app.status = "before";
    UiHarness ui;
    PanelBodyWindow body(app, PanelKind::DocumentLibrary);
    auto draw = body.drawer();
    // Disabled without a primary index: a click does nothing.
    auto library_id = [] { return body_id("+ Convert Selection to Symbol (F8)"); };
    auto disabled = find_item(ui, draw, kPadding + 10.0f, library_id, 120.0f);
    ASSERT_TRUE(disabled.has_value());
    EXPECT_TRUE(ImGui::GetCurrentContext()->HoveredIdDisabled);
    click(ui, draw, *disabled);
    EXPECT_EQ(app.status, "before");
    // Enabled with any index, even a stale one: the conversion then refuses.
    app.primary_selection = 99;
    auto library_button = find_item(ui, draw, kPadding + 10.0f, library_id, 120.0f);
    ASSERT_TRUE(library_button.has_value());
    click(ui, draw, *library_button);
    EXPECT_EQ(app.status, "Select an object to convert to a Symbol");
    app.primary_selection.reset();
    app.status = "before";

    // The tab's button is always enabled and reports the refusal.
    body.draw_with([&] { symbol_properties_tab(app, app.palette.text_dim); });
    auto tab_button = find_item(ui, draw, kPadding + 10.0f, [] { return body_id("Convert Selection to Symbol (F8)"); });
    ASSERT_TRUE(tab_button.has_value());
    click(ui, draw, *tab_button);
    EXPECT_EQ(app.status, "Select an object to convert to a Symbol");

    // With a rectangle selected it converts.
    EditorApp with_rect = app_with_objects({rectangle("Rectangle")});
    PanelBodyWindow tab(with_rect, PanelKind::DocumentLibrary);
    tab.draw_with([&] { symbol_properties_tab(with_rect, with_rect.palette.text_dim); });
    click(ui, tab.drawer(), *tab_button);
    ASSERT_EQ(with_rect.doc.symbols.size(), 1u);
    EXPECT_EQ(with_rect.status, "Converted to symbol: Rectangle Symbol");
}

TEST(QuickPanels, CommonLibraryInsertsTheClickedWidgetAndScrollsWhenShort) {
    EditorApp app = test_app_state();
    UiHarness ui;
    PanelBodyWindow body(app, PanelKind::CommonLibrary);
    auto draw = body.drawer();
    auto list = [] {
        ImGuiWindow* window = body_window();
        return ImGui::FindWindowByName(
            fmt::format("body/##common_library_widgets_{:08X}", window->GetID("##common_library_widgets")).c_str());
    };
    auto modal = find_item(ui, draw, kPadding + 30.0f, [&] {
        ImGuiWindow* child = list();
        return child ? ImHashStr("+ Modal Card", 0, child->GetID(6)) : 0u;
    });
    ASSERT_TRUE(modal.has_value());
    click(ui, draw, *modal);
    EXPECT_EQ(app.status, "Inserted Common Library widget: Modal Card");
    ASSERT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.undo_stack.back().label, "Insert Common Library Widget");

    PanelBodyWindow short_body(app, PanelKind::CommonLibrary, ImVec2(320.0f, 90.0f));
    ui.frame(short_body.drawer());
    ui.frame(short_body.drawer());
    ASSERT_NE(list(), nullptr);
    EXPECT_GT(list()->ScrollMax.y, 0.0f);
}

// A dock column stacks its groups with no vertical item spacing pushed; the
// rows of the bodies keep the theme's.
TEST(QuickPanels, BodiesInATightDockColumnKeepTheThemeRowSpacing) {
    EditorApp app = test_app_state();
    app.doc.symbols.clear();
    app.doc.symbols.push_back(SymbolDef{0, "A", "Graphic", {}});
    app.doc.symbols.push_back(SymbolDef{1, "B", "Graphic", {}});
    UiHarness ui;
    const float spacing = ImGui::GetStyle().ItemSpacing.y;
    PanelBodyWindow body(app, PanelKind::DocumentLibrary);
    auto draw_tight = [&](PanelKind kind) {
        body.draw_with([&app, kind] {
            ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 0.0f));
            dock_panel_body(app, kind);
            ImGui::PopStyleVar();
        });
    };
    draw_tight(PanelKind::DocumentLibrary);
    auto draw = body.drawer();
    const float right = 320.0f - kPadding - 6.0f;
    auto first = find_item(ui, draw, right, [] { return body_id("Place Instance", {0}); });
    auto second = find_item(ui, draw, right, [] { return body_id("Place Instance", {1}); });
    auto convert = find_item(ui, draw, kPadding + 10.0f, [] { return body_id("+ Convert Selection to Symbol (F8)"); });
    ASSERT_TRUE(first && second && convert);
    const float line = ImGui::GetTextLineHeight();
    // The search steps 2 px down, so a pitch is known to within 2 px.
    EXPECT_GE(second->y - first->y, line + spacing - 2.0f);
    // The separator between the last row and the button has room of its own.
    EXPECT_GE(convert->y - second->y, line + 2.0f * spacing - 2.0f);

    draw_tight(PanelKind::CommonLibrary);
    ui.frame(draw);
    ui.frame(draw);
    ImGuiWindow* list = ImGui::FindWindowByName(
        fmt::format("body/##common_library_widgets_{:08X}", body_window()->GetID("##common_library_widgets")).c_str());
    ASSERT_NE(list, nullptr);
    EXPECT_GE(list->ContentSize.y, 10.0f * std::floor(line) + 9.0f * spacing - 1.0f);
}

// Every cell's character is in the panel font itself: none falls back to the
// missing-glyph box or to an icon substitute.
TEST(QuickPanels, EverySpecialCharacterHasAGlyphInThePanelFont) {
    UiHarness ui;
    ImFont* font = ui.window.fonts.body;
    ASSERT_NE(font, nullptr);
    for (const SpecialCharacter& character : special_characters()) {
        SCOPED_TRACE(fmt::format("U+{:04X}", static_cast<unsigned>(character.code_point)));
        const ImFontGlyph* glyph = font->FindGlyphNoFallback(static_cast<ImWchar>(character.code_point));
        ASSERT_NE(glyph, nullptr);
        EXPECT_EQ(glyph->Codepoint, character.code_point);  // not remapped to an icon
        EXPECT_TRUE(glyph->Visible);
        EXPECT_EQ(ui_text(character.text), character.text);
    }
}
