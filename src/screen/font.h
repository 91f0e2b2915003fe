// screen/font.h - the game's 6x8 bitmap font from "font.dat" and text drawing with it.
#pragma once

#include <cstdint>
#include <string>

// Indexed by character code 0..128, row 0..8 and column 0..6; rows and columns 1-based.
extern int32_t fontGlyphs[129][9][7];

void FontLoad();
void drawText(const std::string& text, int colour, int x, int y, int scale);
std::string numText(int32_t n);
