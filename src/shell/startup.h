// shell/startup.h - start-up, the loading screen, the main loop and the way out.
#pragma once

#include <string>

extern std::string typedKey;  // the key read by the main loop's current pass

int gameMain(int argc, char** argv);  // the program: start-up, loading screen, main loop
void loadingScreen();
void mainLoopPass();                  // one pass of the main loop
[[noreturn]] void quitGame();
