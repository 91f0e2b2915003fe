// bench/floor/frame_probe.cpp - a preload library that tells when a program first showed a frame, and how many it has shown.
//
// Loaded with LD_PRELOAD into the game or the floor program, it stands in front of SDL's three
// ways of putting a picture on the screen. The file GLOOMFEN_FRAME_PROBE names holds one line:
// the wall-clock time of the first frame in nanoseconds (CLOCK_REALTIME), the frames so far, and
// whether the first frame was blank, all one colour (1), or not (0; 2: not known, a renderer's).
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

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kRecordBytes = 44;  // "first-frame-ns frames blank\n", two 20-digit fields
char* record = nullptr;              // the file, mapped; null before the first frame or without one
long long firstFrame = 0;
long long frames = 0;
int firstBlank = 2;

template <typename F>
F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Whether the window's surface, about to be shown, is all one colour.
int surfaceBlank(SDL_Window* window) {
    static auto get = next<SDL_Surface* (*)(SDL_Window*)>("SDL_GetWindowSurface");
    const SDL_Surface* surface = get(window);
    if (!surface || surface->format->BytesPerPixel != 4) return 2;
    const auto* row0 = static_cast<const uint32_t*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch));
        for (int x = 0; x < surface->w; ++x)
            if (row[x] != row0[0]) return 0;
    }
    return 1;
}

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
    std::snprintf(line, sizeof line, "%020lld %020lld %d\n", firstFrame, frames, firstBlank);
    std::memcpy(record, line, kRecordBytes);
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
    if (frames == 0) firstBlank = surfaceBlank(window);
    const int status = real(window);
    noteFrame();
    return status;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static auto real =
        next<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
    if (frames == 0) firstBlank = surfaceBlank(window);
    const int status = real(window, rects, count);
    noteFrame();
    return status;
}
}
