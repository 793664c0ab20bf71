/*
 * Times whole MCP requests, from the JSON-RPC text to the reply string, so parsing and dispatch
 * are part of each figure. Each benchmark prepares an app and hands it to one shared loop with a
 * fixed request. The app is not reset between passes, so what a request changes is still there for
 * the next one.
 */
#include <benchmark/benchmark.h>

#include "app/commands.h"
#include "app/editor_app.h"
#include "app/demo.h"
#include "mcp/mcp_handler.h"
#include "platform/theme_probe.h"
#include "../tests/support/states.h"
#include "big_page.h"

using namespace tavorline;

namespace {

EditorApp demo_state() {
    EditorApp app = test_app_state();
    build_demo_showcase(app);
    return app;
}

void run_requests(benchmark::State& state, EditorApp& app, const std::string& request) {
    for (auto _ : state) {
        std::optional<std::string> reply = handle_mcp_request(app, request);
        benchmark::DoNotOptimize(reply);
    }
    // One item is one request, so the report also gives requests per second.
    state.SetItemsProcessed(state.iterations());
}

void BM_McpPing(benchmark::State& state) {
    EditorApp app = demo_state();
    run_requests(state, app, R"({"jsonrpc":"2.0","id":1,"method":"ping"})");
}
BENCHMARK(BM_McpPing);

// A command that only reads the document.
void BM_McpApplySelectAll(benchmark::State& state) {
    EditorApp app = demo_state();
    run_requests(state, app,
                 R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"tavorline.apply",)"
                 R"("arguments":{"command":"edit.selectAll"}}})");
}
BENCHMARK(BM_McpApplySelectAll);

// An edit with its undo step: the colours of the selected object inverted.
void BM_McpApplyInvert(benchmark::State& state) {
    EditorApp app = demo_state();
    (void)run_command(app, "edit.selectAll");
    // The selection was made before the loop, so only the invert requests are timed. The adjacent
    // raw strings join into one line of JSON.
    run_requests(state, app,
                 R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"tavorline.apply",)"
                 R"("arguments":{"command":"filter.invert"}}})");
}
BENCHMARK(BM_McpApplyInvert);

// One shape inserted, with its undo step, into a page of 100,000 shapes.
void BM_McpInsertOnBigPage(benchmark::State& state) {
    // Nothing removes the inserted shapes, so 100,000 is the count at the start and the page grows
    // as the passes go on.
    EditorApp app = app_with_shapes(100000);
    run_requests(state, app,
                 R"({"jsonrpc":"2.0","id":4,"method":"tools/call","params":{"name":"tavorline.apply",)"
                 R"("arguments":{"command":"autoshape.roundedRect"}}})");
}
BENCHMARK(BM_McpInsertOnBigPage)->Unit(benchmark::kMillisecond);

}  // namespace
