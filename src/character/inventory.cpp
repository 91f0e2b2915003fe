// character/inventory.cpp - what the player carries, and drinking potions.
// Placeholder: replaced by the real routines of this file.
#include "character/inventory.h"
void showInventory() {}
