#include <gtest/gtest.h>

#include <imgui_internal.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

#include "app/dialogs/canvas_size_dialog.h"
#include "app/files/file_browser.h"
#include "app/files/file_browser_request.h"
#include "dialogs/dialog_rows.h"
#include "dialogs/document_dialogs.h"
#include "dialogs/file_browser/file_browser_window.h"
#include "doc/document.h"
#include "../core/files_fixture.h"
#include "../support/states.h"
#include "ui_harness.h"

using namespace tavorline;
using tavorline::ui_test::UiHarness;
namespace fs = std::filesystem;

namespace {

// The browser's body in a window of its own while the browser is open, as
// the windows step draws it.
std::function<void()> browser_drawing(EditorApp& app) {
    return [&app, palette = app.palette, close = false]() mutable {
        if (!app.file_browser_visible) return;
        ImGui::SetNextWindowPos(ImVec2(200, 100));
        ImGui::SetNextWindowSize(ImVec2(780, 500));
        ImGui::Begin("File Browser");
        file_browser_body(app, palette, close);
        ImGui::End();
    };
}

// The browser's list of rows as the last frame drew it.
ImGuiWindow* browser_rows() {
    ImGuiWindow* rows = nullptr;
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
        if (std::string_view(window->Name).find("browser_rows") != std::string_view::npos) rows = window;
    }
    return rows;
}

// Types `text` into a drag field whose centre is given: a Ctrl+click turns
// it into a text field with everything selected, then Enter applies.
void type_into_drag(UiHarness& ui, const std::function<void()>& draw, ImVec2 centre, const char* text) {
    ui.move_mouse(centre);
    ui.frame(draw);
    ui.io().KeyCtrl = true;
    ui.set_mouse_button(0, true);
    ui.frame(draw);
    ui.set_mouse_button(0, false);
    ui.frame(draw);
    ui.io().KeyCtrl = false;
    ui.io().AddInputCharactersUTF8(text);
    ui.frame(draw);
    ui.press_key(Key::Enter);
    ui.frame(draw);
    ui.frame(draw);
}

// The centre of the item with the label in the named window, found by
// moving the pointer down a column until the item is hovered.
std::optional<ImVec2> find_item(UiHarness& ui, const std::function<void()>& draw, const char* window_name,
                                const char* label, float x) {
    for (float y = 0; y < 860; y += 3) {
        ui.move_mouse(ImVec2(x, y));
        ImGuiID wanted = 0;
        ui.frame([&] {
            draw();
            if (ImGuiWindow* window = ImGui::FindWindowByName(window_name)) wanted = window->GetID(label);
        });
        if (ImGui::GetCurrentContext()->HoveredId == wanted && wanted != 0) return ImVec2(x, y + 3);
    }
    return std::nullopt;
}


}  // namespace

TEST(DialogFields, TypedValuesAreHeldToTheRangeAndInfinityIsIgnored) {
    UiHarness ui;
    float width = 1920;
    ImVec2 centre;
    auto draw = [&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(400, 200));
        ImGui::Begin("fields", nullptr, ImGuiWindowFlags_NoDecoration);
        ImGui::SetNextItemWidth(200);
        dialog_drag_float("##width", width, 2.0f, 1.0f, 16384.0f, "%.0f");
        ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
        centre = ImVec2((min.x + max.x) / 2, (min.y + max.y) / 2);
        ImGui::End();
    };
    ui.frame(draw);
    struct Case {
        const char* typed;
        float held;
    };
    // "1e39" is infinity as a float: the field stays as it was.
    for (Case c : {Case{"0", 1.0f}, Case{"99999", 16384.0f}, Case{"640", 640.0f}, Case{"nan", 640.0f},
                   Case{"1e39", 640.0f}}) {
        type_into_drag(ui, draw, centre, c.typed);
        EXPECT_EQ(width, c.held) << c.typed;
        EXPECT_TRUE(std::isfinite(width));
    }
}

TEST(CanvasSizeBody, TypedUnitsConvertAndConstrain) {
    UiHarness ui;
    EditorApp app = test_app_state();
    Page& page = current_page_mut(app.doc);
    page.width = 1920;
    page.height = 1080;
    app.doc.dpi = 144;
    open_canvas_size_dialog(app);
    app.canvas_size_unit = SizeUnit::In;
    Palette palette = app.palette;
    bool finished = false;
    auto draw = [&] {
        ImGui::SetNextWindowPos(ImVec2(100, 100));
        ImGui::SetNextWindowSize(ImVec2(560, 0));
        ImGui::Begin("Canvas Size & Resolution");
        canvas_size_body(app, palette, finished);
        ImGui::End();
    };
    std::optional<ImVec2> width_field = find_item(ui, draw, "Canvas Size & Resolution", "##canvas_width", 230);
    ASSERT_TRUE(width_field);
    // Frames with no edit give back the stored pixels.
    EXPECT_EQ(app.new_doc_size, (Vec2f{1920, 1080}));
    // The width has the keyboard since the dialog opened: typing replaces it.
    ui.io().AddInputCharactersUTF8("10");
    ui.frame(draw);
    ui.press_key(Key::Enter);
    ui.frame(draw);
    ui.frame(draw);
    EXPECT_FLOAT_EQ(app.new_doc_size.x, 1440.0f);
    EXPECT_FLOAT_EQ(app.new_doc_size.y, 1080.0f);

    app.canvas_size_unit = SizeUnit::Px;
    app.new_doc_size = {1920, 1080};
    app.constrain_proportions = true;
    type_into_drag(ui, draw, *width_field, "960");
    EXPECT_FLOAT_EQ(app.new_doc_size.x, 960.0f);
    EXPECT_FLOAT_EQ(app.new_doc_size.y, 540.0f);
    EXPECT_FALSE(finished);
}

TEST(FileBrowserBody, ADoubleClickOverARelistingSavesNothing) {
    tavorline::testing::ScratchFolder folder;
    fs::create_directory(folder.file("inner"));
    std::ofstream(folder.file("inner") + "/victim.png") << "";
    UiHarness ui;
    EditorApp app = test_app_state();
    app.browser_folder = folder.path.string();
    app.doc.dirty = true;
    open_file_browser(app, BrowserMode::Save);
    const std::function<void()> draw = browser_drawing(app);
    ui.frame(draw);
    ImGuiWindow* rows = browser_rows();
    ASSERT_NE(rows, nullptr);
    ImVec2 first_row(rows->Pos.x + 80, rows->Pos.y + 11);

    // Two quick clicks on the first row: the folder, then the file that took its place.
    ui.move_mouse(first_row);
    ui.frame(draw);
    for (int click = 0; click < 2; ++click) {
        ui.set_mouse_button(0, true);
        ui.frame(draw);
        ui.set_mouse_button(0, false);
        ui.frame(draw);
    }
    EXPECT_EQ(app.browser_folder, folder.file("inner"));
    EXPECT_EQ(app.browser_file_name, "victim.png");
    EXPECT_TRUE(app.file_browser_visible) << "no confirmation";
    EXPECT_EQ(fs::file_size(folder.file("inner") + "/victim.png"), 0u) << "the file never seen is not overwritten";
    EXPECT_TRUE(app.doc.dirty);

    // A double-click whose both clicks hit the file row asks before it saves over it.
    ui.advance(1.0f);  // a new pair of clicks
    ui.frame(draw);
    for (int click = 0; click < 2; ++click) {
        ui.set_mouse_button(0, true);
        ui.frame(draw);
        ui.set_mouse_button(0, false);
        ui.frame(draw);
    }
    ASSERT_TRUE(app.browser_replace);
    EXPECT_EQ(fs::file_size(folder.file("inner") + "/victim.png"), 0u);
    EXPECT_TRUE(answer_browser_replace(app, true));
    EXPECT_FALSE(app.file_browser_visible);
    EXPECT_GT(fs::file_size(folder.file("inner") + "/victim.png"), 0u);
    EXPECT_TRUE(app.doc.dirty) << "a .png holds only the flattened picture";
}

// A name that is not UTF-8 is drawn and typed over as its escapes: a click on
// its row fills the field with "caf\\xe9.png", and an edit saves under the
// bytes the field showed, not under U+FFFD.
TEST(FileBrowserBody, ANameThatIsNotUtf8IsTypedOverAsItsEscapes) {
    tavorline::testing::ScratchFolder folder;
    std::ofstream(folder.file("caf\xe9.png")) << "";
    UiHarness ui;
    EditorApp app = test_app_state();
    app.browser_folder = folder.path.string();
    open_file_browser(app, BrowserMode::Save);
    const std::function<void()> draw = browser_drawing(app);
    ui.frame(draw);
    ImGuiWindow* rows = browser_rows();
    ASSERT_NE(rows, nullptr);
    auto click = [&](ImVec2 where) {
        ui.move_mouse(where);
        ui.frame(draw);
        ui.set_mouse_button(0, true);
        ui.frame(draw);
        ui.set_mouse_button(0, false);
        ui.frame(draw);
    };
    click(ImVec2(rows->Pos.x + 80, rows->Pos.y + 11));
    ASSERT_EQ(app.browser_file_name, "caf\xe9.png");

    const std::optional<ImVec2> field = find_item(ui, draw, "File Browser", "##browser_file_name", 600);
    ASSERT_TRUE(field);
    click(*field);
    const ImGuiInputTextState* state = ImGui::GetInputTextState(ImGui::GetActiveID());
    ASSERT_NE(state, nullptr);
    std::string shown(static_cast<std::size_t>(state->CurLenA), '\0');
    ImTextStrToUtf8(shown.data(), static_cast<int>(shown.size()) + 1, state->TextW.Data, nullptr);
    EXPECT_EQ(shown, "caf\\xe9.png") << "the field draws what it holds";

    auto press = [&](Key key) {
        ui.press_key(key);
        ui.frame(draw);
        ui.frame(draw);  // released
    };
    press(Key::End);
    for (int i = 0; i < 4; ++i) press(Key::ArrowLeft);
    ui.io().AddInputCharactersUTF8("-2");
    ui.frame(draw);
    EXPECT_EQ(app.browser_file_name, "caf\xe9-2.png");
    ui.press_key(Key::Enter);
    ui.frame(draw);
    ui.frame(draw);
    EXPECT_FALSE(app.file_browser_visible) << app.status;
    EXPECT_TRUE(fs::is_regular_file(folder.file("caf\xe9-2.png")));
    EXPECT_FALSE(fs::exists(folder.file("caf\xef\xbf\xbd-2.png")));
}

TEST(FileBrowserBody, TheRowsScrollOnlyWhenTheyPassTheList) {
    for (int files : {1, 60}) {
        tavorline::testing::ScratchFolder folder;
        for (int i = 0; i < files; ++i) std::ofstream(folder.file("picture" + std::to_string(i) + ".png")) << "";
        UiHarness ui;
        EditorApp app = test_app_state();
        app.browser_folder = folder.path.string();
        open_file_browser(app, BrowserMode::Open);
        const std::function<void()> draw = browser_drawing(app);
        for (int i = 0; i < 3; ++i) ui.frame(draw);
        ImGuiWindow* rows = browser_rows();
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(rows->ScrollbarY, files > 1) << files << " files";
    }
}
