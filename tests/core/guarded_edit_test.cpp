// Edits by command or request stay within the document's object bound and
// give the document back when memory runs out.

#include <gtest/gtest.h>

#include <new>

#include <nlohmann/json.hpp>

#include "app/commands.h"
#include "app/edit/guarded_edit.h"
#include "app/edit/history.h"
#include "app/editor_app.h"
#include "app/demo.h"
#include "doc/document.h"
#include "mcp/mcp_handler.h"
#include "../support/states.h"

using namespace tavorline;
using nlohmann::json;

namespace {

std::size_t objects_on_page(const EditorApp& app) {
    std::size_t count = 0;
    for (const Layer& layer : current_page_ref(app.doc).layers) count += layer.objects.size();
    return count;
}

}  // namespace

TEST(GuardedEdit, CountsEveryObjectOfTheDocument) {
    Document doc = new_default_document(100, 100);
    Group inner;
    inner.children = {new_object(Rect{{0, 0}, {1, 1}}, opaque(1, 2, 3), std::nullopt),
                      new_object(Rect{{0, 0}, {2, 2}}, opaque(1, 2, 3), std::nullopt)};
    Group outer;
    outer.children = {new_object(std::move(inner), std::nullopt, std::nullopt)};
    current_page_mut(doc).layers[0].objects.push_back(new_object(std::move(outer), std::nullopt, std::nullopt));
    doc.pages.push_back(new_page("Page 2", 10, 10));
    doc.pages.back().layers[0].objects.push_back(new_object(Rect{{0, 0}, {1, 1}}, opaque(1, 2, 3), std::nullopt));
    std::size_t symbols = 0;
    for (const SymbolDef& symbol : doc.symbols) symbols += symbol.objects.size();
    EXPECT_EQ(count_document_objects(doc), 4u + 1u + symbols);
}

// Seventeen doublings of the demo's objects, sent as MCP requests: the one
// that would pass the bound is refused with an error and changes nothing.
TEST(GuardedEdit, DoublingStopsAtTheObjectBound) {
    EditorApp app = test_app_state();
    build_demo_showcase(app);
    app.object_limit = 1000;
    const std::string doubling =
        R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"tavorline.runScript","arguments":{"script":"edit.selectAll;edit.duplicate"}}})";
    std::vector<std::size_t> counts;
    std::vector<json> replies;
    for (int round = 0; round < 17; ++round) {
        std::optional<std::string> reply = handle_mcp_request(app, doubling);
        ASSERT_TRUE(reply);
        replies.push_back(json::parse(*reply)["result"]);
        counts.push_back(objects_on_page(app));
    }
    // Each round doubles the active layer's objects until one would pass the
    // bound; from then on every round is refused and changes nothing.
    std::size_t first_refused = 1;
    while (first_refused < counts.size() && counts[first_refused] > counts[first_refused - 1]) ++first_refused;
    ASSERT_LT(first_refused, counts.size());
    for (std::size_t round = first_refused; round < counts.size(); ++round) EXPECT_EQ(counts[round], counts.back());
    // The script stops at the refused step and says so as an error.
    for (std::size_t round = 0; round < replies.size(); ++round) {
        const std::string text = replies[round]["content"][0]["text"];
        EXPECT_EQ(replies[round]["isError"].get<bool>(), round >= first_refused) << round << ": " << text;
        if (round >= first_refused) {
            EXPECT_TRUE(text.starts_with("Script failed at step 2: edit.duplicate refused: a document holds at most 1000 objects"))
                << text;
        }
    }
    EXPECT_LE(count_document_objects(app.doc), 1000u);
    EXPECT_TRUE(app.status.starts_with("edit.duplicate refused: a document holds at most 1000 objects, and this would make "))
        << app.status;
    // The same refusal through the apply tool is an error too.
    std::optional<std::string> applied = handle_mcp_request(
        app, R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"tavorline.apply","arguments":{"command":"edit.duplicate"}}})");
    ASSERT_TRUE(applied);
    json apply_result = json::parse(*applied)["result"];
    EXPECT_TRUE(apply_result["isError"]) << *applied;
    EXPECT_TRUE(apply_result["content"][0]["text"].get<std::string>().starts_with("edit.duplicate refused: a document holds at most 1000 objects"))
        << *applied;
    // The refused edits left no step behind: undo goes back one doubling.
    ASSERT_FALSE(app.undo_stack.empty());
    EXPECT_EQ(app.undo_stack.back().label, "Duplicate");
    undo(app);
    EXPECT_EQ(objects_on_page(app), counts[first_refused - 2]);
}

// An edit that runs out of memory halfway gives back the document, the
// selection and the history as they were.
TEST(GuardedEdit, RunningOutOfMemoryKeepsTheDocument) {
    EditorApp app = test_app_state();
    build_demo_showcase(app);
    app.selection = {0, 1};
    const Document before = clone_document(app.doc);
    const std::size_t steps = app.undo_stack.size();
    Result<std::string> outcome = run_guarded_edit(app, "edit.duplicate", [&app]() -> Result<std::string> {
        push_history(app, "Duplicate");
        current_page_mut(app.doc).layers[0].objects.clear();
        app.selection.clear();
        throw std::bad_alloc();
    });
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error(), "Not enough memory for edit.duplicate");
    EXPECT_EQ(app.doc, before);
    EXPECT_EQ(app.selection, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(app.undo_stack.size(), steps);

    // Through a command, the error is the command's result.
    EXPECT_EQ(run_command(app, "no.such").error(), "Unknown command: no.such");
}
