// tests/platform/wait_test.cpp - the SDL host under the dummy video driver while the game waits: a key typed from another thread reaches the waiting loop within a retrace after a sleep of a few passes, the map's loop goes on while anything moves and sleeps at rest, the window shows what was drawn (SDL's own nearest-neighbour picture) and nothing else, and every drawing routine marks the screen drawn.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "world/view.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kRetrace = std::chrono::nanoseconds(1000000000 / 70);

void startHost() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::Options opts;
    opts.window = true;
    opts.scale = 1;  // 320x240: the picture fills it at 4:3
    if (!platform::start(opts)) std::_Exit(2);
}

void pushEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
}

// A waiting loop as the game's screens write it: poll, and rest on an empty poll.
std::string waitForKey(int& passes) {
    std::string key;
    for (passes = 1;; ++passes) {
        platform::pumpEvents();
        if (platform::popTypedKey(key)) return key;
        platform::idle();
    }
}

// Five times: a key typed 100 ms into the wait, from another thread as the windowing system
// would deliver it. A fixed-period poll would make dozens of passes in that time.
void keyDuringWaitChild() {
    startHost();
    static uint8_t pixels[320 * 200] = {};
    static platform::Rgb6 palette[256] = {};
    platform::present(pixels, 320, 200, palette);
    std::vector<double> latencies;
    int mostPasses = 0;
    for (int trial = 0; trial < 5; ++trial) {
        std::atomic<Clock::rep> typedAt{0};
        std::thread typist([&typedAt] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            SDL_Event down{};
            down.type = SDL_KEYDOWN;
            down.key.state = SDL_PRESSED;
            down.key.keysym.sym = SDLK_RETURN;
            down.key.keysym.scancode = SDL_SCANCODE_RETURN;
            typedAt = Clock::now().time_since_epoch().count();
            SDL_PushEvent(&down);
        });
        int passes = 0;
        const std::string key = waitForKey(passes);
        const auto seen = Clock::now().time_since_epoch().count();
        typist.join();
        if (key != "\r") {
            std::fprintf(stderr, "read '%s' instead of Enter\n", key.c_str());
            std::_Exit(1);
        }
        latencies.push_back(double(seen - typedAt.load()) * 1e9 * Clock::period::num /
                            Clock::period::den);
        mostPasses = std::max(mostPasses, passes);
    }
    platform::shutdown();
    std::sort(latencies.begin(), latencies.end());
    const double median = latencies[latencies.size() / 2];
    std::fprintf(stderr, "median %.2f ms from the key to the game, at most %d passes\n",
                 median / 1e6, mostPasses);
    // A busy machine may wake the wait a few times for nothing; a 2 ms poll would pass fifty times.
    std::_Exit(median <= double(kRetrace.count()) && mostPasses <= 8 ? 0 : 1);
}

TEST(SdlWait, AKeyTypedDuringAWaitReachesTheGameWithinARetraceAfterASleep) {
    EXPECT_EXIT(keyDuringWaitChild(), ::testing::ExitedWithCode(0), "");
}

// The map's loop: a key poll, then a retrace wait, every pass; drawing a new picture when moving.
void mapPass(uint8_t* pixels, const platform::Rgb6* palette, bool moving) {
    std::string key;
    platform::pumpEvents();
    if (!platform::popTypedKey(key)) platform::idle();
    if (moving) {
        ++pixels[0];
        platform::screenChanged();
    }
    platform::present(pixels, 320, 200, palette);
    platform::waitForNextRetrace();
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A loop that waits for retraces goes on at their pace while an arrow is held or the picture
// moves (a slide finishing after the key was let go), and sleeps once it is at rest. A keeper
// thread wakes a loop that wrongly sleeps, so the slow phase shows instead of hanging.
void mapLoopChild() {
    startHost();
    static uint8_t pixels[320 * 200] = {};
    static platform::Rgb6 palette[256] = {};
    platform::present(pixels, 320, 200, palette);
    std::atomic<bool> keeping{true};
    std::thread keeper([&keeping] {
        while (keeping) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            // The test's thread clears keeping while this one sleeps: the second look is not the first.
            // cppcheck-suppress identicalInnerCondition
            if (keeping) pushEvent(SDL_USEREVENT);
        }
    });
    SDL_Event up{};
    up.type = SDL_KEYDOWN;
    up.key.state = SDL_PRESSED;
    up.key.keysym.sym = SDLK_UP;
    up.key.keysym.scancode = SDL_SCANCODE_UP;
    SDL_PushEvent(&up);
    platform::pumpEvents();
    platform::waitForNextRetrace();  // the arrow is held from here on
    auto start = Clock::now();
    for (int i = 0; i < 14; ++i) mapPass(pixels, palette, false);
    const double held = secondsSince(start);
    up.type = SDL_KEYUP;
    up.key.state = SDL_RELEASED;
    SDL_PushEvent(&up);
    start = Clock::now();
    for (int i = 0; i < 14; ++i) mapPass(pixels, palette, true);
    const double moving = secondsSince(start);
    keeping = false;
    keeper.join();
    // At rest: a key typed 300 ms later ends the wait; a loop going on at 70 Hz makes 21 passes.
    std::thread typist([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        SDL_Event down{};
        down.type = SDL_KEYDOWN;
        down.key.state = SDL_PRESSED;
        down.key.keysym.sym = SDLK_RETURN;
        down.key.keysym.scancode = SDL_SCANCODE_RETURN;
        SDL_PushEvent(&down);
    });
    int restingPasses = 0;
    std::string key;
    for (;; ++restingPasses) {
        platform::pumpEvents();
        if (platform::popTypedKey(key)) break;
        platform::idle();
        platform::present(pixels, 320, 200, palette);
        platform::waitForNextRetrace();
    }
    typist.join();
    platform::shutdown();
    std::fprintf(stderr, "14 passes held %.3f s, moving %.3f s; %d passes at rest\n", held, moving,
                 restingPasses);
    std::_Exit(held < 0.45 && moving < 0.45 && restingPasses <= 4 ? 0 : 1);
}

TEST(SdlWait, TheMapLoopGoesOnWhileAKeyIsHeldOrThePictureMovesAndSleepsAtRest) {
    EXPECT_EXIT(mapLoopChild(), ::testing::ExitedWithCode(0), "");
}

// The window's pixel at (x, y) of its surface.
uint32_t pixelAt(SDL_Surface* s, int x, int y) {
    return *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                              y * s->pitch + x * 4);
}

// An idle call that returns: the events so far taken, one more waiting, and a retrace passed
// since the last frame.
void idleOnce() {
    std::this_thread::sleep_for(2 * kRetrace);
    // Twice: a poll stops at the mark SDL left at the end of its last pump.
    platform::pumpEvents();
    platform::pumpEvents();
    pushEvent(SDL_USEREVENT);
    platform::idle();
}

void windowPictureChild() {
    startHost();
    static uint8_t pixels[320 * 200];
    static platform::Rgb6 palette[256];
    for (int i = 0; i < 256; ++i)
        palette[i] = {uint8_t(i & 63), uint8_t((i * 5) & 63), uint8_t((i / 4) & 63)};
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) pixels[y * 320 + x] = uint8_t((x * 7 + y * 13) ^ (x / 3));
    platform::present(pixels, 320, 200, palette);
    SDL_Window* window = SDL_GetWindowFromID(1);
    SDL_Surface* shown = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!shown || shown->format->BytesPerPixel != 4) {
        std::fprintf(stderr, "no 32-bit window surface\n");
        std::_Exit(3);
    }
    // SDL's own nearest-neighbour stretch of the same picture, in the window's format.
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 320, 200, 32, shown->format->format);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const platform::Rgb6& c = palette[pixels[y * 320 + x]];
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(small->pixels) +
                                        y * small->pitch)[x] =
                SDL_MapRGB(shown->format, Uint8(c.r * 4), Uint8(c.g * 4), Uint8(c.b * 4));
        }
    SDL_Surface* big =
        SDL_CreateRGBSurfaceWithFormat(0, shown->w, shown->h, 32, shown->format->format);
    SDL_BlitScaled(small, nullptr, big, nullptr);
    int differing = 0;
    for (int y = 0; y < shown->h; ++y)
        for (int x = 0; x < shown->w; ++x) differing += pixelAt(shown, x, y) != pixelAt(big, x, y);
    // Nothing drawn since: a mark left in the window stays (no frame shown); after a drawing, or
    // once the window was exposed, the picture comes back.
    auto scribble = [shown] { *static_cast<uint32_t*>(shown->pixels) ^= 0x00FFFFFFu; };
    idleOnce();  // the window's own first events (shown) draw it again
    const uint32_t first = pixelAt(shown, 0, 0);
    scribble();
    idleOnce();
    const bool keptWhileUnchanged = pixelAt(shown, 0, 0) != first;
    platform::screenChanged();
    idleOnce();
    const bool shownAfterDrawing = pixelAt(shown, 0, 0) == first;
    scribble();
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    exposed.window.windowID = 1;
    SDL_PushEvent(&exposed);
    idleOnce();
    const bool shownAfterExpose = pixelAt(shown, 0, 0) == first;
    std::fprintf(
        stderr, "%dx%d window, %d pixels unlike SDL's stretch; kept %d, drawn %d, exposed %d\n",
        shown->w, shown->h, differing, keptWhileUnchanged, shownAfterDrawing, shownAfterExpose);
    SDL_FreeSurface(small);
    SDL_FreeSurface(big);
    platform::shutdown();
    std::_Exit(differing == 0 && keptWhileUnchanged && shownAfterDrawing && shownAfterExpose ? 0
                                                                                             : 1);
}

TEST(SdlWait, TheWindowShowsWhatWasDrawnAsSdlWouldStretchItAndNothingElse) {
    EXPECT_EXIT(windowPictureChild(), ::testing::ExitedWithCode(0), "");
}

// Every routine that draws into the array or sets the palette marks the screen drawn; a routine
// that forgot would leave its drawing unseen until something else drew.
TEST(SdlWait, EveryDrawingRoutineMarksTheScreenDrawn) {
    static const uint8_t image[4 + 4] = {2 * 8, 0, 2, 0, 1, 2, 3, 4};
    const struct {
        const char* name;
        void (*draw)();
    } routines[] = {
        {"clearScreen", [] { clearScreen(); }},
        {"drawBox", [] { drawBox(10, 10, 20, 20, 5, false); }},
        {"drawBox filled", [] { drawBox(10, 10, 20, 20, 5, true); }},
        {"drawImage", [] { drawImage(4, 4, image, drawOpaque); }},
        {"drawImage transparent", [] { drawImage(4, 4, image, drawTransparent); }},
        {"printText", [] { printText("A", false); }},
        {"printText scrolling",
         [] {
             setTextCursor(25, 1);
             printText("", true);
         }},
        {"setPaletteEntry", [] { setPaletteEntry(3, 1, 2, 3); }},
        {"setDefaultPalette", [] { setDefaultPalette(); }},
        {"drawView", [] { drawView(); }},
    };
    ::openScreen(platform::ScreenMode::Game);
    for (const auto& r : routines) {
        const uint64_t before = platform::detail::screenSource().drawings;
        r.draw();
        EXPECT_GT(platform::detail::screenSource().drawings, before) << r.name;
    }
}

}  // namespace
