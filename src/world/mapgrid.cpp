// world/mapgrid.cpp - the loaded map with its one-cell blocking margin, and the map loader.
#include "world/mapgrid.h"

#include <cerrno>
#include <cstdio>

#include "core/gamestate.h"
#include "core/items.h"
#include "world/movement.h"
#include "world/tiles.h"

MapGridRecord MapGrid;  // static storage: every cell starts as tile 0, not walkable

namespace {
// What a cell beyond the table reads as. The writable one is put back before every use, so a
// write through it never sticks.
const MapCell kOutside{0, false};
MapCell scratchOutside{0, false};

bool inTable(int column, int row) {
    return column >= kGridMin && column <= kGridMax && row >= kGridMin && row <= kGridMax;
}

bool sideFits(int32_t side) { return side >= 1 && side <= kMaxMapSide; }
}  // namespace

const MapCell& MapGridRecord::at(int column, int row) const {
    if (!inTable(column, row)) return kOutside;
    return cells[column - kGridMin][row - kGridMin];
}

MapCell& MapGridRecord::at(int column, int row) {
    if (!inTable(column, row)) {
        scratchOutside = kOutside;
        return scratchOutside;
    }
    return cells[column - kGridMin][row - kGridMin];
}

void clearMapGrid() {
    MapGrid.rows = 0;
    MapGrid.columns = 0;
    for (auto& column : MapGrid.cells)
        for (MapCell& cell : column) cell = kOutside;
}

bool loadMap(const std::string& fileName, int mapNumber, int playerRow, int playerColumn) {
    ItemReader reader;
    if (!reader.open(fileName)) {
        // Anything in the file's place but no file has been named already.
        if (errno == ENOENT)
            std::fprintf(stderr, "map file %s cannot be opened; the previous map stays\n",
                         fileName.c_str());
        return false;
    }
    const int32_t rows = reader.readNumberItem();
    const int32_t columns = reader.readNumberItem();
    if (!sideFits(rows) || !sideFits(columns)) {
        std::fprintf(stderr,
                     "map file %s declares %d rows and %d columns (1 to %d each); the previous "
                     "map stays\n",
                     fileName.c_str(), static_cast<int>(rows), static_cast<int>(columns),
                     kMaxMapSide);
        reader.close();
        return false;
    }

    // A smaller map than the last one meets its own margin, not the old map's cells.
    clearMapGrid();
    GameState.mapNumber = mapNumber;
    MapGrid.rows = rows;
    MapGrid.columns = columns;
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            MapCell& cell = MapGrid.at(column, row);
            cell.tile = reader.readNumberItem();  // a file that ends early reads 0
            cell.walkable = tileWalkable(cell.tile);
        }
    }
    reader.close();

    GameState.playerRow = playerRow;
    GameState.playerColumn = playerColumn;
    PlayerWalk.stepTile = 1;  // code 1 sets off nothing in checkExits
    return true;
}

std::string mapFileText(int rows, int columns, const std::vector<int>& codes) {
    std::string text = std::to_string(rows) + "," + std::to_string(columns) + "\n";
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (c) text += ',';
            text += std::to_string(codes[size_t(r) * columns + c]);
        }
        text += '\n';
    }
    return text;
}
