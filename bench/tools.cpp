// The costly tool operations, each also given as a multiple of one main-loop
// frame (canvas to frame, the mouse's work, the panel, frame to stage,
// cursor, frame to screen): a blur pass, a plain and an anti-aliased line
// across the page (each after a canvas copy, as a tool's pass makes it), one
// free-hand pass, and one pass of the maximizer's dialog.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "panel/map.h"
#include "panel/tool_settings.h"
#include "platform/headless/headless_control.h"
#include "platform/headless/headless_script.h"
#include "shell/main_loop.h"
#include "tools/blur.h"
#include "tools/maximizer.h"
#include "tools/shape_tools.h"
#include "tools/stroke.h"
#include "vdu/antialias.h"
#include "vdu/palette.h"
#include "vdu/pages.h"
#include "vdu/shapes.h"

#include "bench_pages.h"

namespace {

// Seconds one main-loop frame takes, measured over many frames.
double frame_seconds() {
    static const double seconds = [] {
        pages();
        main_loop_state s;
        constexpr int frames = 2000;
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) main_loop_frame(s);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
    }();
    return seconds;
}

// Runs `body` for every iteration and reports the time of one `units` as frames.
template <typename Body>
void timed(benchmark::State& state, int units, Body body) {
    const double frame = frame_seconds();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) body();
    double per_unit = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                      static_cast<double>(state.iterations()) / units;
    state.counters["frames_each"] = per_unit / frame;
}

void BM_main_loop_frame(benchmark::State& state) {
    pages();
    main_loop_state s;
    timed(state, 1, [&] {
        main_loop_frame(s);
        benchmark::DoNotOptimize(screen_page[0]);
    });
}
BENCHMARK(BM_main_loop_frame);

void BM_blur_pass(benchmark::State& state) {
    pages();
    timed(state, 1, [] {
        blur_canvas();
        benchmark::DoNotOptimize(canvas_page[321]);
    });
    bench_pages::fill_canvas();
}
BENCHMARK(BM_blur_pass);

BENCHMARK(BM_page_memcpy);

// A plain line across the page, for comparison with the anti-aliased one.
void BM_line_across_the_page(benchmark::State& state) {
    pages();
    timed(state, 1, [] {
        copy_page(canvas_page, frame_page);
        draw_line(0, 0, 319, 199, 15, frame_page);
        benchmark::DoNotOptimize(frame_page[0]);
    });
}
BENCHMARK(BM_line_across_the_page);

void BM_aa_line_across_the_page(benchmark::State& state) {
    pages();
    timed(state, 1, [] {
        copy_page(canvas_page, frame_page);
        draw_aa_line(0, 0, 319, 199, 15, frame_page, current_palette);
        benchmark::DoNotOptimize(frame_page[0]);
    });
}
BENCHMARK(BM_aa_line_across_the_page);

// With no button held the tool makes exactly one pass: the segment, and
// the stage and screen copies.
void BM_free_hand_pass(benchmark::State& state) {
    pages();
    headless_set_mouse(2 * 300, 130);
    timed(state, 1, [] {
        stroke_record record = drawing_area();
        record.x = 10;
        record.y = 5;
        record.commit = true;
        tool_free_hand(record, 15);
        benchmark::DoNotOptimize(stage_page[0]);
    });
    bench_pages::fill_canvas();
}
BENCHMARK(BM_free_hand_pass);

// A whole dialog held open for a known number of frames, one pass each,
// then closed with "cancel"; the time is given per pass.
void BM_maximizer_dialog_pass(benchmark::State& state) {
    pages();
    constexpr int open_frames = 100;
    std::vector<script_command> script;
    std::string error;
    parse_script("mouse 100 60\nwait " + std::to_string(open_frames) + "\nmouse 120 115\npress left\nwait 1\nrelease\n",
                 script, error);
    timed(state, open_frames + 1, [&] {
        headless_load_script(script);
        headless_run_due_commands();
        stroke_record record = drawing_area();
        record.x = 0;
        record.y = 0;
        record.commit = true;
        tool_maximizer(record);
        benchmark::DoNotOptimize(frame_page[0]);
    });
}
BENCHMARK(BM_maximizer_dialog_pass);

}  // namespace

BENCHMARK_MAIN();
