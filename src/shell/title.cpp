// shell/title.cpp - the title screen with its menu, and the name entry of a new game.
// Placeholder: replaced by the real routines of this file.
#include "shell/title.h"
void titleScreen() {}
void nameEntry() {}
