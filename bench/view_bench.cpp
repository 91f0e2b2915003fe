// bench/view_bench.cpp - one redraw of a full map view with people and roofs, against the same
// picture made with SDL_BlitSurface on 8-bit surfaces, and against copying the 64,000 bytes.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/gamestate.h"
#include "screen/screen.h"
#include "screen/tilebank.h"
#include "world/mapgrid.h"
#include "world/movement.h"
#include "world/tiles.h"
#include "world/view.h"

#include "bench_world.h"

namespace {

// The same picture with SDL: every image a surface over the bank's own pixels, all sharing one
// palette so that SDL copies indices unchanged; people and the player with colour key 0.
struct SdlView {
    SDL_Palette* palette = nullptr;
    SDL_Surface* screen = nullptr;
    // Indexed by TileImage value, as is keyed: open() pushes one entry to each list for every id,
    // in order from 0.
    std::vector<SDL_Surface*> images;
    std::vector<SDL_Surface*> keyed;  // the same pictures with colour key 0
    SDL_Surface* player = nullptr;

    // The surface borrows the pixels and copies nothing, so the buffer must outlive it. At one
    // byte a pixel, the width is also the pitch.
    SDL_Surface* wrap(uint8_t* pixels, int width, int height) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 8, width,
                                                                  SDL_PIXELFORMAT_INDEX8);
        SDL_SetSurfacePalette(surface, palette);
        return surface;
    }

    // The palette has to exist before the first wrap(), which attaches it to each surface. The
    // world must be prepared before this call, since the player's frame is picked here once and
    // draw() does not look at it again.
    bool open() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
        palette = SDL_AllocPalette(256);
        SDL_Color colours[256];
        // The red value equals the index, so no two entries are alike; i * 3 wraps in eight bits,
        // so entry 100 is (100, 155, 44).
        for (int i = 0; i < 256; ++i)
            colours[i] = {static_cast<Uint8>(i), static_cast<Uint8>(255 - i),
                          static_cast<Uint8>(i * 3), 255};
        SDL_SetPaletteColors(palette, colours, 0, 256);
        screen = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 8,
                                                SDL_PIXELFORMAT_INDEX8);
        SDL_SetSurfacePalette(screen, palette);
        for (int id = 0; id < kTileImageCount; ++id) {
            uint8_t* buffer = tileBuffer(static_cast<TileImage>(id));
            images.push_back(wrap(buffer + 4, 20, 20));
            keyed.push_back(wrap(buffer + 4, 20, 20));
            SDL_SetColorKey(keyed.back(), SDL_TRUE, 0);
        }
        // Four frames to a sheet row: row 2 with animFrame 1 gives frame 9. The pixels start 4
        // bytes into the frame, as they do in the tile buffers.
        const int frame = sheetRow(PlayerWalk.facing) * 4 + PlayerWalk.animFrame;
        player = wrap(tileBuffer(imgGuy) + kPlayerFrameBytes * frame + 4, 16, 16);
        SDL_SetColorKey(player, SDL_TRUE, 0);
        return screen != nullptr;
    }

    // Freeing a wrapped surface leaves its pixels alone, because they belong to the tile bank.
    void close() {
        for (SDL_Surface* s : images) SDL_FreeSurface(s);
        for (SDL_Surface* s : keyed) SDL_FreeSurface(s);
        SDL_FreeSurface(player);
        SDL_FreeSurface(screen);
        SDL_FreePalette(palette);
        SDL_Quit();
    }

    // SDL ignores the width and height given here, clips at the screen's edges and writes the
    // clipped rectangle back into where, so each call builds a fresh one.
    void blit(SDL_Surface* image, int x, int y) {
        SDL_Rect where{x, y, 0, 0};
        SDL_BlitSurface(image, nullptr, screen, &where);
    }

    void tile(int x, int y, int code) {
        const TileInfo info = tileInfo(code);
        // A mask equal to kTileImageCount means there is none: the picture is opaque and one blit
        // does. Otherwise the ground goes down first and shows through wherever the keyed picture
        // holds index 0.
        if (info.mask == kTileImageCount) {
            blit(images[info.picture], x, y);
            return;
        }
        TileImage ground = info.background;
        // Only the ground under a masked picture is swapped: map 9 keeps imgGrass1, map 10 gets
        // imgGrass2.
        if (ground == imgGrass1 && GameState.mapNumber >= 10) ground = imgGrass2;
        blit(images[ground], x, y);
        blit(keyed[info.picture], x, y);
    }

    void draw() {
        const ViewLayout v = viewLayout();
        for (int pass = 0; pass < 2; ++pass) {
            for (int row = 0; row < v.rowsDrawn; ++row)
                for (int column = 0; column < v.columnsDrawn; ++column) {
                    const int code = MapGrid.at(v.firstColumn + column, v.firstRow + row).tile;
                    // Pass 0 draws every tile but code 12, then the player; pass 1 draws code 12
                    // alone, so those tiles cover the player.
                    if ((code == 12) == (pass == 1))
                        tile(v.offsetX + 20 * column, v.offsetY + 20 * row, code);
                }
            if (pass == 0) blit(player, v.playerX, v.playerY);
        }
    }
};

void BM_DrawView(benchmark::State& state) {
    prepareWorld();
    for (auto _ : state) {
        drawView();
        // Together with ClobberMemory this makes the compiler treat the pixels as read, so it
        // cannot drop the drawing.
        benchmark::DoNotOptimize(screenPixels);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawView);

void BM_SdlBlitView(benchmark::State& state) {
    prepareWorld();
    SdlView sdl;
    if (!sdl.open()) {
        state.SkipWithError("SDL could not start with the dummy video driver");
        return;
    }
    // Both ways must make the very same picture, or the comparison means nothing.
    drawView();
    sdl.draw();
    bool same = true;
    // Compared row by row because SDL may pad its rows (pitch), while the game's rows lie
    // kScreenWidth bytes apart. The bytes are palette indices, not colours.
    for (int y = 0; y < kScreenHeight && same; ++y)
        same = std::memcmp(static_cast<uint8_t*>(sdl.screen->pixels) + y * sdl.screen->pitch,
                           screenPixels + y * kScreenWidth, kScreenWidth) == 0;
    if (!same) {
        sdl.close();
        state.SkipWithError("the SDL picture differs from the game's view");
        return;
    }
    for (auto _ : state) {
        sdl.draw();
        benchmark::DoNotOptimize(sdl.screen->pixels);
        benchmark::ClobberMemory();
    }
    sdl.close();
}
BENCHMARK(BM_SdlBlitView);

void BM_CopyScreen(benchmark::State& state) {
    static uint8_t source[kScreenWidth * kScreenHeight];
    static uint8_t target[kScreenWidth * kScreenHeight];
    // The index times 31, modulo 256: byte 9 holds 279 - 256 = 23. Writing the source before
    // timing also means the copy does not read untouched zero pages.
    for (size_t i = 0; i < sizeof source; ++i) source[i] = static_cast<uint8_t>(i * 31);
    for (auto _ : state) {
        std::memcpy(target, source, sizeof target);
        benchmark::DoNotOptimize(target);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyScreen);

}  // namespace
