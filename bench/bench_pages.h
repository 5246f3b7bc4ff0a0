// The five pages of a running program, for benchmarks: set up once, in
// graphics mode and palette 1, with a busy picture on the canvas.
#pragma once

#include <chrono>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "panel/map.h"
#include "platform/headless/headless_control.h"
#include "vdu/palette.h"
#include "vdu/pages.h"

struct bench_pages {
    std::vector<std::uint8_t> memory = std::vector<std::uint8_t>(5 * page_bytes, 0);
    bench_pages() {
        headless_reset();
        vdu_init();
        map_count = map_count_word();
        frame_page = memory.data();
        stage_page = frame_page + page_bytes;
        backdrop_page = stage_page + page_bytes;
        canvas_page = backdrop_page + page_bytes;
        clipboard_page = canvas_page + page_bytes;
        enter_graphics();
        select_palette(1);
        fill_canvas();
    }
    static void fill_canvas() {
        for (int i = 0; i < page_bytes; ++i) canvas_page[i] = static_cast<std::uint8_t>(i * 7 + i / 320);
        copy_page(canvas_page, stage_page);
    }
};

inline bench_pages& pages() {
    static bench_pages p;
    return p;
}

// Seconds one 64000-byte memcpy takes, measured over many copies: the unit
// in which the benchmarks give their costs as page copies.
inline double memcpy_seconds() {
    static const double seconds = [] {
        std::vector<std::uint8_t> a(page_bytes, 1), b(page_bytes, 2);
        constexpr int copies = 20000;
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < copies; ++i) {
            std::memcpy(b.data(), a.data(), page_bytes);
            benchmark::DoNotOptimize(b.data());
            benchmark::ClobberMemory();
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / copies;
    }();
    return seconds;
}

// One 64000-byte memcpy, the unit of the page-copy figures: every program
// registers it, so that its figures are measured beside it.
inline void BM_page_memcpy(benchmark::State& state) {
    std::vector<std::uint8_t> a(page_bytes, 1), b(page_bytes, 2);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), page_bytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * page_bytes);
}
