// The video driver and the renderer of the window program.
#include "platform/sdl/video_start.h"

#include <SDL2/SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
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

// SDL_VideoInit(name) with standard error caught: the libraries under SDL
// (Xlib, libwayland) write their own complaints there, which become part of
// the program's one line instead. said is the first line written.
bool video_init_quietly(const char* name, std::string& said) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return SDL_VideoInit(name) == 0;
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    if (saved >= 0) dup2(ends[1], STDERR_FILENO);
    const bool started = SDL_VideoInit(name) == 0;
    if (saved >= 0) {
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    close(ends[1]);
    char text[512];
    const ssize_t length = read(ends[0], text, sizeof text);
    close(ends[0]);
    said = length > 0 ? std::string(text, static_cast<std::size_t>(length)) : std::string();
    said = said.substr(0, said.find('\n'));
    return started;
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
    display_failure failure;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (shows_nothing(name)) continue;
        if (SDL_strcasecmp(name, "wayland") == 0 && !wayland_reachable()) continue;
        std::string said;
        if (video_init_quietly(name, said)) {
            SDL_VideoQuit();
            SDL_SetHint(SDL_HINT_VIDEODRIVER, name);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        }
        if (SDL_strcasecmp(name, "x11") == 0) {
            failure.x_error = SDL_GetError();
            failure.x_said = said;
        }
        failures += (failures.empty() ? "" : "; ") + std::string(SDL_GetError());
    }
    failure.x_display = SDL_getenv("DISPLAY");
    failure.x_answer = probe_x_server(failure.x_display);
    failure.wayland_display = SDL_getenv("WAYLAND_DISPLAY");
    reason = no_window_reason(failure);
    if (reason.empty()) reason = failures.empty() ? "SDL has no video driver that shows a window" : failures;
    return false;
}

std::string no_window_reason(const display_failure& failure) {
    const char* x_display = failure.x_display;
    const char* wayland_display = failure.wayland_display;
    const bool x_set = x_display != nullptr && x_display[0] != '\0';
    const bool wayland_set = wayland_display != nullptr && wayland_display[0] != '\0';
    if (!x_set && !wayland_set) return "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
    std::string reason;
    if (x_set) {
        switch (failure.x_answer) {
        case x_server_answer::none: reason = "no X server at " + std::string(x_display); break;
        case x_server_answer::not_probed:
            reason = "cannot connect to the X server at " + std::string(x_display);
            break;
        case x_server_answer::listening:
            // What the X library said (an authorization it lacks) is the reason.
            if (!failure.x_said.empty())
                reason = "the X server at " + std::string(x_display) + " refused the connection: " + failure.x_said;
            else
                reason = failure.x_error;
            break;
        }
    }
    if (wayland_set) {
        if (!reason.empty()) reason += "; ";
        reason += "no Wayland compositor at ";
        reason += wayland_display;
    }
    return reason;
}

x_server_answer probe_x_server(const char* x_display) {
    if (x_display == nullptr) return x_server_answer::not_probed;
    // ":N", ":N.S" or "unix:N": the server's socket is /tmp/.X11-unix/XN,
    // on Linux also the abstract socket of that name.
    std::string display = x_display;
    if (display.starts_with("unix:")) display.erase(0, 4);
    if (!display.starts_with(":")) return x_server_answer::not_probed;
    const std::string number = display.substr(1, display.find('.') - 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return x_server_answer::not_probed;
    const std::string path = "/tmp/.X11-unix/X" + number;
    for (bool abstract : {true, false}) {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + (abstract ? 1 : 0), path.data(), path.size());
        const socklen_t length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
        // Without waiting: a server whose queue is full is still there.
        const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (server < 0) return x_server_answer::not_probed;
        const bool answered =
            connect(server, reinterpret_cast<const sockaddr*>(&address), length) == 0 || errno == EAGAIN;
        close(server);
        if (answered) return x_server_answer::listening;
    }
    return x_server_answer::none;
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
