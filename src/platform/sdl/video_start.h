// Choosing what SDL draws with: a video driver that shows a window, and a
// renderer that suits the machine.
#pragma once

#include <cstdint>
#include <string>

// Starts SDL's video on a driver that shows a window. Unless the user names
// one (SDL_VIDEODRIVER), the drivers that show nothing (offscreen, dummy)
// are never taken. False, with the reason, when no driver starts.
bool start_video(std::string& reason);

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
