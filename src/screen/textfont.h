// screen/textfont.h - the built-in 8x8 text font of the screen: our own glyphs, one byte a row.
#pragma once

#include <cstdint>

// Glyph of character code c: 8 rows top to bottom, bit 7 the leftmost pixel. Codes without a
// drawing (controls, most codes above 126) are blank; 219 is the solid block.
const uint8_t* textGlyph(uint8_t code);

// A language pack's letter for the text font (rows as textGlyph's), in place of the built-in one;
// font.cpp sets them when it loads a pack's font.
void setPackTextGlyph(uint8_t code, const uint8_t rows[8]);
void clearPackTextGlyphs();
