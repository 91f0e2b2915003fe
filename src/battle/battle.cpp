// battle/battle.cpp - one turn-based battle against the rolled enemies.
// Placeholder: replaced by the real routines of this file.
#include "battle/battle.h"
void runBattle() {}
