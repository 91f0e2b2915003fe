// world/exits.cpp - what happens after a step: map edges, doors, ways out, and random encounters.
// Placeholder: replaced by the real routines of this file.
#include "world/exits.h"
int encounterRollA, encounterRollB;
int neighbourMap(int, int) { return 0; }
std::string interiorFile(int) { return ""; }
std::string outdoorFile(int) { return ""; }
void checkExits() {}
