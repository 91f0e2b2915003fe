// tools/worldmaps.h - every map of the world loaded at once, and the walk over them by the game's rules.
#pragma once

#include <string>
#include <vector>

#include "world/movement.h"

constexpr int kWorldColumns = 50;
constexpr int kWorldRows = 30;
// A new game: "mapin01.map" as map 1, the player on cell (49, 5), inside.
extern const char* const kStartFile;
constexpr int kStartColumn = 49;
constexpr int kStartRow = 5;

// Directions are counted as the game's Direction: 1 up, 2 down, 3 right, 4 left; cellStep() says
// where each leads.

struct WorldMapName {
    std::string file;
    int mapNumber;
    bool interior;
};
// The 27 map files the game loads, outdoor maps 1..18 first, with the numbers they load under.
std::vector<WorldMapName> worldMapNames();

struct WorldMap {
    std::string file;      // as found in the data folder
    std::string gameName;  // as the game names it
    int mapNumber = 0;
    bool interior = false;
    int rows = 0, columns = 0;
    std::vector<int> tiles;  // row by row
    // The code of a cell; the margin and everything beyond read as 0.
    int tile(int c, int r) const {
        return c < 1 || r < 1 || c > columns || r > rows ? 0
                                                         : tiles[size_t(r - 1) * columns + (c - 1)];
    }
};

struct World {
    std::vector<WorldMap> maps;
    const WorldMap* find(const std::string& gameName) const;
    int indexOf(const std::string& gameName) const;  // -1 when not loaded
};

// Loads a map with the game's loader; false when the loader refuses it.
bool loadWorldMap(const std::string& file, const WorldMapName& name, WorldMap& map);

// Where a step leads by the game's exit rules (map edge, way out, door or entrance), in cells: on
// map m with the inside mark, the code stepped onto or bumped into in a direction, the player on
// cell (c, r) once the step is taken (for a bump, the cell still stood on). `changes` false: the
// player stays on m, and the rest holds what was given.
struct CellExit {
    bool changes = false;
    std::string file;  // the game's name of the map the step leads to
    int c = 0, r = 0;
    bool inside = false;
};
CellExit cellExit(const WorldMap& m, bool inside, int code, int direction, int c, int r);

// The cells the player can stand on, starting from a new game and following the game's steps,
// map edges, doors and ways out (battles move no one).
struct WorldWalk {
    std::vector<std::vector<bool>> standOn;  // per map index, cell (c, r) at (r-1)*columns + c-1
    // Outdoor cells reached from which no way leads back to the first outdoor cell a new game
    // reaches: the player is stuck there.
    std::vector<std::vector<bool>> stranded;
    const World* world = nullptr;
    bool reached(const WorldMap& m, int c, int r) const;
};
WorldWalk walkWorld(const World& world);
