// screen/window.cpp - the game's window frame and the wait for any key.
// Placeholder: replaced by the real routines of this file.
#include "screen/window.h"
void drawFrame(int, int, int, int) {}
void waitKey() {}
