// One idle main-loop frame (canvas to frame, the mouse's work, the panel,
// frame to stage, cursor, frame to screen), with the panel shown and hidden,
// beside a plain 64000-byte memcpy.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "panel/map.h"
#include "services/settings.h"
#include "shell/main_loop.h"
#include "vdu/palette.h"
#include "vdu/pages.h"

#include "bench_pages.h"

namespace {

BENCHMARK(BM_page_memcpy);

void BM_main_loop_frame(benchmark::State& state) {
    pages();
    panel_visible = state.range(0) != 0;
    main_loop_state s;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        main_loop_frame(s);
        benchmark::DoNotOptimize(screen_page[0]);
    }
    double per_frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                       static_cast<double>(state.iterations());
    state.counters["memcpys_per_frame"] = per_frame / memcpy_seconds();
    panel_visible = true;
}
BENCHMARK(BM_main_loop_frame)->ArgName("panel")->Arg(1)->Arg(0);

}  // namespace

BENCHMARK_MAIN();
