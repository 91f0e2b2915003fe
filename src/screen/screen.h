// screen/screen.h - the screen array, its palette, drawing operations and the keyboard, game side.
//
// Everything here works on memory; the platform seam shows it and feeds the keys.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;

// The current mode's pixels, row by row with a stride of screenWidth. The game mode is 320x200;
// the font-error mode is 640x350.
extern uint8_t screenPixels[640 * 350];
extern int screenWidth;
extern int screenHeight;
extern platform::Rgb6 screenPalette[256];

enum DrawMode { drawOpaque, drawAnd, drawOr, drawTransparent };

void openScreen(platform::ScreenMode mode);  // clears, default VGA palette, homes the text cursor
void clearScreen();                          // colour 0 everywhere, text cursor to row 1, column 1
void drawBox(int x1, int y1, int x2, int y2, int colour, bool filled);
// image points at an ImageBuffer: 16-bit width x 8, 16-bit height, then the pixels.
void drawImage(int x, int y, const uint8_t* image, DrawMode mode);
void setPaletteEntry(int index, int red, int green, int blue);
void setDefaultPalette();  // the standard VGA 256-colour palette

// The built-in 8x8 text font on the text grid (row and column from 1): 40 columns by 25 rows of
// 8 pixels on the game screen; 80 columns by 25 rows of 14 pixels on the 640x350 screen, where each
// glyph sits in rows 3..10 of its cell. Text paints both cell colours. Printing past the last column
// continues on the next row; a line end on the last row scrolls the text up one row.
void setTextColour(int foreground, int background = -1);  // -1 keeps the background
void setTextCursor(int row, int column);
void printText(const std::string& text, bool endLine);
int textCursorRow();
int textCursorColumn();
// Reads a line typed at the cursor, echoing it in the text colours, until Enter (which moves the
// cursor to the next row). Backspace removes the last character. Typed characters that accept
// refuses (and extended keys) are ignored; the line stops growing at the end of the cursor's row.
// No prompt is shown. The music is not serviced while it waits.
std::string readLine(bool (*accept)(char) = nullptr);

// Keyboard: "" when nothing was typed; extended keys are char 255 then the scan code.
// An empty poll lets the host show the screen and rest briefly, so waiting loops cost little.
// While the screen's words are told (screen/textchannel.h), the repeat key and Tab say the screen
// again instead of being typed; the map reads its keys with nextMapKey, where Tab is the reading
// key and both reach the game.
std::string nextTypedKey();
std::string nextMapKey();
bool keyHeld(int scanCode);
void waitRetrace();  // presents the array and waits for the next retrace
void beep();

using platform::kScanDown;
using platform::kScanLeft;
using platform::kScanRight;
using platform::kScanUp;
// Typed-key texts of the arrow keys.
extern const std::string kKeyUp, kKeyDown, kKeyLeft, kKeyRight;
