// world/tiles.cpp - the tile code catalogue: each code's picture, whether it is walkable, its role.
#include "world/tiles.h"

namespace {

constexpr TileImage kNone = kTileImageCount;

// One row per code from -9 to 99. People name their person image, their mask and their ground;
// imgGrass1 as the ground of a person stands for "grass1 or grass2 by map number".
constexpr TileInfo kCatalogue[kLastTileCode - kFirstTileCode + 1] = {
    /* -9 */ {imgDoor1, kNone, kNone, true, roleDoor},
    /* -8 */ {imgDoor2, kNone, kNone, true, roleDoor},
    /* -7 */ {imgTree4, kNone, kNone, false, roleNone},
    /* -6 */ {imgTree3, kNone, kNone, false, roleNone},
    /* -5 */ {imgSign2, kNone, kNone, false, roleSign},
    /* -4 */ {imgSign1, kNone, kNone, false, roleSign},
    /* -3 */ {imgTree2, kNone, kNone, false, roleNone},
    /* -2 */ {imgTree1, kNone, kNone, false, roleNone},
    /* -1 */ {imgWater1, kNone, kNone, false, roleNone},
    /*  0 */ {imgBlack, kNone, kNone, false, roleEdge},
    /*  1 */ {imgGrass1, kNone, kNone, true, roleNone},
    /*  2 */ {imgGrass2, kNone, kNone, true, roleEncounterGrass},
    /*  3 */ {imgFloor1, kNone, kNone, true, roleNone},
    /*  4 */ {imgBush1, kNone, kNone, false, roleNone},
    /*  5 */ {imgPath01, kNone, kNone, true, roleNone},
    /*  6 */ {imgFloor2, kNone, kNone, true, roleNone},
    /*  7 */ {imgRock1, kNone, kNone, false, roleNone},
    /*  8 */ {imgRock2, kNone, kNone, true, roleEntrance},
    /*  9 */ {imgBlack, kNone, kNone, true, roleNone},
    /* 10 */ {imgWall1, kNone, kNone, false, roleNone},
    /* 11 */ {imgWall2, kNone, kNone, false, roleNone},
    /* 12 */ {imgRoof1, kNone, kNone, true, roleRoof},
    /* 13 */ {imgWind01, kNone, kNone, false, roleNone},
    /* 14 */ {imgFirepc, kNone, kNone, false, roleNone},
    /* 15 */ {imgWall2, kNone, kNone, true, roleWayOut},
    /* 16 */ {imgBed1, kNone, kNone, false, roleNone},
    /* 17 */ {imgBed2, kNone, kNone, false, roleNone},
    /* 18 */ {imgDesk1, kNone, kNone, false, roleNone},
    /* 19 */ {imgTorch1, kNone, kNone, false, roleNone},
    /* 20 */ {imgWall02, kNone, kNone, false, roleNone},
    /* 21 */ {imgWall01, kNone, kNone, false, roleNone},
    /* 22 */ {imgWind02, kNone, kNone, false, roleNone},
    /* 23 */ {imgWall02, kNone, kNone, true, roleWayOut},
    /* 24 */ {imgBarrel1, kNone, kNone, false, roleNone},
    /* 25 */ {imgTable1, kNone, kNone, false, roleNone},
    /* 26 */ {imgShelf1, kNone, kNone, false, roleNone},
    /* 27 */ {imgTable2, kNone, kNone, false, roleNone},
    /* 28 */ {imgDesk2, kNone, kNone, false, roleNone},
    /* 29 */ {imgClerk1, kNone, kNone, false, roleClerk},
    /* 30 */ {imgDesk2, kNone, kNone, false, roleCounter},
    /* 31 */ {imgGrass3, kNone, kNone, true, roleNone},
    /* 32 */ {imgGrass4, kNone, kNone, true, roleNone},
    /* 33 */ {imgHedge1, kNone, kNone, false, roleNone},
    /* 34 */ {imgHedge2, kNone, kNone, false, roleNone},
    // 35 to 67 have no picture of their own and are walkable.
    {imgBlack, kNone, kNone, true, roleNone},
    {imgBlack, kNone, kNone, true, roleNone},
    {imgBlack, kNone, kNone, true, roleNone},
    {imgBlack, kNone, kNone, true, roleNone},
    {imgBlack, kNone, kNone, true, roleNone},
    {imgBlack, kNone, kNone, true, roleNone},
    {imgBlack, kNone, kNone, true, roleNone},
    {imgBlack, kNone, kNone, true, roleNone},
    {imgBlack, kNone, kNone, true, roleNone},
    {imgBlack, kNone, kNone, true, roleNone},
    {imgBlack, kNone, kNone, true, roleNone},
    {imgBlack, kNone, kNone, true, roleNone},
    {imgBlack, kNone, kNone, true, roleNone},
    {imgBlack, kNone, kNone, true, roleNone},
    {imgBlack, kNone, kNone, true, roleNone},
    {imgBlack, kNone, kNone, true, roleNone},
    {imgBlack, kNone, kNone, true, roleNone},
    {imgBlack, kNone, kNone, true, roleNone},
    {imgBlack, kNone, kNone, true, roleNone},
    {imgBlack, kNone, kNone, true, roleNone},
    {imgBlack, kNone, kNone, true, roleNone},
    {imgBlack, kNone, kNone, true, roleNone},
    {imgBlack, kNone, kNone, true, roleNone},
    {imgBlack, kNone, kNone, true, roleNone},
    {imgBlack, kNone, kNone, true, roleNone},
    {imgBlack, kNone, kNone, true, roleNone},
    {imgBlack, kNone, kNone, true, roleNone},
    {imgBlack, kNone, kNone, true, roleNone},
    {imgBlack, kNone, kNone, true, roleNone},
    {imgBlack, kNone, kNone, true, roleNone},
    {imgBlack, kNone, kNone, true, roleNone},
    {imgBlack, kNone, kNone, true, roleNone},
    {imgBlack, kNone, kNone, true, roleNone},
    // People indoors on floor1.
    /* 68 */ {imgMan07, imgMan05m, imgFloor1, false, rolePerson},
    /* 69 */ {imgMan06, imgMan05m, imgFloor1, false, rolePerson},
    /* 70 */ {imgMan05, imgMan05m, imgFloor1, false, rolePerson},
    /* 71 */ {imgMan04, imgMan01m, imgFloor1, false, rolePerson},
    /* 72 */ {imgMan03, imgMan01m, imgFloor1, false, rolePerson},
    /* 73 */ {imgMan02, imgMan01m, imgFloor1, false, rolePerson},
    /* 74 */ {imgMan01, imgMan01m, imgFloor1, false, rolePerson},
    // People indoors on floor2.
    /* 75 */ {imgMan07, imgMan05m, imgFloor2, false, rolePerson},
    /* 76 */ {imgMan06, imgMan05m, imgFloor2, false, rolePerson},
    /* 77 */ {imgMan05, imgMan05m, imgFloor2, false, rolePerson},
    /* 78 */ {imgMan04, imgMan01m, imgFloor2, false, rolePerson},
    /* 79 */ {imgMan03, imgMan01m, imgFloor2, false, rolePerson},
    /* 80 */ {imgMan02, imgMan01m, imgFloor2, false, rolePerson},
    /* 81 */ {imgMan01, imgMan01m, imgFloor2, false, rolePerson},
    /* 82 */ {imgBlack, kNone, kNone, false, roleNone},
    // People outdoors on grass.
    /* 83 */ {imgMan07, imgMan05m, imgGrass1, false, rolePerson},
    /* 84 */ {imgMan06, imgMan05m, imgGrass1, false, rolePerson},
    /* 85 */ {imgMan05, imgMan05m, imgGrass1, false, rolePerson},
    /* 86 */ {imgMan04, imgMan01m, imgGrass1, false, rolePerson},
    /* 87 */ {imgMan03, imgMan01m, imgGrass1, false, rolePerson},
    /* 88 */ {imgMan02, imgMan01m, imgGrass1, false, rolePerson},
    /* 89 */ {imgMan01, imgMan01m, imgGrass1, false, rolePerson},
    // Blocking darkness for the insides of buildings.
    /* 90 */ {imgBlack, kNone, kNone, false, roleNone},
    /* 91 */ {imgBlack, kNone, kNone, false, roleNone},
    /* 92 */ {imgBlack, kNone, kNone, false, roleNone},
    /* 93 */ {imgBlack, kNone, kNone, false, roleNone},
    // The quest givers look like ordinary people.
    /* 94 */ {imgMan07, imgMan05m, imgFloor1, false, roleQuestGiver},
    /* 95 */ {imgMan04, imgMan01m, imgGrass1, false, roleQuestGiver},
    /* 96 */ {imgMan03, imgMan01m, imgGrass1, false, roleQuestGiver},
    /* 97 */ {imgMan01, imgMan01m, imgGrass1, false, roleQuestGiver},
    /* 98 */ {imgMan04, imgMan01m, imgFloor2, false, roleQuestGiver},
    /* 99 */ {imgDragon, kNone, kNone, false, roleDragon},
};

// A miscounted run of rows above would shift every person and the dragon.
static_assert(kCatalogue[68 - kFirstTileCode].picture == imgMan07, "row 68 is the first person");
// Code 99 sits at index 99 + 9 = 108, the last of the 109 rows. Too many rows would not compile,
// but with too few the language quietly fills the end of the array with zeroed rows, so this check
// is needed to catch a row lost after 68. Neither check notices two rows swapped between 68 and
// 99, so keep the numbers beside the rows in step when editing.
static_assert(kCatalogue[99 - kFirstTileCode].picture == imgDragon, "row 99 is the dragon");

// Codes below -9 and above 99: drawn black, walkable.
constexpr TileInfo kBeyond = {imgBlack, kNone, kNone, true, roleNone};

}  // namespace

// The one lookup behind both drawing and walking, so a code's picture and its walkable flag come
// from the same row. The row is returned by value, and a caller changing its copy leaves the
// catalogue as it was. The code may be any int: loadMap stores the numbers of a map file in the
// cells without checking their range.
TileInfo tileInfo(int code) {
    // Both ends belong to the catalogue: -9 and 99 pass, while -10 and 100 get the shared row for
    // unknown codes. The test has to come before the subtraction below, because -10 would give
    // index -1 and 100 would give index 109, one past the end.
    if (code < kFirstTileCode || code > kLastTileCode) return kBeyond;
    // Shifts the code so that the lowest one lands on index 0: -9 gives 0, code 0 gives 9 and the
    // roof, code 12, gives 21.
    return kCatalogue[code - kFirstTileCode];
}

// loadMap asks this once for each cell and keeps the answer in the cell, and attemptStep reads
// that stored flag. Code that changes a cell's tile later must set its flag too. Code 0 gives
// false, which agrees with the cells of a cleared grid and makes the cells of a map file that ends
// early block the way. A code outside the catalogue, such as 150, gives true.
bool tileWalkable(int code) { return tileInfo(code).walkable; }

// Goes by the mask and not by the role, the same test drawTile uses to choose the three-layer
// drawing. So the quest givers 94 to 98 count as people although their role differs, while the
// clerk (29) and the dragon (99), which are single pictures, do not. Codes outside the catalogue
// have no mask and give false. Giving a new row a mask makes it a person here.
bool isPersonCode(int code) { return tileInfo(code).mask != kNone; }
