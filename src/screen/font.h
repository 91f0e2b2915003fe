// screen/font.h - the game's 6x8 bitmap font from "font.dat" and text drawing with it.
#pragma once

#include <cstdint>
#include <string>

// Indexed by character code 0..128, row 0..8 and column 0..6; rows and columns 1-based.
// A cell is 1 (set) or 0 (clear); anything else brings up the font error screen when drawn.
extern int32_t fontGlyphs[129][9][7];

// How many times the font error screen has been shown since start-up.
extern int fontErrorScreens;

void FontLoad();
// Draws text in colour at (x, y) scaled by 1..10; only set cells are painted. Characters with
// codes beyond the table (129..255) draw nothing but still take their place.
void drawText(const std::string& text, int colour, int x, int y, int scale);
// A menu entry or an answer, drawn as drawText does at scale 1; chosen tells the text channel that
// it is the highlighted one.
void drawEntry(const std::string& text, int colour, int x, int y, bool chosen);
std::string numText(int32_t n);
