// world/mapgrid.h - the loaded map with its one-cell blocking margin, and the map loader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kGridMin = -9;
constexpr int kGridMax = 67;
constexpr int kGridSize = kGridMax - kGridMin + 1;  // 77
constexpr int kMaxMapSide = 66;

struct MapCell {
    int32_t tile;
    bool walkable;
};

struct MapGridRecord {
    int32_t rows;
    int32_t columns;
    MapCell cells[kGridSize][kGridSize];  // [column - kGridMin][row - kGridMin]
    // Cell (column, row), 1-based; anything outside -9..67 reads as a blocking tile 0.
    const MapCell& at(int column, int row) const;
    MapCell& at(int column, int row);
};
extern MapGridRecord MapGrid;

// Loads a map (note the order: row before column). A missing file, or one that declares more than
// 66 or fewer than 1 rows or columns, is refused with one line on stderr and changes nothing;
// returns false then.
bool loadMap(const std::string& fileName, int mapNumber, int playerRow, int playerColumn);
void clearMapGrid();

// The text of a map file as loadMap reads it: the number of rows and of columns on the first line,
// then one map row per line of comma-separated codes. codes holds the cells row by row.
std::string mapFileText(int rows, int columns, const std::vector<int>& codes);
