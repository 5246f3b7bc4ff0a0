// The picture formats on a busy picture (256 colours in noise) and a flat
// one: write_k38's encoding, K38 reading, PCX writing and reading, in memory,
// beside a 64000-byte memcpy. After the benchmarks, Pillow's PCX encoding and
// decoding of the same pictures is timed by formats_pillow.py and reported as
// ratios to ours; with --pictures=DIR the pictures are written there for the
// figures script instead.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "files/formats/pcx_format.h"
#include "files/formats/picture_formats.h"

#include "bench_pages.h"

namespace {

// Each benchmark's argument, 0 or 1, picks both the test picture and its label here, so the order
// of these names must match test_picture's parameter. The readers are timed on files our own
// encoders made from the same pictures. main takes out its own option, runs the benchmarks through
// recording_reporter, then joins those timings with pillow_seconds by name. The names are rebuilt
// as strings in main, so a renamed PCX benchmark loses its rows in the comparison without an
// error.
const char* const picture_names[] = {"flat", "busy"};

std::vector<std::uint8_t> test_picture(int busy) {
    std::vector<std::uint8_t> picture(page_bytes, 17);
    if (busy) {
        std::uint32_t state = 12345;
        // A fixed seed gives the same noise in every run and in the files written for the script.
        // The top byte is taken because the low bits of such a generator repeat quickly; the first
        // state is 87628868, so the first pixel is 5.
        for (std::uint8_t& p : picture) {
            state = state * 1664525u + 1013904223u;
            p = static_cast<std::uint8_t>(state >> 24);
        }
    }
    return picture;
}

palette_table test_palette() {
    palette_table palette;
    // The remainder keeps components in 0..63: entry 6 is 66 % 64 = 2.
    for (int i = 0; i < 768; ++i) palette[i] = static_cast<std::uint8_t>((i * 11) % 64);
    return palette;
}

BENCHMARK(BM_page_memcpy);

void BM_write_k38(benchmark::State& state) {
    const auto picture = test_picture(static_cast<int>(state.range(0)));
    const auto palette = test_palette();
    for (auto _ : state) benchmark::DoNotOptimize(encode_k38(picture.data(), palette));
    state.SetLabel(picture_names[state.range(0)]);
}
BENCHMARK(BM_write_k38)->Arg(0)->Arg(1);

void BM_read_k38(benchmark::State& state) {
    // Encoded once, outside the loop, so that only decoding is timed.
    const auto file = encode_k38(test_picture(static_cast<int>(state.range(0))).data(), test_palette());
    std::vector<std::uint8_t> picture(page_bytes);
    palette_table palette;
    for (auto _ : state) {
        benchmark::DoNotOptimize(decode_k38(file, picture.data(), palette));
        // Makes the compiler treat the decoded pixels as read, so their stores must really happen.
        benchmark::ClobberMemory();
    }
    state.SetLabel(picture_names[state.range(0)]);
}
BENCHMARK(BM_read_k38)->Arg(0)->Arg(1);

void BM_write_pcx(benchmark::State& state) {
    const auto picture = test_picture(static_cast<int>(state.range(0)));
    const auto palette = test_palette();
    for (auto _ : state) benchmark::DoNotOptimize(encode_pcx(picture.data(), palette));
    state.SetLabel(picture_names[state.range(0)]);
}
BENCHMARK(BM_write_pcx)->Arg(0)->Arg(1);

void BM_read_pcx(benchmark::State& state) {
    const auto file = encode_pcx(test_picture(static_cast<int>(state.range(0))).data(), test_palette());
    std::vector<std::uint8_t> picture(page_bytes);
    palette_table palette;
    pcx_probe probe;
    for (auto _ : state) {
        benchmark::DoNotOptimize(decode_pcx(file, picture.data(), palette, probe));
        benchmark::ClobberMemory();
    }
    state.SetLabel(picture_names[state.range(0)]);
}
BENCHMARK(BM_read_pcx)->Arg(0)->Arg(1);

// Keeps the seconds per iteration of every run, by name, as it reports them.
class recording_reporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        // The accumulated time covers all iterations of a run, hence the division, and the guard
        // against zero. Runs repeated under one name overwrite each other, leaving the last.
        for (const Run& run : runs)
            if (run.iterations > 0)
                seconds[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
        // The base class prints the usual table; without this call the results would only be
        // stored.
        ConsoleReporter::ReportRuns(runs);
    }
};

void put_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // script is started.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The pictures for the Pillow script: NAME.raw to encode, and NAME.pcx, the
// file our reader is timed on, to decode.
void write_pictures(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    for (int busy = 0; busy < 2; ++busy) {
        const auto picture = test_picture(busy);
        const std::string name = picture_names[busy];
        put_file(dir / (name + ".raw"), encode_raw(picture.data(), test_palette()));
        put_file(dir / (name + ".pcx"), encode_pcx(picture.data(), test_palette()));
    }
}

// Writes the pictures for the Pillow script and reads its timings (the median seconds).
std::map<std::string, double> pillow_seconds() {
    std::map<std::string, double> result;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kurel-bench-formats";
    write_pictures(dir);
    // The script is looked for beside this source file, at the path the compiler was given.
    const std::filesystem::path script = std::filesystem::path(__FILE__).parent_path() / "formats_pillow.py";
    const std::string command = "/usr/bin/python3 '" + script.string() + "' '" + dir.string() + "' flat busy";
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char op[32], name[32];
        double seconds, low, high;
        // Stops at the first line without all five fields; low and high are read only to get past
        // them. "pcx_read busy 0.002 0.001 0.003" stores 0.002 under "pcx_read/busy". The width 31
        // leaves room for the terminator.
        while (std::fscanf(pipe, "%31s %31s %lf %lf %lf", op, name, &seconds, &low, &high) == 5)
            result[std::string(op) + "/" + name] = seconds;
        // Waits for the script to exit, so the folder can be removed after it.
        pclose(pipe);
    }
    std::filesystem::remove_all(dir);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    std::string pictures;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]).rfind("--pictures=", 0) == 0) {
            pictures = argv[i] + std::strlen("--pictures=");
            // Closes the gap so that benchmark::Initialize never sees this option; stepping i back
            // then examines the argument that moved into its place.
            for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
            --argc;
            --i;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (!pictures.empty()) {
        write_pictures(pictures);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }
    recording_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto pillow = pillow_seconds();
    // An empty map means that the script could not run or printed no timings; the benchmarks
    // themselves still count as a success.
    if (pillow.empty()) {
        std::printf("Pillow timings unavailable (is python3-pil installed?)\n");
        return 0;
    }
    std::printf("\nPCX in memory, ours against Pillow (ratio = Pillow's time / ours):\n");
    for (const char* op : {"pcx_write", "pcx_read"})
        for (int busy = 0; busy < 2; ++busy) {
            // op[4] is the letter after "pcx_", and the library names a run by function and
            // argument: "pcx_write" with busy 1 looks up "BM_write_pcx/1" here and
            // "pcx_write/busy" in the script's timings.
            const std::string ours_name = std::string(op[4] == 'w' ? "BM_write_pcx/" : "BM_read_pcx/") +
                                          std::to_string(busy);
            const std::string pillow_name = std::string(op) + "/" + picture_names[busy];
            auto ours = reporter.seconds.find(ours_name);
            auto theirs = pillow.find(pillow_name);
            // A benchmark filter on the command line can leave our side without a timing.
            if (ours == reporter.seconds.end() || theirs == pillow.end()) continue;
            // Seconds become microseconds; 200 us for Pillow against our 100 gives 2.00, so above
            // 1 ours is faster.
            std::printf("  %-10s %-5s ours %9.1f us  Pillow %9.1f us  ratio %6.2f\n", op, picture_names[busy],
                        ours->second * 1e6, theirs->second * 1e6, theirs->second / ours->second);
        }
    benchmark::Shutdown();
    return 0;
}
