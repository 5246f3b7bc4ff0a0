// The five pages of a running program, for benchmarks: set up once, in
// graphics mode and palette 1, with a busy picture on the canvas.
#pragma once

#include <vector>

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
