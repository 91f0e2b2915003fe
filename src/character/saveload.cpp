// character/saveload.cpp - the one save slot, "save.dat".
// Placeholder: replaced by the real routines of this file.
#include "character/saveload.h"
void saveGame() {}
void loadGame() {}
