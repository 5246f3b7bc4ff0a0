// The window program's other pure parts: its options and its size on the
// desktop, the names of software rasterizers, the reason no window opened,
// where the picture lies in the window, and sharp scaling.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/picture_scaling.h"
#include "platform/sdl/video_start.h"
#include "platform/sdl/window_options.h"

namespace {

// One row of the options table: the command line given and what must come of it. The fullscreen,
// size and scaling columns are compared only when the outcome is not wrong_usage, so the rows with
// mistakes just repeat the defaults there.
struct options_case {
    // Without the program's name: the first element is already an option, and the vector's size is
    // passed as the count.
    std::vector<const char*> arguments;
    options_outcome outcome;
    bool fullscreen;
    int width, height;
    picture_scaling scaling;
    // Only the beginning is compared, so a row need not repeat the rest of the help, version or
    // error text.
    const char* text_start;   // of the text to print
};

TEST(window_options, each_option_and_each_mistake) {
    using enum options_outcome;
    const auto sharp = picture_scaling::sharp;
    const auto nearest = picture_scaling::nearest;
    // The rows fix these rules: a value may follow as the next argument or after '='; 320x240 is
    // accepted while 319x240 and 640x239 are not, so those are the smallest sides; a sign, a third
    // number or a missing height spoils a size. When --help or --version answers, the options read
    // before it still hold, as the --fullscreen --version row shows.
    const options_case cases[] = {
        {{}, run, false, 960, 720, sharp, ""},
        {{"--fullscreen"}, run, true, 960, 720, sharp, ""},
        {{"--window", "1600x1200"}, run, false, 1600, 1200, sharp, ""},
        {{"--window=320x240", "--scaling", "nearest"}, run, false, 320, 240, nearest, ""},
        {{"--scaling=sharp", "--fullscreen"}, run, true, 960, 720, sharp, ""},
        {{"--help"}, answered, false, 960, 720, sharp, "usage: kurel [OPTION]...\n"},
        {{"--fullscreen", "--version"}, answered, true, 960, 720, sharp, "kurel (Kurel v3.80 for Linux) "},
        {{"--frobnicate"}, wrong_usage, false, 960, 720, sharp, "kurel: unknown option '--frobnicate'"},
        {{"picture.k38"}, wrong_usage, false, 960, 720, sharp, "kurel: unknown option 'picture.k38'"},
        {{"--window"}, wrong_usage, false, 960, 720, sharp, "kurel: option --window needs a value"},
        {{"--window", "319x240"}, wrong_usage, false, 960, 720, sharp, "kurel: --window needs WIDTHxHEIGHT"},
        {{"--window", "640x239"}, wrong_usage, false, 960, 720, sharp, "kurel: --window needs WIDTHxHEIGHT"},
        {{"--window", "640"}, wrong_usage, false, 960, 720, sharp, "kurel: --window needs WIDTHxHEIGHT"},
        {{"--window", "+640x480"}, wrong_usage, false, 960, 720, sharp, "kurel: --window needs WIDTHxHEIGHT"},
        {{"--window", "640x480x2"}, wrong_usage, false, 960, 720, sharp, "kurel: --window needs WIDTHxHEIGHT"},
        {{"--window", "99999x480"}, wrong_usage, false, 960, 720, sharp, "kurel: --window needs WIDTHxHEIGHT"},
        {{"--scaling", "linear"}, wrong_usage, false, 960, 720, sharp, "kurel: --scaling is sharp or nearest"},
        {{"--fullscreen=yes"}, wrong_usage, false, 960, 720, sharp, "kurel: option --fullscreen takes no value"},
    };
    for (const options_case& c : cases) {
        // Fresh for each row, so that a row without --window or --scaling shows the defaults and
        // not what an earlier row left behind.
        window_options options;
        std::string text;
        const options_outcome outcome =
            parse_window_options(static_cast<int>(c.arguments.size()), c.arguments.data(), options, text);
        const std::string what = c.arguments.empty() ? "(none)" : c.arguments[0];
        EXPECT_EQ(outcome, c.outcome) << what;
        // rfind with position 0 can match only at the very start, which makes this a test for a
        // prefix.
        EXPECT_EQ(text.rfind(c.text_start, 0), 0u) << what << ": " << text;
        if (outcome == wrong_usage) {
            // The first newline must be the last character, so the message is a single line and is
            // ended.
            EXPECT_EQ(text.find('\n'), text.size() - 1) << what << ": one line";
            continue;
        }
        EXPECT_EQ(options.fullscreen, c.fullscreen) << what;
        EXPECT_EQ(options.width, c.width) << what;
        EXPECT_EQ(options.height, c.height) << what;
        EXPECT_EQ(options.scaling, c.scaling) << what;
    }
}

// Options are looked for together with the form of their value, so a change to the accepted values
// must reach the help text too.
TEST(window_options, help_names_every_option) {
    window_options options;
    std::string text;
    const char* help[] = {"--help"};
    parse_window_options(1, help, options, text);
    for (const char* option :
         {"--help", "--version", "--fullscreen", "--window WIDTHxHEIGHT", "--scaling sharp|nearest"})
        EXPECT_NE(text.find(option), std::string::npos) << option;
}

TEST(window_options, only_window_gives_the_size) {
    // The size given equals the default on purpose: size_given must record that --window was used,
    // which a comparison with 960x720 could not tell.
    const char* given[] = {"--window", "960x720"};
    const char* none[] = {"--fullscreen"};
    window_options with, without;
    std::string text;
    parse_window_options(2, given, with, text);
    parse_window_options(1, none, without, text);
    EXPECT_TRUE(with.size_given);
    EXPECT_FALSE(without.size_given);
}

// The expected sizes are whole steps of 4 by 3, at most 960x720 and at least 320x240. For a room
// of 1278x695 the height allows 695 / 3 = 231 steps, which gives 924x693. For 330x1000 the width
// allows 82 steps, so 328x246. A room of 200x150 still gets 320x240, although that does not fit.
TEST(window_options, the_default_size_fits_the_room_on_the_desktop) {
    // The room: the usable area less the window's frame.
    const struct {
        int room_width, room_height, width, height;
    } cases[] = {
        {2560, 1600, 960, 720},  {960, 720, 960, 720},   {1278, 695, 924, 693},  {1280, 720, 960, 720},
        {959, 720, 956, 717},    {1920, 1050, 960, 720}, {800, 600, 800, 600},   {1366, 705, 940, 705},
        {1024, 719, 956, 717},   {640, 480, 640, 480},   {330, 1000, 328, 246},  {200, 150, 320, 240},
    };
    for (const auto& c : cases) {
        int width = 0, height = 0;
        default_window_size(c.room_width, c.room_height, width, height);
        EXPECT_EQ(width, c.width) << c.room_width << "x" << c.room_height;
        EXPECT_EQ(height, c.height) << c.room_width << "x" << c.room_height;
    }
}

// Each display that is set adds its own part to the reason, X before Wayland, joined by a
// semicolon. A server that was probed and not found reads "no X server", while one that was not
// probed reads only "cannot connect", since nothing is known about it.
TEST(video_start, the_reason_names_the_display) {
    using enum x_server_answer;
    const struct {
        const char* x_display;
        x_server_answer answer;
        const char* x_said;
        const char* wayland_display;
        const char* reason;
    } cases[] = {
        {":99", none, "", nullptr, "no X server at :99"},
        {"unix:7.0", none, "", "", "no X server at unix:7.0"},
        {"otherhost:0", not_probed, "", nullptr, "cannot connect to the X server at otherhost:0"},
        {":0", listening, "Authorization required, but no authorization protocol specified", nullptr,
         "the X server at :0 refused the connection: Authorization required, but no authorization protocol specified"},
        {":0", listening, "", nullptr, "x11 not available"},
        {nullptr, not_probed, "", "wayland-1", "no Wayland compositor at wayland-1"},
        {":99", none, "", "wayland-1", "no X server at :99; no Wayland compositor at wayland-1"},
        {nullptr, not_probed, "", nullptr, "no display (DISPLAY and WAYLAND_DISPLAY are not set)"},
        {"", none, "", "", "no display (DISPLAY and WAYLAND_DISPLAY are not set)"},
    };
    for (const auto& c : cases) {
        display_failure failure;
        failure.x_display = c.x_display;
        failure.x_answer = c.answer;
        // The same in every row, but only the second row with a listening server expects it as the
        // reason. The first one has words from the server itself, and those are reported instead.
        failure.x_error = "x11 not available";
        failure.x_said = c.x_said;
        failure.wayland_display = c.wayland_display;
        EXPECT_EQ(no_window_reason(failure), c.reason) << (c.x_display ? c.x_display : "(no DISPLAY)");
    }
}

TEST(video_start, the_probe_finds_a_listening_x_socket) {
    // A display number nothing uses, then a listener on its abstract socket.
    int number = 4000 + static_cast<int>(getpid() % 1000);
    // The number comes from the process id, so test processes running side by side seldom share
    // one: process 12345 uses display :4345.
    const std::string display = ":" + std::to_string(number);
    // Must hold before the listener exists; otherwise the later answers could come from somebody
    // else's server.
    ASSERT_EQ(probe_x_server(display.c_str()), x_server_answer::none) << display;
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    // Zeroed, so sun_path begins with a zero byte, which marks a Linux abstract socket name.
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // Copied from the second byte on to keep that leading zero. The name then lives outside the
    // file system, and no file has to be removed afterwards.
    std::memcpy(address.sun_path + 1, path.data(), path.size());
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    // The length must end with the name, because every byte it covers belongs to an abstract name.
    // With the whole structure's size the trailing zeros would count too, and a client asking for
    // the plain name would not find it.
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address),
                   static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size())), 0);
    // A socket that is bound but not listening refuses connections, so the probe could not find it
    // before this call.
    ASSERT_EQ(listen(listener, 1), 0);
    EXPECT_EQ(probe_x_server(display.c_str()), x_server_answer::listening);
    // A screen number after the display and a "unix" prefix before it both lead to the same
    // socket.
    EXPECT_EQ(probe_x_server((display + ".0").c_str()), x_server_answer::listening);
    EXPECT_EQ(probe_x_server(("unix" + display).c_str()), x_server_answer::listening);
    // Closing the only descriptor frees the abstract name at once, so the same display must now be
    // reported as absent.
    close(listener);
    EXPECT_EQ(probe_x_server(display.c_str()), x_server_answer::none);
    // None of these is a local display number: another host, a path, a letter, no digits, no name
    // at all. They must answer not_probed and not none, since the reason given to the user differs
    // between the two.
    for (const char* other : std::vector<const char*> {"otherhost:0", "/private/tmp/launch/org.x:0", ":x", ":", nullptr})
        EXPECT_EQ(probe_x_server(other), x_server_answer::not_probed) << (other ? other : "(none)");
}

TEST(video_start, software_rasterizers_are_told_from_hardware) {
    // The telling word may stand anywhere in the name, as in the swrast row. LLVM appears in a
    // software name and in a hardware one, so it must not decide by itself.
    const struct {
        const char* name;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"D3D12 (Microsoft Basic Render Driver)", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"virgl", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_software_rasterizer(c.name), c.software) << c.name;
}

// The tighter side decides and the other follows, rounded down: 1280x1024 is limited by its width,
// 1280 * 3 / 4 = 960, and 1000x700 by its height, 700 * 4 / 3 = 933.
TEST(picture_scaling, letterbox_is_the_largest_4_by_3_area) {
    const struct {
        int output_width, output_height, width, height;
    } cases[] = {
        {960, 720, 960, 720}, {1600, 1200, 1600, 1200}, {1280, 1024, 1280, 960},
        {1920, 1080, 1440, 1080}, {320, 240, 320, 240}, {1000, 700, 933, 700},
    };
    for (const auto& c : cases) {
        int width = 0, height = 0;
        letterbox_area(c.output_width, c.output_height, width, height);
        EXPECT_EQ(width, c.width) << c.output_width << "x" << c.output_height;
        EXPECT_EQ(height, c.height) << c.output_width << "x" << c.output_height;
    }
}

TEST(picture_scaling, the_window_maps_to_the_picture_as_sdl_maps_it) {
    // Window points to the 320x240 logical picture: the letterbox's bars lie
    // outside it, and a HiDPI output of twice the points maps alike.
    const struct {
        int x, y, window_width, window_height, output_width, output_height;
        // Not clamped: a negative value or one of 320 and more across means a point in a side bar.
        // At 1920x1080 the picture is 1440 wide behind a bar of 240, so x = 0 gives (0 - 240) *
        // 320 / 1440 = -53.333.
        float logical_x, logical_y;
    } cases[] = {
        {0, 0, 960, 720, 960, 720, 0, 0},          {300, 150, 960, 720, 960, 720, 100, 50},
        {959, 719, 960, 720, 960, 720, 319.666f, 239.666f},
        {0, 0, 1920, 1080, 1920, 1080, -53.333f, 0},    {240, 540, 1920, 1080, 1920, 1080, 0, 120},
        {1680, 1079, 1920, 1080, 1920, 1080, 320, 239.777f},
        {300, 150, 960, 720, 1920, 1440, 100, 50}, {50, 0, 1100, 720, 2200, 1440, -6.667f, 0},
        {640, 100, 1280, 1024, 1280, 1024, 160, 17},
    };
    for (const auto& c : cases) {
        float x = 0, y = 0;
        // The point is in window units and the bars are in output pixels. In the 1100x720 row with
        // an output of 2200x1440, x = 50 becomes pixel 100, the bar is (2200 - 1920) / 2 = 140,
        // and (100 - 140) * 320 / 1920 = -6.667.
        window_to_logical(c.x, c.y, c.window_width, c.window_height, c.output_width, c.output_height, x, y);
        EXPECT_NEAR(x, c.logical_x, 0.01) << c.x << "," << c.y << " in " << c.window_width << "x" << c.window_height;
        EXPECT_NEAR(y, c.logical_y, 0.01) << c.x << "," << c.y << " in " << c.window_width << "x" << c.window_height;
    }
    // What the picture leaves free is split evenly: (1920 - 1440) / 2 = 240 at the sides here, and
    // (1024 - 960) / 2 = 32 above and below in the next case.
    const picture_area area = centred_area(1920, 1080);
    EXPECT_EQ((std::vector<int> {area.x, area.y, area.width, area.height}), (std::vector<int> {240, 0, 1440, 1080}));
    const picture_area tall = centred_area(1280, 1024);
    EXPECT_EQ((std::vector<int> {tall.x, tall.y, tall.width, tall.height}), (std::vector<int> {0, 32, 1280, 960}));
}

// A picture of stripes one pixel wide both ways in four colours, scaled.
std::vector<std::uint32_t> scaled_stripes(int width, int height) {
    // The colour index is 0 or 1 along even rows and 2 or 3 along odd ones, so direct neighbours
    // always differ and a pixel taken from the wrong place or blended shows up.
    std::vector<std::uint8_t> picture(picture_width * picture_height);
    for (int y = 0; y < picture_height; ++y)
        for (int x = 0; x < picture_width; ++x) picture[y * picture_width + x] = std::uint8_t(x % 2 + 2 * (y % 2));
    std::uint32_t colours[256] = {0xFF000000u, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    sharp_scaler scaler;
    // The scaler is prepared for one output size, and the buffer and row length below must use
    // that same size.
    prepare_sharp_scaler(scaler, width, height);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    // The last argument is the length of a row in bytes, four for each pixel.
    scale_sharp(scaler, picture.data(), colours, reinterpret_cast<std::uint8_t*>(pixels.data()), width * 4);
    return pixels;
}

TEST(picture_scaling, whole_multiples_are_exactly_nearest_neighbour) {
    // Each size is a whole multiple of 320x200, but the two factors may differ: 1600x1200 is 5
    // across and 6 down.
    for (const auto& [width, height] : {std::pair {320, 200}, {640, 400}, {1600, 1200}, {960, 600}}) {
        const std::vector<std::uint32_t> pixels = scaled_stripes(width, height);
        const int across = width / picture_width, down = height / picture_height;
        const std::uint32_t colours[4] = {0xFF000000u, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
        // Mistakes are counted and reported once for each size; a check per pixel could print up
        // to 1,920,000 failures.
        int wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                wrong += pixels[y * width + x] != colours[(x / across) % 2 + 2 * ((y / down) % 2)];
        EXPECT_EQ(wrong, 0) << width << "x" << height;
    }
}

TEST(picture_scaling, rows_of_one_pixel_come_out_alike) {
    // 720 rows for 200: 3.6 each. Nearest would draw rows 3 and 4 tall; here
    // every picture row carries the same amount of its colour, give or take
    // the rounding of a blend, and only rows where two picture rows meet are blends.
    const std::vector<std::uint32_t> pixels = scaled_stripes(960, 720);
    std::vector<int> green(picture_height, 0);
    int blends = 0;
    for (int y = 0; y < 720; ++y) {
        // Column 300 shows picture column 300 / 3 = 100, so the green channel alone tells how much
        // of an odd row is in this pixel.
        const std::uint32_t g = (pixels[y * 960 + 300] >> 8) & 0xFF;   // column 300: even, black or green
        blends += g != 0 && g != 255;
        // A screen row counts for the green row r whose span r - 0.5 .. r + 1.5
        // in picture rows holds its centre.
        const double at = (y + 0.5) * picture_height / 720;
        // Spans meet in the middle of black rows, so the blends at both edges of a green row count
        // for that row. Screen row 5 has its centre at 5.5 / 3.6 = 1.53, giving k = 0 and row 1;
        // screen row 9 lies at 2.64, giving k = 1 and row 3.
        const int k = at < 0.5 ? 0 : static_cast<int>((at - 0.5) / 2);
        green[2 * k + 1] += static_cast<int>(g);
    }
    // Dividing by 255 turns the sum into full screen rows, of which each picture row should get
    // 720 / 200 = 3.6. The loop stops short of row 199, the last one, which has no black row below
    // it.
    for (int row = 1; row < picture_height - 1; row += 2)
        EXPECT_NEAR(green[row] / 255.0, 3.6, 0.15) << "row " << row;
    // 200 picture rows meet in 199 places, so this allows about one blended screen row for each.
    EXPECT_LE(blends, 200) << "blends only where rows meet";
    // Across, 960 is three times 320: no blend at all.
    for (int x = 0; x < 960; ++x) EXPECT_EQ(pixels[10 * 960 + x], pixels[10 * 960 + x / 3 * 3]) << x;
}

// A tap names the first picture row an output row reads; the row after it is read as well only
// when the weight is above zero. There is one tap for each output row.
TEST(picture_scaling, taps_stay_inside_the_picture) {
    // From one output row per picture row, through uneven ratios such as 241 and 333, to large
    // sizes; none is smaller than the picture.
    for (const int count : {200, 240, 241, 333, 720, 1080, 2160}) {
        std::vector<scale_tap> taps;
        sharp_taps(picture_height, count, taps);
        ASSERT_EQ(taps.size(), static_cast<std::size_t>(count));
        for (const scale_tap& tap : taps) {
            // With weight 0 the first row may be 199, the last one. With any other weight it may
            // be at most 198, or the second read would leave the picture.
            EXPECT_LT(tap.first + (tap.weight > 0 ? 1 : 0), picture_height) << count;
            EXPECT_LT(tap.weight, 256) << count;
        }
        // Together with the next check: the output begins on picture row 0 and ends on row 199, so
        // neither edge of the picture is cut off.
        EXPECT_EQ(taps.front().first, 0) << count;
        EXPECT_EQ(taps.back().first + (taps.back().weight > 0), picture_height - 1) << count;
    }
}

}  // namespace
