// Choosing what SDL draws with: a video driver that shows a window, and a
// renderer that suits the machine.
#pragma once

#include <cstdint>
#include <string>

// Starts SDL's video on a driver that shows a window. Unless the user names
// one (SDL_VIDEODRIVER), the drivers that show nothing (offscreen, dummy)
// are never taken. False, with the reason, when no driver starts.
bool start_video(std::string& reason);

// What a probe of the X display's socket found.
enum class x_server_answer {
    none,         // nothing listens at the display's socket
    listening,    // a server listens, yet SDL could not use it
    not_probed,   // a display on another machine, or a form not probed
};

// What is known of a start that found no video driver: the display
// variables as set (nullptr or empty for unset), what a probe of the X
// display's socket found, and the X driver's failure: SDL's words and the
// first line the X library wrote.
struct display_failure {
    const char* x_display = nullptr;
    x_server_answer x_answer = x_server_answer::not_probed;
    std::string x_error;
    std::string x_said;
    const char* wayland_display = nullptr;
};

// The reason no window opened: "no X server at :99", "no Wayland
// compositor at wayland-0", "the X server at :0 refused the connection:
// ...", or, where nothing names a display, that neither is set. Empty where
// only SDL's own words can tell.
std::string no_window_reason(const display_failure& failure);

// Whether an X server listens at the local display x_display (":99",
// "unix:99.0"); not_probed for another machine's.
x_server_answer probe_x_server(const char* x_display);

struct renderer_choice {
    int driver_index;            // for SDL_CreateRenderer; -1 lets SDL choose
    std::uint32_t window_flags;  // what the window needs for that renderer
};

// An accelerated renderer only where it is real hardware; SDL's software
// renderer where OpenGL would be a software rasterizer or nothing
// accelerated starts. A renderer the user names (SDL_RENDER_DRIVER) wins.
// Called before start_video: where the machine has a graphics device, the
// renderer is tried in a child process that starts its own video.
renderer_choice choose_renderer();

// The index of SDL's software renderer, -1 when there is none.
int software_renderer_index();

// Whether an OpenGL renderer string (GL_RENDERER) names a rasterizer that
// runs on the processor.
bool is_software_rasterizer(const char* gl_renderer);
