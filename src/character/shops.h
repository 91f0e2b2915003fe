// character/shops.h - the potion, weapon and armour shops and the inn.
#pragma once

void potionShop();
void weaponShop();
void armourShop();
void innStay();
