// bench/draw_bench.cpp - one 20x20 image drawn into the screen array in each mode, against
// SDL_BlitSurface doing the same on 8-bit surfaces; the cost of showing one frame; and one frame
// of walking on the map against a bare enlargement of the picture to the same size.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "screen/font.h"
#include "screen/screen.h"
#include "screen/textchannel.h"
#include "world/movement.h"
#include "world/view.h"

#include "bench_world.h"

namespace {

constexpr int kTile = 20;

// Places spread over the screen, a few of them clipped at an edge, visited in turn.
const int kPlaces[][2] = {{0, 0},     {40, 20},  {300, 180}, {310, 100}, {-7, 50}, {160, 100},
                          {120, 190}, {200, -5}, {17, 133},  {260, 60},  {80, 80}, {240, 140}};
constexpr int kPlaceCount = sizeof kPlaces / sizeof kPlaces[0];

struct Images {
    std::vector<uint8_t> tile, mask, person;
    Images() : tile(4 + kTile * kTile), mask(tile.size()), person(tile.size()) {
        for (auto* image : {&tile, &mask, &person}) {
            (*image)[0] = kTile * 8;
            (*image)[2] = kTile;
        }
        for (int i = 0; i < kTile * kTile; ++i) {
            const int x = i % kTile, y = i / kTile;
            const bool figure = x > 4 && x < 15 && y > 2 && y < 18;
            tile[4 + i] = uint8_t(16 + (i * 7) % 200);
            mask[4 + i] = figure ? 0 : 255;
            person[4 + i] = figure ? uint8_t(32 + (x + y) % 90) : 0;
        }
    }
};

const Images& images() {
    static const Images all;
    return all;
}

void BM_DrawImageOpaque(benchmark::State& state) {
    const auto& img = images();
    int k = 0;
    for (auto _ : state) {
        drawImage(kPlaces[k][0], kPlaces[k][1], img.tile.data(), drawOpaque);
        k = (k + 1) % kPlaceCount;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawImageOpaque);

// A person: the mask AND, then the figure OR (two passes over the tile).
void BM_DrawImageAndOr(benchmark::State& state) {
    const auto& img = images();
    int k = 0;
    for (auto _ : state) {
        drawImage(kPlaces[k][0], kPlaces[k][1], img.mask.data(), drawAnd);
        drawImage(kPlaces[k][0], kPlaces[k][1], img.person.data(), drawOr);
        k = (k + 1) % kPlaceCount;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawImageAndOr);

void BM_DrawImageTransparent(benchmark::State& state) {
    const auto& img = images();
    int k = 0;
    for (auto _ : state) {
        drawImage(kPlaces[k][0], kPlaces[k][1], img.person.data(), drawTransparent);
        k = (k + 1) % kPlaceCount;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawImageTransparent);

// The same with SDL: 8-bit surfaces over the same pixels, sharing one palette so SDL copies
// indices unchanged. SDL has no AND or OR blit; its way to put a person over a background is a
// colour-keyed blit, which is what the AND/OR pair is measured against.
struct SdlSurfaces {
    SDL_Palette* palette = nullptr;
    SDL_Surface* screen = nullptr;
    SDL_Surface* tile = nullptr;
    SDL_Surface* person = nullptr;
    SDL_Surface* personRle = nullptr;
    std::vector<uint8_t> screenBytes = std::vector<uint8_t>(320 * 200);

    SDL_Surface* wrap(uint8_t* pixels, int w, int h, int pitch) {
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 8, pitch, SDL_PIXELFORMAT_INDEX8);
        SDL_SetSurfacePalette(s, palette);
        return s;
    }
    SdlSurfaces() {
        SDL_Init(0);
        palette = SDL_AllocPalette(256);
        auto& img = const_cast<Images&>(images());
        screen = wrap(screenBytes.data(), 320, 200, 320);
        tile = wrap(img.tile.data() + 4, kTile, kTile, kTile);
        person = wrap(img.person.data() + 4, kTile, kTile, kTile);
        SDL_SetColorKey(person, SDL_TRUE, 0);
        personRle = wrap(img.person.data() + 4, kTile, kTile, kTile);
        SDL_SetColorKey(personRle, SDL_TRUE, 0);
        SDL_SetSurfaceRLE(personRle, 1);
    }
};

SdlSurfaces& sdl() {
    static SdlSurfaces surfaces;
    return surfaces;
}

void blitLoop(benchmark::State& state, SDL_Surface* source) {
    auto& s = sdl();
    int k = 0;
    for (auto _ : state) {
        SDL_Rect dst{kPlaces[k][0], kPlaces[k][1], kTile, kTile};
        SDL_BlitSurface(source, nullptr, s.screen, &dst);
        k = (k + 1) % kPlaceCount;
        benchmark::ClobberMemory();
    }
}

void BM_SdlBlitOpaque(benchmark::State& state) { blitLoop(state, sdl().tile); }
BENCHMARK(BM_SdlBlitOpaque);

void BM_SdlBlitColourKey(benchmark::State& state) { blitLoop(state, sdl().person); }
BENCHMARK(BM_SdlBlitColourKey);

void BM_SdlBlitColourKeyRle(benchmark::State& state) { blitLoop(state, sdl().personRle); }
BENCHMARK(BM_SdlBlitColourKeyRle);

// The palette lookup alone: 64,000 indices into ARGB8888 pixels, as the window's texture wants.
void BM_PaletteToArgb(benchmark::State& state) {
    std::vector<uint32_t> out(320 * 200);
    uint32_t lut[256];
    for (int i = 0; i < 256; ++i) lut[i] = 0xFF000000u | uint32_t(i * 0x010203);
    for (int i = 0; i < 320 * 200; ++i) screenPixels[i] = uint8_t(i * 31);
    for (auto _ : state) {
        for (int i = 0; i < 320 * 200; ++i) out[size_t(i)] = lut[screenPixels[i]];
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PaletteToArgb);

// The battle window's fourteen lines drawn and the key poll's look at the screen after them, with
// the text channel keeping where the texts lie (as the game runs, for the on-screen keyboard) and
// without (BM_BattleTexts/0); then the places asked for, as each frame with the keyboard open asks.
void battleTexts() {
    static const char* const kLines[] = {"A BATTLE APPROCHES...",
                                         "Your Status:",
                                         "Hit Points:90/100",
                                         "Gold:450",
                                         "Weapon:Dagger + 1",
                                         "Armour:Cloth + 1",
                                         "Total Attack Skill:1",
                                         "Total Defence Skill:1",
                                         "A) Fight",
                                         "B) Run",
                                         "C) Use",
                                         "Enemy Rapport:",
                                         "1: Rat /8",
                                         "Attack which enemy ?"};
    int y = 10;
    for (const char* line : kLines) drawText(line, 15, 15, y += 10, 1);
}

void solidFont() {
    for (int code = 33; code <= 126; ++code)
        for (int r = 1; r <= 8; ++r)
            for (int k = 1; k <= 5; ++k) fontGlyphs[code][r][k] = (r + k + code) % 3 != 0;
}

void BM_BattleTexts(benchmark::State& state) {
    solidFont();
    keepTextPlaces(state.range(0) == 1);
    for (auto _ : state) {
        clearScreen();
        battleTexts();
        settleScreenText();
    }
    keepTextPlaces(false);
}
BENCHMARK(BM_BattleTexts)->Arg(0)->Arg(1);

void BM_ShownTextPlaces(benchmark::State& state) {
    solidFont();
    keepTextPlaces(true);
    clearScreen();
    battleTexts();
    for (auto _ : state) benchmark::DoNotOptimize(shownTextPlaces());
    keepTextPlaces(false);
}
BENCHMARK(BM_ShownTextPlaces);

// One whole frame through the real host: the palette lookup and the enlargement to a 1024x768
// full screen, straight into the window's surface (no graphics card here), and the present.
// SDL's dummy video driver stands in for the monitor.
bool startHost() {
    static const bool started = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        platform::Options opts;
        opts.integerScale = std::getenv("BENCH_INTEGER") != nullptr;
        if (!platform::start(opts)) return false;
        openScreen(platform::ScreenMode::Game);
        return true;
    }();
    return started;
}

void BM_PresentChangedFrame(benchmark::State& state) {
    if (!startHost()) {
        state.SkipWithError("the SDL host did not start");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        screenPixels[(n * 97) % (320 * 200)] ^= 0x5A;  // every frame differs from the last
        platform::screenChanged();
        ++n;
        platform::present(screenPixels, screenWidth, screenHeight, screenPalette);
    }
}
BENCHMARK(BM_PresentChangedFrame);

// Standing still on the map: nothing was drawn since the last frame, which is not shown again.
void BM_PresentUnchangedFrame(benchmark::State& state) {
    if (!startHost()) {
        state.SkipWithError("the SDL host did not start");
        return;
    }
    platform::present(screenPixels, screenWidth, screenHeight, screenPalette);
    for (auto _ : state) platform::present(screenPixels, screenWidth, screenHeight, screenPalette);
}
BENCHMARK(BM_PresentUnchangedFrame);

// The window's surface the host draws into (1024x768 under the dummy driver).
SDL_Surface* hostSurface() {
    SDL_Window* window = SDL_GetKeyboardFocus();
    if (!window) window = SDL_GetWindowFromID(1);
    return window ? SDL_GetWindowSurface(window) : nullptr;
}

// One frame of walking: the view half a pixel step further along its slide, drawn and shown in
// the window, as the map's loop does each retrace while the player walks.
void BM_WalkingFrame(benchmark::State& state) {
    if (!startHost()) {
        state.SkipWithError("the SDL host did not start");
        return;
    }
    prepareWorld();
    int pass = 0;
    for (auto _ : state) {
        PlayerWalk.slideX = -20 + 2 * (pass % 10);  // one step's ten passes, over and over
        PlayerWalk.animFrame = (pass / 5) % 4;
        ++pass;
        drawView();
        platform::present(screenPixels, screenWidth, screenHeight, screenPalette);
    }
    if (SDL_Surface* surface = hostSurface())
        state.counters["width"] = surface->w, state.counters["height"] = surface->h;
}
BENCHMARK(BM_WalkingFrame);

// The enlargement alone, into plain memory of the window's size: each row of the window that
// starts a new row of the picture looked up pixel by pixel through a column table and the
// palette, each row that repeats the one above copied from it. With lookups only
// (BM_BareEnlargement/0) every row is looked up.
void BM_BareEnlargement(benchmark::State& state) {
    if (!startHost()) {
        state.SkipWithError("the SDL host did not start");
        return;
    }
    SDL_Surface* surface = hostSurface();
    const int width = surface ? surface->w : 1024, height = surface ? surface->h : 768;
    std::vector<uint32_t> out(size_t(width) * size_t(height));
    std::vector<int> columns(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) columns[size_t(x)] = x * 320 / width;
    uint32_t lut[256];
    for (int i = 0; i < 256; ++i) lut[i] = 0xFF000000u | uint32_t(i) * 0x010203u;
    for (int i = 0; i < 320 * 200; ++i) screenPixels[i] = uint8_t(i * 31);
    const bool copiesRows = state.range(0) == 1;
    for (auto _ : state) {
        int madeRow = -1;
        for (int y = 0; y < height; ++y) {
            const int sourceRow = y * 200 / height;
            uint32_t* row = out.data() + size_t(y) * size_t(width);
            if (copiesRows && sourceRow == madeRow) {
                std::memcpy(row, row - width, size_t(width) * 4);
                continue;
            }
            const uint8_t* in = screenPixels + size_t(sourceRow) * 320;
            for (int x = 0; x < width; ++x) row[x] = lut[in[columns[size_t(x)]]];
            madeRow = sourceRow;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["width"] = width, state.counters["height"] = height;
}
BENCHMARK(BM_BareEnlargement)->Arg(1)->Arg(0);

}  // namespace
