// battle/battle.cpp - one turn-based battle against the rolled enemies.
#include "battle/battle.h"

#include <string>

#include "battle/roster.h"
#include "battle/rules.h"
#include "character/inventory.h"
#include "core/gamestate.h"
#include "core/language.h"
#include "core/texts.h"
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
    drawText(gameText(Text::battleApproaches), 4, 10, 10, 1);
    drawText(gameText(Text::battleStatus), 14, 15, 25, 1);
    drawText(gameText(Text::battleHitPoints,
                      {numText(GameState.hitPoints), numText(GameState.maxHitPoints)}),
             15, 15, 35, 1);
    drawText(gameText(Text::battleGold, {numText(GameState.gold)}), 15, 15, 45, 1);
    drawText(gameText(Text::battleWeapon,
                      {translated(GameState.weaponName), numText(GameState.weaponBonus)}),
             15, 15, 55, 1);
    drawText(gameText(Text::battleArmour,
                      {translated(GameState.armourName), numText(GameState.armourBonus)}),
             15, 15, 65, 1);
    drawText(gameText(Text::battleAttack,
                      {numText(heldSum(GameState.attackSkill, GameState.weaponBonus))}),
             15, 15, 75, 1);
    drawText(gameText(Text::battleDefence,
                      {numText(heldSum(GameState.defenceSkill, GameState.armourBonus))}),
             15, 15, 85, 1);
    drawText(gameText(Text::battleFight), 14, 15, 95, 1);
    drawText(gameText(Text::battleRun), 14, 15, 105, 1);
    drawText(gameText(Text::battleUse), 14, 15, 115, 1);
}

// The enemies still standing; a slain enemy's line is left out.
void drawEnemySide() {
    drawText(gameText(Text::battleEnemies), 4, 165, 25, 1);
    for (int slot = 1; slot <= 3; ++slot)
        if (enemyAlive(slot))
            drawText(numText(slot) + ": " + translated(enemies[slot].name) + " /" +
                         numText(enemies[slot].hitPoints),
                     4, 165, 25 + 10 * slot, 1);
}

void drawTargetPrompt() { drawText(gameText(Text::battleTarget), 14, 165, 75, 1); }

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
            sayWords({gameText(Text::sayDown, {translated(enemies[slot].name)})});
        musicTick();
        if (!key.empty()) drawTargetPrompt();
    }
}

// The blows of one fight turn and what the poison did; the messages stay until a key is typed.
void fight() {
    int target = chooseTarget();
    std::string targetName = translated(enemies[target].name);
    FightTurn turn = fightTurn(target);
    // The enemy this blow slew leaves the rapport without a word on the screen: said aloud.
    auto sayFallen = [&] {
        if (!enemyAlive(target)) tellWords({gameText(Text::sayFalls, {targetName})});
    };
    drawText(gameText(Text::battleYouHit, {targetName, numText(turn.playerBlow)}), 15, 15, 125, 1);
    for (int slot = 1; slot <= 3; ++slot)
        if (turn.struck[slot])
            drawText(gameText(Text::battleHitsYou,
                              {translated(enemies[slot].name), numText(turn.enemyBlow[slot])}),
                     15, 15, 125 + 10 * slot, 1);
    if (turn.poisonTookHold) {
        drawText(gameText(Text::battlePoisoned), 12, 15, 165, 1);
        sayFallen();
        waitKeyWithMusic();
        return;
    }
    if (turn.poisonHurt)
        drawText(gameText(Text::battlePoisonHurts, {numText(turn.poisonDamage)}), 12, 15, 165, 1);
    sayFallen();
    waitKeyWithMusic();
}

// The run command; true when the player got away.
bool run() {
    if (runAway()) {
        drawText(gameText(Text::battleRanAway), 14, 95, 140, 1);
        waitKeyWithMusic();
        clearScreen();
        currentSong = 0;
        refreshView();
        return true;
    }
    drawText(gameText(Text::battleRunFailed), 14, 95, 140, 1);
    waitKeyWithMusic();
    return false;
}

void win() {
    int32_t won = claimVictory();
    drawText(gameText(Text::battleWon), 2, 95, 140, 1);
    drawText(gameText(Text::battleGoldWon, {numText(won)}), 14, 95, 150, 1);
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
