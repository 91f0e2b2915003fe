// world/exits.h - what happens after a step: map edges, doors, ways out, and random encounters.
#pragma once

#include <string>

extern int encounterRollA, encounterRollB;

// Neighbour of an outdoor map beyond an edge (direction 1 up, 2 down, 3 right, 4 left); 0 for none.
int neighbourMap(int mapNumber, int direction);
constexpr int kOutdoorMaps = 18;
// Interior file of an area ("" when the area has none), and its outdoor file.
std::string interiorFile(int mapNumber);
std::string outdoorFile(int mapNumber);  // "map01.map" .. "map18.map"; "" outside 1..18

// Where a step leads by the map-changing rules of checkExits, for any state, not just the game's:
// the current area and inside mark, the code the step entered or bumped into and its direction,
// and the stored position after the step. The first rule that fires decides:
//   map edge (code 0): the neighbour's outdoor file at the arrival position, inside mark kept;
//   way out (15, 23) from inside: the area's outdoor file two rows down, outside;
//   door or entrance (-9, -8, 8) from outside: the area's interior two rows up, inside, stepTile 3.
// An edge without neighbour, or a door on an area without interior, changes nothing; then the
// result holds the state as given.
struct ExitStep {
    bool changes = false;
    std::string file;   // the map file to load
    int mapNumber = 0;  // the number it loads under
    int playerRow = 0;  // stored position after the change
    int playerColumn = 0;
    int insideAfter = 0;    // GameState.insideBuilding once the file is loaded
    int stepTileAfter = 0;  // stepTile once the file is loaded (loadMap leaves 1; entering sets 3)
};
ExitStep exitFor(int mapNumber, int insideBuilding, int stepTile, int stepDirection, int playerRow,
                 int playerColumn);

void checkExits();
