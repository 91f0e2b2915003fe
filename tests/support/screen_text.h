// tests/support/screen_text.h - the game's font, and whether a text stands on a screen or in a shot in its colour.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace support {

// Loads the font of the game's data folder, coming back to the current folder afterwards.
bool loadGameFont();

// The text drawn here in the game font (colour, at (x, y), scale) stands exactly on a screen of
// 320x200 palette indices: every row the text touches holds, from column `from` to `to`, the
// text's pixels and nothing else. Fails too when the font draws nothing for the text.
::testing::AssertionResult showsLine(const uint8_t* screen, const std::string& text, int colour,
                                     int x, int y, int scale, int from, int to);
// The same for a 320x200 RGB shot, the colours taken from the current palette.
::testing::AssertionResult showsLineInShot(const std::vector<uint8_t>& rgb, const std::string& text,
                                           int colour, int x, int y, int scale, int from, int to);

// Every pixel the text sets (scale 1 at (x, y)) stands on the screen in that colour, whatever lies
// around it; false when the font draws nothing for the text.
bool showsText(const uint8_t* screen, const std::string& text, int colour, int x, int y);

// Where the text (scale 1) stands in a 320x200 RGB shot: the place of the first, top to bottom,
// at which every pixel it sets shows its colour (from the current palette); false when there is
// none or the font draws nothing for it.
bool findTextInShot(const std::vector<uint8_t>& rgb, const std::string& text, int colour, int& x,
                    int& y);

// Reads a PNG of any size as RGB bytes, with its width and height.
bool readPng(const std::string& path, std::vector<uint8_t>& rgb, int& width, int& height);
// Reads a 320x200 PNG shot as RGB bytes; false for any other size or an unreadable file.
bool readShot(const std::string& path, std::vector<uint8_t>& rgb);

}  // namespace support
