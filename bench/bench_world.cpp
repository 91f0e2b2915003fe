// bench/bench_world.cpp - the map world the view and walking benchmarks draw.
#include "bench_world.h"

#include <cstdint>

#include "core/gamestate.h"
#include "screen/tilebank.h"
#include "world/mapgrid.h"
#include "world/movement.h"
#include "world/tiles.h"

namespace {

// Writes a four-byte header (width in bits, low byte first, then height and a zero), then one
// colour byte per pixel, row by row. A width of 20 is stored as 160, 0.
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

// The strict comparison keeps x and y within 4 to 16, clear of the edges of a 20x20 image.
bool onFigure(int x, int y) { return (x - 10) * (x - 10) + (y - 10) * (y - 10) < 49; }
int groundColour(int id, int x, int y) { return 16 + (id * 7 + x + y) % 200; }
// ANDing with 255 keeps the background and with 0 clears the figure's place, ready for the OR of
// personColour.
int maskColour(int, int x, int y) { return onFigure(x, y) ? 0 : 255; }
// Inside the figure the colour is 1 to 250, never the 0 used outside it.
int personColour(int id, int x, int y) { return onFigure(x, y) ? 1 + (id + x) % 250 : 0; }

}  // namespace

void prepareWorld() {
    for (int id = 0; id < kTileImageCount; ++id) {
        const auto image = static_cast<TileImage>(id);
        // The player's buffer holds a sheet of frames, filled after this loop.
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
            // Later rules win: column 2, row 8 gets 83 here, then 12 from the roof rule.
            if ((column * 3 + row) % 7 == 0) code = people[(column + row) % 10];
            if (row % 6 == 2 && column % 8 < 4) code = 12;  // roofs
            // Walkability comes from the final code, so this follows the overrides.
            MapGrid.at(column, row) = MapCell{code, tileWalkable(code)};
        }
    }
    GameState.mapNumber = 11;
    GameState.playerColumn = 12;
    GameState.playerRow = 8;
    // BM_WalkingFrame sets slideX and animFrame anew on each pass, but not slideY or facing.
    PlayerWalk.slideX = -10;
    PlayerWalk.slideY = -6;
    PlayerWalk.facing = Direction::right;
    PlayerWalk.animFrame = 2;
}
