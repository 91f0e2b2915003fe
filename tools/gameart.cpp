// tools/gameart.cpp - the game's palette and pictures read from a data folder, and one cell drawn as the game draws it.
#include "gameart.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "screen/screen.h"
#include "screen/tilebank.h"
#include "toolio.h"
#include "world/view.h"

bool loadGameArt(uint8_t (&plte)[256][3]) {
    Rgb6 palette[256];
    std::string message;
    if (loadPaletteFile("nmedia.pal", palette, message) != exitOk) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return false;
    }
    for (int i = 0; i < 256; ++i) {
        const Rgb8 c = toRgb8(palette[i]);
        plte[i][0] = c.r;
        plte[i][1] = c.g;
        plte[i][2] = c.b;
    }
    LoadTiles();
    return true;
}

void drawCell(int code, std::vector<uint8_t>& picture, int stride, int x0, int y0) {
    // The screen array at its start-up size is enough: the cell is drawn in its corner.
    for (int y = 0; y < kCellPixels; ++y)
        std::memset(screenPixels + y * screenWidth, 0, kCellPixels);
    drawTile(0, 0, code);
    for (int y = 0; y < kCellPixels; ++y)
        std::memcpy(&picture[size_t(y0 + y) * stride + x0], screenPixels + y * screenWidth,
                    kCellPixels);
}
