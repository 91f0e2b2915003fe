// world/exits.h - what happens after a step: map edges, doors, ways out, and random encounters.
#pragma once

#include <string>

#include "world/movement.h"

extern int encounterRollA, encounterRollB;
extern int encountersMet;  // battles the steps have started, for the walk that stops at one

constexpr int kOutdoorMaps = 18;

// Which outdoor map lies beyond each edge; 0 where the world ends. Maps 1 to 9 are a three by
// three block with map 1 top right; 10 to 13 go on to the left of 9, 14 lies below 11 and 15 to
// 18 climb upward from 11. One row a map, one map a line: the map generator
// (assets/maps/generate/worldgen.py) reads its neighbours from these rows.
struct Neighbours {
    int map, up, down, left, right;
};
// clang-format off
constexpr Neighbours kNeighbourTable[kOutdoorMaps] = {
    // map up down left right
    {1,    0,  4,   2,   0},
    {2,    0,  5,   3,   1},
    {3,    0,  6,   0,   2},
    {4,    1,  7,   5,   0},
    {5,    2,  8,   6,   4},
    {6,    3,  9,   0,   5},
    {7,    4,  0,   8,   0},
    {8,    5,  0,   9,   7},
    {9,    6,  0,  10,   8},
    {10,   0,  0,  11,   9},
    {11,  15, 14,  12,  10},
    {12,   0,  0,  13,  11},
    {13,   0,  0,   0,  12},
    {14,  11,  0,   0,   0},
    {15,  16, 11,   0,   0},
    {16,  17, 15,   0,   0},
    {17,  18, 16,   0,   0},
    {18,   0, 17,   0,   0},
};
// clang-format on

// Neighbour of an outdoor map beyond an edge; 0 for none.
int neighbourMap(int mapNumber, Direction direction);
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
ExitStep exitFor(int mapNumber, int insideBuilding, int stepTile, Direction stepDirection,
                 int playerRow, int playerColumn);
// The door rule alone: into the area's interior two rows up, inside, stepTile 3; no change for an
// area without interior.
ExitStep doorStep(int mapNumber, int playerRow, int playerColumn);

// Takes the step just made by its rules above, rolls for an encounter and starts the battle.
void checkExits();
// In through the area's door from the stored position, as a step onto a door would lead, and the
// encounter roll of a step.
void enterByDoor();
