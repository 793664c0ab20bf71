// The server as a real client sees it: the official MCP TypeScript SDK's
// client over standard input and output (installed into the build tree by
// scripts/install-deps.sh), run through node.

#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "../support/fake_program.h"
#include "platform/process.h"

using nlohmann::json;
using tavorline::testing::TemporaryFolder;

// The node script gets the path of the server executable and an empty working folder, holds the
// conversation and prints one JSON object; the checks below then read that object key by key.
TEST(McpSdkClient, AnswersTheOfficialClientRight) {
    auto node = tavorline::run_process({"node", "--version"});
    if (!node.ok() || node->exit_code != 0) GTEST_SKIP() << "node is not installed";
    const std::filesystem::path client_dir = TAVORLINE_MCP_CLIENT_DIR;
    // A missing node skips the test, but node without the SDK fails it, so an incomplete build
    // tree does not pass unnoticed.
    ASSERT_TRUE(std::filesystem::exists(client_dir / "node_modules/@modelcontextprotocol/sdk/package.json"))
        << "the MCP SDK is not installed in " << client_dir << ": run scripts/install-deps.sh " << client_dir.parent_path();

    TemporaryFolder folder;
    tavorline::ProcessOptions options;
    options.timeout = std::chrono::seconds(120);
    auto run = tavorline::run_process(
        {"node", (client_dir / "mcp_sdk_client.mjs").string(), TAVORLINE_EXECUTABLE, folder.path().string()}, options);
    ASSERT_TRUE(run.ok());
    ASSERT_EQ(run->exit_code, 0) << run->standard_error;
    json results = json::parse(run->standard_output);
    ASSERT_FALSE(results.contains("fatal")) << results.dump(2);
    EXPECT_TRUE(results["errors"].empty()) << "the client saw stray or broken messages: " << results["errors"].dump();

    EXPECT_EQ(results["serverVersion"], (json{{"name", "tavorline"}, {"version", TAVORLINE_PROJECT_VERSION}}));
    EXPECT_EQ(results["tools"].size(), 7u);
    EXPECT_EQ(results["ping"], "pong");
    // Subscripting a key that is absent yields null here, so an answer the script did not record
    // fails the comparison below instead of throwing.
    auto tool = [&](const char* key) { return std::make_pair(results[key]["text"], results[key]["isError"]); };
    // `id` and `method` are also member names of a JSON-RPC request; the error must quote them as
    // commands, taken from the arguments.
    EXPECT_EQ(tool("commandId"), std::make_pair(json("Unknown command: id"), json(true)));
    EXPECT_EQ(tool("commandMethod"), std::make_pair(json("Unknown command: method"), json(true)));
    EXPECT_EQ(results["nameInArguments"]["isError"], false) << results["nameInArguments"];
    EXPECT_TRUE(results["nameInArguments"]["text"].get<std::string>().starts_with("Added Layer "));
    EXPECT_EQ(tool("scriptWithLineFeed"), std::make_pair(json("Executed 2 script command(s)"), json(false)));
    EXPECT_EQ(tool("scriptNamingNotifications"), std::make_pair(json("Executed 1 script command(s)"), json(false)));

    std::string quoted = (folder.path() / "say \"hi\".svg").string();
    std::string accented = (folder.path() / "caf\xC3\xA9.png").string();
    EXPECT_EQ(tool("quotedPath"), std::make_pair(json("Exported " + quoted), json(false)));
    EXPECT_EQ(tool("accentedPath"), std::make_pair(json("Exported " + accented), json(false)));
    EXPECT_TRUE(std::filesystem::exists(quoted));
    EXPECT_TRUE(std::filesystem::exists(accented));
    // This name would appear if the escape for the accented letter were kept as six plain
    // characters instead of being decoded.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "caf\\u00e9.png"));

    EXPECT_EQ(tool("environScript"),
              std::make_pair(json("Failed to read /proc/self/environ: it lies on a kernel pseudo-filesystem"), json(true)));
    // Measured against the count taken just before, so layers added by earlier calls do not
    // matter.
    EXPECT_EQ(results["layersAfter"], results["layersBeforeNotification"].get<int>() + 1)
        << "the tool call sent as a notification ran";
    EXPECT_EQ(results["resource"]["uri"], "document://current");
    // The resource text is itself JSON inside a JSON string, hence the second parse.
    EXPECT_EQ(json::parse(results["resource"]["text"].get<std::string>())["layers"], results["layersAfter"]);
    EXPECT_EQ(results["otherResource"]["code"], -32002);
    EXPECT_EQ(results["initialize20241105"], "2024-11-05");
    // An unknown tool is a protocol error with a code, while an unknown command above is a tool
    // result with `isError` set.
    EXPECT_EQ(results["unknownTool"]["code"], -32602);
}
