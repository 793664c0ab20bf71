/*
 * Pins the values a new editor state starts with, then checks how the theme and view functions
 * change that state and word its status line. The view tests cover the zoom limits, fitting the
 * page to the canvas, refitting when the canvas room changes, and the two full-screen toggles. The
 * faked desktop theme and the environment variables outlive a test, so the tests that change them
 * reset them at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <fmt/format.h>

#include "app/theme.h"
#include "app/view.h"
#include "base/version.h"
#include "platform/theme_probe.h"
#include "test_support.h"

using namespace tavorline;

TEST(NewAppState, StartValues) {
    EditorApp app = test_app_state();
    EXPECT_EQ(app.status, "Ready — Tavorline");
    EXPECT_TRUE(app.undo_stack.empty());
    EXPECT_TRUE(app.redo_stack.empty());
    // The open document and its entry in `documents` are separate objects: only the first carries
    // the starter symbol, while the loop below holds both to the same page and resolution.
    ASSERT_EQ(app.doc.symbols.size(), 1u);
    EXPECT_EQ(app.doc.symbols[0].name, "Primary CTA Button");
    EXPECT_EQ(app.doc.symbols[0].objects[0].name, "Rounded Rectangle");
    ASSERT_EQ(app.documents.size(), 1u);
    EXPECT_TRUE(app.documents[0].symbols.empty());
    for (const Document* doc : {&app.doc, &app.documents[0]}) {
        ASSERT_EQ(doc->pages.size(), 1u);
        EXPECT_EQ(doc->pages[0].name, "Page 1");
        EXPECT_EQ(doc->pages[0].width, 1920.0f);
        EXPECT_EQ(doc->pages[0].height, 1080.0f);
        EXPECT_EQ(doc->dpi, 144u);
    }
    EXPECT_EQ(app.tab_history, (std::vector<std::size_t>{0}));
    EXPECT_EQ(app.swatches.size(), 252u);
    EXPECT_EQ(app.panel_groups.size(), 5u);
    EXPECT_EQ(app.panel_groups[1].active_tab, 2u);
    EXPECT_EQ(app.next_panel_group_id, 100u);
    EXPECT_EQ(app.mcp_request, R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})");
    EXPECT_EQ(app.saved_commands.size(), 5u);
    EXPECT_EQ(app.saved_commands[2], "Distribute 3×3 Guides");
    EXPECT_EQ(app.behaviors.size(), 2u);
    EXPECT_EQ(app.behaviors[1].argument, "Target: _blank");
    EXPECT_EQ(app.theme_mode, ThemeMode::System);
    EXPECT_EQ(app.palette, dark_palette());
    EXPECT_EQ(app.custom_palette, dark_palette());
    EXPECT_EQ(app.fill_color, opaque(232, 163, 61));
    EXPECT_EQ(app.stroke_color, opaque(24, 24, 28));
    EXPECT_TRUE(app.fit_view_requested);
    EXPECT_EQ(app.update_status, fmt::format("Current version: v{}", kProgramVersion));
    EXPECT_TRUE(app.ai_api_key.empty());
    EXPECT_FALSE(app.screenshot_path);
    EXPECT_TRUE(app.file_service);
    EXPECT_TRUE(app.system_clipboard);
}

// The desktop's theme is the window's to ask (see the launch): a new state
// follows dark until then.
TEST(NewAppState, KeepsTheScreenshotPathWithoutAskingTheDesktop) {
    // The probe would now answer "light". A state that asked it would start with the light
    // palette, so staying dark shows that it didn't.
    set_theme_probe_answer_for_testing(true);
    EditorApp app = new_app_state(std::string("shot.png"));
    EXPECT_EQ(app.screenshot_path, std::optional<std::string>("shot.png"));
    EXPECT_FALSE(app.system_theme_light);
    EXPECT_EQ(app.palette, dark_palette());
    EXPECT_EQ(app.custom_palette, dark_palette());
    // Back to dark, since the answer is kept for the tests that run after this one.
    set_theme_probe_answer_for_testing(false);
}

TEST(NewAppState, ReadsTheAiEnvironment) {
    struct Case {
        const char* base_url;  // nullptr: unset
        const char* model;
        std::string expected_url;
        std::string expected_model;
    };
    // Unset and empty differ: an unset address gives the default, an empty one stays empty. In the
    // last row FF and FE cannot occur in UTF-8, and C3 is a lead byte without its continuation.
    const Case cases[] = {
        {nullptr, nullptr, kDefaultAiBaseUrl, ""},
        {"", "", "", ""},
        {"http://127.0.0.1:9/v1", "local-model", "http://127.0.0.1:9/v1", "local-model"},
        {"\xff\xfe", "\xc3", kDefaultAiBaseUrl, ""},  // not valid UTF-8: as if unset
    };
    for (const Case& c : cases) {
        // The variables must be in place before the state is created, because that is when they
        // are read.
        if (c.base_url) setenv("TAVORLINE_AI_BASE_URL", c.base_url, 1);
        else unsetenv("TAVORLINE_AI_BASE_URL");
        if (c.model) setenv("TAVORLINE_AI_MODEL", c.model, 1);
        else unsetenv("TAVORLINE_AI_MODEL");
        EditorApp app = test_app_state();
        EXPECT_EQ(app.ai_base_url, c.expected_url);
        EXPECT_EQ(app.ai_model, c.expected_model);
    }
    unsetenv("TAVORLINE_AI_BASE_URL");
    unsetenv("TAVORLINE_AI_MODEL");
}

TEST(Theme, SetThemeModeReportsAndSwitchesThePalette) {
    EditorApp app = test_app_state();
    set_theme_mode(app, ThemeMode::Light);
    EXPECT_EQ(app.palette, light_palette());
    EXPECT_EQ(app.status, "Theme: Light (RV8 Classic)");
    set_theme_mode(app, ThemeMode::Dark);
    EXPECT_EQ(app.status, "Theme: Dark (RV8 Charcoal)");
    // Following the system gives the dark palette here because this state has not been told of a
    // light desktop.
    set_theme_mode(app, ThemeMode::System);
    EXPECT_EQ(app.palette, dark_palette());
    EXPECT_EQ(app.status, "Theme: System Theme");
    EXPECT_EQ(dark_palette().slice_overlay, (Rgba{0, 70, 36, 85}));
    EXPECT_EQ(light_palette().banner_text, opaque(245, 196, 0));
}

TEST(ThemeProbe, ParsesTheDesktopAnswer) {
    struct Case {
        const char* output;
        bool light;
    };
    // The quoted words are in the form of the GNOME setting, the others a Windows registry
    // listing. The number is matched as text, so 0x1 and 0X1 mean light but 0x00000001 doesn't.
    // Output that isn't recognised, even none at all, means dark.
    const Case cases[] = {
        {"'prefer-light'\n", true},
        {"'prefer-dark'\n", false},
        {"'default'\n", false},
        {"", false},
        {"    AppsUseLightTheme    REG_DWORD    0x1\n", true},
        {"    AppsUseLightTheme    REG_DWORD    0X1\n", true},
        {"    AppsUseLightTheme    REG_DWORD    0x0\n", false},
        {"    AppsUseLightTheme    REG_DWORD    0x00000001\n", false},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_theme_probe_output(c.output), c.light) << c.output;
}

TEST(View, ZoomIsClampedAndReported) {
    EditorApp app = test_app_state();
    set_zoom(app, 100);
    EXPECT_EQ(app.doc.zoom, 64.0f);
    EXPECT_EQ(app.status, "Zoom: 6400%");
    set_zoom(app, 0.01f);
    EXPECT_EQ(app.doc.zoom, 0.06f);
    EXPECT_EQ(app.status, "Zoom: 6%");
    set_zoom(app, 60);
    // 60 * 1.25 is 75, so the relative zoom must obey the upper limit of 64 too.
    zoom_by(app, 1.25f);
    EXPECT_EQ(app.doc.zoom, 64.0f);
    // Comparisons with NaN are false, so a plain clamp would let it through; the zoom has to stay
    // finite.
    set_zoom(app, NAN);
    EXPECT_TRUE(std::isfinite(app.doc.zoom));
}

TEST(View, ZoomToFitUsesTheViewportAndResetsThePan) {
    EditorApp app = test_app_state();
    app.doc.pan = {30, 40};
    zoom_to_fit(app);
    // Equals 0.9 * 980 / 1920; the status rounds it to 46%.
    EXPECT_FLOAT_EQ(app.doc.zoom, 0.459375f);
    EXPECT_EQ(app.status, "Zoom: 46%");
    EXPECT_EQ(app.doc.pan, (Vec2f{0, 0}));

    // A page without a size would mean dividing by zero; the fit must end at the upper zoom limit
    // instead.
    current_page_mut(app.doc).width = 0;
    current_page_mut(app.doc).height = 0;
    zoom_to_fit(app);
    EXPECT_EQ(app.doc.zoom, 64.0f);
    fit_in_window(app);
    EXPECT_EQ(app.status, "Fit in window");
}

// Dual-Column or a pinned inner column narrows the canvas: a fitted page is
// fitted again, any other keeps its zoom and its pan from the centre.
TEST(View, CanvasRoomChangesRefitOnlyAFittedView) {
    EditorApp app = test_app_state();
    app.canvas_viewport_size = {1020, 560};
    zoom_to_fit(app);
    Document fitted = app.doc;
    // The document counts as fitted because its zoom is the one that fits the old room and its pan
    // is zero. The result tells whether it was fitted again.
    EXPECT_TRUE(follow_canvas_room(fitted, {1020, 560}, {775, 560}));
    // The width decides here: it gives about 0.363, while the height would allow 0.9 * 560 / 1080,
    // about 0.467.
    EXPECT_FLOAT_EQ(fitted.zoom, 0.9f * 775 / 1920);
    EXPECT_EQ(fitted.pan, (Vec2f{0, 0}));
    // Back to the wider room: fitted again there.
    EXPECT_TRUE(follow_canvas_room(fitted, {775, 560}, {1020, 560}));
    EXPECT_FLOAT_EQ(fitted.zoom, app.doc.zoom);

    struct Case {
        const char* what;
        float zoom;
        Vec2f pan;
        Vec2f before;
    };
    // One changed pan, zoom or old room is enough to keep the view. In the last row the zoom fits
    // a room 1020 wide, not the 900 given as the old one.
    const Case kept[] = {
        {"panned", app.doc.zoom, {40, -10}, {1020, 560}},
        {"zoomed", 1.0f, {0, 0}, {1020, 560}},
        {"fitted to another room", app.doc.zoom, {0, 0}, {900, 560}},
    };
    for (const Case& c : kept) {
        Document doc = app.doc;
        doc.zoom = c.zoom;
        doc.pan = c.pan;
        EXPECT_FALSE(follow_canvas_room(doc, c.before, {775, 560})) << c.what;
        EXPECT_EQ(doc.zoom, c.zoom) << c.what;
        EXPECT_EQ(doc.pan, c.pan) << c.what;
    }
    Document same = app.doc;
    // An unchanged room reports false even for a fitted page, as there is nothing to refit.
    EXPECT_FALSE(follow_canvas_room(same, {1020, 560}, {1020, 560}));
}

TEST(View, FullScreenToggles) {
    EditorApp app = test_app_state();
    // Hidden beforehand, yet shown after the second toggle: restoring turns all four panels on and
    // doesn't bring back the earlier arrangement.
    app.show_main_toolbar = false;
    toggle_full_screen_canvas(app);
    EXPECT_TRUE(app.panels_hidden);
    EXPECT_FALSE(app.show_tools || app.show_right_dock || app.show_inspector || app.show_main_toolbar);
    EXPECT_EQ(app.status, "Full-Screen Canvas Preview Mode enabled (press Tab or F4 to restore panels)");
    toggle_full_screen_canvas(app);
    EXPECT_FALSE(app.panels_hidden);
    EXPECT_TRUE(app.show_tools && app.show_right_dock && app.show_inspector && app.show_main_toolbar);
    EXPECT_EQ(app.status, "Restored RV8 workspace panels (Tab / F4)");

    toggle_window_fullscreen(app);
    // The toggle leaves a request for the window to carry out. Nothing serves it here, yet the
    // second call asks for the opposite.
    EXPECT_EQ(app.window_requests.fullscreen, true);
    EXPECT_EQ(app.status, "Window Fullscreen ON (F11 to exit)");
    toggle_window_fullscreen(app);
    EXPECT_FALSE(app.window_fullscreen);
    EXPECT_EQ(app.window_requests.fullscreen, false);
    EXPECT_EQ(app.status, "Window Fullscreen OFF");
}
