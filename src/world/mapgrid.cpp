// world/mapgrid.cpp - the loaded map with its one-cell blocking margin, and the map loader.
// Placeholder: replaced by the real routines of this file.
#include "world/mapgrid.h"
MapGridRecord MapGrid;
static MapCell outside{0, false};
const MapCell& MapGridRecord::at(int, int) const { return outside; }
MapCell& MapGridRecord::at(int, int) { return outside; }
bool loadMap(const std::string&, int, int, int) { return false; }
void clearMapGrid() {}
