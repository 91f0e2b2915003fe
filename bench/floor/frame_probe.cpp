// bench/floor/frame_probe.cpp - a preload library that tells when a program first showed a frame, and how many it has shown.
//
// Loaded with LD_PRELOAD into the game or the floor program, it stands in front of SDL's three
// ways of putting a picture on the screen. The file GLOOMFEN_FRAME_PROBE names holds one line:
// the wall-clock time of the first frame in nanoseconds (CLOCK_REALTIME), and the frames so far.
// With GLOOMFEN_PROBE_PAD set it also plugs a pad into the program as SDL starts (one of SDL's
// virtual joysticks with a game controller's buttons, never pressed), so a program's waiting can
// be measured with a pad attached on a machine that has none: with GLOOMFEN_PROBE_PAD=1 a pad
// without a device file, as SDL's virtual pads are; with a path, a pad whose device file is that
// path (a FIFO that nothing writes to stands in for a pad at rest).
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kRecordBytes = 42;  // "first-frame-ns frames\n", two 20-digit fields
char* record = nullptr;              // the file, mapped; null before the first frame or without one
long long firstFrame = 0;
long long frames = 0;

// At the first frame the file is made and mapped; every frame then rewrites the count in place,
// without a system call, so the probe costs the program next to nothing.
void noteFrame() {
    if (frames++ == 0) {
        timespec t;
        clock_gettime(CLOCK_REALTIME, &t);
        firstFrame = static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
        const char* path = std::getenv("GLOOMFEN_FRAME_PROBE");
        const int fd = path ? open(path, O_RDWR | O_CREAT | O_TRUNC, 0644) : -1;
        if (fd >= 0 && ftruncate(fd, kRecordBytes) == 0) {
            void* at = mmap(nullptr, kRecordBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            if (at != MAP_FAILED) record = static_cast<char*>(at);
        }
        if (fd >= 0) close(fd);
    }
    if (!record) return;
    char line[kRecordBytes + 1];
    std::snprintf(line, sizeof line, "%020lld %020lld\n", firstFrame, frames);
    std::memcpy(record, line, kRecordBytes);
}

template <typename F>
F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int SDL_Init(Uint32 flags) {
    static auto real = next<int (*)(Uint32)>("SDL_Init");
    const int status = real(flags);
    const char* pad = std::getenv("GLOOMFEN_PROBE_PAD");
    if (status == 0 && pad && *pad) {
        static auto attach =
            next<int (*)(const SDL_VirtualJoystickDesc*)>("SDL_JoystickAttachVirtualEx");
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.name = "probe pad";
        if (attach(&desc) < 0) std::fputs("frame probe: no virtual pad\n", stderr);
    }
    return status;
}

const char* SDL_JoystickPath(SDL_Joystick* joystick) {
    static auto real = next<const char* (*)(SDL_Joystick*)>("SDL_JoystickPath");
    const char* path = real(joystick);
    const char* pad = std::getenv("GLOOMFEN_PROBE_PAD");
    if (!path && pad && pad[0] == '/') return pad;
    return path;
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static auto real = next<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    real(renderer);
    noteFrame();
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
    static auto real = next<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
    const int status = real(window);
    noteFrame();
    return status;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static auto real =
        next<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
    const int status = real(window, rects, count);
    noteFrame();
    return status;
}
}
