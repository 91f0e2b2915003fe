// world/tiles.h - the tile code catalogue: each code's picture, whether it is walkable, its role.
#pragma once

#include "screen/tilebank.h"

enum TileRole {
    roleNone,
    roleDoor,
    roleSign,
    roleEdge,
    roleEncounterGrass,
    roleEntrance,
    roleRoof,
    roleWayOut,
    roleClerk,
    roleCounter,
    rolePerson,
    roleQuestGiver,
    roleDragon
};

struct TileInfo {
    TileImage picture;     // the image drawn (for people: the person image)
    TileImage mask;        // people only: the mask drawn AND; kTileImageCount otherwise
    TileImage background;  // people only: floor1, floor2, or imgGrass1 for "grass by map number"
    bool walkable;
    TileRole role;
};

// The catalogue lists every code from -9 to 99; any other code is drawn black and walkable.
constexpr int kFirstTileCode = -9;
constexpr int kLastTileCode = 99;

// Any code, including those below -9 and above 99.
TileInfo tileInfo(int code);
bool tileWalkable(int code);
bool isPersonCode(int code);  // 68..81, 83..89, 94..98
