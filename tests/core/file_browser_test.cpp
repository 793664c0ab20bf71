/*
 * Checks how the browser lists, filters, names and navigates, up to but not including the confirm
 * step. browse_directory reads a folder into app.browser_entries, and search, type filter,
 * highlight and clicks then work on that stored list by index. Where the disk does not matter,
 * entries are made by hand with file_entry. Steps within a test share one app and build on each
 * other, so their order counts. Two tests change process-wide state, HOME and the working
 * directory, and put it back before they check their results.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/editor_app.h"
#include "app/files/document_files.h"
#include "app/files/file_browser.h"
#include "app/files/file_browser_request.h"
#include "doc/document.h"
#include "files_fixture.h"
#include "../support/states.h"

using namespace tavorline;
using namespace tavorline::testing;
namespace fs = std::filesystem;

namespace {

// Creates the file or empties an existing one, then fills it with the given number of bytes so
// that its size is known. The stream closes on return, so the file is complete for the next call.
void touch(const std::string& path, std::size_t bytes = 0) {
    std::ofstream out(path, std::ios::binary);
    out << std::string(bytes, 'x');
}

std::vector<std::string> names(const std::vector<BrowserEntry>& entries) {
    std::vector<std::string> result;
    for (const BrowserEntry& entry : entries) result.push_back(entry.name);
    return result;
}

// Fills in by hand what a listing would supply. The path is made up, so such an entry suits only
// checks that do not touch the disk.
BrowserEntry file_entry(const std::string& name, bool folder = false) {
    BrowserEntry entry;
    entry.name = name;
    entry.path = "/x/" + name;
    std::string lowered = name;
    // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
    // for bytes above 127.
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    entry.lowered_name = lowered;
    auto dot = lowered.rfind('.');
    // Only the part after the last dot counts, and a leading dot starts no extension: "x.lx.png"
    // gives "png", while ".png" and "README" give none.
    if (dot != std::string::npos && dot > 0 && lowered != "..") entry.extension = lowered.substr(dot + 1);
    entry.is_folder = folder;
    entry.has_attributes = true;
    return entry;
}

EditorApp browser_app() {
    EditorApp app = test_app_state();
    app.status.clear();
    return app;
}

}  // namespace

TEST(FileBrowserListing, FoldersFirstThenLowerCasedNamesWithOddEntriesKept) {
    ScratchFolder folder;
    // "b" and "B2" tell the sort orders apart: by raw bytes "B2" would come first, by lower-cased
    // names "b" does.
    fs::create_directory(folder.file("b"));
    fs::create_directory(folder.file("B2"));
    fs::create_directory(folder.file("tools.exe"));
    touch(folder.file("Z.png"));
    touch(folder.file("a.png"));
    // The expected rows below leave out "setup.exe" but keep "SETUP.EXE" and the folder
    // "tools.exe".
    touch(folder.file("SETUP.EXE"));
    touch(folder.file("setup.exe"));
    touch(folder.file(".hidden"));
    // Opening a pipe for reading can block until something writes to it, so a listing has to get
    // by without opening its entries.
    ASSERT_EQ(mkfifo(folder.file("pipe").c_str(), 0600), 0);
    fs::create_symlink(folder.file("nowhere"), folder.file("dangling"));
    // The two links point at each other, so following them fails. A link may be created before its
    // target exists, which is why the first call works.
    fs::create_symlink(folder.file("loop2"), folder.file("loop1"));
    fs::create_symlink(folder.file("loop1"), folder.file("loop2"));
    fs::create_directory_symlink(folder.file("b"), folder.file("c-link"));

    EditorApp app = browser_app();
    browse_directory(app, folder.path.string());
    EXPECT_EQ(names(app.browser_entries),
              (std::vector<std::string>{"b", "B2", "c-link", "tools.exe", ".hidden", "a.png", "dangling", "loop1",
                                        "loop2", "pipe", "SETUP.EXE", "Z.png"}));
    EXPECT_EQ(app.browser_address, folder.path.string());
    // Index 6 follows from the order checked above: four folders, then ".hidden" and "a.png".
    const BrowserEntry& dangling = app.browser_entries[6];
    EXPECT_FALSE(dangling.has_attributes) << "a link that leads nowhere is a file without attributes";
    EXPECT_EQ(browser_size_text(dangling), "");
    EXPECT_TRUE(app.browser_entries[2].is_folder) << "links are followed";

    // An unreadable folder lists nothing and says nothing.
    browse_directory(app, folder.file("missing"));
    EXPECT_TRUE(app.browser_entries.empty());
    EXPECT_EQ(app.status, "");
    // The folder still changes, although it could not be read.
    EXPECT_EQ(app.browser_folder, folder.file("missing"));
}

TEST(FileBrowserListing, AttributesAreReadOnceWhenListing) {
    ScratchFolder folder;
    // 3000 bytes are 2.9 KB, and the size text below cuts this to "2 KB" instead of rounding up.
    touch(folder.file("kept.png"), 3000);
    EditorApp app = browser_app();
    browse_directory(app, folder.path.string());
    ASSERT_EQ(app.browser_entries.size(), 1u);
    // Removing the file changes neither the row nor the order until the next listing.
    fs::remove(folder.file("kept.png"));
    EXPECT_EQ(browser_size_text(app.browser_entries[0]), "2 KB");
    EXPECT_EQ(visible_browser_rows(app).size(), 1u);
}

TEST(FileBrowserFilter, SearchTextAndTypeFilters) {
    // The query is trimmed and lower-cased once, then compared with the lowered names, so "  PNG "
    // finds "Logo.png".
    std::string query = browser_query("  PNG ");
    EXPECT_EQ(query, "png");
    EXPECT_TRUE(browser_entry_visible(file_entry("Logo.png"), query, false, 0));
    EXPECT_TRUE(browser_entry_visible(file_entry("png-assets", true), query, false, 0));
    // The type filter is off in this call, so the search text alone hides the folder.
    EXPECT_FALSE(browser_entry_visible(file_entry("photos", true), query, false, 0)) << "folders are searched too";

    struct Case {
        const char* name;
        std::size_t filter;
        bool shown;
    };
    // The whole extension is compared without regard to case: "photo.JPEG" passes filter 2 and
    // "photo.jpe" does not. ".png" has no extension, so filters 0 and 2 hide it while 5 lets it
    // through. Filter 1 takes "x.lx.png" but not "plain.png", so it looks at more than the last
    // extension.
    const Case cases[] = {
        {"photo.JPEG", 2, true},   {"photo.jpe", 2, false},     {"page.html", 2, false},
        {".png", 0, false},        {".png", 2, false},          {".png", 5, true},
        {"x.lx.png", 0, true},     {"x.lx.png", 1, true},       {"x.lx.png", 2, true},
        {"plain.png", 1, false},   {"art.svg", 3, true},        {"art.PSB", 4, true},
        {"art.ai", 0, true},       {"scan.tiff", 17, true},     {"noext", 0, false},
    };
    for (const Case& c : cases) {
        // The third argument turns the type filter on. With false, as in the next check, the
        // filter number has no effect.
        EXPECT_EQ(browser_entry_visible(file_entry(c.name), "", true, c.filter), c.shown) << c.name << " " << c.filter;
        EXPECT_TRUE(browser_entry_visible(file_entry(c.name), "", false, c.filter)) << "Save and Export show every file";
    }
    EXPECT_TRUE(browser_entry_visible(file_entry("anything", true), "", true, 3)) << "folders pass the type filter";
}

TEST(FileBrowserFilter, ItemCountIsTheWholeListing) {
    EditorApp app = browser_app();
    for (const char* name : {"one.png", "two.png", "three.svg"}) app.browser_entries.push_back(file_entry(name));
    app.browser_search = "svg";
    // The rows are indexes into browser_entries, not copies: "three.svg" is entry 2. The search
    // leaves the full list alone, so its size can still serve as the item count.
    EXPECT_EQ(visible_browser_rows(app), (std::vector<std::size_t>{2}));
    EXPECT_EQ(app.browser_entries.size(), 3u);
}

TEST(FileBrowserOpening, ProposesANameAndFolderByMode) {
    ScratchFolder folder;
    fs::create_directory(folder.file("art"));
    EditorApp app = browser_app();
    app.browser_folder = folder.path.string();
    app.browser_search = "keep";
    app.browser_filter = 3;
    // The document has a name but no path yet, so Save proposes the name, while Export below falls
    // back to "export.png".
    app.doc.name = "Untitled-1.lx.png";

    open_file_browser(app, BrowserMode::Save);
    EXPECT_EQ(app.browser_file_name, "Untitled-1.lx.png");
    EXPECT_EQ(app.browser_folder, folder.path.string()) << "the folder shown last";
    EXPECT_TRUE(app.file_browser_visible);
    EXPECT_TRUE(app.file_browser_recentre);
    EXPECT_EQ(app.browser_entries.size(), 1u) << "the folder is listed at opening";

    open_file_browser(app, BrowserMode::Export);
    EXPECT_EQ(app.browser_file_name, "export.png");

    // From here on the document has a path, and both the proposed name and the starting folder are
    // taken from it.
    app.current_file_path = folder.file("art") + "/poster.lx.png";
    app.doc.optimize.quality = 64;
    current_page_mut(app.doc).transparent_bg = true;
    // A value left from an earlier export. Opening the browser sets the scale back to 100, while
    // quality and transparency are taken from the document.
    app.export_scale = 300;
    open_file_browser(app, BrowserMode::Export);
    EXPECT_EQ(app.browser_file_name, "poster.lx.png");
    EXPECT_EQ(app.browser_folder, folder.file("art"));
    EXPECT_EQ(app.export_scale, 100);
    EXPECT_EQ(app.export_quality, 64);
    EXPECT_TRUE(app.export_transparent);

    open_file_browser(app, BrowserMode::Open);
    // Open starts without a name, but the search text and the filter stay as the user left them.
    EXPECT_EQ(app.browser_file_name, "");
    EXPECT_EQ(app.browser_search, "keep");
    EXPECT_EQ(app.browser_filter, 3u);
}

TEST(FileBrowserPlaces, HomeFoldersThatExistThenTheWorkspace) {
    ScratchFolder home;
    fs::create_directory(home.file("Documents"));
    // A plain file under this name is still listed, because a place only has to exist. Standard
    // folders that were not created here are left out.
    touch(home.file("Pictures"));  // need not be a folder
    const char* saved = std::getenv("HOME");
    // Copied before HOME is changed, as the pointer from getenv may no longer be valid after
    // setenv.
    std::string saved_home = saved ? saved : "";
    setenv("HOME", home.path.c_str(), 1);
    std::vector<BrowserPlace> places = browser_places();
    // Restored before the checks. A variable that was not set is removed again, since an empty
    // HOME is not the same as none.
    if (saved) setenv("HOME", saved_home.c_str(), 1);
    else unsetenv("HOME");

    std::vector<std::string> labels;
    for (const BrowserPlace& place : places) labels.push_back(place.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"Home", "Documents", "Pictures", "Workspace"}));
    EXPECT_EQ(places[1].path, home.file("Documents"));
    // Doubled and trailing slashes do not make a different folder.
    EXPECT_TRUE(same_folder(home.path.string() + "//Documents/", places[1].path));
    EXPECT_FALSE(same_folder(home.path.string(), places[1].path));
}

TEST(FileBrowserNavigation, BreadcrumbsParentAndGo) {
    // Each crumb carries the full path up to itself, and the slash at the end adds none: "/",
    // "home", "me" and "art" make four.
    std::vector<Breadcrumb> crumbs = browser_breadcrumbs("/home/me/art/");
    ASSERT_EQ(crumbs.size(), 4u);
    EXPECT_EQ(crumbs[0].label, "/");
    EXPECT_EQ(crumbs[0].path, "/");
    EXPECT_EQ(crumbs[3].label, "art");
    EXPECT_EQ(crumbs[3].path, "/home/me/art");
    // ".." is kept as a crumb of its own and not resolved.
    EXPECT_EQ(browser_breadcrumbs("./..")[1].label, "..");

    ScratchFolder folder;
    fs::create_directory(folder.file("sub"));
    touch(folder.file("sub") + "/logo.png");
    EditorApp app = browser_app();
    browse_directory(app, folder.file("sub"));
    browse_parent(app);
    EXPECT_EQ(app.browser_folder, folder.path.string());
    app.browser_folder = "/";
    browse_parent(app);
    EXPECT_EQ(app.browser_folder, "/") << "the root has no parent";

    struct Case {
        std::string typed;
        std::string folder;
        std::string file_name;
    };
    // Outer blanks and quotes are taken off. A folder is entered and leaves the name empty;
    // anything else is split into its folder and a file name, which need not exist as long as the
    // folder does.
    const Case cases[] = {
        {"  " + folder.file("sub") + " ", folder.file("sub"), ""},
        {folder.file("sub") + "/logo.png", folder.file("sub"), "logo.png"},
        {"\"" + folder.file("sub") + "/logo.png\"", folder.file("sub"), "logo.png"},
        {folder.file("sub") + "/new-name.png", folder.file("sub"), "new-name.png"},
    };
    for (const Case& c : cases) {
        // Emptied for every case, so a name found afterwards was set by browser_go.
        app.browser_file_name.clear();
        app.browser_address = c.typed;
        browser_go(app);
        EXPECT_EQ(app.browser_folder, c.folder) << c.typed;
        EXPECT_EQ(app.browser_file_name, c.file_name) << c.typed;
    }
    // A failed jump has to leave the folder and its listing as they were. It fails because the
    // folder holding "x.png" does not exist either.
    std::size_t listed = app.browser_entries.size();
    app.browser_address = " \"" + folder.file("nope") + "/x.png\" ";
    browser_go(app);
    EXPECT_EQ(app.status, "Folder not found: " + folder.file("nope") + "/x.png");
    EXPECT_EQ(app.browser_folder, folder.file("sub"));
    EXPECT_EQ(app.browser_entries.size(), listed);
}

TEST(FileBrowserNavigation, RelativeFoldersAreShownAbsolute) {
    ScratchFolder folder;
    fs::create_directory(folder.file("sub"));
    const fs::path saved = fs::current_path();
    fs::current_path(folder.path);
    // Read back instead of using folder.path: the system reports the working directory with links
    // resolved, so the two texts can differ.
    const fs::path base = fs::current_path();
    EditorApp app = browser_app();
    app.current_file_path = "doc.lx.png";  // opened as `tavorline --new doc.lx.png` here
    open_file_browser(app, BrowserMode::Save);
    // Results are collected first and checked only after the working directory is restored, since
    // the relative paths mean something only while it is changed.
    const std::string here = app.browser_folder;
    browse_directory(app, "./sub/../sub/");
    const std::string sub = app.browser_folder;
    browse_parent(app);
    const std::string parent = app.browser_folder;
    app.browser_address = "sub";
    browser_go(app);
    const std::string typed = app.browser_folder;
    fs::current_path(saved);

    EXPECT_EQ(here, base.string());
    EXPECT_EQ(sub, (base / "sub").string());
    EXPECT_EQ(parent, base.string()) << "\"↑\" leaves the folder";
    EXPECT_EQ(typed, (base / "sub").string());
    EXPECT_EQ(app.browser_address, (base / "sub").string());
}

TEST(FileBrowserRows, TheHighlightedRowIsRevealedOnceAfterEachChange) {
    ScratchFolder folder;
    for (const char* name : {"a.png", "b.png", "c.png"}) touch(folder.file(name));
    EditorApp app = browser_app();
    app.browser_folder = folder.path.string();
    app.browser_file_name = "c.png";
    open_file_browser(app, BrowserMode::Open);
    // Set again because opening in Open mode clears the name.
    app.browser_file_name = "c.png";
    // The first call reports the row and remembers it, so the same question a frame later gets no
    // answer. A changed name or a new listing makes it report again.
    EXPECT_EQ(browser_row_to_reveal(app, browser_rows_for_frame(app)), 2u);
    EXPECT_FALSE(browser_row_to_reveal(app, browser_rows_for_frame(app))) << "the user may scroll away";
    app.browser_search = "b";
    EXPECT_FALSE(browser_row_to_reveal(app, browser_rows_for_frame(app))) << "c.png is not shown";
    app.browser_search.clear();
    app.browser_file_name = "b.png";
    EXPECT_EQ(browser_row_to_reveal(app, browser_rows_for_frame(app)), 1u);
    // The same folder read again still counts as a new listing, so row 1 is reported a second
    // time.
    browse_directory(app, app.browser_folder);
    EXPECT_EQ(browser_row_to_reveal(app, browser_rows_for_frame(app)), 1u) << "a new listing";
}

TEST(FileBrowserRows, TextsOfTheColumns) {
    BrowserEntry entry = file_entry("photo.jpeg");
    EXPECT_EQ(browser_type_text(entry), "JPEG file");
    // The badge has room for three letters, so "jpeg" is cut to "JPE", while the type text shows
    // it in full.
    EXPECT_EQ(browser_extension_badge(entry), "JPE");
    // Without an extension nothing stands before the blank.
    EXPECT_EQ(browser_type_text(file_entry("README")), " file");
    EXPECT_EQ(browser_type_text(file_entry("art", true)), "Folder");
    struct Size {
        std::uint64_t bytes;
        const char* text;
    };
    // Sizes count in steps of 1024. An empty file still shows 1 KB, and 1048575 bytes, one short
    // of a megabyte, are cut to 1023 KB; 1610612736 is 1.5 times 1024 cubed.
    for (Size c : {Size{0, "1 KB"}, Size{1048575, "1023 KB"}, Size{1048576, "1.0 MB"}, Size{1610612736, "1.5 GB"}}) {
        entry.size = c.bytes;
        EXPECT_EQ(browser_size_text(entry), c.text);
    }
    entry.modified_seconds = 1000000;
    struct Age {
        std::int64_t now;
        const char* text;
    };
    // A time before the change gives no text. 3599 seconds are still under an hour, 7200 are two
    // hours, and the 5 seconds beyond three days are dropped.
    for (Age c : {Age{999999, ""}, Age{1000000 + 3599, "Just now"}, Age{1000000 + 7200, "2h ago"},
                  Age{1000000 + 86400 * 3 + 5, "3d ago"}}) {
        EXPECT_EQ(browser_age_text(entry, c.now), c.text);
    }
    EXPECT_EQ(browser_age_text(file_entry("art", true), 5000000), "");
}

TEST(FileBrowserRows, ADoubleClickConfirmsOnlyWhenBothClicksHitOneFileRow) {
    ScratchFolder folder;
    fs::create_directory(folder.file("inner"));
    touch(folder.file("inner") + "/victim.png");
    touch(folder.file("seen.png"));
    EditorApp app = browser_app();
    browse_directory(app, folder.path.string());
    ASSERT_EQ(app.browser_entries[0].name, "inner");

    // The first click enters the folder; the second lands on the row now at
    // the same place, a file never seen.
    EXPECT_FALSE(browser_row_clicked(app, 0, false));
    EXPECT_EQ(app.browser_folder, folder.file("inner"));
    ASSERT_EQ(app.browser_entries[0].name, "victim.png");
    EXPECT_FALSE(browser_row_clicked(app, 0, true)) << "no confirmation over a relisting";
    // The second click is treated as a plain first click: it picks the file but confirms nothing.
    EXPECT_EQ(app.browser_file_name, "victim.png");

    browse_directory(app, folder.path.string());
    // The folder "inner" is row 0, so the file is row 1. Both clicks now hit the same row of the
    // same listing, and the second one returns true.
    EXPECT_FALSE(browser_row_clicked(app, 1, false));
    EXPECT_EQ(app.browser_file_name, "seen.png");
    EXPECT_TRUE(browser_row_selected(app, app.browser_entries[1]));
    EXPECT_TRUE(browser_row_clicked(app, 1, true));
    // The highlight needs an exact match: the added blank is not trimmed here, although confirming
    // would trim it.
    app.browser_file_name = "seen.png ";
    EXPECT_FALSE(browser_row_selected(app, app.browser_entries[1])) << "an edited name drops the highlight";
}

TEST(FileBrowserKinds, KindListsReplaceTheLastExtension) {
    EditorApp app = browser_app();
    struct Case {
        const char* name;
        FileKind kind;
        bool export_list;
        const char* result;
    };
    // The kind list and the export list share the rule for the last extension but differ on empty
    // names: "untitled" for one, "tavorline-export" for the other. "archive.tar.gz" loses only
    // "gz". In the export list, "noext" stays as typed for PNG, the kind such a name is written as
    // anyway.
    const Case cases[] = {
        {"logo", FileKind::Jpeg, false, "logo.jpg"},
        {"archive.tar.gz", FileKind::Png, false, "archive.tar.png"},
        {"", FileKind::Png, false, "untitled.png"},
        {"sub/logo.png", FileKind::WebP, false, "sub/logo.webp"},
        {"v1.0\\logo", FileKind::Png, false, "v1.png"},  // a "\" is part of the last extension
        {"poster.lx.png", FileKind::Jpeg, true, "poster.lx.jpg"},
        {"   ", FileKind::Svg, true, "tavorline-export.svg"},
        {" banner.png ", FileKind::Html, true, "banner.html"},
        {"same.png", FileKind::Png, true, "same.png"},
        {"noext", FileKind::Png, true, "noext"},
        {"caf\xe9.png", FileKind::Jpeg, false, "caf\xe9.jpg"},  // a name's bytes stay
    };
    for (const Case& c : cases) {
        // One app serves all cases, so the name has to be set anew before each choice.
        app.browser_file_name = c.name;
        if (c.export_list) choose_export_format(app, c.kind);
        else choose_browser_type_kind(app, c.kind);
        EXPECT_EQ(app.browser_file_name, c.result) << c.name;
    }
    EXPECT_EQ(kind_with_extension(FileKind::Html), "HTML5 (.html)");
    EXPECT_EQ(export_estimate_preset(FileKind::WebP), "JPEG - Smaller File");
    EXPECT_EQ(export_estimate_preset(FileKind::Ai), "PNG32");
}
