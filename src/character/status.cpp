// character/status.cpp - the character sheet.
#include "character/status.h"

#include "core/gamestate.h"
#include "core/language.h"
#include "core/texts.h"
#include "screen/font.h"
#include "screen/window.h"
#include "world/view.h"

// Draws the sheet and waits for a key; the game menu opens afresh when this returns.
void showStatus() {
    // A reference, not a copy: the sheet reads the live record and changes nothing in it.
    const GameStateRecord& s = GameState;
    drawFrame(1, 1, 315, 128);
    drawText(gameText(Text::statusTitle), 9, 20, 5, 1);
    drawText(gameText(Text::statusName, {s.playerName}), 15, 15, 25, 1);
    drawText(gameText(Text::statusHitPoints, {numText(s.hitPoints), numText(s.maxHitPoints)}), 15,
             15, 35, 1);
    drawText(gameText(Text::statusGold, {numText(s.gold)}), 15, 15, 45, 1);
    // The record holds the English name, so it is translated at each drawing; a name with no
    // translation appears in English.
    drawText(gameText(Text::statusWeapon, {translated(s.weaponName), numText(s.weaponBonus)}), 79,
             15, 65, 1);
    drawText(gameText(Text::statusArmour, {translated(s.armourName), numText(s.armourBonus)}), 79,
             15, 75, 1);
    // Skill and bonus are added in 64 bits and held to the 32-bit range. A new game's 0 skill and
    // dagger bonus of 1 show 1.
    drawText(gameText(Text::statusAttack, {numText(heldSum(s.attackSkill, s.weaponBonus))}), 108,
             15, 95, 1);
    drawText(gameText(Text::statusDefence, {numText(heldSum(s.defenceSkill, s.armourBonus))}), 109,
             15, 105, 1);
    drawText(gameText(Text::statusScalps, {numText(s.scalps)}), 4, 220, 105, 1);
    waitKeyWithMusic();
    // This comes after the key wait, so the sheet stays up until the player has answered it.
    refreshView();
}
