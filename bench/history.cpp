// Committing a stroke with and without recording it as a step of the undo
// history, each given in page copies (64000-byte memcpys): a line across the
// drawing area, and a stroke that changes every byte of it. Each commit
// turns the canvas into the other of two stage pages, so every one of them
// changes the picture, and the history drops its oldest steps as it fills.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "history/undo_history.h"
#include "vdu/pages.h"
#include "vdu/shapes.h"

#include "bench_pages.h"

namespace {

constexpr std::size_t committed_bytes = 135 * page_width;   // rows 0..134, with the panel shown

enum class stroke { line, whole_area };

void commit(benchmark::State& state, stroke kind, bool with_history) {
    pages();
    clear_history();
    std::vector<std::uint8_t> before(canvas_page, canvas_page + page_bytes), after = before;
    if (kind == stroke::line) {
        draw_line(0, 0, 319, 134, 15, after.data());
    } else {
        for (std::size_t i = 0; i < committed_bytes; ++i) after[i] ^= 0x55;
    }
    const std::uint8_t* stages[2] = {after.data(), before.data()};
    int next = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const std::uint8_t* stage = stages[next];
        next ^= 1;
        if (with_history) record_commit(stage, committed_bytes);
        std::memcpy(canvas_page, stage, committed_bytes);
        benchmark::ClobberMemory();
    }
    const double each = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                        static_cast<double>(state.iterations());
    state.counters["page_copies"] = each / memcpy_seconds();
    std::memcpy(canvas_page, before.data(), page_bytes);
    clear_history();
}

BENCHMARK_CAPTURE(commit, line_without_history, stroke::line, false);
BENCHMARK_CAPTURE(commit, line_with_history, stroke::line, true);
BENCHMARK_CAPTURE(commit, whole_area_without_history, stroke::whole_area, false);
BENCHMARK_CAPTURE(commit, whole_area_with_history, stroke::whole_area, true);

}  // namespace

BENCHMARK_MAIN();
