// world/exits.h - what happens after a step: map edges, doors, ways out, and random encounters.
#pragma once

#include <string>

extern int encounterRollA, encounterRollB;

// Neighbour of an outdoor map beyond an edge (direction 1 up, 2 down, 3 right, 4 left); 0 for none.
int neighbourMap(int mapNumber, int direction);
// Interior file of an area ("" when the area has none), and its outdoor file.
std::string interiorFile(int mapNumber);
std::string outdoorFile(int mapNumber);

void checkExits();
