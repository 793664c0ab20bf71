/*
 * Checks how a path string becomes a file kind and how kinds are named and grouped. The first test
 * goes from path to kind, the second tries the steps in between, extension and file name, on their
 * own, and the last feeds kinds into the display name and the raster and refused predicates. The
 * paths are plain strings and the tests create no files for them.
 */
#include <gtest/gtest.h>

#include "formats/file_kinds.h"

using namespace tavorline;

TEST(FileKinds, KindFromPath) {
    struct Case {
        const char* path;
        FileKind kind;
    };
    // Trailing slashes and a trailing /. are dropped before the extension is taken, so
    // folder.svg/. is still SVG, while a path ending in .. has no file name and falls back to PNG.
    // A leading dot starts a name, not an extension, so .svg is PNG as well.
    const Case cases[] = {
        {"Poster.LX.PNG", FileKind::Png},
        {"photo.JPEG", FileKind::Jpeg},
        {"a.jpe", FileKind::Jpeg},
        {"Scan.TIF", FileKind::Tiff},
        {"/x/y/anim.gif", FileKind::Gif},
        {"C:\\art\\logo.webp", FileKind::WebP},
        {"icon.ico", FileKind::Ico},
        {"pic.bmp", FileKind::Bmp},
        {"drawing.svg", FileKind::Svg},
        {"page.htm", FileKind::Html},
        {"art.PSB", FileKind::Psd},
        {"photo.HEIF", FileKind::Heic},
        {"clip.avifs", FileKind::Avif},
        {"logo.ai", FileKind::Ai},
        // Everything unknown or without an extension counts as PNG.
        {"archive.tar.gz", FileKind::Png},
        {"README", FileKind::Png},
        {".png", FileKind::Png},
        {".svg", FileKind::Png},
        {"name.", FileKind::Png},
        {"folder.svg/", FileKind::Svg},
        {"folder.svg/.", FileKind::Svg},
        {"/", FileKind::Png},
        {"x.svg/..", FileKind::Png},
        {"file.\xff\xfe", FileKind::Png},
        {"ümlaut.SVG", FileKind::Svg},
        {"x.SVÖ", FileKind::Png},
    };
    for (const Case& c : cases) EXPECT_EQ(file_kind_from_path(c.path), c.kind) << c.path;
}

TEST(FileKinds, ExtensionAndFileNameRules) {
    // An empty extension and a missing one are different results: a dot with nothing behind it
    // gives an empty string, no dot or just a leading one gives nullopt.
    EXPECT_EQ(path_extension("name."), "");
    EXPECT_EQ(path_extension("Poster.LX.PNG"), "png");
    EXPECT_EQ(path_extension("x.ÄB"), "Äb");  // only ASCII letters are lower-cased
    EXPECT_EQ(path_extension(".hidden"), std::nullopt);
    EXPECT_EQ(path_extension("README"), std::nullopt);
    EXPECT_EQ(path_file_name("C:\\art\\poster.lx.png"), "C:\\art\\poster.lx.png") << "only / separates";
    EXPECT_EQ(document_name_from_path("/home/me/back\\slash.lx.png"), "back\\slash.lx.png");
    EXPECT_EQ(path_file_name("/home/me/a\\"), "a\\");
    EXPECT_EQ(path_file_name("/home/me/a.png//"), "a.png");
    EXPECT_EQ(path_file_name("/"), std::nullopt);
    EXPECT_EQ(path_file_name("a/.."), std::nullopt);
    // The lookup by extension reports an unknown one as nullopt; the fallback to PNG belongs to
    // the lookup by path.
    EXPECT_EQ(file_kind_from_extension("svgz"), std::nullopt);
}

TEST(FileKinds, DisplayNamesOfRefusedKinds) {
    // Aliases share one kind, so the name follows the kind and not the extension: psb is shown as
    // PSD.
    EXPECT_EQ(file_kind_display_name(file_kind_from_path("art.psb")), "PSD");
    EXPECT_EQ(file_kind_display_name(file_kind_from_path("photo.heif")), "HEIC");
    EXPECT_EQ(file_kind_display_name(file_kind_from_path("clip.avifs")), "AVIF");
    EXPECT_EQ(file_kind_display_name(FileKind::Ai), "AI");
    for (FileKind kind : {FileKind::Avif, FileKind::Heic, FileKind::Psd, FileKind::Ai}) {
        EXPECT_TRUE(is_refused_kind(kind));
        EXPECT_FALSE(is_raster_kind(kind));
    }
    EXPECT_TRUE(is_raster_kind(FileKind::Ico));
    EXPECT_FALSE(is_raster_kind(FileKind::Svg));
    EXPECT_FALSE(is_refused_kind(FileKind::Html));
}
