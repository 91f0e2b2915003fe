// world/reload.h - the map the player is on read again from its file after a modder saved it (--watch).
#pragma once

#include <string>

// The file of the map the player is on: the area's interior when inside, else its outdoor map.
std::string currentMapFile();

// Reads the map the player is on again from its file. The player keeps the cell, or, when the
// cell now blocks, goes to the nearest open cell (one that leads nowhere by itself: no door, way
// out or map edge); nothing else of the game changes. False, the map as it was, when the loader
// refuses the file.
bool reloadCurrentMap();
