// battle/rules.h - the arithmetic of a battle turn: blows, guards, poison, running and the spoils.
//
// The battle screen and the tool's battle simulator both play their turns through these routines,
// so a simulated battle follows the game's rules roll for roll. They work on GameState and the
// enemy slots; every u is a fresh draw of randomUnit, taken in the order written here.
#pragma once

#include <cstdint>
#include <string>

// A slot fights on while its hit points are 1 or more; empty slots are slain from the start.
bool enemyAlive(int slot);
bool allEnemiesSlain();

// The loss test of a turn start: true when hitPoints is 0 or less, which it then sets to 0.
bool battleLost();

// The slot a typed key at the target prompt chooses, or 0 when the key is not accepted:
// "1" while slot 1 is alive, "2" and "3" only as far as enemyCount reaches.
int targetForKey(const std::string& key);

// The player's blow floor(10 u1 + weaponBonus u2 + attackSkill).
int32_t playerBlow();
// An enemy's guard floor(defence u), and its blow floor(attack u).
int32_t enemyGuard(int slot);
int32_t enemyBlow(int slot);
// The player's guard floor(armourBonus u + defenceSkill).
int32_t playerGuard();
// A blow less a guard; never below 0.
int32_t blowAfterGuard(int32_t blow, int32_t guard);

// What one fight turn did, for the screen to show.
struct FightTurn {
    int32_t playerBlow = 0;       // dealt to the target, after its guard
    bool struck[4] = {};          // slot i was alive after the player's blow and struck back
    int32_t enemyBlow[4] = {};    // what slot i dealt, after the player's guard
    bool poisonTookHold = false;  // the player was poisoned this turn (and not hurt by it)
    bool poisonHurt = false;      // the poison dealt poisonDamage this turn
    int32_t poisonDamage = 0;
};

// One fight turn against the target slot: the player's blow, every enemy still alive striking
// back in slot order, then poison taking hold or hurting. Hit points may go below 0.
FightTurn fightTurn(int target);

// The run command: true (and the agility effect used up) while an agility potion is in effect.
bool runAway();

// The gold of a won battle: the sum of gold x u over the slots up to enemyCount, plus one per
// slot, formed in floating point and rounded once, an exact half to the even neighbour.
int32_t rollGoldWon();
// Winning: the scalps of every slot and the gold; returns the gold won.
int32_t claimVictory();
