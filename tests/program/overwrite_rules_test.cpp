// The command line never writes over a file with less than it held: not a
// file it read only in part, not the user's files in a batch; and pictures
// keep their transparency through a conversion.

#include <gtest/gtest.h>

#include <filesystem>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "../support/compressed_chunks.h"
#include "../support/fake_program.h"
#include "../support/run_program.h"
#include "formats/image_decode.h"
#include "formats/image_encode.h"

using tavorline::ProcessOutput;
using tavorline::RgbaImage;
using tavorline::testing::TemporaryFolder;
using tavorline::testing::read_file;
using tavorline::testing::write_file;

namespace {

ProcessOutput run(const std::vector<std::string>& args, const std::string& input = "") {
    return tavorline::testing::run_tavorline(args, input);
}

// The assertion leaves just this helper, so a failed encoding is recorded and no file is written,
// while the calling test carries on.
void write_picture(const std::string& path, const RgbaImage& image) {
    auto bytes = tavorline::encode_png(image);
    ASSERT_TRUE(bytes.ok());
    write_file(path, std::string(bytes.value().begin(), bytes.value().end()));
}

// Colours under full transparency are not kept: those pixels compare by alpha.
void expect_same_picture(const RgbaImage& got, const RgbaImage& expected, const std::string& what) {
    // The loop below indexes both pictures with the same offsets, so it must not start when the
    // sizes differ.
    ASSERT_EQ(got.pixels.size(), expected.pixels.size()) << what;
    // Pixels are four bytes with alpha last: byte 3 is the alpha of pixel 0, byte 7 that of pixel
    // 1.
    for (std::size_t i = 0; i < got.pixels.size(); i += 4) {
        if (expected.pixels[i + 3] == 0) {
            EXPECT_EQ(got.pixels[i + 3], 0) << what << " pixel " << i / 4;
            continue;
        }
        for (std::size_t c = 0; c < 4; ++c) EXPECT_EQ(got.pixels[i + c], expected.pixels[i + c]) << what << " pixel " << i / 4;
    }
}

// A failed decode is recorded with its path and yields an empty picture, which then also fails the
// size check in expect_same_picture.
RgbaImage read_picture(const std::string& path) {
    std::string bytes = read_file(path);
    auto decoded = tavorline::decode_image({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    EXPECT_TRUE(decoded.ok()) << path << ": " << (decoded.ok() ? "" : decoded.error());
    return decoded.ok() ? decoded.value() : RgbaImage{};
}

// A layered file whose document text has one field of the wrong type.
std::string damaged_layered_file(const TemporaryFolder& folder) {
    std::string path = folder.file("doc.lx.png");
    EXPECT_EQ(run({"export", "--demo", path}).exit_code, 0);
    std::string bytes = read_file(path);
    // The search works on the raw file because the export stores its document text uncompressed.
    std::size_t field = bytes.find("\"dpi\":144");
    EXPECT_NE(field, std::string::npos);
    // Old and new text are both 9 characters, so the chunk's length field and the offsets of
    // everything after it stay right, and the JSON is still well formed. What fails is the type of
    // one value.
    bytes.replace(field, 9, "\"dpi\":\"a\"");
    write_file(path, bytes);
    return path;
}

// Counts regular files directly in the folder; subfolders are neither counted nor entered.
std::size_t files_in(const std::filesystem::path& folder) {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) count += entry.is_regular_file();
    return count;
}

}  // namespace

// The damaged file is tried as input to info, convert, export and the server. Reading goes on with
// the embedded picture after a notice on standard error, but a write that would land on the same
// file has to be refused, since the document text would be lost with it.
TEST(OverwriteRules, PartlyReadFilesAreNotWrittenOver) {
    TemporaryFolder folder;
    std::string layered = damaged_layered_file(folder);
    // Taken after the damage was done, so the later comparisons show that no refused command
    // changed the file at all.
    const std::string damaged_bytes = read_file(layered);
    // The message ends in a column number that depends on the exported text, so its start, the
    // line number and its end are checked separately.
    const std::string damage_line_start = "could not read the document data in " + layered + " (invalid type: string \"a\"";

    // info and convert say what could not be read, and go on with the picture.
    ProcessOutput info = run({"info", layered});
    EXPECT_EQ(info.exit_code, 0);
    // The document could not be read, so what is left is a single object holding the picture.
    EXPECT_EQ(nlohmann::json::parse(info.standard_output)["objects"], 1);
    EXPECT_TRUE(info.standard_error.starts_with("tavorline info: " + damage_line_start)) << info.standard_error;
    EXPECT_NE(info.standard_error.find(" at line 1 column "), std::string::npos) << info.standard_error;
    EXPECT_TRUE(info.standard_error.ends_with("); going on with its picture\n")) << info.standard_error;

    ProcessOutput onto_itself = run({"convert", layered, layered});
    EXPECT_EQ(onto_itself.exit_code, 1);
    EXPECT_EQ(onto_itself.standard_output, "");
    // Searched for within the output because the notice about the damage is printed there too. The
    // suggested name puts "-copy" before the whole ".lx.png", which keeps the layered kind.
    EXPECT_NE(onto_itself.standard_error.find(
                  "tavorline convert failed: " + layered +
                  " was only partly read; writing over it would lose the rest. Write to another name (suggested: doc-copy.lx.png)\n"),
              std::string::npos)
        << onto_itself.standard_error;
    // Through a link, too.
    std::string link = folder.file("link.lx.png");
    // The link has a different name but leads to the same file, so comparing path strings would
    // let this export through.
    std::filesystem::create_symlink(layered, link);
    EXPECT_EQ(run({"export", layered, link}).exit_code, 1);
    // Covers both refusals so far, the direct one and the one through the link.
    EXPECT_EQ(read_file(layered), damaged_bytes);

    // Partial reading alone does not block a conversion: under another name the original survives,
    // so the command succeeds and still prints the notice.
    ProcessOutput elsewhere = run({"convert", layered, folder.file("flat.png")});
    EXPECT_EQ(elsewhere.exit_code, 0);
    EXPECT_TRUE(elsewhere.standard_error.starts_with("tavorline convert: " + damage_line_start));

    // An SVG whose paths the reader skips is not replaced by what it read.
    std::string svg = folder.file("art.svg");
    // The path is the drawing's one shape, so writing back what was read would lose everything
    // visible in it.
    const std::string art = R"(<svg width="100" height="100"><path d="M0 0 L50 50 L0 50 Z" fill="#f00"/></svg>)";
    write_file(svg, art);
    ProcessOutput svg_onto_itself = run({"convert", svg, svg});
    EXPECT_EQ(svg_onto_itself.exit_code, 1);
    EXPECT_NE(svg_onto_itself.standard_error.find("was only partly read"), std::string::npos);
    EXPECT_EQ(read_file(svg), art);

    // The MCP export refuses the file the server opened in part.
    std::string request = fmt::format(
        R"({{"jsonrpc":"2.0","id":1,"method":"tools/call","params":{{"name":"tavorline.export","arguments":{{"path":"{}"}}}}}})", layered);
    ProcessOutput served = run({"mcp", layered}, request + "\n");
    nlohmann::json reply = nlohmann::json::parse(served.standard_output);
    // The refusal arrives as a tool result marked as an error, not as a JSON-RPC error, so its
    // text is found under result.
    EXPECT_TRUE(reply["result"]["isError"]);
    EXPECT_TRUE(reply["result"]["content"][0]["text"].get<std::string>().starts_with(layered + " was only partly read"));
    EXPECT_EQ(read_file(layered), damaged_bytes);
}

// A layered file whose document chunk another tool recompressed (an iTXt
// chunk with its compression flag, or a zTXt chunk) is read as its picture,
// which every role says, and nothing writes that picture over it.
TEST(OverwriteRules, CompressedDocumentChunksAreNotWrittenOver) {
    using tavorline::testing::CompressedChunk;
    // Each form gets its own folder, so the files and outputs of one round cannot affect the next.
    for (CompressedChunk form : {CompressedChunk::FlaggedITxt, CompressedChunk::ZTxt}) {
        SCOPED_TRACE(tavorline::testing::compressed_chunk_name(form));
        TemporaryFolder folder;
        const std::string layered = folder.file("doc.lx.png");
        ASSERT_EQ(run({"export", "--demo", layered}).exit_code, 0);
        // The export is made first and then rewritten with its document chunk compressed, so the
        // starting point is a valid layered file.
        const std::string bytes = tavorline::testing::with_compressed_document_chunk(read_file(layered), form);
        write_file(layered, bytes);
        const std::string said = "could not read the document data in " + layered +
                                 " (the document chunk is compressed); going on with its picture\n";

        ProcessOutput info = run({"info", layered});
        EXPECT_EQ(info.exit_code, 0);
        EXPECT_EQ(nlohmann::json::parse(info.standard_output)["objects"], 1);
        EXPECT_EQ(info.standard_error, "tavorline info: " + said);

        // The suggested name comes from the file's own name, so it is the same for convert, export
        // and the server.
        const std::string refusal = layered + " was only partly read; writing over it would lose the rest. Write to "
                                              "another name (suggested: doc-copy.lx.png)";
        // The second spelling adds "/./", which differs as text but names the same file; the check
        // has to look past the spelling.
        for (const std::string& output : {layered, folder.path().string() + "/./doc.lx.png"}) {
            for (const std::string role : {"convert", "export"}) {
                SCOPED_TRACE(role + " " + output);
                ProcessOutput refused = run({role, layered, output});
                EXPECT_EQ(refused.exit_code, 1);
                EXPECT_EQ(refused.standard_output, "");
                // The notice about the unread document comes first and the refusal after it, so
                // the start is compared here and the refusal is searched for below.
                EXPECT_TRUE(refused.standard_error.starts_with("tavorline " + role + ": " + said))
                    << refused.standard_error;
                EXPECT_NE(refused.standard_error.find("tavorline " + role + " failed: "), std::string::npos)
                    << refused.standard_error;
            }
        }
        // With the plain spelling the whole output is known, so it is compared exactly: one
        // notice, one refusal and nothing else.
        EXPECT_EQ(run({"convert", layered, layered}).standard_error,
                  "tavorline convert: " + said + "tavorline convert failed: " + refusal + "\n");

        // A batch into the folder itself would write the layered kind onto it.
        ProcessOutput batch = run({"batch", folder.path().string(), "--format", "lx.png"});
        // No output folder is given, so the batch writes beside its inputs, and doc.lx.png
        // converted to lx.png would get its own name back.
        EXPECT_NE(batch.standard_error.find("skipped"), std::string::npos) << batch.standard_error;

        // Building the request as a JSON value lets dump escape the path. Nested lists of pairs
        // that start with a string become objects.
        const nlohmann::json request = {{"jsonrpc", "2.0"}, {"id", 1}, {"method", "tools/call"},
                                        {"params", {{"name", "tavorline.export"}, {"arguments", {{"path", layered}}}}}};
        ProcessOutput served = run({"mcp", layered}, request.dump() + "\n");
        EXPECT_EQ(served.standard_error, "tavorline mcp: " + said);
        const nlohmann::json reply = nlohmann::json::parse(served.standard_output);
        EXPECT_TRUE(reply["result"]["isError"]);
        EXPECT_EQ(reply["result"]["content"][0]["text"], refusal);
        // Compared as a plain condition so that a mismatch does not print two whole binary files.
        // It comes last in the round and so covers convert, export, batch and the server together.
        EXPECT_TRUE(read_file(layered) == bytes) << "the file was written over";
    }
}

// A layered input is never turned into a picture of itself, whatever name
// the output reaches it by and whatever name it has itself; the layered kind
// is written onto it as ever.
TEST(OverwriteRules, ConvertNeverFlattensItsLayeredInput) {
    // Unlike the partly read files above, these inputs are read in full. The loss here would come
    // from the output kind: a PNG or JPEG written over a layered file keeps the pixels and drops
    // the objects.
    TemporaryFolder folder;
    const std::string layered = folder.file("doc.lx.png");
    const std::string bare = folder.file("mine");
    ASSERT_EQ(run({"export", "--demo", layered}).exit_code, 0);
    std::filesystem::copy_file(layered, bare);  // a layered file saved under a name without an extension
    // Each link has a picture's extension but leads to a layered file, so neither the output's
    // name nor its extension shows that the input would be overwritten.
    std::filesystem::create_symlink(layered, folder.file("flat.png"));
    std::filesystem::create_symlink(bare, folder.file("mine.jpg"));
    const std::string layered_bytes = read_file(layered);
    const std::string bare_bytes = read_file(bare);
    struct Case {
        std::string input, output, kind;
    };
    // The kind follows the output's extension, and the refusal names it, so one case expects PNG
    // and the other JPEG.
    const Case cases[] = {
        {layered, folder.file("flat.png"), "PNG"},
        {bare, folder.file("mine.jpg"), "JPEG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        ProcessOutput refused = run({"convert", c.input, c.output});
        EXPECT_EQ(refused.exit_code, 1);
        EXPECT_EQ(refused.standard_output, "");
        EXPECT_EQ(refused.standard_error,
                  fmt::format("tavorline convert failed: {} is the file this document is saved in; {} would keep only "
                              "a picture of it. Choose another name to export to\n",
                              c.output, c.kind));
    }
    EXPECT_EQ(read_file(layered), layered_bytes);
    EXPECT_EQ(read_file(bare), bare_bytes);
    // The same file in another spelling, but with the layered kind as output: nothing is lost, so
    // the write goes ahead.
    ProcessOutput again = run({"convert", layered, folder.path().string() + "/./doc.lx.png"});
    EXPECT_EQ(again.exit_code, 0) << again.standard_error;
    // The demo's own count is the reference, so the test does not depend on how many objects the
    // demo has. An equal count shows that the file still holds its objects and was not reduced to
    // one picture.
    const auto demo_objects = nlohmann::json::parse(run({"info", "--demo"}).standard_output)["objects"];
    EXPECT_EQ(nlohmann::json::parse(run({"info", layered}).standard_output)["objects"], demo_objects);

    // A layered file is known by what it holds, under a picture's name too (a
    // mail's "shared.png", a "pic.jpg"): convert, export and the MCP export
    // refuse a picture over it by any spelling, and it stays byte for byte.
    std::filesystem::create_directory(folder.path() / "x");
    for (const std::string name : {"shared.png", "pic.jpg"}) {
        SCOPED_TRACE(name);
        const std::string file = folder.file(name);
        std::filesystem::copy_file(layered, file);
        const std::string bytes = read_file(file);
        // The link's name ends in the original name, as in "link-shared.png", so it keeps the
        // extension and with it the expected kind.
        const std::string link = folder.file("link-" + name);
        std::filesystem::create_symlink(file, link);
        const std::string kind = name.ends_with(".jpg") ? "JPEG" : "PNG";
        // Three ways to reach one file: its plain path, a detour through the folder x, which has
        // to exist for ".." to resolve, and a symbolic link.
        for (const std::string& output : {file, folder.path().string() + "/x/../" + name, link}) {
            SCOPED_TRACE(output);
            // The message repeats the output as it was typed, not the resolved path, so the
            // expected text is built anew for each spelling.
            const std::string refusal = fmt::format("{} is the file this document is saved in; {} would keep only a "
                                                    "picture of it. Choose another name to export to",
                                                    output, kind);
            for (const std::string role : {"convert", "export"}) {
                ProcessOutput refused = run({role, file, output});
                EXPECT_EQ(refused.exit_code, 1);
                EXPECT_EQ(refused.standard_output, "");
                EXPECT_EQ(refused.standard_error, fmt::format("tavorline {} failed: {}\n", role, refusal));
            }
            const nlohmann::json request = {{"jsonrpc", "2.0"}, {"id", 1}, {"method", "tools/call"},
                                            {"params", {{"name", "tavorline.export"}, {"arguments", {{"path", output}}}}}};
            ProcessOutput served = run({"mcp", file}, request.dump() + "\n");
            // The layered content was read completely in spite of the picture's name, so there is
            // no notice; a partly read file would have caused one here.
            EXPECT_EQ(served.standard_error, "");
            const nlohmann::json reply = nlohmann::json::parse(served.standard_output);
            EXPECT_TRUE(reply["result"]["isError"]);
            EXPECT_EQ(reply["result"]["content"][0]["text"], refusal);
            EXPECT_TRUE(read_file(file) == bytes) << "the file was written over";
        }
        // Replacing the link with a new picture would leave the file's bytes intact and pass the
        // comparison above, so the link itself is checked too.
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(nlohmann::json::parse(run({"info", file}).standard_output)["objects"], demo_objects);
    }
}

// The folder is filled with inputs whose outputs collide, then converted in place, into a new
// folder and to the layered kind. An output is written when its name is free, and every other
// input is reported as skipped with a reason.
TEST(OverwriteRules, BatchWritesOnlyFreshFiles) {
    TemporaryFolder folder;
    std::filesystem::path in = folder.path() / "in";
    std::filesystem::create_directory(in);
    // The stems repeat on purpose: a.png and a.jpg both lead to a.png, and the three logo files to
    // logo.png.
    for (const char* name : {"a.png", "a.jpg", "logo.png", "logo.jpg", "logo.svg", "doc.lx.png"}) {
        ASSERT_EQ(run({"export", "--demo", (in / name).string()}).exit_code, 0) << name;
    }
    // Plain text under a picture's name: it cannot be converted, but it occupies a name that an
    // output could want.
    write_file((in / "converted.png").string(), "the user's own");
    // The bytes FF and FE do not occur in UTF-8, so these names cannot be carried as text. The
    // demo is exported under an ordinary name and then renamed, which also frees one.png for the
    // second round.
    for (const char* odd : {"odd\xFF.png", "odd\xFE.png"}) {
        ASSERT_EQ(run({"export", "--demo", (folder.path() / "one.png").string()}).exit_code, 0);
        std::filesystem::rename(folder.path() / "one.png", in / odd);
    }
    const std::string user_png = read_file((in / "a.png").string());

    // In place: every output would replace a file that is there already.
    ProcessOutput in_place = run({"batch", in.string()});
    EXPECT_EQ(in_place.exit_code, 0);
    // Just doc.png is a free name here. The other outputs, a.png, logo.png and converted.png,
    // either exist already or are the input itself.
    EXPECT_EQ(in_place.standard_output, "Batch processed 1 file(s) into " + in.string() + "\n");  // doc.lx.png to doc.png
    EXPECT_EQ(read_file((in / "a.png").string()), user_png);
    EXPECT_EQ(read_file((in / "converted.png").string()), "the user's own");
    EXPECT_NE(in_place.standard_error.find("skipped " + (in / "a.jpg").string() + ": " + (in / "a.png").string() + " already exists"),
              std::string::npos)
        << in_place.standard_error;
    // The reason differs from the one for a.jpg: this input and its output are one file, so no
    // other file stands in the way.
    EXPECT_NE(in_place.standard_error.find("skipped " + (in / "a.png").string() + ": its output would be the file itself"),
              std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(in / "doc.png"));

    // Into an empty folder: each name once, every other input named with why.
    std::filesystem::path out = folder.path() / "out";
    ProcessOutput fresh = run({"batch", in.string(), "--out", out.string()});
    EXPECT_EQ(fresh.exit_code, 0);
    // Counted from the folder itself, so the number the program reports is compared with what is
    // really there.
    std::size_t written = files_in(out);
    EXPECT_EQ(fresh.standard_output, fmt::format("Batch processed {} file(s) into {}\n", written, out.string()));
    for (const char* name : {"a.png", "logo.png", "doc.png", "converted.png"}) EXPECT_TRUE(std::filesystem::exists(out / name)) << name;
    // logo.* three times, a.* and odd* twice, doc.lx.png and the doc.png made
    // above: one output each; the user's converted.png is no picture.
    std::size_t skipped = 0;
    // Advancing by one after each hit moves the next search past the start of the last one;
    // without it the loop would find the same line forever.
    for (std::size_t at = 0; (at = fresh.standard_error.find("tavorline batch: skipped ", at)) != std::string::npos; ++at) ++skipped;
    // The four are a.png, logo.png, doc.png and converted.png. The last comes from one of the odd
    // names, since the user's file of that name is no picture.
    EXPECT_EQ(written, 4u) << fresh.standard_error;
    // The input folder now holds 10 files: the six exports, converted.png, the two odd names and
    // doc.png from the run in place. With 4 written, 6 must be reported as skipped, so no input
    // vanishes silently.
    EXPECT_EQ(written + skipped, files_in(in)) << fresh.standard_error;
    // The output folder was new, so a taken name can come just from an earlier input of the same
    // run, and this reason tells that apart from a file that existed before.
    EXPECT_NE(fresh.standard_error.find("was already written from"), std::string::npos);

    // A layered file's stem drops the whole ".lx.png".
    std::filesystem::path layered_out = folder.path() / "layered";
    ASSERT_EQ(run({"batch", in.string(), "--format", "lx.png", "--out", layered_out.string()}).exit_code, 0);
    EXPECT_TRUE(std::filesystem::exists(layered_out / "doc.lx.png"));
    // Dropping just the last extension would leave the stem "doc.lx" and produce this doubled
    // name.
    EXPECT_FALSE(std::filesystem::exists(layered_out / "doc.lx.lx.png"));
}

TEST(OverwriteRules, TransparencySurvivesConversion) {
    TemporaryFolder folder;
    RgbaImage icon{4, 2, {}};
    // Alpha climbs in steps of 36 from 0 to 7 × 36 = 252, which still fits a byte. The first pixel
    // is fully transparent and takes the alpha-only path of the comparison; the other seven must
    // keep their colour exactly.
    for (int i = 0; i < 8; ++i) icon.pixels.insert(icon.pixels.end(), {200, 100, 50, static_cast<std::uint8_t>(i * 36)});
    RgbaImage opaque{4, 2, {}};
    for (int i = 0; i < 8; ++i) opaque.pixels.insert(opaque.pixels.end(), {10, 20, 30, 255});
    std::string icon_png = folder.file("icon.png"), opaque_png = folder.file("opaque.png");
    write_picture(icon_png, icon);
    write_picture(opaque_png, opaque);

    // One target changes the format and one keeps it; both must return the exact values, so a
    // lossy encoding would fail here.
    for (const char* target : {"icon.webp", "icon-copy.png"}) {
        ASSERT_EQ(run({"convert", icon_png, folder.file(target)}).exit_code, 0) << target;
        expect_same_picture(read_picture(folder.file(target)), icon, target);
    }
    // Converted in place it stays as it was.
    ASSERT_EQ(run({"convert", icon_png, icon_png}).exit_code, 0);
    // Writing a plain picture over itself is allowed, in contrast to the layered files above,
    // because it was read whole and the output holds all of it.
    expect_same_picture(read_picture(icon_png), icon, "in place");

    ASSERT_EQ(run({"convert", opaque_png, folder.file("opaque.webp")}).exit_code, 0);
    // With every alpha at 255 no pixel is exempt, so the raw bytes can be compared in one step.
    EXPECT_EQ(read_picture(folder.file("opaque.webp")).pixels, opaque.pixels);
}
