// character/menu.cpp - the game menu with its status panel, and the quit question.
// Placeholder: replaced by the real routines of this file.
#include "character/menu.h"
void gameMenu() {}
void confirmQuit() {}
void drawStatusPanel() {}
