// core/gamestate.cpp - the one record of the player and the story, and the new-game values.
#include "core/gamestate.h"
#include "core/texts.h"

#include <algorithm>

// Holds the single record that the screens read and change, sets its starting values for a new
// game, and adds numbers without leaving the 32-bit range.
GameStateRecord GameState;

// playerName, playerColumn and playerRow are not set here and keep their earlier values, so a new
// game must get them elsewhere.
void newGameDefaults() {
    GameState.mapNumber = 1;
    GameState.insideBuilding = 1;
    GameState.hitPoints = 90;
    GameState.maxHitPoints = 100;
    GameState.gold = 450;
    GameState.agilityActive = 0;
    GameState.attackSkill = 0;
    GameState.defenceSkill = 0;
    GameState.poisoned = 0;
    GameState.weaponName = englishText(Text::nameDagger);
    GameState.weaponBonus = 1;
    GameState.armourName = englishText(Text::nameCloth);
    GameState.armourBonus = 1;
    GameState.agilityPotions = 1;
    GameState.antidotes = 1;
    GameState.fullPotions = 1;
    GameState.smallPotions = 1;
    GameState.scalps = 0;
    GameState.hasRingOfFire = 0;
    GameState.hasGoldenDiadem = 0;
    GameState.hasBlackAmulet = 0;
    GameState.hasElfRing = 0;
    GameState.questState = 0;
    GameState.ringOfFireGiven = 0;
    GameState.goldenDiademGiven = 0;
    GameState.blackAmuletGiven = 0;
    GameState.elfRingGiven = 0;
    GameState.dragonSpearGiven = 0;
}

int32_t heldSum(int64_t a, int64_t b) {
    // The sum is made in 64 bits before it is clamped, so 2147483647 + 1 gives 2147483647 and does
    // not overflow.
    return static_cast<int32_t>(std::clamp<int64_t>(a + b, INT32_MIN, INT32_MAX));
}
