// tests/tool/data_folder.h - a small, complete data folder that lint passes, and the means to break it.
#pragma once

#include <map>
#include <string>
#include <vector>

// Every file the game opens, held in memory until written. The world: eighteen outdoor maps of
// grass; nine interiors of floor walled in; the new game's room in "mapin01.map" with a way out at
// (25,20) onto map 1 and a door on map 1 at (40,10) back in; a person (72) at (30,10) inside, a
// sign (-5) at (10,10) on map 1.
struct DataFolder {
    std::map<std::string, std::vector<uint8_t>> files;
    std::map<std::string, std::vector<int>> maps;  // 50 x 30 codes, row by row, written as text

    DataFolder();
    int& cell(const std::string& map, int column, int row);
    void setText(const std::string& name, const std::string& text);
    void write(const std::string& folder) const;  // the folder is emptied first
};

// One 20x20 (or other) image file with every pixel set to value.
std::vector<uint8_t> plainImage(int width, int height, uint8_t value);
