// world/wayfinding.cpp - finding the way by ear: where the player is, what is around, a walk to one of
// those things as held arrows would walk it, and the short sound of each bump, door and person.
#include "world/wayfinding.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>

#include "core/gamestate.h"
#include "core/items.h"
#include "core/texts.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "screen/textchannel.h"
#include "sound/sound.h"
#include "world/aloud.h"
#include "world/exits.h"
#include "world/hooks.h"
#include "world/mapgrid.h"
#include "world/movement.h"
#include "world/tiles.h"

namespace {

// The player's cell is eight columns and five rows into the view; the view shows eight columns
// and five rows on each side of it.
constexpr int kViewColumn = 8, kViewRow = 5;
constexpr int kMostSights = 6;
// Two things of the same name this close together are one (the cells of one counter).
constexpr int kSameThing = 2;

// The four directions: their arrow, their step, the way the player faces and the way to a thing.
struct Way {
    Direction direction;
    int scanCode;
    int dc, dr;
    Text facing, toward;
};
constexpr Way kWays[] = {
    {Direction::up, platform::kScanUp, 0, -1, Text::facingNorth, Text::towardNorth},
    {Direction::down, platform::kScanDown, 0, 1, Text::facingSouth, Text::towardSouth},
    {Direction::right, platform::kScanRight, 1, 0, Text::facingEast, Text::towardEast},
    {Direction::left, platform::kScanLeft, -1, 0, Text::facingWest, Text::towardWest},
};
const Way& wayOf(Direction direction) {
    for (const Way& w : kWays)
        if (w.direction == direction) return w;
    return kWays[1];  // before the first step the player faces down
}

// What a counter sells, by the map it stands on.
struct CounterWords {
    int map;
    Text words;
};
constexpr CounterWords kCounters[] = {
    {1, Text::counterHerbalist},
    {2, Text::counterSmith},
    {4, Text::counterArmourer},
    {8, Text::counterInnkeeper},
};

int playerColumn() { return GameState.playerColumn + kViewColumn; }
int playerRow() { return GameState.playerRow + kViewRow; }

bool onMap(int column, int row) {
    return column >= 1 && row >= 1 && column <= MapGrid.columns && row <= MapGrid.rows;
}

// The cells a walk may pass through: walkable, and no door or way out that would end it.
bool passable(int column, int row) {
    if (!onMap(column, row)) return false;
    const MapCell& cell = MapGrid.at(column, row);
    if (!cell.walkable) return false;
    const TileRole role = tileInfo(cell.tile).role;
    return role != roleDoor && role != roleEntrance && role != roleWayOut;
}

// Steps from the nearest of the cells to every cell a walk can reach, -1 where it cannot.
using Distances = std::array<std::array<int, kGridSize>, kGridSize>;
Distances distancesFrom(const std::vector<std::pair<int, int>>& starts) {
    Distances d;
    for (auto& line : d) line.fill(-1);
    auto at = [&](int c, int r) -> int& { return d[size_t(c - kGridMin)][size_t(r - kGridMin)]; };
    std::deque<std::pair<int, int>> queue;
    for (const auto& [column, row] : starts) {
        at(column, row) = 0;
        queue.emplace_back(column, row);
    }
    while (!queue.empty()) {
        const auto [c, r] = queue.front();
        queue.pop_front();
        for (const Way& w : kWays) {
            const int nc = c + w.dc, nr = r + w.dr;
            if (!passable(nc, nr) || at(nc, nr) >= 0) continue;
            at(nc, nr) = at(c, r) + 1;
            queue.emplace_back(nc, nr);
        }
    }
    return d;
}
int distanceAt(const Distances& d, int column, int row) {
    if (column < kGridMin || row < kGridMin || column > kGridMax || row > kGridMax) return -1;
    return d[size_t(column - kGridMin)][size_t(row - kGridMin)];
}

// The steps to stand in (a passable cell) or enter or face (anything else) the cell: -1 when no
// walk gets there.
int stepsTo(const Distances& d, int column, int row) {
    if (passable(column, row)) return distanceAt(d, column, row);
    int best = -1;
    for (const Way& w : kWays) {
        const int near = distanceAt(d, column - w.dc, row - w.dr);
        if (near >= 0 && passable(column - w.dc, row - w.dr) && (best < 0 || near + 1 < best))
            best = near + 1;
    }
    if (best < 0 && std::abs(column - playerColumn()) + std::abs(row - playerRow()) == 1) best = 1;
    return best;
}

// How much of the neighbouring area a player arriving in each cell of its arrival edge can walk
// to: the cells of that cell's open region there (0 where the arrival cell is blocked), read from
// the neighbour's file without loading it. A crossing into a pocket of the next map is no way on.
std::vector<int> arrivalRoom(int nextMap, const Way& w) {
    ItemReader reader;
    if (!reader.open(outdoorFile(nextMap))) return {};
    const int rows = reader.readNumberItem(), columns = reader.readNumberItem();
    if (rows < 1 || columns < 1 || rows > kMaxMapSide || columns > kMaxMapSide) return {};
    std::vector<char> open(size_t(rows * columns));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            open[size_t(r * columns + c)] = tileWalkable(reader.readNumberItem());
    std::vector<int> region(open.size(), -1), sizes;
    for (size_t start = 0; start < open.size(); ++start) {
        if (!open[start] || region[start] >= 0) continue;
        const int id = int(sizes.size());
        int count = 0;
        std::deque<size_t> queue{start};
        region[start] = id;
        while (!queue.empty()) {
            const size_t at = queue.front();
            queue.pop_front();
            ++count;
            const int r = int(at) / columns, c = int(at) % columns;
            for (const Way& n : kWays) {
                const int nr = r + n.dr, nc = c + n.dc;
                if (nr < 0 || nc < 0 || nr >= rows || nc >= columns) continue;
                const size_t next = size_t(nr * columns + nc);
                if (open[next] && region[next] < 0) {
                    region[next] = id;
                    queue.push_back(next);
                }
            }
        }
        sizes.push_back(count);
    }
    // The arrival edge, cell by cell along it: across a row (up, down) by column, else by row.
    std::vector<int> room;
    const bool across = w.dc == 0;
    const int count = across ? columns : rows;
    for (int i = 0; i < count; ++i) {
        const int r = across ? (w.dr < 0 ? rows - 1 : 0) : i;
        const int c = across ? i : (w.dc < 0 ? columns - 1 : 0);
        const int id = region[size_t(r * columns + c)];
        room.push_back(id < 0 ? 0 : sizes[size_t(id)]);
    }
    return room;
}

// What a cell is called as a thing to walk to, and whether it counts only in view: "" for none.
std::string sightName(int code, bool& onlyInView) {
    const TileRole role = tileInfo(code).role;
    onlyInView = true;
    switch (role) {
        case roleDoor:
        case roleEntrance:
            onlyInView = false;
            if (GameState.insideBuilding == 1) return "";
            return gameText(role == roleEntrance ? Text::sightCaveMouth : Text::sightDoor);
        case roleWayOut:
            onlyInView = false;
            return GameState.insideBuilding == 1 ? gameText(Text::sightWayOut) : "";
        case roleSign: return gameText(Text::sightSign);
        case roleClerk: return gameText(Text::sightClerk);
        case roleCounter:
            for (const CounterWords& c : kCounters)
                if (c.map == GameState.mapNumber) return gameText(c.words);
            return gameText(Text::sightCounter);
        case rolePerson:
        case roleQuestGiver: return gameText(Text::sightPerson);
        case roleDragon: return gameText(Text::sightDragon);
        default: return "";
    }
}

// The walk under way: to the cell, by the steps of the shortest way each pass.
struct Walk {
    bool on = false;
    Sight target{};
    int mapNumber = 0, inside = 0, encounters = 0;
};
Walk walk;
std::vector<Sight> lastSights;
size_t chosen = 0;

// The direction of the walk's next step attempt, none when it has arrived or has no way: along
// the steps that count down to the target (or to a cell beside it, then into or against it).
Direction nextDirection() {
    const int column = playerColumn(), row = playerRow();
    const Sight& t = walk.target;
    if (column == t.column && row == t.row) return Direction::none;
    for (const Way& w : kWays)
        if (column + w.dc == t.column && row + w.dr == t.row) return w.direction;
    std::vector<std::pair<int, int>> goals;
    if (passable(t.column, t.row)) {
        goals.emplace_back(t.column, t.row);
    } else {
        for (const Way& w : kWays)
            if (passable(t.column - w.dc, t.row - w.dr))
                goals.emplace_back(t.column - w.dc, t.row - w.dr);
    }
    const Distances d = distancesFrom(goals);
    Direction bestDirection = Direction::none;
    int best = -1;
    for (const Way& w : kWays) {
        const int s = distanceAt(d, column + w.dc, row + w.dr);
        if (s >= 0 && passable(column + w.dc, row + w.dr) && (best < 0 || s < best)) {
            best = s;
            bestDirection = w.direction;
        }
    }
    return bestDirection;
}
Direction walkDirection = Direction::none;  // the step this pass's attempt takes

// The cues: a bump once for each blocked direction, a door or way out or a person once for each
// cell ahead.
enum class Cue { none, bump, way, person };
Cue lastCue = Cue::none;
int lastCueColumn = 0, lastCueRow = 0;

void cue(Cue c, int column, int row) {
    if (c == lastCue && column == lastCueColumn && row == lastCueRow) return;
    lastCue = c;
    lastCueColumn = column;
    lastCueRow = row;
    if (!soundCuesOn()) return;
    switch (c) {
        case Cue::bump: playCue(SoundCue::bump); break;
        case Cue::way: playCue(SoundCue::wayAhead); break;
        case Cue::person: playCue(SoundCue::personAhead); break;
        case Cue::none: break;
    }
}

Cue cueOf(int code) {
    switch (tileInfo(code).role) {
        case roleDoor:
        case roleEntrance:
        case roleWayOut:
        case roleEdge: return Cue::way;
        case rolePerson:
        case roleQuestGiver:
        case roleClerk:
        case roleDragon: return Cue::person;
        default: return Cue::none;
    }
}

bool accessWanted(platform::Switch setting, bool alsoHeadless) {
    if (setting == platform::Switch::On) return true;
    if (setting == platform::Switch::Off) return false;
    const platform::Options& o = platform::options();
    return (o.speech || !o.textLog.empty()) && (alsoHeadless || !o.headless);
}

}  // namespace

bool wayFindingOn() { return accessWanted(platform::options().wayFinding, true); }
bool soundCuesOn() { return accessWanted(platform::options().soundCues, false); }

std::string whereWords() {
    std::string place = areaName(GameState.mapNumber);
    if (GameState.insideBuilding == 1 && !interiorName(GameState.mapNumber).empty())
        place += ", " + interiorName(GameState.mapNumber);
    return gameText(Text::wayWhere,
                    {place, std::to_string(playerColumn()), std::to_string(playerRow()),
                     gameText(wayOf(PlayerWalk.facing).facing)});
}

std::vector<Sight> lookAround() {
    const int column = playerColumn(), row = playerRow();
    const Distances d = distancesFrom({{column, row}});
    std::vector<Sight> all;
    for (int c = 1; c <= MapGrid.columns; ++c) {
        for (int r = 1; r <= MapGrid.rows; ++r) {
            bool onlyInView = true;
            const std::string name = sightName(MapGrid.at(c, r).tile, onlyInView);
            if (name.empty()) continue;
            if (onlyInView && (std::abs(c - column) > kViewColumn || std::abs(r - row) > kViewRow))
                continue;
            const int steps = stepsTo(d, c, r);
            if (steps > 0 || (steps == 0 && passable(c, r))) all.push_back({name, c, r, steps});
        }
    }
    // Outdoors, the ways over the map's edges to the neighbouring areas: the nearest cell of each
    // edge a walk reaches, and the margin beyond it.
    if (GameState.insideBuilding == 0) {
        for (const Way& w : kWays) {
            const int next = neighbourMap(GameState.mapNumber, w.direction);
            if (next == 0) continue;
            // The nearest crossing into (nearly) the most room the next area has at that edge.
            const std::vector<int> room = arrivalRoom(next, w);
            auto roomAt = [&](int i) { return i - 1 < int(room.size()) ? room[size_t(i - 1)] : 0; };
            const bool across = w.dc == 0;  // up and down cross a row
            const int count = across ? MapGrid.columns : MapGrid.rows;
            int most = 0;
            for (int i = 1; i <= count; ++i) {
                const int c = across ? i : (w.dc > 0 ? MapGrid.columns : 1);
                const int r = across ? (w.dr > 0 ? MapGrid.rows : 1) : i;
                if (distanceAt(d, c, r) >= 0) most = std::max(most, roomAt(i));
            }
            Sight best{gameText(Text::wayToArea, {areaName(next)}), 0, 0, -1};
            for (int i = 1; i <= count; ++i) {
                const int c = across ? i : (w.dc > 0 ? MapGrid.columns : 1);
                const int r = across ? (w.dr > 0 ? MapGrid.rows : 1) : i;
                const int s = distanceAt(d, c, r);
                if (s < 0 || 10 * roomAt(i) < 9 * most) continue;
                if (best.steps < 0 || s + 1 < best.steps)
                    best = {best.words, c + w.dc, r + w.dr, s + 1};
            }
            if (best.steps > 0) all.push_back(best);
        }
    }
    std::stable_sort(all.begin(), all.end(),
                     [](const Sight& a, const Sight& b) { return a.steps < b.steps; });
    // The nearest few, and every way to another area however far.
    std::vector<Sight> sights;
    for (const Sight& s : all) {
        const bool same = std::any_of(sights.begin(), sights.end(), [&](const Sight& o) {
            return o.words == s.words && std::abs(o.column - s.column) <= kSameThing &&
                   std::abs(o.row - s.row) <= kSameThing;
        });
        const bool edge = !onMap(s.column, s.row);
        if (!same && (edge || int(sights.size()) < kMostSights)) sights.push_back(s);
    }
    return sights;
}

std::string sightWords(const Sight& sight, int number) {
    const int dc = sight.column - playerColumn(), dr = sight.row - playerRow();
    // "3 steps north, 2 east": the steps counted once, on the first of the two ways.
    const Text northOrSouth = dr < 0 ? Text::towardNorth : Text::towardSouth;
    const Text westOrEast = dc < 0 ? Text::towardWest : Text::towardEast;
    auto steps = [](int n, Text toward) {
        return countedText(Counted::steps, unsigned(std::abs(n)),
                           {std::to_string(std::abs(n)), gameText(toward)});
    };
    std::string where;
    if (dr != 0) where = steps(dr, northOrSouth);
    if (dc != 0)
        where = where.empty() ? steps(dc, westOrEast)
                              : gameText(Text::wayAcross, {where, std::to_string(std::abs(dc)),
                                                           gameText(westOrEast)});
    if (where.empty()) where = gameText(Text::wayHere);
    return gameText(Text::waySight, {std::to_string(number), sight.words, where});
}

std::string aheadWords() {
    const Way& w = wayOf(PlayerWalk.facing);
    const int code = MapGrid.at(playerColumn() + w.dc, playerRow() + w.dr).tile;
    const std::string words = facedWords(code);
    return words.empty() ? gameText(Text::wayOpenGround) : words;
}

void sayWhere() { sayWords({whereWords()}); }

void sayLookAround() {
    lastSights = lookAround();
    chosen = 0;
    std::vector<std::string> lines;
    for (size_t i = 0; i < lastSights.size(); ++i)
        lines.push_back(sightWords(lastSights[i], int(i) + 1));
    if (lines.empty()) lines.push_back(gameText(Text::wayNothingInView));
    sayWords(lines);
}

void chooseSight(int number) {
    if (number < 1 || size_t(number) > lastSights.size()) {
        sayWords({gameText(Text::wayNoNumber, {std::to_string(number)})});
        return;
    }
    chosen = size_t(number) - 1;
    sayWords({sightWords(lastSights[chosen], number)});
}

void walkToChosen() {
    if (lastSights.empty()) lastSights = lookAround();
    if (chosen >= lastSights.size()) {
        sayWords({gameText(Text::wayNothingChosen)});
        return;
    }
    walk.on = true;
    walk.target = lastSights[chosen];
    walk.mapNumber = GameState.mapNumber;
    walk.inside = GameState.insideBuilding;
    walk.encounters = encountersMet;
    sayWords({gameText(Text::wayWalking, {walk.target.words})});
}

void stopWalkTo() {
    walk.on = false;
    walkDirection = Direction::none;
}

bool walkingTo() { return walk.on; }

bool heldForStep(int scanCode) {
    const WorldHooks& hooks = worldHooks();
    if (!walk.on) return hooks.keyHeld(scanCode);
    for (const Way& w : kWays)
        if (hooks.keyHeld(w.scanCode)) {
            stopWalkTo();  // the player's own arrows take over
            return hooks.keyHeld(scanCode);
        }
    if (walkDirection == Direction::none) {
        walkDirection = nextDirection();
        if (walkDirection == Direction::none) {
            stopWalkTo();
            sayWords({gameText(Text::wayNoWayOn, {walk.target.words})});
            return false;
        }
    }
    for (const Way& w : kWays)
        if (w.scanCode == scanCode) return w.direction == walkDirection;
    return false;
}

void afterStep(bool attempted) {
    const int frontTile = PlayerWalk.frontTile;
    const bool moved = PlayerWalk.stepTaken == 1;
    if (walk.on && attempted) {
        walkDirection = Direction::none;
        const bool elsewhere =
            GameState.mapNumber != walk.mapNumber || GameState.insideBuilding != walk.inside;
        if (elsewhere || encountersMet != walk.encounters) {
            stopWalkTo();  // the exit or the battle has said where the player is
        } else if (!moved) {
            // A bump: into the thing walked to, which the player now faces, or into something in
            // the way.
            stopWalkTo();
            const std::string faced = facedWords(frontTile);
            sayWords({faced.empty() ? gameText(Text::wayInTheWay)
                                    : gameText(Text::wayArrived, {faced})});
        } else if (playerColumn() == walk.target.column && playerRow() == walk.target.row) {
            stopWalkTo();
            sayWords({gameText(Text::wayArrived, {walk.target.words})});
        }
    }
    if (!attempted) return;
    if (!moved) {
        const Cue c = cueOf(frontTile);
        cue(c == Cue::none ? Cue::bump : c, playerColumn() * 8 + int(PlayerWalk.direction),
            playerRow());
    } else {
        cue(cueOf(frontTile), playerColumn(), playerRow());
    }
}
