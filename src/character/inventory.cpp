// character/inventory.cpp - what the player carries, and drinking potions.
#include "character/inventory.h"

#include "character/menu.h"
#include "core/gamestate.h"
#include "core/texts.h"
#include "screen/font.h"
#include "screen/screen.h"
#include "screen/textchannel.h"
#include "screen/tilebank.h"
#include "screen/window.h"
#include "sound/music.h"
#include "world/view.h"

namespace {

// A row is drawn only while the GameState member behind flag equals ownedValue exactly, so the
// spear's line disappears once questState moves on from 1.
struct OwnedItem {
    Text text;
    int32_t GameStateRecord::*flag;
    int32_t ownedValue;  // the flag's value that means owned (the spear is questState 1)
    int y;
    int colour;
};

const OwnedItem kItems[] = {
    {Text::itemRingOfFire, &GameStateRecord::hasRingOfFire, 1, 30, 4},
    {Text::itemGoldenDiadem, &GameStateRecord::hasGoldenDiadem, 1, 40, 14},
    {Text::itemBlackAmulet, &GameStateRecord::hasBlackAmulet, 1, 50, 8},
    {Text::itemElfRing, &GameStateRecord::hasElfRing, 1, 60, 2},
    {Text::itemDragonSpear, &GameStateRecord::questState, 1, 70, 9},
};

// One kind of potion, shown on two lines: its count at y in the upper list and its use line at
// useY, 50 pixels lower.
struct PotionRow {
    int32_t GameStateRecord::*count;
    TileImage icon;
    Text countText;
    Text useText;
    int y;
    int useY;
};

// The row order is a contract: a row's index is also the choice made by A to D and the case number
// in drink and drunkWords. Moving a row alone would apply one potion's effect and take another
// from the pack.
const PotionRow kPotions[] = {
    {&GameStateRecord::fullPotions, imgPoti, Text::countFull, Text::useFull, 30, 80},
    {&GameStateRecord::smallPotions, imgPoti2, Text::countSmall, Text::useSmall, 40, 90},
    {&GameStateRecord::antidotes, imgPoison1, Text::countAntidote, Text::useAntidote, 50, 100},
    {&GameStateRecord::agilityPotions, imgPoti3, Text::countAgility, Text::useAgility, 60, 110},
};

void drawInventory() {
    drawStatusPanel();
    drawFrame(1, 1, 318, 20);
    drawFrame(1, 20, 180, 125);
    drawFrame(180, 20, 318, 125);
    drawText(gameText(Text::inventoryPotions), 9, 20, 5, 1);
    drawText(gameText(Text::inventoryItems), 9, 230, 5, 1);
    for (const OwnedItem& item : kItems) {
        if (GameState.*item.flag == item.ownedValue)
            drawText(gameText(item.text), item.colour, 210, item.y, 1);
    }
    for (const PotionRow& row : kPotions) {
        int32_t count = GameState.*row.count;
        if (count < 1) continue;
        drawImage(10, row.y, tileImage(row.icon), drawOpaque);
        drawText(gameText(row.countText, {numText(count)}), 15, 30, row.y, 1);
    }
    // Rows keep their fixed places, so a kind that has run out leaves a gap and the letters never
    // shift.
    for (const PotionRow& row : kPotions) {
        if (GameState.*row.count >= 1) drawText(gameText(row.useText), 15, 6, row.useY, 1);
    }
}

// What a drink did, for the voice: the window shows only the new counts and hit points.
std::string drunkWords(int which, int32_t hitPointsBefore, int32_t poisonedBefore) {
    // Needs the hit points from before the drink, with GameState already changed. At 25 of 30 a
    // small potion gives 35, capped to 30, so healed is 5; at 30 of 30 it is 0 and the full-health
    // words are chosen.
    const int32_t healed = GameState.hitPoints - hitPointsBefore;
    switch (which) {
        case 0:
        case 1:
            return healed > 0
                       ? gameText(Text::drankHealed, {numText(healed), numText(GameState.hitPoints),
                                                      numText(GameState.maxHitPoints)})
                       : gameText(Text::drankFull);
        case 2: return gameText(poisonedBefore == 1 ? Text::drankCured : Text::drankNotPoisoned);
        default: return gameText(Text::drankAgility);
    }
}

// What one potion does; it is used up even when it changes nothing.
void drink(int which) {
    switch (which) {
        case 0: GameState.hitPoints = GameState.maxHitPoints; break;
        case 1:
            GameState.hitPoints = heldSum(GameState.hitPoints, 10);
            if (GameState.hitPoints > GameState.maxHitPoints)
                GameState.hitPoints = GameState.maxHitPoints;
            break;
        case 2: GameState.poisoned = 0; break;
        // Set rather than counted: a second potion drunk while the effect lasts adds nothing, yet
        // is still used up.
        default: GameState.agilityActive = 1; break;
    }
    // No check here against going below 0; potionAtHand has required a count of at least 1.
    GameState.*kPotions[which].count -= 1;
}

// A to D drink a potion the player has; Escape leaves.
constexpr int kLeave = 4;
// kLeave must be tested first, since kPotions has rows 0 to 3 and index 4 would read past its end.
bool potionAtHand(int choice) { return choice == kLeave || GameState.*kPotions[choice].count >= 1; }

}  // namespace

// Stays open for any number of drinks. Opened from a battle it costs no turn, as runBattle goes
// back to the command prompt without the enemies striking.
void showInventory() {
    drawInventory();
    for (;;) {
        // The result is the key's position in the string: A is 0, D is 3 and Escape is 4, which is
        // kLeave.
        const int chosen =
            waitChoice({"ABCD\x1b", ChoiceMusic::afterMiss, nextTypedKey, potionAtHand});
        if (chosen == kLeave) {
            refreshView();
            return;
        }
        // Copied before drink overwrites them, since drunkWords compares old with new.
        const int32_t hitPoints = GameState.hitPoints, poisoned = GameState.poisoned;
        drink(chosen);
        drawInventory();
        tellWords({drunkWords(chosen, hitPoints, poisoned)});
    }
}
