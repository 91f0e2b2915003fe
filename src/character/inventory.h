// character/inventory.h - what the player carries, and drinking potions.
#pragma once

void showInventory();
