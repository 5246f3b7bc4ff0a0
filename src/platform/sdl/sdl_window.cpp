// The display, the DAC, the mouse driver and the keyboard buffer of the
// window program. Display memory is shown through the DAC, scaled to 4:3
// and letterboxed (sharp or nearest): in a streaming texture of the
// renderer, or, where SDL's software renderer would draw, sharply scaled
// straight into the window's own surface, so that no second picture of the
// window's size is kept. Frames are shown when the program has changed
// something and then copies a frame or polls, at most 70 a second, the
// refresh of the original display mode.
#include "platform/sdl/sdl_window.h"

#include "platform/platform.h"
#include "platform/host/dac_colours.h"
#include "platform/host/screen_memory.h"
#include "platform/input/key_buffer.h"
#include "platform/sdl/icon_art.h"
#include "platform/sdl/picture_scaling.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/video_start.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

using host_screen::dac;
using host_screen::dac_colours_stale;
using host_screen::display;
using host_screen::display_stale;

namespace {

constexpr int display_width = 320;
constexpr int display_height = 200;
constexpr int frames_per_second = 70;

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
bool draws_on_surface = false;    // no renderer: the picture goes straight into the window's surface
picture_scaling scaling = picture_scaling::sharp;
int texture_width = 0;            // the texture's size: the picture's, or the area's for sharp scaling
int texture_height = 0;
sharp_scaler scaler;
bool close_pending = false;       // the user asked to close the window
bool size_given = false;          // by --window: the window keeps it
bool fitted_to_frame = false;     // the window's frame has been allowed for
std::uint64_t frame_wait_end = 0; // until when a frame the window manager adds is waited for

std::uint8_t shown[display_bytes];   // display memory as last drawn into the window
std::uint32_t dac_colours[256];   // the DAC widened to 8 bits, in the texture's format
bool window_stale = true;         // the window's contents need drawing afresh
bool graphics_mode = false;

std::uint64_t counter_frequency = 1;
std::uint64_t ticks_per_frame = 1;
std::uint64_t next_show_tick = 0;    // earliest time the next frame may be shown
std::uint64_t last_frame_tick = 0;   // when the program last copied a frame
std::uint64_t ticks_per_ms = 1;
std::uint64_t last_pump_tick = 0;

std::uint64_t now_tick() { return SDL_GetPerformanceCounter(); }

// Whole milliseconds from now until tick, rounded up, at least 0.
int ms_until(std::uint64_t tick) {
    const std::uint64_t now = now_tick();
    if (tick <= now) return 0;
    return static_cast<int>(((tick - now) * 1000 + counter_frequency - 1) / counter_frequency);
}

void toggle_fullscreen() {
    const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // A program started in fullscreen learns the window's frame only now.
    if (full && !size_given && !fitted_to_frame) frame_wait_end = now_tick() + counter_frequency;
    window_stale = true;
    display_stale = true;
}

void handle_event(const SDL_Event& event) {
    std::uint8_t codes[max_event_codes];
    put_key_codes(codes, codes_for_event(event, codes));
    switch (event.type) {
    case SDL_QUIT:
        // Closing the window: every modal state leaves, then the main loop asks.
        close_pending = true;
        break;
    case SDL_KEYDOWN:
        if (is_fullscreen_toggle(event.key) && !event.key.repeat) toggle_fullscreen();
        break;
    case SDL_MOUSEBUTTONDOWN:
        note_button_press(event.button.button, SDL_GetTicks64());
        break;
    case SDL_WINDOWEVENT:
        // Anything that may have spoilt the window's contents redraws it.
        window_stale = true;
        display_stale = true;
        break;
    default:
        break;
    }
}

// Sizes and places the window to fit the desktop's usable area (less the
// panels) and the frame the window manager puts around it, as far as that
// is known: before the window is shown it is not, so this is done again
// when the window manager tells the frame (see pump_events).
void fit_window_to_desktop() {
    SDL_Rect usable;
    const int display_index = std::max(SDL_GetWindowDisplayIndex(window), 0);
    if (SDL_GetDisplayUsableBounds(display_index, &usable) != 0) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    fitted_to_frame = top + left + bottom + right > 0;
    const int room_width = usable.w - left - right;
    const int room_height = usable.h - top - bottom;
    int width = 0, height = 0;
    default_window_size(room_width, room_height, width, height);
    int now_width = 0, now_height = 0;
    SDL_GetWindowSize(window, &now_width, &now_height);
    // Without a frame to allow for, a window of the right size stays where SDL put it.
    if (!fitted_to_frame && width == now_width && height == now_height) return;
    SDL_SetWindowSize(window, width, height);
    SDL_SetWindowPosition(window, usable.x + left + std::max(room_width - width, 0) / 2,
                          usable.y + top + std::max(room_height - height, 0) / 2);
}

// Takes the window system's events, at most once a millisecond: the program
// reads the mouse hundreds of times a frame, and each look at the X
// connection is a system call.
void pump_events() {
    const std::uint64_t now = now_tick();
    if (now - last_pump_tick < ticks_per_ms) return;
    last_pump_tick = now;
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle_event(event);
    if (now < frame_wait_end && !fitted_to_frame) {
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 && top + left + bottom + right > 0 &&
            !(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN))
            fit_window_to_desktop();
    }
}

int red_shift = 16;                // where the window's pixels keep each component
int green_shift = 8;
int blue_shift = 0;

void rebuild_dac_colours() {
    widen_dac(dac, red_shift, green_shift, blue_shift, dac_colours);
    dac_colours_stale = false;
}

[[noreturn]] void window_failed(const char* what) {
    std::fprintf(stderr, "kurel: %s: %s\n", what, SDL_GetError());
    stop_window_backend();
    std::exit(1);
}

// The size of the texture the window's size asks for now: the letterboxed
// area itself for sharp scaling; the picture's own for nearest, where the
// renderer repeats the pixels.
void wanted_texture_size(int& width, int& height) {
    width = display_width;
    height = display_height;
    int output_width = 0, output_height = 0;
    if (scaling == picture_scaling::sharp && SDL_GetRendererOutputSize(renderer, &output_width, &output_height) == 0)
        letterbox_area(output_width, output_height, width, height);
}

bool make_texture(int width, int height) {
    SDL_Texture* made = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (made == nullptr) return false;
    SDL_SetTextureScaleMode(made, SDL_ScaleModeNearest);
    if (texture != nullptr) SDL_DestroyTexture(texture);
    texture = made;
    texture_width = width;
    texture_height = height;
    if (width != display_width || height != display_height) prepare_sharp_scaler(scaler, width, height);
    return true;
}

// A texture of the size the window asks for; made anew only when the
// window's size has changed it. Where a texture that large cannot be made,
// the picture's own size and nearest scaling do.
void fit_texture() {
    int width = 0, height = 0;
    wanted_texture_size(width, height);
    if (texture != nullptr && width == texture_width && height == texture_height) return;
    if (make_texture(width, height) || texture != nullptr || make_texture(display_width, display_height)) return;
    window_failed("cannot make the display texture");
}

// Display memory through the DAC in the texture, which the renderer then
// stretches over the letterboxed area.
void draw_through_texture() {
    fit_texture();
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
        auto* rows = static_cast<std::uint8_t*>(pixels);
        if (texture_width == display_width && texture_height == display_height) {
            for (int y = 0; y < display_height; ++y) {
                auto* row = reinterpret_cast<std::uint32_t*>(rows + y * pitch);
                const std::uint8_t* source = shown + y * display_width;
                for (int x = 0; x < display_width; ++x) row[x] = dac_colours[source[x]];
            }
        } else {
            scale_sharp(scaler, shown, dac_colours, rows, pitch);
        }
        SDL_UnlockTexture(texture);
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect whole = {0, 0, logical_width, logical_height};
    SDL_RenderCopy(renderer, texture, nullptr, &whole);
    SDL_RenderPresent(renderer);
}

// Display memory sharply scaled into the window's surface at the letterbox
// area; the bars beside it black. The surface is the one the window system
// shows, so nothing of the window's size is kept besides it.
void draw_on_surface(bool bars_stale) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) window_failed("cannot draw in the window");
    const picture_area area = centred_area(surface->w, surface->h);
    if (area.width != scaler.width || area.height != scaler.height)
        prepare_sharp_scaler(scaler, area.width, area.height);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    if (bars_stale) {
        const std::uint32_t black = SDL_MapRGB(surface->format, 0, 0, 0);
        const SDL_Rect bars[] = {
            {0, 0, surface->w, area.y},
            {0, area.y + area.height, surface->w, surface->h - area.y - area.height},
            {0, area.y, area.x, area.height},
            {area.x + area.width, area.y, surface->w - area.x - area.width, area.height},
        };
        for (const SDL_Rect& bar : bars)
            if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
    }
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(area.y) * surface->pitch +
                   static_cast<std::ptrdiff_t>(area.x) * 4;
    scale_sharp(scaler, shown, dac_colours, pixels, surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (bars_stale) {
        SDL_UpdateWindowSurface(window);
    } else {
        const SDL_Rect drawn = {area.x, area.y, area.width, area.height};
        SDL_UpdateWindowSurfaceRects(window, &drawn, 1);
    }
}

// Draws display memory into the window, unless the window already shows
// exactly that: a program that copies the same frame 70 times a second
// costs no drawing.
void draw_window() {
    if (!window_stale && !dac_colours_stale && std::memcmp(display, shown, sizeof display) == 0) return;
    const bool bars_stale = window_stale;
    window_stale = false;
    std::memcpy(shown, display, sizeof display);
    if (dac_colours_stale) rebuild_dac_colours();
    if (draws_on_surface) draw_on_surface(bars_stale);
    else draw_through_texture();
}

void show_display() {
    display_stale = false;
    if (graphics_mode) draw_window();
    // Keep the 70-a-second rhythm while the program keeps up with it;
    // after a pause start afresh.
    const std::uint64_t now = now_tick();
    next_show_tick = now > next_show_tick + ticks_per_frame ? now + ticks_per_frame
                                                            : next_show_tick + ticks_per_frame;
}

bool show_when_due() {
    if (!display_stale || now_tick() < next_show_tick) return false;
    show_display();
    return true;
}

// One poll of the program (a mouse reading, a key test). A program that
// polls without showing frames sleeps a millisecond a poll instead of
// spinning a core.
void poll() {
    pump_events();
    if (show_when_due()) return;
    if (now_tick() - last_frame_tick > 2 * ticks_per_frame) SDL_Delay(1);
}

// Waits for the next event, or until tick, or until a pending frame is due.
void wait_for_event_until(std::uint64_t tick) {
    if (display_stale && next_show_tick < tick) tick = next_show_tick;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, ms_until(tick))) handle_event(event);
}

}  // namespace


namespace {

// Whether the window's pixels keep 8-bit components in the places sharp
// scaling blends them: 32 bits a pixel, green in the middle byte.
bool surface_format_fits() {
    SDL_PixelFormat* format = SDL_AllocFormat(SDL_GetWindowPixelFormat(window));
    if (format == nullptr) return false;
    const bool fits = format->BytesPerPixel == 4 && format->Gshift == 8 &&
                      ((format->Rshift == 16 && format->Bshift == 0) || (format->Rshift == 0 && format->Bshift == 16));
    if (fits) {
        red_shift = format->Rshift;
        green_shift = format->Gshift;
        blue_shift = format->Bshift;
        dac_colours_stale = true;
    }
    SDL_FreeFormat(format);
    return fits;
}

// The title-bar icon, from the same drawing as the desktop icon.
void set_window_icon() {
    const std::vector<icon_rgba> icon = draw_icon();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<icon_rgba*>(icon.data()), icon_size, icon_size, 32, icon_size * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

}  // namespace

void start_window_backend(const window_options& options) {
    // Ctrl+C in the terminal ends the program as usual instead of becoming a quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The software renderer draws straight into the window, not through an
    // OpenGL texture of SDL's own.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const renderer_choice choice = choose_renderer();
    std::string reason;
    if (!start_video(reason)) {
        std::fprintf(stderr, "kurel: cannot open a window: %s\n", reason.c_str());
        SDL_Quit();
        std::exit(1);
    }
    scaling = options.scaling;
    std::uint32_t flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | choice.window_flags;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow("Kurel v3.80", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                              options.height, flags);
    if (window == nullptr) window_failed("cannot open the window");
    size_given = options.size_given;
    if (!size_given) fit_window_to_desktop();
    // Sharp scaling where SDL's software renderer would draw: straight into
    // the window's surface, where the renderer would keep a texture of the
    // window's size besides it (13 MB more in fullscreen on a 2560x1600 screen).
    draws_on_surface = scaling == picture_scaling::sharp && choice.driver_index >= 0 &&
                       choice.driver_index == software_renderer_index() && surface_format_fits();
    if (!draws_on_surface) {
        renderer = SDL_CreateRenderer(window, choice.driver_index, 0);
        if (renderer == nullptr && choice.driver_index != software_renderer_index())
            renderer = SDL_CreateRenderer(window, software_renderer_index(), 0);
        if (renderer == nullptr) window_failed("cannot draw in the window");
    }
    // Set after the renderer, as SDL may have made the window anew for it.
    SDL_SetWindowMinimumSize(window, min_window_width, min_window_height);
    set_window_icon();
    if (!draws_on_surface) {
        // 320x200 stretched to 320x240 is the 4:3 shape of the original
        // display; SDL letterboxes it in a window of any other shape.
        SDL_RenderSetLogicalSize(renderer, logical_width, logical_height);
        fit_texture();
    }
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    counter_frequency = SDL_GetPerformanceFrequency();
    ticks_per_frame = counter_frequency / frames_per_second;
    ticks_per_ms = counter_frequency / 1000;
}

void stop_window_backend() {
    if (texture != nullptr) SDL_DestroyTexture(texture);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    SDL_Quit();
}

// ---------------------------------------------------------------- video

void video_bios_set_mode(std::uint16_t mode) {
    // Text mode is the terminal: the window is hidden while the program is in it.
    graphics_mode = mode == 0x13;
    if (graphics_mode) {
        std::memset(display, 0, sizeof display);   // a mode set clears display memory
        window_stale = true;
        SDL_ShowWindow(window);
        // The window manager tells the frame it puts around the window
        // soon after it is shown, or never where there is none.
        if (!size_given && !fitted_to_frame && frame_wait_end == 0) frame_wait_end = now_tick() + counter_frequency;
        SDL_RaiseWindow(window);
        display_stale = true;
    } else {
        SDL_HideWindow(window);
    }
    pump_events();
}

void display_frame_copied() {
    pump_events();
    const std::uint64_t now = now_tick();
    if (now < next_show_tick) {
        const std::uint64_t wait_us = (next_show_tick - now) * 1000000 / counter_frequency;
        std::this_thread::sleep_for(std::chrono::microseconds(wait_us));
    }
    show_display();
    last_frame_tick = now_tick();
}

// ---------------------------------------------------------------- mouse driver

std::int16_t mouse_driver_reset() { return -1; }

void mouse_driver_state(std::int16_t& buttons, std::int16_t& x, std::int16_t& y) {
    poll();
    int window_x = 0;
    int window_y = 0;
    const std::uint32_t state = SDL_GetMouseState(&window_x, &window_y);
    float logical_x = 0;
    float logical_y = 0;
    if (draws_on_surface) {
        int window_width = 1, window_height = 1, output_width = 1, output_height = 1;
        SDL_GetWindowSize(window, &window_width, &window_height);
        SDL_GetWindowSizeInPixels(window, &output_width, &output_height);
        window_to_logical(window_x, window_y, window_width, window_height, output_width, output_height, logical_x,
                          logical_y);
    } else {
        SDL_RenderWindowToLogical(renderer, window_x, window_y, &logical_x, &logical_y);
    }
    driver_position(logical_x, logical_y, x, y);
    buttons = driver_buttons(state, SDL_GetTicks64());
}

// ---------------------------------------------------------------- keyboard

bool key_waiting() {
    poll();
    return key_codes_waiting();
}

std::uint8_t next_key_code() {
    constexpr int idle_wait_ms = 50;
    for (;;) {
        pump_events();
        show_when_due();
        if (key_codes_waiting()) return take_key_code();
        wait_for_event_until(now_tick() + idle_wait_ms * counter_frequency / 1000);
    }
}

// ---------------------------------------------------------------- closing the window

bool close_requested() {
    pump_events();
    return close_pending;
}

bool take_close_request() {
    const bool requested = close_requested();
    close_pending = false;
    return requested;
}

// ---------------------------------------------------------------- clock

void wait_ms(std::uint32_t milliseconds) {
    const std::uint64_t end = now_tick() + milliseconds * counter_frequency / 1000;
    for (;;) {
        pump_events();
        show_when_due();
        if (now_tick() >= end) return;
        wait_for_event_until(end);
    }
}
