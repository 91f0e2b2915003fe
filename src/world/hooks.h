// world/hooks.h - the screens and keys the world hands over to: scripts, shops, the inn, scenes,
// battles and the held arrow keys. The shell installs the game's routines; tests put recorders in
// their place.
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

// The hooks in force: the game's own routines once the shell has installed them, or a test's.
const WorldHooks& worldHooks();
// Puts a copy of the record in force.
void setWorldHooks(const WorldHooks& hooks);
