// character/shops.cpp - the potion, weapon and armour shops and the inn.
#include "character/shops.h"

#include "core/gamestate.h"
#include "screen/font.h"
#include "screen/screen.h"
#include "screen/window.h"

const Shop kPotionShop = {
    {{" A) Full Potion  -50 gold", 50, &GameStateRecord::fullPotions, nullptr, 0,
      " You Bought a Full Potion"},
     {" B) Small Potion  -10 gold", 10, &GameStateRecord::smallPotions, nullptr, 0,
      " You Bought a Small Potion"},
     {" C) Poison Antidote  -20 gold", 20, &GameStateRecord::antidotes, nullptr, 0,
      " You Bought a Poison Antidote"},
     {" D) Agility Potion  -25 gold ", 25, &GameStateRecord::agilityPotions, nullptr, 0,
      " You Bought a Agility Potion "}},
    nullptr,
    nullptr,
};

const Shop kWeaponShop = {
    {{" A) Broad Sword  (+2)  -200 gold", 200, nullptr, "Broad Sword", 2,
      " You Bought a Broad Sword"},
     {" B) Long Sword   (+3)  -400 gold", 400, nullptr, "Long Sword", 3,
      " You Bought a Long Sword"},
     {" C) Battle Axe   (+4)  -500 gold", 500, nullptr, "Battle Axe", 4,
      " You Bought a Battle Axe"},
     {" D) Elf Sword    (+6)  -1000 gold", 1000, nullptr, "Elf Sword", 6,
      " You Bought a Elf Sword"}},
    &GameStateRecord::weaponName,
    &GameStateRecord::weaponBonus,
};

const Shop kArmourShop = {
    {{" A) Leather Cloak (+2)  -150 gold", 150, nullptr, "Leather Cloak", 2,
      " You Bought a Leather Cloak"},
     {" B) Ring Mail     (+3)  -350 gold", 350, nullptr, "Ring Mail", 3, " You Bought a Ring Mail"},
     {" C) Plate Mail    (+4)  -450 gold", 450, nullptr, "Plate Mail", 4,
      " You Bought a Plate Mail"},
     {" D) Bear Cloak    (+6)  -900 gold", 900, nullptr, "Bear Cloak", 6,
      " You Bought a Bear Cloak"}},
    &GameStateRecord::armourName,
    &GameStateRecord::armourBonus,
};

const InnTable kInn = {30, "      The Lonely Souls Inn", "Thank's.Enjoy your sleep.",
                       "Sorry,not enough Gold!"};

namespace {

constexpr int kRowY[4] = {30, 40, 50, 60};

void drawShop(const Shop& shop) {
    drawFrame(40, 20, 260, 190);
    drawText(" Gold:" + numText(GameState.gold), 14, 43, 130, 1);
    for (int i = 0; i < 4; ++i) drawText(shop.rows[i].text, 15, 43, kRowY[i], 1);
    drawText(" E) Nothing Please ", 15, 43, 72, 1);
}

void buy(const Shop& shop, const ShopRow& row) {
    if (GameState.gold < row.price) {
        drawText(" Not Enough Money ", 15, 43, 92, 1);
        return;
    }
    if (row.count) {
        GameState.*row.count = heldSum(GameState.*row.count, 1);
    } else {
        GameState.*shop.nameField = row.itemName;
        GameState.*shop.bonusField = row.bonus;
    }
    GameState.gold -= row.price;
    drawText(row.message, 15, 43, 92, 1);
}

void runShop(const Shop& shop) {
    for (;;) {
        drawShop(shop);
        // A to D buy a row, E leaves; any other key redraws nothing.
        const int chosen = waitChoice({"ABCDE", ChoiceMusic::beforePoll});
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
    drawText(" Gold:" + numText(GameState.gold), 14, 43, 130, 1);
    drawText(kInn.title, 2, 43, 30, 1);
    drawText(" Do you want to stay for a night?", 15, 43, 50, 1);
    drawText(" Price: " + std::to_string(kInn.price) + " gold", 15, 43, 60, 1);
    drawText(" Y/N ", 14, 43, 70, 1);
    if (waitChoice({"YN", ChoiceMusic::beforePoll}) == 1) return;
    if (GameState.gold >= kInn.price) {
        drawText(kInn.slept, 15, 43, 90, 1);
        GameState.hitPoints = GameState.maxHitPoints;
        GameState.gold -= kInn.price;
    } else {
        drawText(kInn.tooPoor, 15, 43, 90, 1);
    }
    waitKeyWithMusic();
}
