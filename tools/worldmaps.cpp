// tools/worldmaps.cpp - every map of the world loaded at once, and the walk over them by the game's rules.
#include "worldmaps.h"

#include <cstdint>
#include <deque>

#include "world/exits.h"
#include "world/mapgrid.h"
#include "world/tiles.h"

const char* const kStartFile = "mapin01.map";

std::vector<WorldMapName> worldMapNames() {
    std::vector<WorldMapName> names;
    for (int m = 1; m <= kOutdoorMaps; ++m) names.push_back({outdoorFile(m), m, false});
    for (int m = 1; m <= kOutdoorMaps; ++m)
        if (!interiorFile(m).empty()) names.push_back({interiorFile(m), m, true});
    return names;
}

const WorldMap* World::find(const std::string& gameName) const {
    int i = indexOf(gameName);
    return i < 0 ? nullptr : &maps[size_t(i)];
}

int World::indexOf(const std::string& gameName) const {
    for (size_t i = 0; i < maps.size(); ++i)
        if (maps[i].gameName == gameName) return int(i);
    return -1;
}

bool loadWorldMap(const std::string& file, const WorldMapName& name, WorldMap& map) {
    clearMapGrid();
    if (!loadMap(file, name.mapNumber, 0, 0)) return false;
    map = WorldMap{};
    map.file = file;
    map.gameName = name.file;
    map.mapNumber = name.mapNumber;
    map.interior = name.interior;
    map.rows = MapGrid.rows;
    map.columns = MapGrid.columns;
    map.tiles.resize(size_t(map.rows) * map.columns);
    for (int r = 1; r <= map.rows; ++r)
        for (int c = 1; c <= map.columns; ++c)
            map.tiles[size_t(r - 1) * map.columns + (c - 1)] = MapGrid.at(c, r).tile;
    return true;
}

CellExit cellExit(const WorldMap& m, bool inside, int code, int direction, int c, int r) {
    // The player's cell is eight columns and five rows into the view the stored position names.
    const ExitStep step =
        exitFor(m.mapNumber, inside ? 1 : 0, code, Direction(direction), r - 5, c - 8);
    CellExit exit;
    exit.changes = step.changes;
    exit.file = step.file;
    exit.c = step.playerColumn + 8;
    exit.r = step.playerRow + 5;
    exit.inside = step.insideAfter == 1;
    return exit;
}

bool WorldWalk::reached(const WorldMap& m, int c, int r) const {
    if (c < 1 || r < 1 || c > m.columns || r > m.rows) return false;
    int i = world->indexOf(m.gameName);
    return i >= 0 && standOn[size_t(i)][size_t(r - 1) * m.columns + (c - 1)];
}

namespace {

struct Place {
    int map;  // index in the world
    int c, r;
    bool inside;
};

}  // namespace

WorldWalk walkWorld(const World& world) {
    WorldWalk walk;
    walk.world = &world;
    for (const WorldMap& m : world.maps)
        walk.standOn.emplace_back(size_t(m.rows) * m.columns, false);
    // Seen states: per map, cell and the inside flag (a map edge keeps the flag as it was).
    std::vector<std::vector<uint8_t>> seen;
    for (const WorldMap& m : world.maps) seen.emplace_back(size_t(m.rows) * m.columns, 0);
    // Every state (map, cell, inside) has a number, so that the steps taken can be walked back.
    std::vector<size_t> firstState;
    size_t states = 0;
    for (const WorldMap& m : world.maps)
        firstState.push_back(states), states += size_t(m.rows) * m.columns * 2;
    auto stateOf = [&](const Place& p) {
        const WorldMap& m = world.maps[size_t(p.map)];
        return firstState[size_t(p.map)] + (size_t(p.r - 1) * m.columns + (p.c - 1)) * 2 +
               (p.inside ? 1 : 0);
    };
    std::vector<std::vector<size_t>> cameFrom(states);
    std::deque<Place> todo;
    Place from{-1, 0, 0, false};
    size_t home = SIZE_MAX;
    auto visit = [&](Place p) {
        const WorldMap& m = world.maps[size_t(p.map)];
        if (p.c < 1 || p.r < 1 || p.c > m.columns || p.r > m.rows) return;  // placed beyond the map
        if (from.map >= 0) cameFrom[stateOf(p)].push_back(stateOf(from));
        size_t i = size_t(p.r - 1) * m.columns + (p.c - 1);
        uint8_t bit = p.inside ? 2 : 1;
        if (seen[size_t(p.map)][i] & bit) return;
        seen[size_t(p.map)][i] |= bit;
        walk.standOn[size_t(p.map)][i] = true;
        if (home == SIZE_MAX && !p.inside && !m.interior) home = stateOf(p);
        todo.push_back(p);
    };
    int start = world.indexOf(kStartFile);
    if (start < 0) return walk;
    visit({start, kStartColumn, kStartRow, true});
    while (!todo.empty()) {
        Place p = todo.front();
        todo.pop_front();
        from = p;
        const WorldMap& m = world.maps[size_t(p.map)];
        for (int d = 1; d <= 4; ++d) {
            int tc = p.c + cellStep(Direction(d)).dc, tr = p.r + cellStep(Direction(d)).dr;
            int code = m.tile(tc, tr);
            // A bump leaves the player where it stood; the exits still see the code bumped into.
            bool moves = tileWalkable(code);
            CellExit exit = moves ? cellExit(m, p.inside, code, d, tc, tr)
                                  : cellExit(m, p.inside, code, d, p.c, p.r);
            if (exit.changes) {
                // A map missing from the world (named by the lint of the files) is followed no further.
                int target = world.indexOf(exit.file);
                if (target >= 0) visit({target, exit.c, exit.r, exit.inside});
                continue;
            }
            if (moves) visit({p.map, tc, tr, p.inside});
        }
    }

    // Walk the steps backwards from home, the first outdoor cell a new game reaches: every
    // outdoor cell reached but not met this way is a dead end. (Rooms without a way out, and the
    // outdoor maps entered by a bump inside a building, are named by their own checks.)
    walk.stranded.clear();
    for (const WorldMap& map : world.maps)
        walk.stranded.emplace_back(size_t(map.rows) * map.columns, false);
    if (home == SIZE_MAX) return walk;
    std::vector<bool> returns(states, false);
    std::vector<size_t> back = {home};
    returns[home] = true;
    while (!back.empty()) {
        size_t s = back.back();
        back.pop_back();
        for (size_t f : cameFrom[s])
            if (!returns[f]) returns[f] = true, back.push_back(f);
    }
    for (size_t m = 0; m < world.maps.size(); ++m) {
        if (world.maps[m].interior) continue;
        for (size_t i = 0; i < walk.stranded[m].size(); ++i)
            if ((seen[m][i] & 1) && !returns[firstState[m] + i * 2]) walk.stranded[m][i] = true;
    }
    return walk;
}
