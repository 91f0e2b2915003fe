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

// The letters of a language pack: codes 128..255 of the game's letters (core/language.h), in a
// font file of the same items as "font.dat" (6144 of them, glyph 128 first). They draw where the
// game font has no glyph; the text font of the screen (textfont.h) takes them too.
constexpr int kFirstPackCode = 128;
constexpr int kLastPackCode = 255;
// Loads the pack's font file; a missing file or a cell other than 0 or 1 is named on stderr (the
// glyph is then blank). False when the file cannot be read.
bool loadPackFont(const std::string& fileName);
void unloadPackFont();
// The pack has a drawing for code (a glyph with a set cell).
bool packGlyphDrawn(int code);
// A character the pack's text may use: a printable ASCII letter of the game font, or one the
// pack's font draws.
bool letterDrawn(unsigned char code);
// Draws text in colour at (x, y) scaled by 1..10; only set cells are painted. Characters with
// codes beyond the table (129..255) draw nothing but still take their place.
void drawText(const std::string& text, int colour, int x, int y, int scale);
// A menu entry or an answer, drawn as drawText does at scale 1; chosen tells the text channel that
// it is the highlighted one.
void drawEntry(const std::string& text, int colour, int x, int y, bool chosen);
std::string numText(int32_t n);
