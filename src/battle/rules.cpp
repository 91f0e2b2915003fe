// battle/rules.cpp - the arithmetic of a battle turn: blows, guards, poison, running and the spoils.
#include "battle/rules.h"

#include <cmath>
#include <limits>

#include "battle/roster.h"
#include "core/gamestate.h"
#include "core/random.h"

namespace {

// Values from a damaged save or roster can leave the 32-bit range; they are held at its ends.
int32_t clampToInt32(double v) {
    // NaN fails both range comparisons below, so it must be caught here; otherwise it would reach
    // the cast, which is undefined for it.
    if (std::isnan(v)) return 0;
    if (v <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

int32_t floorToInt32(double v) { return clampToInt32(std::floor(v)); }

// The addition is done in 64 bits so that two 32-bit values cannot overflow before the clamp. A
// double holds any such sum exactly, so nothing is lost on the way.
int32_t sum32(int64_t a, int64_t b) { return clampToInt32(static_cast<double>(a + b)); }

bool poisonousEnemyAlive() {
    for (int slot = 1; slot <= 3; ++slot)
        if (enemyAlive(slot) && enemies[slot].poisonous == 1) return true;
    return false;
}

}  // namespace

// The range test comes before the array access, so a slot such as 0 or 4 is simply not alive.
bool enemyAlive(int slot) { return slot >= 1 && slot <= 3 && enemies[slot].hitPoints >= 1; }

bool allEnemiesSlain() { return !enemyAlive(1) && !enemyAlive(2) && !enemyAlive(3); }

bool battleLost() {
    if (GameState.hitPoints > 0) return false;
    GameState.hitPoints = 0;
    return true;
}

int targetForKey(const std::string& key) {
    if (key == "1" && enemyAlive(1)) return 1;
    if (key == "2" && enemyCount >= 2 && enemyAlive(2)) return 2;
    if (key == "3" && enemyCount == 3 && enemyAlive(3)) return 3;
    return 0;
}

int32_t playerBlow() {
    // The two draws are separate statements because C++ leaves the order of calls within one
    // expression open, and a replayed roll sequence depends on that order. With u1 and u2 at 0.5,
    // a weapon bonus of 3 and an attack skill of 4, the blow is floor(5 + 1.5 + 4) = 10.
    double u1 = randomUnit();
    double u2 = randomUnit();
    return floorToInt32(10.0 * u1 + GameState.weaponBonus * u2 + GameState.attackSkill);
}

int32_t enemyGuard(int slot) { return floorToInt32(enemies[slot].defence * randomUnit()); }

int32_t enemyBlow(int slot) { return floorToInt32(enemies[slot].attack * randomUnit()); }

int32_t playerGuard() {
    return floorToInt32(GameState.armourBonus * randomUnit() + GameState.defenceSkill);
}

int32_t blowAfterGuard(int32_t blow, int32_t guard) {
    // The difference is taken in 64 bits because a negative guard adds to the blow and could pass
    // the 32-bit end.
    int64_t left = static_cast<int64_t>(blow) - guard;
    return left < 0 ? 0 : clampToInt32(static_cast<double>(left));
}

FightTurn fightTurn(int target) {
    FightTurn turn;
    int32_t blow = playerBlow();
    turn.playerBlow = blowAfterGuard(blow, enemyGuard(target));
    enemies[target].hitPoints = sum32(enemies[target].hitPoints, -int64_t{turn.playerBlow});

    for (int slot = 1; slot <= enemyCount && slot <= 3; ++slot) {
        // The target's hit points are already reduced, so an enemy slain by this blow neither
        // strikes nor uses up a roll.
        if (!enemyAlive(slot)) continue;
        int32_t hit = enemyBlow(slot);  // the enemy's blow is rolled before the player's guard
        turn.struck[slot] = true;
        turn.enemyBlow[slot] = blowAfterGuard(hit, playerGuard());
        GameState.hitPoints = sum32(GameState.hitPoints, -int64_t{turn.enemyBlow[slot]});
    }

    // The die is rolled only if the player is unpoisoned and a poisonous enemy survived the blow;
    // reordering these tests would shift every later roll. Five faces of forty give a chance of 1
    // in 8.
    if (GameState.poisoned == 0 && poisonousEnemyAlive() && rollDie(40) <= 5) {
        GameState.poisoned = 1;
        turn.poisonTookHold = true;
    } else if (GameState.poisoned == 1) {
        turn.poisonHurt = true;
        turn.poisonDamage = rollDie(10);
        // Hit points may reach 0 or less here; the turn still completes, and battleLost reports it
        // when the next one starts.
        GameState.hitPoints = sum32(GameState.hitPoints, -int64_t{turn.poisonDamage});
    }
    return turn;
}

bool runAway() {
    if (GameState.agilityActive != 1) return false;
    GameState.agilityActive = 0;
    return true;
}

int32_t rollGoldWon() {
    double sum = 0;
    int slots = enemyCount < 3 ? enemyCount : 3;
    for (int slot = 1; slot <= slots; ++slot) sum += enemies[slot].gold * randomUnit();
    // With two slots holding 10 and 3 gold and both draws at 0.5, the sum is 5 + 1.5 + 2 = 8.5,
    // which rounds to 8.
    sum += slots;
    // nearbyint rounds in the current mode, which the game never changes from nearest-even.
    return clampToInt32(std::nearbyint(sum));
}

int32_t claimVictory() {
    int32_t won = rollGoldWon();
    GameState.scalps = sum32(GameState.scalps, enemyCount);
    GameState.gold = sum32(GameState.gold, won);
    return won;
}
