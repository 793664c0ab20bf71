/*
 * Times three operations whose cost grows with their input: uniting paths, counting search matches
 * over several pages, and replacing text without regard to case. Uniting changes the page, so its
 * input is rebuilt with the clock paused. Counting reuses one prepared document, and replacing
 * starts from a fresh string each time.
 */
#include <benchmark/benchmark.h>

#include "app/editor_app.h"
#include "app/find_replace/find_replace.h"
#include "app/find_replace/find_replace_window.h"
#include "app/object/combine_paths.h"
#include "doc/document.h"
#include "platform/theme_probe.h"
#include "../tests/support/states.h"

using namespace tavorline;

namespace {

// Union of a row of overlapping ellipses, each folded into the outline so far.
void CombineEllipsesUnion(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    EditorApp app = test_app_state();
    std::vector<Obj> ellipses;
    for (std::size_t i = 0; i < count; ++i) {
        // Centres lie 20 apart with a horizontal radius of 15, so each ellipse overlaps its
        // neighbours by 10 and no others: the first spans -15 to 15, the second 5 to 35, the third
        // 25 to 55.
        ellipses.push_back(new_object(Ellipse{{20.0f * static_cast<float>(i), 0}, {15, 10}, true}, opaque(1, 2, 3),
                                      std::nullopt));
    }
    for (auto _ : state) {
        state.PauseTiming();
        current_page_mut(app.doc).layers[0].objects = ellipses;
        app.selection.clear();
        for (std::size_t i = 0; i < count; ++i) app.selection.push_back(i);
        app.undo_stack.clear();
        state.ResumeTiming();
        combine_paths(app, "union");
        benchmark::DoNotOptimize(app.status);
    }
}
BENCHMARK(CombineEllipsesUnion)->Arg(2)->Arg(16);

// The window's match count, recomputed every frame: case-insensitive text
// search over pages of named objects.
void FindMatchCountIgnoringCase(benchmark::State& state) {
    EditorApp app = test_app_state();
    app.doc.pages.resize(4, current_page_ref(app.doc));
    for (Page& page : app.doc.pages) {
        for (int i = 0; i < state.range(0); ++i) {
            Obj object = new_object(Rect{{0, 0}, {10, 10}, 0, true}, opaque(1, 2, 3), std::nullopt);
            // One name in ten matches, and only if case is ignored. With 250 objects added per
            // page that makes 25 matches on each.
            object.name = i % 10 == 0 ? "Hero LOGO Card" : "Background Rectangle";
            page.layers[0].objects.push_back(std::move(object));
        }
    }
    app.find_text = "logo";
    app.find_match_case = false;
    for (auto _ : state) benchmark::DoNotOptimize(find_match_count(app));
}
BENCHMARK(FindMatchCountIgnoringCase)->Arg(250);

void ReplaceAllInTextIgnoringCase(benchmark::State& state) {
    std::string source;
    // Each repeat holds two matches in different case, 400 in all, and the É puts text outside
    // ASCII in the search's way.
    for (int i = 0; i < 200; ++i) source += "Logo and ÉLAN logo ";
    for (auto _ : state) {
        // A fresh copy gives each pass all the matches again; making it is part of the timing.
        std::string text = source;
        benchmark::DoNotOptimize(replace_all_in_text(text, "LOGO", "Mark", false));
    }
}
BENCHMARK(ReplaceAllInTextIgnoringCase);

}  // namespace
