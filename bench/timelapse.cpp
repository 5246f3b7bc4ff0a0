// The timelapse of a long drawing: 10000 changes of the sizes a real drawing
// makes (strokes, lines, bars, circles, spray, a few whole-picture fills,
// palette changes, undos and redos), logged as the program logs them. Prints
// what the log holds and how long writing its GIF takes, and leaves in the
// current folder what bench/figures.py hands to ImageMagick and gifsicle:
//
//   part.gif   the timelapse of the first PART changes, as Ctrl+T writes it
//   part.rgb   its frames, 320x200 RGB each, through their palettes
//   all.gif    the timelapse of all the changes
//
//   bench_timelapse [CHANGES [PART [ROUNDS]]]      (default 10000 1000 5)
//
// One line of JSON on standard output.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_pages.h"
#include "files/formats/palette_file.h"
#include "files/timelapse_command.h"
#include "history/timelapse_log.h"
#include "history/undo_history.h"
#include "vdu/shapes.h"

namespace {

std::uint32_t seed = 12345;
int below(int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
}
std::int16_t coord(int lo, int hi) { return static_cast<std::int16_t>(lo + below(hi - lo + 1)); }

void draw_something(std::uint8_t colour) {
    const int kind = below(100);
    const std::int16_t x = coord(0, 319), y = coord(0, 199);
    if (kind < 40) {   // a free-hand stroke: short segments
        std::int16_t px = x, py = y;
        for (int k = 5 + below(26); k > 0; --k) {
            const std::int16_t nx = std::clamp<std::int16_t>(std::int16_t(px + coord(-8, 8)), 0, 319);
            const std::int16_t ny = std::clamp<std::int16_t>(std::int16_t(py + coord(-8, 8)), 0, 199);
            draw_line(px, py, nx, ny, colour, canvas_page);
            px = nx;
            py = ny;
        }
    } else if (kind < 55) {
        draw_line(x, y, coord(0, 319), coord(0, 199), colour, canvas_page);
    } else if (kind < 65) {
        fill_bar(x, y, std::min<std::int16_t>(319, std::int16_t(x + coord(4, 80))),
                 std::min<std::int16_t>(199, std::int16_t(y + coord(4, 60))), colour, canvas_page);
    } else if (kind < 75) {
        draw_circle(x, y, coord(3, 40), colour, canvas_page);
    } else if (kind < 90) {   // spray
        for (int k = 30 + below(70); k > 0; --k) {
            const int sx = x + below(21) - 10, sy = y + below(21) - 10;
            if (sx >= 0 && sx < page_width && sy >= 0 && sy < page_height) canvas_page[sx + page_width * sy] = colour;
        }
    } else {   // a word of text: small marks in a row
        for (int k = 0; k < 6; ++k)
            draw_rect(std::min<std::int16_t>(319, std::int16_t(x + 7 * k)), y,
                      std::min<std::int16_t>(319, std::int16_t(x + 7 * k + 5)),
                      std::min<std::int16_t>(199, std::int16_t(y + 7)), colour, canvas_page);
    }
}

void one_change(int n) {
    const int kind = below(1000);
    if (n % 2000 == 1999) {   // a new background over the whole picture
        begin_step();
        fill_bar(0, 0, 319, 199, static_cast<std::uint8_t>(below(256)), canvas_page);
        end_step();
    } else if (kind < 40) {
        if (!undo_step()) one_change(n + 1);
    } else if (kind < 70) {
        if (!redo_step()) one_change(n + 1);
    } else if (kind < 80) {   // a palette chosen
        begin_step();
        if (below(2) == 0) {
            select_palette(1 + below(4));
        } else {
            current_palette[below(768)] = static_cast<std::uint8_t>(below(64));
            apply_palette(current_palette);
        }
        end_step();
    } else {
        begin_step();
        draw_something(static_cast<std::uint8_t>(below(256)));
        end_step();
    }
}

double seconds_to_write(const char* name, int rounds) {
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        if (write_timelapse(name) != format_result::created) {
            std::fprintf(stderr, "bench_timelapse: %s could not be written\n", name);
            std::exit(1);
        }
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void write_frames(const char* name) {
    std::FILE* out = std::fopen(name, "wb");
    std::vector<std::uint8_t> page(page_bytes), rgb(3 * page_bytes);
    palette_table palette;
    replay_first_frame(page.data(), palette);
    do {
        for (int i = 0; i < page_bytes; ++i)
            for (int c = 0; c < 3; ++c) rgb[3 * i + c] = widened_component(palette[3 * page[i] + c]);
        std::fwrite(rgb.data(), 1, rgb.size(), out);
    } while (replay_next_frame(page.data(), palette));
    std::fclose(out);
}

}  // namespace

int main(int argc, char** argv) {
    const int changes = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int part = argc > 2 ? std::atoi(argv[2]) : 1000;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
    pages();
    std::memset(canvas_page, 0, page_bytes);
    clear_history();
    start_timelapse();
    int n = 0;
    while (timelapse_changes() + 1 < static_cast<std::size_t>(part) && timelapse_thinnings() == 0) one_change(n++);
    const std::size_t part_frames = timelapse_changes() + 1;
    const double part_seconds = seconds_to_write("part.gif", rounds);
    write_frames("part.rgb");
    while (n < changes) one_change(n++);
    const double all_seconds = seconds_to_write("all.gif", rounds);
    std::printf("{\"changes\": %d, \"kept\": %zu, \"thinnings\": %zu, \"log_bytes\": %zu, \"budget\": %zu, "
                "\"part_frames\": %zu, \"part_seconds\": %.6f, \"all_frames\": %zu, \"all_seconds\": %.6f}\n",
                n, timelapse_changes(), timelapse_thinnings(), timelapse_bytes_used(), timelapse_budget, part_frames,
                part_seconds, timelapse_changes() + 1, all_seconds);
    return 0;
}
