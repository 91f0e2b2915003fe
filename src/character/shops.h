// character/shops.h - the potion, weapon and armour shops and the inn, and their tables.
#pragma once

#include <cstdint>
#include <string>

#include "core/gamestate.h"
#include "core/texts.h"

// One row of a shop: what it shows, what it costs and what a purchase changes. A potion row adds
// one to a count; an equipment row replaces the held weapon or armour, name and bonus together.
struct ShopRow {
    Text text;
    int32_t price;
    int32_t GameStateRecord::*count;  // potion rows
    Text itemName;                    // equipment rows: the name saved, in English
    int32_t bonus;
    Text message;
};

// A shop's four rows, bought with the keys A to D.
struct Shop {
    ShopRow rows[4];
    std::string GameStateRecord::*nameField;  // equipment shops: weaponName or armourName
    int32_t GameStateRecord::*bonusField;
};

extern const Shop kPotionShop;
extern const Shop kWeaponShop;
extern const Shop kArmourShop;

// The inn: a night's price, its sign, and what it says after the answer Y.
struct InnTable {
    int32_t price;
    Text title;
    Text slept;
    Text tooPoor;
};
extern const InnTable kInn;

void potionShop();
void weaponShop();
void armourShop();
void innStay();
