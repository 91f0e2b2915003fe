// shell/startup.h - start-up, the loading screen, the main loop and the way out.
#pragma once

#include <string>

#include "platform/platform.h"

extern std::string typedKey;  // the key read by the main loop's current pass
// The reading key on the map: says the hit points, the gold and the poison aloud. Tab, which no
// screen of the game takes for anything else.
extern const char* const kReadingKey;

int gameMain(int argc, char** argv);  // the program: start-up, loading screen, main loop
void loadingScreen();
void mainLoopPass();  // one pass of the main loop
[[noreturn]] void quitGame();
