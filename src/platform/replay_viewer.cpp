// platform/replay_viewer.cpp - a window that shows a replay as it plays, at the 70 Hz of the game.
//
// A replay is driven by the headless host, frame for frame as it was recorded; this only looks on.
// It keeps to SDL's renderer at a 4:3 logical size and does none of the game window's refinements.
#include "platform/replay_viewer.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform::detail {

namespace {

SDL_Window* gWindow = nullptr;
SDL_Renderer* gRenderer = nullptr;
SDL_Texture* gTexture = nullptr;
int gTextureWidth = 0, gTextureHeight = 0;
std::vector<uint32_t> gArgb;
uint64_t gNextTick = 0;  // in SDL's performance-counter units

}  // namespace

bool openReplayViewer(int scale) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "gloomfen: cannot show the replay in a window (%s); playing it without one\n",
                     SDL_GetError());
        return false;
    }
    // Without a display SDL quietly falls back to a driver that shows nothing: play on without it.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) {
        std::fprintf(stderr, "gloomfen: no display to show the replay on; playing it without a window\n");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    if (scale <= 0) scale = 3;
    gWindow = SDL_CreateWindow("Gloomfen - Hollow Realm Tale III (replay)", SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, 320 * scale, 240 * scale, SDL_WINDOW_RESIZABLE);
    // SDL's own software renderer: a viewer needs no more, and it never lands on a software
    // OpenGL that costs many times as much.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (gWindow) gRenderer = SDL_CreateRenderer(gWindow, -1, SDL_RENDERER_SOFTWARE);
    if (!gRenderer) {
        std::fprintf(stderr, "gloomfen: cannot show the replay in a window (%s); playing it without one\n",
                     SDL_GetError());
        if (gWindow) SDL_DestroyWindow(gWindow);
        gWindow = nullptr;
        return false;
    }
    SDL_RenderSetLogicalSize(gRenderer, 320, 240);  // the picture at 4:3, as the game shows it
    gNextTick = SDL_GetPerformanceCounter();
    return true;
}

void showReplayFrame(const ScreenSource& source) {
    if (!gRenderer) return;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (event.type == SDL_QUIT) std::exit(0);
    if (source.pixels && source.palette && source.width > 0 && source.height > 0) {
        if (!gTexture || gTextureWidth != source.width || gTextureHeight != source.height) {
            if (gTexture) SDL_DestroyTexture(gTexture);
            gTexture = SDL_CreateTexture(gRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                         source.width, source.height);
            gTextureWidth = source.width;
            gTextureHeight = source.height;
            gArgb.assign(size_t(source.width) * source.height, 0);
        }
        uint32_t lut[256];
        for (int i = 0; i < 256; ++i) {
            const Rgb6& c = source.palette[i];
            lut[i] = 0xFF000000u | uint32_t((c.r & 63) * 4) << 16 | uint32_t((c.g & 63) * 4) << 8 |
                     uint32_t((c.b & 63) * 4);
        }
        for (size_t i = 0; i < gArgb.size(); ++i) gArgb[i] = lut[source.pixels[i]];
        if (gTexture) {
            SDL_UpdateTexture(gTexture, nullptr, gArgb.data(), source.width * 4);
            SDL_RenderClear(gRenderer);
            SDL_RenderCopy(gRenderer, gTexture, nullptr, nullptr);
            SDL_RenderPresent(gRenderer);
        }
    }
    // The 70 Hz of the recording, whatever the monitor does.
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    gNextTick += frequency / 70;
    const uint64_t now = SDL_GetPerformanceCounter();
    if (gNextTick > now) {
        SDL_Delay(uint32_t((gNextTick - now) * 1000 / frequency));
    } else if (now - gNextTick > frequency / 7) {
        gNextTick = now;  // far behind (a slow machine): start counting afresh
    }
}

}  // namespace platform::detail
