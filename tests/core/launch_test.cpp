/*
 * Follows a start of the editor from the command-line words to the finished state.
 * parse_launch_options turns the words into LaunchOptions or an error, and create_editor_state
 * applies them with the help of callbacks in StartServices. FakeServices supplies callbacks that
 * record their calls, so the tests can check what was called, in which order, and which status
 * message wins. The tests that build a state share a fixture that fixes the answer of the theme
 * probe.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/files/document_files.h"
#include "app/shell/launch.h"
#include "doc/document.h"
#include "platform/theme_probe.h"

using namespace tavorline;

namespace {

struct ParseCase {
    std::vector<std::string> args;
    LaunchOptions expected;
};

// Starts from the default options, so a row names only what its arguments change and everything
// else is checked to be untouched.
LaunchOptions with(auto&& edit) {
    LaunchOptions options;
    edit(options);
    return options;
}

// Compares member by member, so a member added to LaunchOptions goes unchecked until it gets a
// line here.
void expect_same(const LaunchOptions& actual, const LaunchOptions& expected, const std::string& label) {
    EXPECT_EQ(actual.tab, expected.tab) << label;
    EXPECT_EQ(actual.file, expected.file) << label;
    EXPECT_EQ(actual.state, expected.state) << label;
    EXPECT_EQ(actual.screenshot, expected.screenshot) << label;
    EXPECT_EQ(actual.demo, expected.demo) << label;
    EXPECT_EQ(actual.splash, expected.splash) << label;
    EXPECT_EQ(actual.new_document, expected.new_document) << label;
    EXPECT_EQ(actual.about, expected.about) << label;
    EXPECT_EQ(actual.inner_size, expected.inner_size) << label;
}

}  // namespace

TEST(LaunchOptions, ParsesTheDesktopOptions) {
    // A repeated value option keeps the last value, but of several file names the first is kept,
    // even an empty one. The tab number is stored as given, here 7, and limited only when the
    // state is built; a window size is already raised to the minimum while parsing.
    const std::vector<ParseCase> cases = {
        {{}, {}},
        {{"--demo", "--splash", "--about", "--new"}, with([](auto& o) { o.demo = o.splash = o.about = o.new_document = true; })},
        {{"--tab", "2"}, with([](auto& o) { o.tab = 2; })},
        {{"--tab", "+7"}, with([](auto& o) { o.tab = 7; })},
        {{"--state", "ai-chat"}, with([](auto& o) { o.state = "ai-chat"; })},
        {{"--screenshot", "out.png", "--screenshot", "b.png"}, with([](auto& o) { o.screenshot = "b.png"; })},
        // A value option consumes the next word, whatever it is.
        {{"--screenshot", "--demo"}, with([](auto& o) { o.screenshot = "--demo"; })},
        {{"a.lx.png", "b.lx.png"}, with([](auto& o) { o.file = "a.lx.png"; })},
        {{"", "b.lx.png"}, with([](auto& o) { o.file = ""; })},
        {{"--size", "1600x900"}, with([](auto& o) { o.inner_size = {1600, 900}; })},
        {{"--size", "800x500"}, with([](auto& o) { o.inner_size = {960, 640}; })},
    };
    for (const ParseCase& test : cases) {
        // Joins the words as "[--tab][2]", so a failure names its row and an empty word remains
        // visible.
        std::string label;
        for (const auto& arg : test.args) label += "[" + arg + "]";
        Result<LaunchOptions> parsed = parse_launch_options(test.args);
        // Must be ASSERT, since the next line takes the options out of the result.
        ASSERT_TRUE(parsed) << label << ": " << parsed.error();
        expect_same(*parsed, test.expected, label);
    }
}

// An option the editor does not know, or a value it cannot read, stops the
// start with a message naming it instead of opening a window that ignores it.
TEST(LaunchOptions, RefusesUnknownOptionsAndUnreadableValues) {
    struct RefusedCase {
        std::vector<std::string> args;
        std::string error;
    };
    // A value option takes the next word first and judges it afterwards, so "--tab --new"
    // complains about the value '--new'. A good value does not excuse a bad repeat: "--tab 3 --tab
    // x" fails. Option names and the x in a size are case-sensitive, and a number too long to hold
    // is refused, not cut.
    const std::vector<RefusedCase> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"a.lx.png", "-x"}, "unknown option '-x'"},
        {{"--DEMO"}, "unknown option '--DEMO'"},
        {{"--tab"}, "--tab needs a value"},
        {{"--demo", "--size"}, "--size needs a value"},
        {{"--tab", "--new"}, "--tab takes a whole number, not '--new'"},
        {{"--tab", "-1"}, "--tab takes a whole number, not '-1'"},
        {{"--tab", "+"}, "--tab takes a whole number, not '+'"},
        {{"--tab", "3", "--tab", "x"}, "--tab takes a whole number, not 'x'"},
        {{"--tab", "99999999999999999999999"}, "--tab takes a whole number, not '99999999999999999999999'"},
        {{"--size", "abc"}, "--size takes <W>x<H> such as 1360x860, not 'abc'"},
        {{"--size", "1600X900"}, "--size takes <W>x<H> such as 1360x860, not '1600X900'"},
        {{"--size", "1600x900", "--size", "1600"}, "--size takes <W>x<H> such as 1360x860, not '1600'"},
        {{"--state", "nosuch"},
         "unknown --state 'nosuch' (one of menu, flyout, find-replace, tools-floating, file-dialog, command-palette, "
         "mcp-console, saved-commands, ai-chat, ai-settings, updates)"},
        {{"--state", "--demo"},
         "unknown --state '--demo' (one of menu, flyout, find-replace, tools-floating, file-dialog, command-palette, "
         "mcp-console, saved-commands, ai-chat, ai-settings, updates)"},
    };
    for (const RefusedCase& test : cases) {
        Result<LaunchOptions> parsed = parse_launch_options(test.args);
        ASSERT_FALSE(parsed) << test.error;
        EXPECT_EQ(parsed.error(), test.error);
    }
}

TEST(LaunchOptions, WindowSizeSidesAreRaisedToTheMinimumAndCapped) {
    struct SizeCase {
        std::string text;
        std::optional<WindowSize> expected;
    };
    // nullopt means the text is not a size at all; a readable but unusable side is corrected
    // instead. NaN and negative sides become the minimum, 960 wide or 640 high, and each side is
    // handled on its own, so "nanx900" keeps its 900. One plus sign is allowed, a second sign is
    // not.
    const std::vector<SizeCase> cases = {
        {"1600x900", WindowSize{1600, 900}},
        {"+1600.5x900", WindowSize{1600.5f, 900}},
        {"1e3x7e2", WindowSize{1000, 700}},
        {"nanx900", WindowSize{960, 900}},
        {"1200xNaN", WindowSize{1200, 640}},
        {"-5x-5", WindowSize{960, 640}},
        // Infinite and huge sides stop at the maximum instead of failing in the driver.
        {"infx900", WindowSize{kMaximumWindowSide, 900}},
        {"1e300x1e999", WindowSize{kMaximumWindowSide, kMaximumWindowSide}},
        {"99999x1200", WindowSize{kMaximumWindowSide, 1200}},
        {"1600x900x2", std::nullopt},
        {" 1600x900", std::nullopt},
        {"1600x", std::nullopt},
        {"x900", std::nullopt},
        {"++1600x900", std::nullopt},
        {"+-1600x900", std::nullopt},
        {"nan(1)x900", std::nullopt},
        {"0x10x900", std::nullopt},
    };
    for (const SizeCase& test : cases) EXPECT_EQ(parse_window_size(test.text), test.expected) << test.text;
}

namespace {

// Stand-ins for the file layer and the saved workspace, recording the order.
struct FakeServices {
    // One entry for each callback run, in order: "open <path>", "restore" or "preset <name>".
    std::vector<std::string> calls;
    bool restore_brings_documents = true;
    bool open_fails = false;

    // The callbacks hold a pointer to this object, so it must outlive them. They read the two
    // flags when called, so a flag changed later still takes effect.
    StartServices services() {
        StartServices services;
        services.open_document = [this](EditorApp& app, const std::string& path) -> Result<void> {
            calls.push_back("open " + path);
            if (open_fails) {
                // Worded differently from what the start should finally show, so a test can tell
                // whether this message was replaced.
                app.status = "Could not open: nope";
                return make_error("nope");
            }
            Document doc = new_default_document(100, 100);
            doc.name = path;
            // The copy goes into the list before doc is moved into app.doc, and active_document
            // then points to the entry just added.
            app.documents.push_back(clone_document(doc));
            app.active_document = app.documents.size() - 1;
            app.doc = std::move(doc);
            app.status = "Opened " + path;
            return {};
        };
        // Sets the tools zone and hides the welcome screen even when it brings no documents, and
        // reports success either way. The zone Right differs from the one "tools-floating" asks
        // for, which shows whose setting came last.
        services.restore_workspace = [this](EditorApp& app) {
            calls.push_back("restore");
            if (restore_brings_documents) {
                Document saved = new_default_document(300, 200);
                saved.name = "saved.lx.png";
                app.documents = {clone_document(saved)};
                app.active_document = 0;
                app.doc = std::move(saved);
            }
            app.tools_zone = ToolsZone::Right;
            app.welcome_visible = false;
            return true;
        };
        services.apply_workspace_preset = [this](EditorApp& app, const std::string& name) {
            calls.push_back("preset " + name);
            PanelGroup group;
            group.id = 7;
            // Layers comes first, and it is the panel the flyout state is expected to open.
            group.tabs = {PanelKind::Layers, PanelKind::Pages};
            app.panel_groups = {group};
        };
        return services;
    }
};

// With a fixed answer the results do not depend on the desktop the tests run on; TearDown takes
// the answer away again so that it cannot leak into other tests.
class LaunchState : public ::testing::Test {
protected:
    void SetUp() override { set_theme_probe_answer_for_testing(false); }
    void TearDown() override { set_theme_probe_answer_for_testing(std::nullopt); }
};

}  // namespace

TEST_F(LaunchState, AppliesOptionsInOrder) {
    FakeServices fake;
    fake.restore_brings_documents = false;
    // Clears the record first, so calls describes only the latest start. The parse result is used
    // unchecked, so the arguments must be valid.
    auto state = [&](std::vector<std::string> args) {
        fake.calls.clear();
        return create_editor_state(*parse_launch_options(args), fake.services());
    };

    EditorApp app = state({"--tab", "7", "--new", "--about"});
    // The requested tab 7 is limited to 3.
    EXPECT_EQ(app.panel_mode_tab, 3u);
    EXPECT_TRUE(app.about_visible);
    EXPECT_TRUE(fake.calls.empty()) << "--new skips the restore";
    EXPECT_EQ(app.status, "Ready — Tavorline");

    // --new drops the welcome screen even when --splash asks for it; in a screenshot run --splash
    // is honoured.
    EXPECT_TRUE(state({"--splash", "--new"}).welcome_visible == false);
    EXPECT_TRUE(state({"--splash", "--screenshot", "x.png"}).welcome_visible);

    EditorApp demo = state({"--demo", "--new"});
    EXPECT_FALSE(demo.doc.pages[0].layers[0].objects.empty());

    EXPECT_EQ(state({"--state", "menu", "--new"}).open_top_menu, std::optional<std::size_t>(0));
    EXPECT_TRUE(state({"--state", "find-replace", "--new"}).find_replace_visible);
    EXPECT_TRUE(state({"--state", "command-palette", "--new"}).command_palette_visible);
    EXPECT_TRUE(state({"--state", "mcp-console", "--new"}).mcp_console_visible);
    EXPECT_TRUE(state({"--state", "saved-commands", "--new"}).saved_commands_visible);
    EXPECT_TRUE(state({"--state", "ai-settings", "--new"}).ai_settings_visible);
    EXPECT_TRUE(state({"--state", "updates", "--new"}).update_check_visible);
    EditorApp chat = state({"--state", "ai-chat", "--new"});
    EXPECT_TRUE(chat.ai_chat_visible);
    EXPECT_EQ(chat.bottom_tab, 2u) << "answers arrive only while the Intelligence tab is drawn";
    EditorApp browser = state({"--state", "file-dialog", "--new"});
    EXPECT_TRUE(browser.file_browser_visible);
    EXPECT_EQ(browser.browser_mode, BrowserMode::Open);

    EditorApp flyout = state({"--state", "flyout", "--splash", "--screenshot", "s.png"});
    // The preset is the only call: the screenshot run did not restore the workspace.
    EXPECT_EQ(fake.calls, std::vector<std::string>{"preset Iconic Mode"});
    EXPECT_EQ(flyout.iconic_flyout_kind, PanelKind::Layers);
    EXPECT_FALSE(flyout.welcome_visible) << "a recognised state closes the welcome screen";
}

TEST_F(LaunchState, RestoredWorkspaceOverridesStateButNotInScreenshotOrNewRuns) {
    FakeServices fake;
    // The state asks for floating tools and the restore sets Right, so finding Right proves that
    // the restore comes after the state.
    EditorApp restored = create_editor_state(*parse_launch_options({"--state", "tools-floating"}), fake.services());
    EXPECT_EQ(restored.tools_zone, ToolsZone::Right);
    EXPECT_EQ(restored.status, kRestoredSessionStatus);

    for (std::vector<std::string> args : {std::vector<std::string>{"--state", "tools-floating", "--new"},
                                          std::vector<std::string>{"--state", "tools-floating", "--screenshot", "a.png"}}) {
        fake.calls.clear();
        EditorApp app = create_editor_state(*parse_launch_options(args), fake.services());
        EXPECT_EQ(app.tools_zone, ToolsZone::Floating);
        EXPECT_TRUE(fake.calls.empty()) << "a screenshot run must never read or replace the user's workspace";
    }
}

TEST_F(LaunchState, FileFromCommandLineStaysOpenAfterRestore) {
    FakeServices fake;
    EditorApp app = create_editor_state(*parse_launch_options({"art.lx.png", "other.lx.png"}), fake.services());
    // The restore replaces the list of documents, so the file has to be opened after it to remain
    // in the list. Of the two names only the first is opened.
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"restore", "open art.lx.png"}));
    ASSERT_EQ(app.documents.size(), 2u);
    EXPECT_EQ(app.documents[0].name, "saved.lx.png");
    EXPECT_EQ(app.doc.name, "art.lx.png");
    EXPECT_EQ(app.active_document, 1u);
    // The fake open leaves "Opened art.lx.png", yet the message about the restored session wins.
    EXPECT_EQ(app.status, kRestoredSessionStatus);
}

TEST_F(LaunchState, StatusAfterStartFollowsPrecedence) {
    // From strongest to weakest: a failed open, a restored session, then a successful open.
    FakeServices fake;
    fake.open_fails = true;
    fake.restore_brings_documents = false;

    EditorApp failed = create_editor_state(*parse_launch_options({"missing.lx.png", "--new"}), fake.services());
    EXPECT_EQ(failed.status, "Could not open missing.lx.png: nope")
        << "the file named with the open error itself, not the open's own message";

    // Without --new the restore does run and succeeds, so two messages compete here.
    EditorApp after_restore = create_editor_state(*parse_launch_options({"missing.lx.png"}), fake.services());
    EXPECT_EQ(after_restore.status, "Could not open missing.lx.png: nope")
        << "the failure outranks the restored session";

    fake.open_fails = false;
    EditorApp opened = create_editor_state(*parse_launch_options({"a.lx.png", "--new"}), fake.services());
    EXPECT_EQ(opened.status, "Opened a.lx.png");

    // With the real open, the file that could not be read is named.
    StartServices real = fake.services();
    // Only the opening is real. The restore stays a fake, and --new keeps it from being called.
    real.open_document = open_document_path;
    EditorApp missing =
        create_editor_state(*parse_launch_options({"/no/such/folder/missing.lx.png", "--new"}), real);
    // The ending is the system's own text for a missing file, so the folder in the path must not
    // exist.
    EXPECT_EQ(missing.status,
              "Could not open /no/such/folder/missing.lx.png: Could not read the file: No such file or directory");
}
