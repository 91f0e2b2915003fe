// platform/sdl/replay_viewer.cpp - a window that shows a replay as it plays, at the 70 Hz of the game.
//
// A replay is driven by the headless host, frame for frame as it was recorded; this only looks on,
// through the same picture code as the game's window.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backend.h"
#include "platform/retrace_clock.h"
#include "platform/sdl/sdl_video.h"

namespace platform::detail {

namespace {

SdlVideo gVideo;
bool gOpen = false;
RetraceClock gClock;

// Opens the window (scale x 320x240, 0 for 3); false, after one line on stderr, when it cannot.
bool openReplayViewer(int scale) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr,
                     "gloomfen: cannot show the replay in a window (%s); playing it without one\n",
                     SDL_GetError());
        return false;
    }
    if (!sdlHasDisplay()) {
        std::fprintf(stderr,
                     "gloomfen: no display to show the replay on; playing it without a window\n");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    VideoSettings settings;
    const std::string title = std::string(kGameTitle) + " (replay)";
    settings.title = title.c_str();
    settings.scale = scale > 0 ? scale : 3;
    if (!gVideo.open(settings)) {  // it said why
        gVideo.close();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    gOpen = true;
    gClock.start();
    return true;
}

// Shows the screen source and waits for the next tick of the 70 Hz clock. Closing the window ends
// the program, as closing the game's window does.
void showReplayFrame(const ScreenSource& source) {
    if (!gOpen) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) std::exit(0);
        if (event.type == SDL_WINDOWEVENT) gVideo.needRedraw();
    }
    if (source.pixels && source.palette && source.width > 0 && source.height > 0)
        gVideo.showFrame(false);
    gClock.waitForNextTick();  // the 70 Hz of the recording, whatever the monitor does
}

}  // namespace

ReplayViewer windowReplayViewer() { return {openReplayViewer, showReplayFrame}; }

}  // namespace platform::detail
