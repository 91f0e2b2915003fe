// character/saveload.h - the one save slot, "save.dat".
#pragma once

#include <string>

#include "core/gamestate.h"

void saveGame();
// Loads "save.dat" and re-enters the saved building. Returns false, after telling the player in a
// window, when there is no save, or it names an area without an interior or a place off every map;
// the game is then unchanged.
bool loadGame();

// The save slot's file, as Save Game and Load Game name it.
std::string saveFilePath();
// What Load Game would say of the save file at path: "" when the game can load it, else the
// words it shows the player.
std::string checkSaveFile(const std::string& path);

// The save line of a record, exactly as written to the file (30 items, CR LF at the end).
std::string saveLine(const GameStateRecord& state);
// Whether bytes are a save Load Game would take (read as the file would be, checked as it checks).
bool saveTextLoads(const std::string& bytes);
// Reads the 30 items of a save file into state; false when the file cannot be opened (errno
// ENOENT when there is none; any other cause is said on stderr).
bool readSaveFile(const std::string& fileName, GameStateRecord& state);
// Writes the save safely: a new file of a unique name beside the old one, created exclusively,
// flushed to disk, renamed over it, and the folder flushed. Returns false, leaving any earlier
// save untouched and no new file behind, when a step fails. Two games saving into one folder at
// once each write a whole save; the later rename is the save that stays.
bool writeSaveFile(const std::string& fileName, const GameStateRecord& state);
