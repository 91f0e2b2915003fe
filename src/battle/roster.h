// battle/roster.h - the enemies of one encounter, drawn from the roster in "enemy.dat".
#pragma once

#include <cstdint>
#include <string>

struct Enemy {
    std::string name;
    int32_t hitPoints;
    int32_t attack;
    int32_t defence;
    int32_t poisonous;
    int32_t gold;
};

extern Enemy enemies[4];  // slots 1..3; slot 0 unused
extern int32_t enemyCount;

void rollEncounter();
