// The video driver and the renderer of the window program.
#include "platform/sdl/video_start.h"

#include <SDL2/SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace {

// Drivers that start without a display and show nothing.
bool shows_nothing(const char* driver) {
    return SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0;
}

// Whether the machine has a graphics device that OpenGL could use: without
// one, an OpenGL renderer can only be a software rasterizer, and it is not
// even loaded.
bool graphics_device_present() {
    if (access("/dev/nvidiactl", R_OK | W_OK) == 0) return true;
    DIR* dri = opendir("/dev/dri");
    if (dri == nullptr) return false;
    bool found = false;
    while (const dirent* entry = readdir(dri)) {
        const std::string name = entry->d_name;
        if (name.rfind("renderD", 0) != 0 && name.rfind("card", 0) != 0) continue;
        if (access(("/dev/dri/" + name).c_str(), R_OK | W_OK) == 0) found = true;
    }
    closedir(dri);
    return found;
}

// libwayland finds a compositor by an absolute WAYLAND_DISPLAY or inside
// XDG_RUNTIME_DIR; without either it only complains on standard error, so
// the driver is not tried.
bool wayland_reachable() {
    const char* display = SDL_getenv("WAYLAND_DISPLAY");
    return (display != nullptr && display[0] == '/') || SDL_getenv("XDG_RUNTIME_DIR") != nullptr;
}

int renderer_index(const char* name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) return i;
    }
    return -1;
}

// The accelerated renderer SDL would pick, tried on a hidden window: its
// index, or -1 when it is none or runs on the processor.
int try_accelerated_renderer() {
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (probe == nullptr) return -1;
    int index = -1;
    if (SDL_Renderer* renderer = SDL_CreateRenderer(probe, -1, SDL_RENDERER_ACCELERATED)) {
        SDL_RendererInfo info;
        SDL_GetRendererInfo(renderer, &info);
        // The renderer's OpenGL context is current now.
        using get_string = const unsigned char* (*)(unsigned);
        constexpr unsigned gl_renderer = 0x1F01;
        const auto gl_get_string = reinterpret_cast<get_string>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* name = gl_get_string != nullptr ? gl_get_string(gl_renderer) : nullptr;
        if (name != nullptr && !is_software_rasterizer(reinterpret_cast<const char*>(name)))
            index = renderer_index(info.name);
        SDL_DestroyRenderer(renderer);
    }
    SDL_DestroyWindow(probe);
    return index;
}

// try_accelerated_renderer in a child process of its own: a software
// rasterizer, once loaded, keeps its threads and tens of megabytes for as
// long as the process lives, so the program itself never loads a driver it
// will not use. -1 when the child gives no answer within a few seconds.
int hardware_renderer_index() {
    constexpr int answer_wait_ms = 5000;
    int ends[2];
    if (pipe(ends) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        // The drivers' own complaints are not the program's: they go nowhere.
        const int nowhere = open("/dev/null", O_WRONLY);
        if (nowhere >= 0) {
            dup2(nowhere, STDOUT_FILENO);
            dup2(nowhere, STDERR_FILENO);
        }
        std::string reason;
        const signed char answer = static_cast<signed char>(start_video(reason) ? try_accelerated_renderer() : -1);
        const ssize_t written = write(ends[1], &answer, 1);
        _exit(written == 1 ? 0 : 1);
    }
    close(ends[1]);
    signed char answer = -1;
    pollfd readable {ends[0], POLLIN, 0};
    if (child > 0 && (poll(&readable, 1, answer_wait_ms) != 1 || read(ends[0], &answer, 1) != 1)) answer = -1;
    close(ends[0]);
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    return answer;
}

}  // namespace

bool start_video(std::string& reason) {
    if (SDL_getenv("SDL_VIDEODRIVER") != nullptr) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        reason = SDL_GetError();
        return false;
    }
    // SDL's own order, the drivers that show nothing left out. A driver is
    // tried alone first, so that each failure keeps its own message.
    std::string failures;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (shows_nothing(name)) continue;
        if (SDL_strcasecmp(name, "wayland") == 0 && !wayland_reachable()) continue;
        if (SDL_VideoInit(name) == 0) {
            SDL_VideoQuit();
            SDL_SetHint(SDL_HINT_VIDEODRIVER, name);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        }
        failures += (failures.empty() ? "" : "; ") + std::string(SDL_GetError());
    }
    if (SDL_getenv("DISPLAY") == nullptr && SDL_getenv("WAYLAND_DISPLAY") == nullptr)
        reason = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
    else
        reason = failures.empty() ? "SDL has no video driver that shows a window" : failures;
    return false;
}

int software_renderer_index() { return renderer_index("software"); }

renderer_choice choose_renderer() {
    // No display is opened before this, so the probe's child shares no
    // connection with the program.
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr) return {-1, 0};
    const int hardware = graphics_device_present() ? hardware_renderer_index() : -1;
    if (hardware < 0) return {software_renderer_index(), 0};
    return {hardware, SDL_WINDOW_OPENGL};
}

bool is_software_rasterizer(const char* gl_renderer) {
    std::string name = gl_renderer;
    for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "basic render driver"})
        if (name.find(software) != std::string::npos) return true;
    return false;
}
