// character/saveload.h - the one save slot, "save.dat".
#pragma once

#include <string>

void saveGame();
void loadGame();
