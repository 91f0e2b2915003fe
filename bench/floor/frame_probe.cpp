// bench/floor/frame_probe.cpp - a preload library that writes when a program first shows a frame.
//
// Loaded with LD_PRELOAD into the game or the floor program, it stands in front of SDL's three
// ways of putting a picture on the screen and, at the first of them, writes the wall-clock time
// in nanoseconds (CLOCK_REALTIME) into the file GLOOMFEN_FRAME_PROBE names.
#include <SDL.h>
#include <dlfcn.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace {

void noteFirstFrame() {
    static bool noted = false;
    if (noted) return;
    noted = true;
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    const char* path = std::getenv("GLOOMFEN_FRAME_PROBE");
    if (!path) return;
    if (std::FILE* f = std::fopen(path, "w")) {
        std::fprintf(f, "%lld\n", static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
        std::fclose(f);
    }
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
    noteFirstFrame();
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
    static auto real = next<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
    const int status = real(window);
    noteFirstFrame();
    return status;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static auto real = next<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
    const int status = real(window, rects, count);
    noteFirstFrame();
    return status;
}
}
