// screen/font.cpp - the game's 6x8 bitmap font from "font.dat" and text drawing with it.
// Placeholder: replaced by the real routines of this file.
#include "screen/font.h"
int32_t fontGlyphs[129][9][7];
void FontLoad() {}
void drawText(const std::string&, int, int, int, int) {}
std::string numText(int32_t n) { return std::to_string(n); }
