// battle/roster.cpp - the enemies of one encounter, drawn from the roster in "enemy.dat".
// Placeholder: replaced by the real routines of this file.
#include "battle/roster.h"
Enemy enemies[4];
int32_t enemyCount = 0;
void rollEncounter() {}
