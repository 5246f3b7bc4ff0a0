// One main-loop frame (canvas to frame, the frame's drawing, frame to stage,
// cursor, frame to screen) beside a plain 64000-byte memcpy.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "panel/map.h"
#include "shell/main_loop.h"
#include "vdu/palette.h"
#include "vdu/pages.h"

#include "bench_pages.h"

namespace {

void BM_page_memcpy(benchmark::State& state) {
    std::vector<std::uint8_t> a(page_bytes, 1), b(page_bytes, 2);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), page_bytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * page_bytes);
}
BENCHMARK(BM_page_memcpy);

void BM_main_loop_frame(benchmark::State& state) {
    pages();
    main_loop_state s;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        main_loop_frame(s);
        benchmark::DoNotOptimize(screen_page[0]);
    }
    double per_frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                       static_cast<double>(state.iterations());
    state.counters["memcpys_per_frame"] = per_frame / memcpy_seconds();
}
BENCHMARK(BM_main_loop_frame);

}  // namespace

BENCHMARK_MAIN();
