// world/hooks.h - the screens and keys the world hands over to: scripts, shops, the inn, scenes,
// battles and the held arrow keys. Tests put recorders in their place.
#pragma once

#include <string>

struct WorldHooks {
    void (*runScript)(const std::string& fileName);
    void (*potionShop)();
    void (*weaponShop)();
    void (*armourShop)();
    void (*innStay)();
    void (*killerScene)();
    void (*itemRewards)();
    void (*battle)();  // rollEncounter, then runBattle
    bool (*keyHeld)(int scanCode);
};

// The hooks in force: the game's own routines unless a test replaced them.
const WorldHooks& worldHooks();
// Tests: nullptr restores the game's routines. The record is copied.
void overrideWorldHooks(const WorldHooks* hooks);
// The game's own routines, for a test that replaces only some of them.
WorldHooks gameWorldHooks();
