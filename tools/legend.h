// tools/legend.h - the legend of the ASCII-art maps: one character per tile code.
#pragma once

#include <map>
#include <string>

struct MapLegend {
    std::map<char, int> codeOf;
    std::map<int, char> charOf;
};

// Reads a legend file; false after naming every bad line on stderr.
bool loadLegend(const std::string& path, MapLegend& legend);
