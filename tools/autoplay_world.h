// tools/autoplay_world.h - the world as the autoplayer plans over it: every map, the step rules, routes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "world/movement.h"

// One map file as the game loads it, under the map number it loads as.
struct RouteMap {
    std::string file;
    int mapNumber = 0;
    bool interior = false;
    int rows = 0, columns = 0;
    std::vector<int> tiles;  // row by row
    // The margin and everything beyond it read as code 0, as in the game's grid.
    int tile(int c, int r) const {
        return c < 1 || r < 1 || c > columns || r > rows
                   ? 0
                   : tiles[size_t(r - 1) * size_t(columns) + size_t(c - 1)];
    }
};

// Where the player is: which map file is loaded, the player's cell and the inside flag.
struct Place {
    int map = -1;  // index into RouteWorld::maps
    int c = 0, r = 0;
    bool inside = false;
    bool operator==(const Place& o) const {
        return map == o.map && c == o.c && r == o.r && inside == o.inside;
    }
    bool operator!=(const Place& o) const { return !(*this == o); }
};

// Directions as the game numbers steps: 1 up, 2 down, 3 right, 4 left.
const char* directionName(int direction);  // "Up", "Down", "Right", "Left"

struct RouteWorld {
    std::vector<RouteMap> maps;

    // Reads the 27 maps the game loads from the data folder with the game's item reader.
    bool load(const std::string& dataDir, std::string& error);
    int indexOf(int mapNumber, bool interior) const;  // -1 when the area has no such map

    // Where one step attempt in a direction leaves the player: the game's walkability of the cell,
    // then its exit rules (exitFor: map edges, ways out, doors); battles move no one. Equal to from
    // when blocked.
    Place step(const Place& from, int direction) const;

    // The cheapest walk from a place to one for which goal holds: cost gives each step's price (at
    // least 1). Fills the directions and returns true; false when no such place can be reached.
    bool route(const Place& from, const std::function<bool(const Place&)>& goal,
               const std::function<int(const Place& to)>& cost, std::vector<int>& directions) const;
};

// The direction in which a cell next to the place holds code on its map, or 0.
int facingCode(const RouteWorld& world, const Place& p, int code);
