// shell/wiring.cpp - the world's calls wired to the game's battles, shops, inn, scenes and scripts.
#include "shell/wiring.h"

#include "battle/battle.h"
#include "battle/roster.h"
#include "character/shops.h"
#include "screen/screen.h"
#include "script/scenes.h"
#include "script/script.h"

namespace {
void startBattle() {
    rollEncounter();
    runBattle();
}
}  // namespace

WorldHooks gameWorldHooks() {
    return {::runScript,   ::potionShop,  ::weaponShop, ::armourShop, ::innStay,
            ::killerScene, ::itemRewards, startBattle,  ::keyHeld};
}

void installGameWorldHooks() { setWorldHooks(gameWorldHooks()); }
