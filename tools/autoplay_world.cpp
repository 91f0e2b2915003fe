// tools/autoplay_world.cpp - the world as the autoplayer plans over it: every map, the step rules, routes.
#include "autoplay_world.h"

#include <unistd.h>

#include <climits>
#include <queue>

#include "core/items.h"
#include "world/exits.h"
#include "world/tiles.h"

namespace {

// Coordinates a place may hold: the game's grid runs from -9 to 67.
constexpr int kLow = -9, kHigh = 67, kSpan = kHigh - kLow + 1;

// Reads the two sizes and then one code per cell, row by row. The sizes are checked before the
// resize, so a bad header cannot ask for a huge or negative table. On failure m may be partly
// filled, and load does not keep it.
bool readMap(const std::string& file, RouteMap& m) {
    ItemReader reader;
    if (!reader.open(file)) return false;
    m.rows = reader.readNumberItem();
    m.columns = reader.readNumberItem();
    if (m.rows < 1 || m.columns < 1 || m.rows > 66 || m.columns > 66) return false;
    m.tiles.resize(size_t(m.rows) * size_t(m.columns));
    for (int& t : m.tiles) t = reader.readNumberItem();
    reader.close();
    return true;
}

}  // namespace

const char* directionName(int direction) {
    switch (direction) {
        case 1: return "Up";
        case 2: return "Down";
        case 3: return "Right";
        case 4: return "Left";
        default: return "";
    }
}

// Works from inside the data folder, because the map names are opened relative to it. Outdoor maps
// get the lower indexes and interiors follow. After a failed read, maps still holds those read
// before it, so the result must be checked before the world is used.
bool RouteWorld::load(const std::string& dataDir, std::string& error) {
    char here[4096];
    if (!getcwd(here, sizeof here)) {
        error = "cannot tell the current folder";
        return false;
    }
    if (chdir(dataDir.c_str()) != 0) {
        error = "data folder " + dataDir + " not found";
        return false;
    }
    maps.clear();
    bool ok = true;
    for (int inner = 0; inner < 2 && ok; ++inner) {
        for (int n = 1; n <= kOutdoorMaps; ++n) {
            const std::string file = inner ? interiorFile(n) : outdoorFile(n);
            // An empty name means this number has no map of that kind.
            if (file.empty()) continue;
            RouteMap m;
            m.file = file;
            m.mapNumber = n;
            m.interior = inner != 0;
            if (!readMap(file, m)) {
                error = file + ": cannot be read as a map";
                ok = false;
                break;
            }
            maps.push_back(std::move(m));
        }
    }
    // The chdir stands first in the condition so that the return is tried even after a failed map.
    // The ok test only keeps the earlier error text from being replaced.
    if (chdir(here) != 0 && ok) {
        error = "cannot return to the starting folder";
        ok = false;
    }
    return ok;
}

int RouteWorld::indexOf(int mapNumber, bool interior) const {
    for (size_t i = 0; i < maps.size(); ++i)
        if (maps[i].mapNumber == mapNumber && maps[i].interior == interior) return int(i);
    return -1;
}

// Returning from unchanged is the sign for a blocked step, which route relies on to skip it.
Place RouteWorld::step(const Place& from, int direction) const {
    if (from.map < 0 || direction < 1 || direction > 4) return from;
    const RouteMap& m = maps[size_t(from.map)];
    const int tc = from.c + cellStep(Direction(direction)).dc,
              tr = from.r + cellStep(Direction(direction)).dr;
    const int code = m.tile(tc, tr);
    // A walkable cell is entered; anything else is bumped into, the player staying put. Then the
    // game's own exit rules say whether the map changes.
    const bool enters = tileWalkable(code);
    Place to = from;
    if (enters) {
        to.c = tc;
        to.r = tr;
    }
    // The exit rules receive the code of the cell aimed at, even when the player was stopped by
    // it, so a cell that cannot be entered may still lead to another map. Positions are passed in
    // the game's own form: cell (10, 6) becomes row 1, column 2.
    const ExitStep exit =
        exitFor(m.mapNumber, from.inside ? 1 : 0, code, Direction(direction), to.r - 5, to.c - 8);
    if (exit.changes) {
        to.map = -1;
        for (size_t i = 0; i < maps.size(); ++i)
            if (maps[i].file == exit.file && maps[i].mapNumber == exit.mapNumber) to.map = int(i);
        // An exit to a map that was not loaded counts as blocked.
        if (to.map < 0) return from;
        to.c = exit.playerColumn + 8;
        to.r = exit.playerRow + 5;
        to.inside = exit.insideAfter == 1;
    } else if (!enters) {
        return from;
    }
    // Places must stay within this range because route packs them into one number; a column or row
    // outside it would give the number of another place.
    if (to.c < kLow || to.c > kHigh || to.r < kLow || to.r > kHigh) return from;
    return to;
}

// Dijkstra's search over every map, cell and inside flag. The starting place must lie within kLow
// to kHigh, as key does not check it.
bool RouteWorld::route(const Place& from, const std::function<bool(const Place&)>& goal,
                       const std::function<int(const Place& to)>& cost,
                       std::vector<int>& directions) const {
    directions.clear();
    if (from.map < 0) return false;
    // With a span of 77, map 0, outside, cell (1, 1) gives (0 * 77 + 10) * 77 + 10 = 780. unkey
    // takes the parts off in reverse: 780 % 77 = 10 is row 1, and 780 / 77 = 10 is column 1.
    auto key = [](const Place& p) {
        return ((size_t(p.map) * 2 + (p.inside ? 1 : 0)) * kSpan + size_t(p.c - kLow)) * kSpan +
               size_t(p.r - kLow);
    };
    auto unkey = [](size_t k) {
        Place p;
        p.r = int(k % kSpan) + kLow;
        k /= kSpan;
        p.c = int(k % kSpan) + kLow;
        k /= kSpan;
        p.inside = (k % 2) != 0;
        p.map = int(k / 2);
        return p;
    };
    const size_t states = maps.size() * 2 * kSpan * kSpan;
    std::vector<int> dist(states, INT_MAX);
    std::vector<size_t> parent(states, SIZE_MAX);
    std::vector<uint8_t> how(states, 0);
    using Item = std::pair<int, size_t>;
    // std::greater puts the smallest distance on top. Equal distances are ordered by state number,
    // so the same question gives the same route.
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    const size_t start = key(from);
    dist[start] = 0;
    open.push({0, start});
    while (!open.empty()) {
        const auto [d, k] = open.top();
        open.pop();
        // A state is pushed again when a cheaper way to it is found, and its older entries are
        // dropped here.
        if (d != dist[k]) continue;
        const Place p = unkey(k);
        // The goal is tested when a state is taken out, not when it is found, since only then is
        // its distance final. A start that already meets the goal gives true with no directions,
        // which walkTo answers with a wait.
        if (goal(p)) {
            // The parents lead from the goal back to the start, so the steps come out last first
            // and are turned round.
            for (size_t at = k; at != start; at = parent[at]) directions.push_back(how[at]);
            directions = std::vector<int>(directions.rbegin(), directions.rend());
            return true;
        }
        for (int dir = 1; dir <= 4; ++dir) {
            const Place q = step(p, dir);
            if (q == p) continue;
            const size_t kq = key(q);
            // A price below 1 is raised to 1; negative prices would break the rule that a state
            // taken out has its final distance.
            const int nd = d + std::max(1, cost(q));
            if (nd < dist[kq]) {
                dist[kq] = nd;
                parent[kq] = k;
                how[kq] = uint8_t(dir);
                open.push({nd, kq});
            }
        }
    }
    return false;
}

// Neighbours are tried up, down, right, left, and the first match wins. Cells outside the map read
// as 0, so code 0 would also match beyond its edge.
int facingCode(const RouteWorld& world, const Place& p, int code) {
    if (p.map < 0) return 0;
    const RouteMap& m = world.maps[size_t(p.map)];
    for (int dir = 1; dir <= 4; ++dir)
        if (m.tile(p.c + cellStep(Direction(dir)).dc, p.r + cellStep(Direction(dir)).dr) == code)
            return dir;
    return 0;
}
