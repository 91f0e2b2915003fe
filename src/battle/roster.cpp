// battle/roster.cpp - the enemies of one encounter, drawn from the roster in "enemy.dat".
#include "battle/roster.h"

#include <cerrno>
#include <cstdio>

#include "core/items.h"
#include "core/random.h"

Enemy enemies[4];
int32_t enemyCount = 0;

namespace {

constexpr int kRosterRecords = 28;

void clearSlot(Enemy& slot) {
    slot.name.clear();
    slot.hitPoints = 0;
    slot.attack = 0;
    slot.defence = 0;
    slot.poisonous = 0;
    slot.gold = 0;
}

// One record: the name, then hit points, attack, defence, poison flag and gold.
void readRecord(ItemReader& roster, Enemy& slot) {
    slot.name = roster.readTextItem();
    slot.hitPoints = roster.readNumberItem();
    slot.attack = roster.readNumberItem();
    slot.defence = roster.readNumberItem();
    slot.poisonous = roster.readNumberItem();
    slot.gold = roster.readNumberItem();
}

}  // namespace

void rollEncounter() {
    enemyCount = 0;
    for (int i = 1; i <= 3; ++i) clearSlot(enemies[i]);

    enemyCount = rollDie(3);
    int record[4] = {0, 0, 0, 0};
    for (int i = 1; i <= enemyCount; ++i) record[i] = rollDie(kRosterRecords);

    // The file is read from its start for every enemy; each record read overwrites the one
    // before, so the slot ends holding the rolled one. A missing roster reads as empty items,
    // which leaves the slot empty and so already slain.
    static bool missingTold = false;
    for (int i = 1; i <= enemyCount; ++i) {
        ItemReader roster;
        // Anything in the file's place but no file has been named already.
        if (!roster.open("enemy.dat") && errno == ENOENT && !missingTold) {
            std::fputs("enemy.dat: cannot be opened; every enemy of an encounter is empty\n",
                       stderr);
            missingTold = true;
        }
        for (int n = 1; n <= record[i]; ++n) readRecord(roster, enemies[i]);
        roster.close();
    }
}
