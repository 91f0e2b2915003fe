// world/hooks.cpp - the screens and keys the world hands over to, or a test's recorders.
#include "world/hooks.h"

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

WorldHooks activeHooks = gameWorldHooks();
}  // namespace

WorldHooks gameWorldHooks() {
    return {::runScript, ::potionShop, ::weaponShop, ::armourShop, ::innStay,
            ::killerScene, ::itemRewards, startBattle, ::keyHeld};
}

const WorldHooks& worldHooks() { return activeHooks; }

void overrideWorldHooks(const WorldHooks* hooks) { activeHooks = hooks ? *hooks : gameWorldHooks(); }
