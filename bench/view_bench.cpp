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

namespace {

void setImage(TileImage id, int width, int height, int (*colour)(int id, int x, int y)) {
    uint8_t* buffer = tileBuffer(id);
    buffer[0] = static_cast<uint8_t>((width * 8) & 0xff);
    buffer[1] = static_cast<uint8_t>((width * 8) >> 8);
    buffer[2] = static_cast<uint8_t>(height);
    buffer[3] = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            buffer[4 + y * width + x] = static_cast<uint8_t>(colour(id, x, y));
}

bool onFigure(int x, int y) { return (x - 10) * (x - 10) + (y - 10) * (y - 10) < 49; }
int groundColour(int id, int x, int y) { return 16 + (id * 7 + x + y) % 200; }
int maskColour(int, int x, int y) { return onFigure(x, y) ? 0 : 255; }
int personColour(int id, int x, int y) { return onFigure(x, y) ? 1 + (id + x) % 250 : 0; }

// Every map picture patterned, the people drawn on the outline of their masks, a player sheet with
// transparent corners; a 50 x 30 map of grass, paths, people and houses with roofs; the player half a
// step down and right, so that 17 x 11 tiles are drawn.
void prepareWorld() {
    for (int id = 0; id < kTileImageCount; ++id) {
        const auto image = static_cast<TileImage>(id);
        if (image == imgGuy) continue;
        if (image == imgMan01m || image == imgMan05m)
            setImage(image, 20, 20, maskColour);
        else if (image >= imgMan01 && image <= imgMan07)
            setImage(image, 20, 20, personColour);
        else
            setImage(image, 20, 20, groundColour);
    }
    uint8_t* sheet = tileBuffer(imgGuy);
    for (int k = 0; k < kPlayerFrames; ++k) {
        uint8_t* frame = sheet + kPlayerFrameBytes * k;
        frame[0] = 16 * 8;
        frame[1] = 0;
        frame[2] = 16;
        frame[3] = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                frame[4 + y * 16 + x] =
                    (x < 3 || x > 12) && y < 4 ? 0 : static_cast<uint8_t>(40 + k);
    }

    clearMapGrid();
    MapGrid.rows = 30;
    MapGrid.columns = 50;
    const int people[] = {83, 84, 85, 86, 87, 88, 89, 95, 96, 97};
    for (int row = 1; row <= 30; ++row) {
        for (int column = 1; column <= 50; ++column) {
            int code = (column + row) % 5 == 0 ? 5 : 2;
            if ((column * 3 + row) % 7 == 0) code = people[(column + row) % 10];
            if (row % 6 == 2 && column % 8 < 4) code = 12;  // roofs
            MapGrid.at(column, row) = MapCell{code, tileWalkable(code)};
        }
    }
    GameState.mapNumber = 11;
    GameState.playerColumn = 12;
    GameState.playerRow = 8;
    PlayerWalk.slideX = -10;
    PlayerWalk.slideY = -6;
    PlayerWalk.facing = Direction::right;
    PlayerWalk.animFrame = 2;
}

// The same picture with SDL: every image a surface over the bank's own pixels, all sharing one
// palette so that SDL copies indices unchanged; people and the player with colour key 0.
struct SdlView {
    SDL_Palette* palette = nullptr;
    SDL_Surface* screen = nullptr;
    std::vector<SDL_Surface*> images;
    std::vector<SDL_Surface*> keyed;  // the same pictures with colour key 0
    SDL_Surface* player = nullptr;

    SDL_Surface* wrap(uint8_t* pixels, int width, int height) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 8, width,
                                                                  SDL_PIXELFORMAT_INDEX8);
        SDL_SetSurfacePalette(surface, palette);
        return surface;
    }

    bool open() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
        palette = SDL_AllocPalette(256);
        SDL_Color colours[256];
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
        const int frame = sheetRow(PlayerWalk.facing) * 4 + PlayerWalk.animFrame;
        player = wrap(tileBuffer(imgGuy) + kPlayerFrameBytes * frame + 4, 16, 16);
        SDL_SetColorKey(player, SDL_TRUE, 0);
        return screen != nullptr;
    }

    void close() {
        for (SDL_Surface* s : images) SDL_FreeSurface(s);
        for (SDL_Surface* s : keyed) SDL_FreeSurface(s);
        SDL_FreeSurface(player);
        SDL_FreeSurface(screen);
        SDL_FreePalette(palette);
        SDL_Quit();
    }

    void blit(SDL_Surface* image, int x, int y) {
        SDL_Rect where{x, y, 0, 0};
        SDL_BlitSurface(image, nullptr, screen, &where);
    }

    void tile(int x, int y, int code) {
        const TileInfo info = tileInfo(code);
        if (info.mask == kTileImageCount) {
            blit(images[info.picture], x, y);
            return;
        }
        TileImage ground = info.background;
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
    for (size_t i = 0; i < sizeof source; ++i) source[i] = static_cast<uint8_t>(i * 31);
    for (auto _ : state) {
        std::memcpy(target, source, sizeof target);
        benchmark::DoNotOptimize(target);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyScreen);

}  // namespace
