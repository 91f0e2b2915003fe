// tools/gameart.h - the game's palette and pictures read from a data folder, and one cell drawn as the game draws it.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kCellPixels = 20;

// The game's images and palette, read from the data folder (the current folder by then); the
// palette as 8-bit red, green, blue. False after one line on stderr when the palette is missing
// or broken.
bool loadGameArt(uint8_t (&plte)[256][3]);

// A cell of code `code` drawn with the game's drawTile into picture (stride pixels a row) with its
// top-left corner at (x0, y0): people on their ground through their masks, a missing image black.
void drawCell(int code, std::vector<uint8_t>& picture, int stride, int x0, int y0);
