// world/reload.cpp - the map the player is on read again from its file after a modder saved it (--watch).
#include "world/reload.h"

#include <cstdlib>

#include "core/gamestate.h"
#include "world/exits.h"
#include "world/mapgrid.h"
#include "world/movement.h"
#include "world/tiles.h"

namespace {

// The player's cell is eight columns and five rows into the view the stored position names.
constexpr int kViewColumn = 8;
constexpr int kViewRow = 5;

// A cell the player may be put on: walkable, and setting off nothing when stood on.
bool restingCell(int column, int row) {
    if (column < 1 || row < 1 || column > MapGrid.columns || row > MapGrid.rows) return false;
    const MapCell& cell = MapGrid.at(column, row);
    if (!cell.walkable) return false;
    switch (tileInfo(cell.tile).role) {
        case roleDoor:
        case roleEntrance:
        case roleWayOut:
        case roleEdge: return false;
        default: return true;
    }
}

}  // namespace

std::string currentMapFile() {
    return GameState.insideBuilding ? interiorFile(GameState.mapNumber)
                                    : outdoorFile(GameState.mapNumber);
}

bool reloadCurrentMap() {
    const std::string file = currentMapFile();
    if (file.empty()) return false;
    const int row = GameState.playerRow, column = GameState.playerColumn;
    const Walk walk = PlayerWalk;
    if (!loadMap(file, GameState.mapNumber, row, column)) return false;
    PlayerWalk = walk;  // loadMap starts a walk afresh; the player has taken no step
    const int c = column + kViewColumn, r = row + kViewRow;
    if (MapGrid.at(c, r).walkable) return true;
    // The nearest open cell by steps across the grid, the first in reading order among equals.
    for (int distance = 1; distance <= MapGrid.rows + MapGrid.columns; ++distance)
        for (int nr = r - distance; nr <= r + distance; ++nr)
            for (int nc = c - distance; nc <= c + distance; ++nc) {
                if (std::abs(nr - r) + std::abs(nc - c) != distance || !restingCell(nc, nr))
                    continue;
                GameState.playerRow = nr - kViewRow;
                GameState.playerColumn = nc - kViewColumn;
                return true;
            }
    return true;  // nowhere open: the player stays where it stood
}
