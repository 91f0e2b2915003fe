// battle/battle.cpp - one turn-based battle against the rolled enemies.
#include "battle/battle.h"

#include <string>

#include "battle/roster.h"
#include "battle/rules.h"
#include "character/inventory.h"
#include "core/gamestate.h"
#include "screen/font.h"
#include "screen/screen.h"
#include "screen/textchannel.h"
#include "screen/window.h"
#include "sound/music.h"
#include "world/movement.h"
#include "world/view.h"

namespace {

// The window and the player's side, redrawn at every turn start.
void drawPlayerSide() {
    drawFrame(1, 1, 318, 192);
    drawText(" A BATTLE APPROCHES...", 4, 10, 10, 1);
    drawText("Your Status:", 14, 15, 25, 1);
    drawText("Hit Points:" + numText(GameState.hitPoints) + "/" + numText(GameState.maxHitPoints),
             15, 15, 35, 1);
    drawText("Gold:" + numText(GameState.gold), 15, 15, 45, 1);
    drawText("Weapon:" + GameState.weaponName + " + " + numText(GameState.weaponBonus), 15, 15, 55,
             1);
    drawText("Armour:" + GameState.armourName + " + " + numText(GameState.armourBonus), 15, 15, 65,
             1);
    drawText("Total Attack Skill:" + numText(heldSum(GameState.attackSkill, GameState.weaponBonus)),
             15, 15, 75, 1);
    drawText(
        "Total Defence Skill:" + numText(heldSum(GameState.defenceSkill, GameState.armourBonus)),
        15, 15, 85, 1);
    drawText("A) Fight", 14, 15, 95, 1);
    drawText("B) Run", 14, 15, 105, 1);
    drawText("C) Use", 14, 15, 115, 1);
}

// The enemies still standing; a slain enemy's line is left out.
void drawEnemySide() {
    drawText("Enemy Rapport:", 4, 165, 25, 1);
    for (int slot = 1; slot <= 3; ++slot)
        if (enemyAlive(slot))
            drawText(
                numText(slot) + ": " + enemies[slot].name + " /" + numText(enemies[slot].hitPoints),
                4, 165, 25 + 10 * slot, 1);
}

void drawTargetPrompt() { drawText("Attack which enemy ?", 14, 165, 75, 1); }

// Waits at the target prompt for the digit of a living enemy; there is no way back.
int chooseTarget() {
    drawTargetPrompt();
    for (;;) {
        std::string key = nextTypedKey();
        int target = targetForKey(key);
        if (target != 0) return target;
        // A fallen enemy's number: said so, for a player who cannot see its line is gone.
        const int slot = key.size() == 1 ? key[0] - '0' : 0;
        if (slot >= 1 && slot <= enemyCount && !enemyAlive(slot))
            sayWords({enemies[slot].name + " is down"});
        musicTick();
        if (!key.empty()) drawTargetPrompt();
    }
}

// The blows of one fight turn and what the poison did; the messages stay until a key is typed.
void fight() {
    int target = chooseTarget();
    std::string targetName = enemies[target].name;
    FightTurn turn = fightTurn(target);
    // The enemy this blow slew leaves the rapport without a word on the screen: said aloud.
    auto sayFallen = [&] {
        if (!enemyAlive(target)) tellWords({targetName + " falls"});
    };
    drawText("You hit " + targetName + "," + numText(turn.playerBlow) + " dmg.", 15, 15, 125, 1);
    for (int slot = 1; slot <= 3; ++slot)
        if (turn.struck[slot])
            drawText(enemies[slot].name + " hit's you," + numText(turn.enemyBlow[slot]) + " dmg.",
                     15, 15, 125 + 10 * slot, 1);
    if (turn.poisonTookHold) {
        drawText("You got Poisoned !", 12, 15, 165, 1);
        sayFallen();
        waitKeyWithMusic();
        return;
    }
    if (turn.poisonHurt)
        drawText("Poison hurts you for " + numText(turn.poisonDamage) + " dmg.", 12, 15, 165, 1);
    sayFallen();
    waitKeyWithMusic();
}

// The run command; true when the player got away.
bool run() {
    if (runAway()) {
        drawText("You run away!", 14, 95, 140, 1);
        waitKeyWithMusic();
        clearScreen();
        currentSong = 0;
        refreshView();
        return true;
    }
    drawText("You failed runing away!", 14, 95, 140, 1);
    waitKeyWithMusic();
    return false;
}

void win() {
    int32_t won = claimVictory();
    drawText("You slained your enemies!", 2, 95, 140, 1);
    drawText("You get " + numText(won) + " Gold coins.", 14, 95, 150, 1);
    waitKeyWithMusic();
    clearScreen();
    refreshView();
}

enum Command { commandFight, commandRun, commandUse };

// Waits for A, B or C in either case, pumping the music after every other poll.
Command readCommand() {
    constexpr Command kCommands[] = {commandFight, commandRun, commandUse};
    return kCommands[waitChoice({"ABC", ChoiceMusic::afterMiss})];
}

}  // namespace

void runBattle() {
    stopWalk();
    requestedSong = 0;

    for (;;) {
        // The loss test comes first: poison may bring the player down in the turn that slew
        // the last enemy.
        if (battleLost()) return;
        drawPlayerSide();
        if (allEnemiesSlain()) {
            win();
            return;
        }
        drawEnemySide();
        switch (readCommand()) {
            case commandFight: fight(); break;
            case commandRun:
                if (run()) return;
                break;
            case commandUse: {
                // Back from the pack, the battle window says only what changed.
                const SaidMark said = markSaid();
                showInventory();
                rememberSaid(said);
                break;
            }
        }
    }
}
