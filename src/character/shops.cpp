// character/shops.cpp - the potion, weapon and armour shops and the inn.
// Placeholder: replaced by the real routines of this file.
#include "character/shops.h"
void potionShop() {}
void weaponShop() {}
void armourShop() {}
void innStay() {}
