// core/gamestate.h - the one record of the player and the story, and the new-game values.
#pragma once

#include <cstdint>
#include <string>

struct GameStateRecord {
    // Saved, in save-file order.
    std::string playerName;
    int32_t mapNumber = 0;
    int32_t playerColumn = 0;
    int32_t playerRow = 0;
    int32_t hitPoints = 0;
    int32_t maxHitPoints = 0;
    int32_t gold = 0;
    int32_t fullPotions = 0;
    int32_t smallPotions = 0;
    int32_t antidotes = 0;
    int32_t agilityPotions = 0;
    int32_t poisoned = 0;
    int32_t agilityActive = 0;
    std::string weaponName;
    int32_t weaponBonus = 0;
    std::string armourName;
    int32_t armourBonus = 0;
    int32_t attackSkill = 0;
    int32_t defenceSkill = 0;
    int32_t hasRingOfFire = 0;
    int32_t hasGoldenDiadem = 0;
    int32_t hasBlackAmulet = 0;
    int32_t hasElfRing = 0;
    int32_t questState = 0;  // 0 no spear, 1 spear owned, 2 dragon met without, 3 with
    int32_t ringOfFireGiven = 0;
    int32_t goldenDiademGiven = 0;
    int32_t blackAmuletGiven = 0;
    int32_t elfRingGiven = 0;
    int32_t dragonSpearGiven = 0;
    int32_t scalps = 0;
    // Not saved.
    int32_t insideBuilding = 0;
};
extern GameStateRecord GameState;

void newGameDefaults();

// A sum held at the ends of the 32-bit range: a hand-made save can put any number in the record,
// and the screens then show and keep the nearest number the record can hold.
int32_t heldSum(int64_t a, int64_t b);
