// world/tiles.cpp - the tile code catalogue: each code's picture, whether it is walkable, its role.
// Placeholder: replaced by the real routines of this file.
#include "world/tiles.h"
TileInfo tileInfo(int) { return {imgBlack, kTileImageCount, kTileImageCount, false, roleNone}; }
bool tileWalkable(int) { return false; }
bool isPersonCode(int) { return false; }
