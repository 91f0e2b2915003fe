// screen/screen.cpp - the screen array, its palette, drawing operations and the keyboard, game side.
// Placeholder: replaced by the real routines of this file.
#include "screen/screen.h"
uint8_t screenPixels[640 * 350];
int screenWidth = 320;
int screenHeight = 200;
platform::Rgb6 screenPalette[256];
const std::string kKeyUp = std::string("\xff") + "H", kKeyDown = std::string("\xff") + "P",
                  kKeyLeft = std::string("\xff") + "K", kKeyRight = std::string("\xff") + "M";
void openScreen(platform::ScreenMode) {}
void clearScreen() {}
void drawBox(int, int, int, int, int, bool) {}
void drawImage(int, int, const uint8_t*, DrawMode) {}
void setPaletteEntry(int, int, int, int) {}
void setDefaultPalette() {}
void setTextColour(int, int) {}
void setTextCursor(int, int) {}
void printText(const std::string&, bool) {}
std::string readLine() { return ""; }
std::string nextTypedKey() { return ""; }
bool keyHeld(int) { return false; }
void waitRetrace() {}
void beep() {}
