// character/shops.cpp - the potion, weapon and armour shops and the inn.
#include "character/shops.h"

#include "core/gamestate.h"
#include "screen/font.h"
#include "screen/screen.h"
#include "screen/window.h"

// Sells goods from fixed tables and lets the inn's bed, reading and changing the one global
// GameState. Each shop's entry point hands its table to a shared loop that draws the window, waits
// for a key, applies the chosen row, waits again and redraws. A row with a count pointer raises
// that count; a row without one writes a name and a bonus through the shop's two member pointers.
// The potion table can leave those two null because its rows all have a count. The inn is a single
// pass with no loop.
const Shop kPotionShop = {
    {{Text::shopFull, 50, &GameStateRecord::fullPotions, Text::count, 0, Text::boughtFull},
     {Text::shopSmall, 10, &GameStateRecord::smallPotions, Text::count, 0, Text::boughtSmall},
     {Text::shopAntidote, 20, &GameStateRecord::antidotes, Text::count, 0, Text::boughtAntidote},
     {Text::shopAgility, 25, &GameStateRecord::agilityPotions, Text::count, 0,
      Text::boughtAgility}},
    nullptr,
    nullptr,
};

// These rows have no count, so buy() goes through nameField and bonusField; both must be set in a
// table like this one.
const Shop kWeaponShop = {
    {{Text::shopBroadSword, 200, nullptr, Text::nameBroadSword, 2, Text::boughtBroadSword},
     {Text::shopLongSword, 400, nullptr, Text::nameLongSword, 3, Text::boughtLongSword},
     {Text::shopBattleAxe, 500, nullptr, Text::nameBattleAxe, 4, Text::boughtBattleAxe},
     {Text::shopElfSword, 1000, nullptr, Text::nameElfSword, 6, Text::boughtElfSword}},
    &GameStateRecord::weaponName,
    &GameStateRecord::weaponBonus,
};

const Shop kArmourShop = {
    {{Text::shopLeatherCloak, 150, nullptr, Text::nameLeatherCloak, 2, Text::boughtLeatherCloak},
     {Text::shopRingMail, 350, nullptr, Text::nameRingMail, 3, Text::boughtRingMail},
     {Text::shopPlateMail, 450, nullptr, Text::namePlateMail, 4, Text::boughtPlateMail},
     {Text::shopBearCloak, 900, nullptr, Text::nameBearCloak, 6, Text::boughtBearCloak}},
    &GameStateRecord::armourName,
    &GameStateRecord::armourBonus,
};

const InnTable kInn = {30, Text::innTitle, Text::innSlept, Text::innTooPoor};

namespace {

// Row i of a table is drawn at kRowY[i] and bought with the i-th letter, so reordering a table
// also changes its keys.
constexpr int kRowY[4] = {30, 40, 50, 60};

void drawShop(const Shop& shop) {
    drawFrame(40, 20, 260, 190);
    drawText(gameText(Text::shopGold, {numText(GameState.gold)}), 14, 43, 130, 1);
    for (int i = 0; i < 4; ++i) drawText(gameText(shop.rows[i].text), 15, 43, kRowY[i], 1);
    drawText(gameText(Text::shopNothing), 15, 43, 72, 1);
}

// The price is checked before anything changes, so a refused purchase leaves the record alone.
// With 450 gold a price of 500 is refused; a price equal to the gold is accepted and leaves 0.
void buy(const Shop& shop, const ShopRow& row) {
    if (GameState.gold < row.price) {
        drawText(gameText(Text::shopTooPoor), 15, 43, 92, 1);
        return;
    }
    if (row.count) {
        GameState.*row.count = heldSum(GameState.*row.count, 1);
    } else {
        // The name is stored in English and translated when shown, so the record does not depend
        // on the language in use.
        GameState.*shop.nameField = englishText(row.itemName);
        GameState.*shop.bonusField = row.bonus;
    }
    GameState.gold -= row.price;
    drawText(gameText(row.message), 15, 43, 92, 1);
}

void runShop(const Shop& shop) {
    for (;;) {
        drawShop(shop);
        // A to D buy a row, E leaves; any other key redraws nothing.
        const int chosen = waitChoice({"ABCDE", ChoiceMusic::beforePoll});
        // The choice is the key's place in "ABCDE": 4 is E, and 0 to 3 index the four rows
        // directly.
        if (chosen == 4) return;
        buy(shop, shop.rows[chosen]);
        waitKeyWithMusic();  // then the window is drawn again with the new gold
    }
}

}  // namespace

void potionShop() { runShop(kPotionShop); }
void weaponShop() { runShop(kWeaponShop); }
void armourShop() { runShop(kArmourShop); }

void innStay() {
    drawFrame(40, 20, 260, 190);
    drawText(gameText(Text::shopGold, {numText(GameState.gold)}), 14, 43, 130, 1);
    drawText(gameText(kInn.title), 2, 43, 30, 1);
    drawText(gameText(Text::innQuestion), 15, 43, 50, 1);
    drawText(gameText(Text::innPrice, {std::to_string(kInn.price)}), 15, 43, 60, 1);
    drawText(gameText(Text::innKeys), 14, 43, 70, 1);
    // 1 is the place of N in "YN"; that answer leaves at once, with nothing paid and no further
    // key.
    if (waitChoice({"YN", ChoiceMusic::beforePoll}) == 1) return;
    if (GameState.gold >= kInn.price) {
        drawText(gameText(kInn.slept), 15, 43, 90, 1);
        // Hit points are set to the maximum, not added to, so the price is the same however hurt
        // the player is. Poison is not touched here.
        GameState.hitPoints = GameState.maxHitPoints;
        GameState.gold -= kInn.price;
    } else {
        drawText(gameText(kInn.tooPoor), 15, 43, 90, 1);
    }
    waitKeyWithMusic();
}
