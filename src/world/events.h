// world/events.h - the talk key: who or what in front of the player acts, by tile code and map.
#pragma once

#include <string>

extern std::string pendingScript;  // " " when none

// What a row of the conversation and sign table does when its condition holds.
enum EventAction {
    actionScript,  // pendingScript := the row's script
    actionPotionShop,
    actionWeaponShop,
    actionArmourShop,
    actionInn,
    actionKillerScene,  // the scalp buyer: no generic remark follows
};

// Where the player must stand for a row to hold (signs only): the stored position, not the cell.
enum PositionTest { anyPosition, columnAtMost, columnAtLeast, rowAtMost, rowAtLeast };

struct EventRow {
    int code;       // frontTile
    int mapNumber;  // 0: any map
    PositionTest test;
    int limit;  // for the position test
    EventAction action;
    const char* script;  // for actionScript; "" otherwise
};

// Every row of the conversation, sign and counter table, in the order interact tests them.
struct EventTable {
    const EventRow* rows;
    int count;
};
EventTable eventTable();

// The quest givers and the dragon: the script played when the giver acts, and the one shown
// when the giver's condition is not met yet ("" when there is none).
struct QuestGiver {
    int code;
    const char* script;
    const char* otherwise;
};
struct QuestGiverTable {
    const QuestGiver* rows;
    int count;
};
QuestGiverTable questGivers();

// The three generic remarks of a person with nothing of its own to say on the current map.
extern const char* const kGenericRemarks[3];

// The script the conversation and sign table gives for a code on the current map and position,
// or "" when the table has none (generic remarks and quest givers are not in it).
std::string scriptFor(int code, int mapNumber, int playerColumn, int playerRow);

void interact();
