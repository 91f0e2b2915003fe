// world/exits.h - what happens after a step: map edges, doors, ways out, and random encounters.
#pragma once

#include <string>

extern int encounterRollA, encounterRollB;

// Neighbour of an outdoor map beyond an edge (direction 1 up, 2 down, 3 right, 4 left); 0 for none.
int neighbourMap(int mapNumber, int direction);
// Moves a stored position to where a player arrives after crossing an edge in a direction:
// left puts the player on column 50, right on column 1, up on row 30, down on row 1 (the other
// coordinate is kept). False, and nothing changed, for any other direction.
bool arrivalPosition(int direction, int& playerRow, int& playerColumn);
constexpr int kOutdoorMaps = 18;
// Interior file of an area ("" when the area has none), and its outdoor file.
std::string interiorFile(int mapNumber);
std::string outdoorFile(int mapNumber);  // "map01.map" .. "map18.map"; "" outside 1..18

void checkExits();
