// battle/battle.h - one turn-based battle against the rolled enemies.
#pragma once

void runBattle();
