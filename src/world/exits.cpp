// world/exits.cpp - what happens after a step: map edges, doors, ways out, and random encounters.
#include "world/exits.h"

#include "core/gamestate.h"
#include "core/random.h"
#include "world/aloud.h"
#include "world/hooks.h"
#include "world/mapgrid.h"
#include "world/movement.h"
#include "world/tiles.h"

int encounterRollA = 0;
int encounterRollB = 0;
int encountersMet = 0;

namespace {

// Where a player who crossed an edge arrives: on the far side of the new map, the other
// coordinate unchanged. The player's cell is eight columns and five rows into the view.
struct Arrival {
    Direction direction;
    bool setsColumn;
    int value;
};
constexpr Arrival kArrivals[] = {
    {Direction::up, false, 25},    // row 30, the last
    {Direction::down, false, -4},  // row 1
    {Direction::right, true, -7},  // column 1
    {Direction::left, true, 42},   // column 50, the last
};

// The areas with a building; an interior keeps its area's map number.
struct Interior {
    int map;
    const char* file;
};
constexpr Interior kInteriors[] = {
    {1, "mapin01.map"}, {2, "mapin02.map"}, {3, "mapin03.map"},
    {4, "mapin04.map"}, {6, "mapin06.map"}, {7, "mapin07.map"},
    {8, "mapin08.map"}, {9, "mapin09.map"}, {18, "map19.map"},
};

constexpr int kFirstWildMap = 12;
constexpr int kLastWildMap = 17;
constexpr int kOpenFieldMap = 11;

// The catalogue's roles say which codes lead into and out of buildings and where encounters lurk.
TileRole roleOf(int code) { return tileInfo(code).role; }
bool isDoor(int code) { return roleOf(code) == roleDoor || roleOf(code) == roleEntrance; }
bool isWayOut(int code) { return roleOf(code) == roleWayOut; }

bool encounterStarts() {
    if (roleOf(PlayerWalk.stepTile) != roleEncounterGrass || encounterRollA != encounterRollB)
        return false;
    const int map = GameState.mapNumber;
    if (map >= kFirstWildMap && map <= kLastWildMap) return true;
    return map == kOpenFieldMap && encounterRollA < 50;
}

}  // namespace

int neighbourMap(int mapNumber, Direction direction) {
    for (const Neighbours& row : kNeighbourTable) {
        if (row.map != mapNumber) continue;
        switch (direction) {
            case Direction::up: return row.up;
            case Direction::down: return row.down;
            case Direction::right: return row.right;
            case Direction::left: return row.left;
            case Direction::none: return 0;
        }
    }
    return 0;
}

// Moves a stored position to where a player arrives after crossing an edge in a direction:
// left puts the player on column 50, right on column 1, up on row 30, down on row 1 (the other
// coordinate is kept). False, and nothing changed, for any other direction.
static bool arrivalPosition(Direction direction, int& playerRow, int& playerColumn) {
    for (const Arrival& arrival : kArrivals) {
        if (arrival.direction != direction) continue;
        (arrival.setsColumn ? playerColumn : playerRow) = arrival.value;
        return true;
    }
    return false;
}

std::string interiorFile(int mapNumber) {
    for (const Interior& row : kInteriors)
        if (row.map == mapNumber) return row.file;
    return "";
}

std::string outdoorFile(int mapNumber) {
    if (mapNumber < 1 || mapNumber > kOutdoorMaps) return "";
    const char name[] = {'m',
                         'a',
                         'p',
                         static_cast<char>('0' + mapNumber / 10),
                         static_cast<char>('0' + mapNumber % 10),
                         '\0'};
    return std::string(name) + ".map";
}

ExitStep doorStep(int mapNumber, int playerRow, int playerColumn) {
    ExitStep step = {false, "", mapNumber, playerRow, playerColumn, 0, 0};
    // The interior shares the outdoor map's grid: two rows up is just inside the door.
    const std::string file = interiorFile(mapNumber);
    if (!file.empty()) step = {true, file, mapNumber, playerRow - 2, playerColumn, 1, 3};
    return step;
}

ExitStep exitFor(int mapNumber, int insideBuilding, int stepTile, Direction stepDirection,
                 int playerRow, int playerColumn) {
    ExitStep step = {false, "", mapNumber, playerRow, playerColumn, insideBuilding, stepTile};

    if (roleOf(stepTile) == roleEdge) {
        // A bump into the margin: on to the neighbour, whose outdoor file is loaded even from
        // inside a building, which keeps the inside mark.
        const int next = neighbourMap(mapNumber, stepDirection);
        int row = playerRow;
        int column = playerColumn;
        if (next == 0 || !arrivalPosition(stepDirection, row, column)) return step;
        step = {true, outdoorFile(next), next, row, column, insideBuilding, 1};
        return step;
    }

    if (insideBuilding == 1 && isWayOut(stepTile)) {
        // Out below the door, in the same column. An area number without an outdoor file (only a
        // damaged state holds one) leads nowhere rather than to a file that cannot exist.
        const std::string file = outdoorFile(mapNumber);
        if (file.empty()) return step;
        step = {true, file, mapNumber, playerRow + 2, playerColumn, 0, 1};
        return step;
    }

    if (insideBuilding == 0 && isDoor(stepTile)) {
        const ExitStep in = doorStep(mapNumber, playerRow, playerColumn);
        if (in.changes) step = in;
    }
    return step;
}

namespace {

// Loads where a step leads, if anywhere. A refused file changes nothing, and leaves stepTile and
// the inside mark as they were.
void take(const ExitStep& step) {
    if (step.changes && loadMap(step.file, step.mapNumber, step.playerRow, step.playerColumn)) {
        GameState.insideBuilding = step.insideAfter;
        PlayerWalk.stepTile = step.stepTileAfter;
        sayPlace(step.mapNumber, step.file == interiorFile(step.mapNumber));
    }
    // Every step rolls the dice for an encounter, wherever it led.
    encounterRollA = static_cast<int>(randomUnit() * 100) + 1;
    encounterRollB = static_cast<int>(randomUnit() * 100) + 1;
}

}  // namespace

void checkExits() {
    // At most one rule changes the map.
    take(exitFor(GameState.mapNumber, GameState.insideBuilding, PlayerWalk.stepTile,
                 PlayerWalk.direction, GameState.playerRow, GameState.playerColumn));
    if (encounterStarts()) {
        ++encountersMet;
        worldHooks().battle();
    }
}

void enterByDoor() {
    // A door leads onto no grass: no encounter waits there.
    take(doorStep(GameState.mapNumber, GameState.playerRow, GameState.playerColumn));
}
