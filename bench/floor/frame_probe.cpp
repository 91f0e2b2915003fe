// bench/floor/frame_probe.cpp - a preload library that tells when a program first showed a frame, and how many it has shown.
//
// Loaded with LD_PRELOAD into the game or the floor program, it stands in front of SDL's three
// ways of putting a picture on the screen. The file GLOOMFEN_FRAME_PROBE names holds one line:
// the wall-clock time of the first frame in nanoseconds (CLOCK_REALTIME), and the frames so far.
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
