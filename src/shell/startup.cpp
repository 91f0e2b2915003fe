// shell/startup.cpp - start-up, the loading screen, the main loop and the way out.
// Placeholder: replaced by the real routines of this file.
#include "shell/startup.h"
#include <cstdlib>
std::string typedKey;
int gameMain(int, char**) { return 0; }
void loadingScreen() {}
void mainLoopPass() {}
void quitGame() { std::exit(0); }
